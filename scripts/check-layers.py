#!/usr/bin/env python3
"""Checks that the includes under src/ keep to the layers of docs/architecture.md.

- A folder includes only from itself and the folders below it (FOLDERS, lowest first); the
  folders are two deep under core/, gameos/ and ui/ (core/ini, ui/map), and the top folder
  says the library: core/ is brindle_core, gameos/ brindle_gameos, ui/ brindle_ui (and the
  program's main.cpp), fakes/ brindle_fakes.
- A library reaches, through every header it includes, only its own files and those of the
  libraries it links (LINKS); which library a .cpp belongs to is read from the target_sources
  calls of the CMakeLists.txt files under src/, and a header belongs with its .cpp.
- Nothing reached from brindle_core, brindle_gameos or brindle_fakes includes a Qt header.
- X11 headers appear only in gameos/linux/, <windows.h> only in core/platform/win32text.h.
- Only the tests and the benchmarks link brindle_fakes.

Exits 1 and names each offending include; run from anywhere: scripts/check-layers.py [repo].
"""

import re
import sys
from pathlib import Path

FOLDERS = ["core/platform", "core/text", "core/ini", "core/world", "core/gamelink", "core/edit",
           "core/map", "core/app", "gameos/linux", "gameos/win32", "ui/widgets", "ui/tree",
           "ui/general", "ui/map", "ui/classes", "ui/vehicles", "ui/app", "fakes"]

# The library a folder's files go to: the top folder says it.
FOLDER_LIBRARY = {"core": {"brindle_core"}, "gameos": {"brindle_gameos"},
                  "ui": {"brindle_ui", "brindle", "brindle_cli"}, "fakes": {"brindle_fakes"}}


def folder_of(rel):
    """The layer folder of a path under src/: two levels under core/, ui/ and gameos/."""
    parts = rel.split("/")
    return "/".join(parts[:2]) if parts[0] in ("core", "ui", "gameos") else parts[0]

# What each library may reach: itself and what it links.
LINKS = {
    "brindle_core": {"brindle_core"},
    "brindle_gameos": {"brindle_gameos", "brindle_core"},
    "brindle_ui": {"brindle_ui", "brindle_core"},
    "brindle_fakes": {"brindle_fakes", "brindle_core"},
    "brindle": {"brindle", "brindle_ui", "brindle_gameos", "brindle_core"},
}
QT_FREE = {"brindle_core", "brindle_gameos", "brindle_fakes"}

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ANGLED = re.compile(r"^\s*#\s*include\s+<([^>]+)>", re.M)
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*)$")
X11_HEADER = re.compile(r"^X11/")
WINDOWS_HEADER = re.compile(r"^(windows|winbase|winuser|windef|winnt|tlhelp32|psapi|shellapi)\.h$",
                            re.I)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


class Repo:
    def __init__(self, root):
        self.root = root
        self.src = root / "src"
        self.problems = []
        self.texts = {}

    def text(self, rel):
        if rel not in self.texts:
            self.texts[rel] = (self.src / rel).read_text(encoding="utf-8", errors="replace")
        return self.texts[rel]

    def includes(self, rel, pattern):
        text = self.text(rel)
        return [(m.group(1), line_of(text, m.start())) for m in pattern.finditer(text)]

    def complain(self, rel, line, what):
        self.problems.append(f"src/{rel}:{line}: {what}")

    def sources(self):
        return sorted(p.relative_to(self.src).as_posix() for p in self.src.rglob("*")
                      if p.suffix in (".h", ".cpp"))

    def libraries(self):
        """Each .cpp named in a target_sources or add_executable call, with its target."""
        owner = {}
        call = re.compile(r"\b(target_sources|add_executable)\(\s*(\w+)([^)]*)\)", re.S)
        for lists in sorted(self.src.rglob("CMakeLists.txt")):
            folder = lists.parent.relative_to(self.src).as_posix()
            body = re.sub(r"#.*", "", lists.read_text(encoding="utf-8"))
            for m in call.finditer(body):
                for word in m.group(3).split():
                    if word.endswith(".cpp"):
                        owner[f"{folder}/{word}"] = m.group(2)
        return owner


