// Any bytes as an INI: saved with no edit they come back identical, the document finds the
// entries the reader takes, any change of bytes leaves it indexed as a fresh read would, and
// one edit reads back through the reader.
#include "core/ini/inidocument.h"
#include "core/ini/inireader.h"
#include "core/ini/otherlines.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servercheck.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brindle;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniDocument document{std::string(bytes)};
    if (document.bytes() != bytes)
        std::abort();

    // The server's check: every finding on a line of the file, each message one line.
    const std::size_t lines =
        1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
    for (const CheckFinding& finding : CheckServerIni(bytes))
        if (finding.line < 1 || static_cast<std::size_t>(finding.line) > lines ||
            finding.code.empty() || finding.message.find_first_of("\r\n") != std::string::npos)
            std::abort();

    RecordingHost host;
    std::string iniText;
    const std::vector<IniEntry> entries = SplitIniEntries(bytes, host, iniText);
    if (entries.size() != document.entries().size())
        std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key != document.entries()[i].key ||
            entries[i].value != document.readValue(document.entries()[i]))
            std::abort();

    // A change of any bytes anywhere (place, length and text from the input) is indexed as a
    // fresh read of the result is, and taking it back gives the bytes back.
    if (size >= 3) {
        IniDocument changed = document;
        const std::size_t offset = (data[1] * 256u + data[2]) % (size + 1);
        const std::size_t length = std::min<std::size_t>(data[0] % 16, size - offset);
        const ByteEdit edit{offset, std::string(bytes.substr(offset, length)),
                            std::string(bytes.substr(size / 2, data[2] % 24))};
        if (!changed.apply(edit))
            std::abort();
        const IniDocument fresh(changed.bytes());
        if (changed.entries() != fresh.entries() || changed.classCount() != fresh.classCount() ||
            changed.vehicleCount() != fresh.vehicleCount())
            std::abort();
        for (std::size_t i = 0; i < fresh.classCount(); ++i)
            if (changed.classEntry(i) != fresh.classEntry(i))
                std::abort();
        for (std::size_t i = 0; i < fresh.vehicleCount(); ++i)
            if (changed.vehicleEntry(i) != fresh.vehicleEntry(i))
                std::abort();
        if (!changed.revert(edit) || changed.bytes() != bytes ||
            changed.entries() != document.entries())
            std::abort();
    }
    // A line the Other lines table adds, wherever it lands, is one more entry the reader
    // takes, with the value as written, and every other entry stays.
    {
        const std::string value(bytes.substr(size ? 1 : 0, 8));
        IniDocument added = document;
        if (const std::optional<ByteEdit> edit = PlanNewEntry(document, "Zz9", value)) {
            if (!added.apply(*edit))
                std::abort();
            RecordingHost quiet;
            std::string text;
            const std::vector<IniEntry> after = SplitIniEntries(added.bytes(), quiet, text);
            if (after.size() != entries.size() + 1)
                std::abort();
            std::size_t found = 0;
            for (const IniEntry& entry : after)
                found += entry.key == "zz9";
            std::size_t before = 0;
            for (const IniEntry& entry : entries)
                before += entry.key == "zz9";
            if (found != before + 1)
                std::abort();
        }
    }

    // The key and value come from the input's first bytes; a value the document refuses is
    // fine, as long as it then changes nothing.
    static const char* const keys[] = {"maxplayers", "gamename", "worldbounds", "teams"};
    const char* key = keys[size ? data[0] % 4 : 0];
    const std::string value(bytes.substr(size ? 1 : 0, 8));
    const IniDocument before = document;
    if (!document.setGeneral(key, value)) {
        if (document.bytes() != bytes)
            std::abort();
        return 0;
    }
    ServerModel model;
    ConfigTree tree;
    AddFixedNodes(tree);
    ParseINIText("fuzz.ini", document.bytes(), model, tree, host);
    const std::string* field = key[0] == 'm'   ? &model.General.MaxPlayers
                               : key[0] == 'g' ? &model.General.GameName
                               : key[0] == 'w' ? &model.General.WorldBoundsText
                                               : &model.General.Teams;
    if (document.general(key) != *field)
        std::abort();

    // A value the reader's blank rules leave alone reads back as written, within the quotes
    // an old quoted value keeps. After it come only blanks, and no more of them than the file
    // had: the blanks and tabs between the old value and a ";" or "[" after it stay as layout,
    // and a value ending the file without a line end gains the reader's one blank.
    const bool plain = !value.empty() && value.front() != ' ' && value.front() != '\t' &&
                       value.find("  ") == std::string::npos &&
                       value.find_first_of("\t\"") == std::string::npos;
    if (!plain)
        return 0;
    std::string expected = value;
    std::size_t blanksAllowed = 0;
    const std::vector<DocumentEntry>& old = before.entries();
    const std::string normalised(key);
    std::size_t at = old.size();
    while (at > 0 && old[at - 1].key != normalised)
        --at;
    if (at > 0) {
        const ByteSpan span = old[at - 1].valueSpan;
        std::size_t textEnd = span.end;
        while (textEnd > span.begin && (bytes[textEnd - 1] == ' ' || bytes[textEnd - 1] == '\t'))
            --textEnd;
        const bool commentFollows =
            span.end < bytes.size() && (bytes[span.end] == ';' || bytes[span.end] == '[');
        if (commentFollows && textEnd < span.end) {
            blanksAllowed = span.end - textEnd;
            while (!expected.empty() && expected.back() == ' ')
                expected.pop_back();
        } else if (span.end == bytes.size()) {
            blanksAllowed = 1;
        }
    }
    const std::string read = StripQuotes(*field);
    if (read.size() < expected.size() || read.substr(0, expected.size()) != expected ||
        read.size() - expected.size() > blanksAllowed ||
        read.find_first_not_of(' ', expected.size()) != std::string::npos)
        std::abort();
    return 0;
}
