/*
 * Applies KEY=VALUE texts to one INI and saves it once, in place or to another path, with no
 * window involved. RunSetCommand reads the bytes with a file stamp, opens a ServerDocument on them
 * and hands each text to ParseSetArgument, which converts it to 8-bit text, splits it and tells a
 * general key from a class field. The sets go in order into the same document, so a later one sees
 * what earlier ones changed. The first refusal ends the run before the save, leaving the file as
 * it was.
 */
#include "app/editcommand.h"

#include "config/inidocument.h"
#include "config/pathtext.h"
#include "config/safesave.h"
#include "config/serverdocument.h"

#include <new>

namespace brindle {
namespace {

// The reader's rule for keys: blanks and tabs removed, ASCII lower-cased.
std::string NormaliseKey(std::string_view text) {
    std::string key;
    // Blanks go wherever they stand, so "Class. 2 .Team" becomes "class.2.team" and the prefix
    // test and number scan that follow need not allow for them. Bytes outside A to Z pass
    // unchanged, whatever the locale.
    for (char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
}

// A terminal hands over UTF-8; the file holds 8-bit text, as the window writes it.
bool ToFileText(std::string_view argument, std::string& text, std::string& reason) {
    text.clear();
    for (std::size_t at = 0; at < argument.size();) {
        const std::size_t length = Utf8SequenceAt(argument, at);
        const auto lead = static_cast<unsigned char>(argument[at]);
        if (length <= 1) { // ASCII, or a byte that is no UTF-8: kept as typed
            text.push_back(argument[at]);
            ++at;
            continue;
        }
        // Lead bytes up to 0xC3 reach U+00FF, the last character that fits in one byte. A longer
        // sequence or a higher lead is refused rather than replaced, so no character is lost
        // silently.
        if (length > 2 || lead > 0xC3) {
            reason = "\"" + std::string(argument.substr(at, length)) +
                     "\" cannot be written in the file's 8-bit text";
            return false;
        }
        const auto next = static_cast<unsigned char>(argument[at + 1]);
        // Joins the low five bits of the lead to the low six of the next byte: C3 A9 gives 0xC0 |
        // 0x29 = 0xE9.
        text.push_back(static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F)));
        at += length;
    }
    return true;
}

// The key must be normalised and start with "class.", which ParseSetArgument has checked, because
// the first six characters are dropped untested. The kind, index and position are set only after
// every check has passed.
bool ParseClassKey(std::string_view key, std::size_t classCount, SetArgument& parsed,
                   std::string& reason) {
    // key is "class." followed by N "." FIELD
    const std::string_view rest = key.substr(6);
    const std::size_t dot = rest.find('.');
    const std::string_view number = rest.substr(0, dot);
    if (dot == std::string_view::npos || number.empty() ||
        number.find_first_not_of("0123456789") != std::string_view::npos) {
        reason = "a class key is class.N.FIELD, N counting the class lines from 1";
        return false;
    }
    // Past the digits a count can hold, no file has that many lines anyway.
    std::size_t n = 0;
    for (char c : number) {
        // Stopping once the count is passed keeps n from overflowing: with 3 class lines,
        // "99999999999" stops at n = 9 and is refused below. Leading zeros do no harm, "007" being
        // 7.
        if (n > classCount)
            break;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n == 0 || n > classCount) {
        reason = "there is no class " + std::string(number) + ": the file has " +
                 std::to_string(classCount) + (classCount == 1 ? " class line" : " class lines");
        return false;
    }
    // Everything after the first dot is the field name, so a second dot makes a name that has to
    // match as a whole.
    const std::string_view field = rest.substr(dot + 1);
    const std::optional<int> position = ClassFieldByName(field);
    if (!position) {
        reason = "there is no class field \"" + std::string(field) +
                 "\" (team, model, x, y, z, angle, weapon1, ammo1, weapon2, ammo2, weapon3, "
                 "ammo3)";
        return false;
    }
    parsed.kind = SetArgument::Kind::ClassField;
    // The user counts class lines from 1, the document from 0.
    parsed.classIndex = n - 1;
    parsed.position = *position;
    return true;
}

} // namespace

bool ParseSetArgument(std::string_view argument, std::size_t classCount, SetArgument& parsed,
                      std::string& reason) {
    std::string text;
    if (!ToFileText(argument, text, reason))
        return false;
    // The first "=" splits the text, so the value may hold more of them: "gamename=a=b" sets
    // "a=b". Unlike the key, the value keeps its blanks and capitals.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        reason = "no \"=\" between the key and the value";
        return false;
    }
    // A general key sets no kind below, so it relies on the defaults this restores.
    parsed = SetArgument{};
    parsed.key = NormaliseKey(std::string_view(text).substr(0, equals));
    parsed.value = text.substr(equals + 1);
    if (parsed.key.starts_with("class."))
        return ParseClassKey(parsed.key, classCount, parsed, reason);
    if (IniDocument::generalKeySpelling(parsed.key).empty()) {
        reason = "unknown key \"" + text.substr(0, equals) +
                 "\": a general key (such as MaxPlayers) or class.N.FIELD";
        return false;
    }
    return true;
}

int RunSetCommand(const std::string& file, const std::vector<std::string>& sets,
                  const std::optional<std::string>& output, std::string& errorLine) {
    try {
        std::string bytes, reason;
        FileStamp stamp;
        if (!ReadFileForEdit(file, bytes, stamp, reason)) {
            errorLine = "cannot read " + file + ": " + reason;
            return 2;
        }
        ServerDocument document;
        document.open(file, std::move(bytes), stamp);
        for (const std::string& set : sets) {
            SetArgument parsed;
            // The reason comes from whichever step refused: when parsing fails, neither setter
            // runs and the document stays untouched.
            bool taken = ParseSetArgument(set, document.ini().classCount(), parsed, reason);
            if (taken && parsed.kind == SetArgument::Kind::General)
                taken = document.setGeneral(parsed.key, parsed.value, set, -1, &reason);
            else if (taken)
                taken = document.setClassField(parsed.classIndex, parsed.position, parsed.value,
                                               set, -1, &reason);
            if (!taken) {
                errorLine = "cannot apply --set " + set + ": " + reason;
                return 2;
            }
        }

        // An output that is the file itself is an edit in place, and keeps its backup.
        FileStamp outputStamp;
        std::string ignored;
        // Device and inode are compared instead of the paths, so another spelling of the path or a
        // link to the same file still counts as in place. An output that cannot be stamped goes to
        // saveAs.
        const bool inPlace =
            !output || (StampFile(*output, outputStamp, ignored) &&
                        outputStamp.device == stamp.device && outputStamp.inode == stamp.inode);
        std::string error;
        const SaveStatus status = inPlace ? document.save(error) : document.saveAs(*output, error);
        if (status == SaveStatus::Saved)
            return 0;
        if (status == SaveStatus::ChangedOnDisk)
            errorLine = "cannot save " + file + ": it changed on disk while it was being edited";
        else
            errorLine = error;
        // The save's reason reads as a sentence; here it follows the program's name.
        if (errorLine.starts_with("Cannot "))
            errorLine[0] = 'c';
        return 2;
    } catch (const std::bad_alloc&) {
        errorLine = "cannot edit " + file + ": out of memory";
        return 2;
    }
}

} // namespace brindle