def check_folders(repo, files):
    rank = {name: i for i, name in enumerate(FOLDERS)}
    for rel in files:
        folder = folder_of(rel)
        if folder not in rank:
            repo.complain(rel, 1, f"folder src/{folder} has no place in the layer order")
            continue
        for target, line in repo.includes(rel, QUOTED):
            if not (repo.src / target).is_file():
                repo.complain(rel, line, f'includes "{target}", which is not a file under src/')
                continue
            other = folder_of(target)
            if other in rank and rank[other] > rank[folder]:
                repo.complain(rel, line, f'includes "{target}": {other}/ lies above {folder}/ '
                              f"(order, lowest first: {' < '.join(FOLDERS)})")


def check_system_headers(repo, files):
    for rel in files:
        for target, line in repo.includes(rel, ANGLED):
            if X11_HEADER.match(target) and not rel.startswith("gameos/linux/"):
                repo.complain(rel, line, f"includes <{target}>: X11 belongs in gameos/linux/")
            if WINDOWS_HEADER.match(target) and rel != "core/platform/win32text.h":
                repo.complain(rel, line, f"includes <{target}>: Windows headers come through "
                              '"core/platform/win32text.h"')


def check_libraries(repo, files):
    owner = repo.libraries()
    for rel in files:
        if rel.endswith(".cpp") and rel not in owner:
            repo.complain(rel, 1, "is in no library: add it to its folder's CMakeLists.txt")
        elif rel in owner and owner[rel] not in FOLDER_LIBRARY.get(rel.split("/")[0], set()):
            top = rel.split("/")[0]
            holds = " or ".join(sorted(FOLDER_LIBRARY.get(top, {"nothing"})))
            repo.complain(rel, 1, f"is in {owner[rel]}, but src/{top}/ holds {holds}")

    def library_of(header):
        return owner.get(header[:-2] + ".cpp") if header.endswith(".h") else owner.get(header)

    # One complaint per offending include, naming the first source that reaches it.
    found = {}
    for source, library in sorted(owner.items()):
        if library not in LINKS or not (repo.src / source).is_file():
            continue
        # Every file the source reaches, with the file and line that first brought it in.
        seen = {source: None}
        queue = [source]
        while queue:
            rel = queue.pop(0)
            for target, line in repo.includes(rel, QUOTED):
                if target not in seen and (repo.src / target).is_file():
                    seen[target] = (rel, line)
                    queue.append(target)

        def chain(rel):
            steps = [rel]
            while seen[steps[-1]] is not None:
                steps.append(seen[steps[-1]][0])
            return " <- ".join(steps)

        for rel, via in seen.items():
            other = library_of(rel)
            if via is not None and other and other not in LINKS[library]:
                found.setdefault((via[0], via[1], rel),
                                 f'includes "{rel}" of {other}, which {library} does not link '
                                 f"(reached as {chain(rel)})")
            if library in QT_FREE:
                for target, line in repo.includes(rel, ANGLED):
                    if QT_HEADER.match(target):
                        found.setdefault((rel, line, target),
                                         f"includes <{target}>, but {library} has no Qt "
                                         f"(reached as {chain(rel)})")
    for (rel, line, _), what in found.items():
        repo.complain(rel, line, what)


def check_fakes_users(repo):
    call = re.compile(r"\btarget_link_libraries\(\s*(\S+)([^)]*)\)", re.S)
    for lists in sorted(repo.root.rglob("CMakeLists.txt")):
        rel = lists.relative_to(repo.root).as_posix()
        if rel.startswith("build") or rel.split("/")[0] in ("tests", "bench"):
            continue
        body = re.sub(r"#.*", "", lists.read_text(encoding="utf-8"))
        for m in call.finditer(body):
            if "brindle_fakes" in m.group(2).split():
                repo.problems.append(f"{rel}:{line_of(body, m.start())}: {m.group(1)} links "
                                     "brindle_fakes, which only tests and benchmarks may link")


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    repo = Repo(root.resolve())
    files = repo.sources()
    check_folders(repo, files)
    check_system_headers(repo, files)
    check_libraries(repo, files)
    check_fakes_users(repo)
    def by_place(problem):
        path, line, _ = problem.split(":", 2)
        return path, int(line)

    for problem in sorted(set(repo.problems), key=by_place):
        print(problem, file=sys.stderr)
    if repo.problems:
        print("check-layers: the includes break the layers (docs/architecture.md, Layers)",
              file=sys.stderr)
        return 1
    print(f"check-layers: {len(files)} files keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
