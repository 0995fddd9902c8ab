// Any bytes as an INI: saved with no edit they come back identical, the document finds the
// entries the reader takes, and one edit reads back through the reader.
#include "config/inidocument.h"
#include "config/inireader.h"
#include "config/recordinghost.h"
#include "config/servercheck.h"
#include "config/textutil.h"
#include "config/treebuild.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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
    std::string txtData;
    const std::vector<IniEntry> entries = SplitIniEntries(bytes, host, txtData);
    if (entries.size() != document.entries().size())
        std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key != document.entries()[i].key ||
            entries[i].value != document.readValue(document.entries()[i]))
            std::abort();

    // The key and value come from the input's first bytes; a value the document refuses is
    // fine, as long as it then changes nothing.
    static const char* const keys[] = {"maxplayers", "gamename", "worldbounds", "teams"};
    const char* key = keys[size ? data[0] % 4 : 0];
    const std::string value(bytes.substr(size ? 1 : 0, 8));
    if (!document.setGeneral(key, value)) {
        if (document.bytes() != bytes)
            std::abort();
        return 0;
    }
    ServerModel model;
    ConfigTree tree;
    SetupTreeView(tree);
    ParseINIText("fuzz.ini", document.bytes(), model, tree, host);
    const std::string* field = key[0] == 'm'   ? &model.General.MaxPlayers
                               : key[0] == 'g' ? &model.General.GameName
                               : key[0] == 'w' ? &model.General.WorldBoundsText
                                               : &model.General.Teams;
    if (document.general(key) != *field)
        std::abort();
    // A value the reader's blank rules leave alone reads back as written, within the quotes
    // an old quoted value keeps and with the blank the reader adds at the end of the text.
    const bool plain = !value.empty() && value.front() != ' ' && value.front() != '\t' &&
                       value.find("  ") == std::string::npos &&
                       value.find_first_of("\t\"") == std::string::npos;
    const std::string read = StripQuotes(*field);
    if (plain && read != value && read != value + " ")
        std::abort();
    return 0;
}
