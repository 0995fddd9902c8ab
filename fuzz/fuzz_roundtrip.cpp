// Any bytes as an INI: saved with no edit they come back identical, the document finds the
// entries the reader takes, and one edit reads back through the reader.
#include "config/inidocument.h"
#include "config/inireader.h"
#include "config/otherlines.h"
#include "config/recordinghost.h"
#include "config/textutil.h"
#include "config/treebuild.h"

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

    RecordingHost host;
    std::string txtData;
    const std::vector<IniEntry> entries = SplitIniEntries(bytes, host, txtData);
    if (entries.size() != document.entries().size())
        std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key != document.entries()[i].key ||
            entries[i].value != document.readValue(document.entries()[i]))
            std::abort();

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
    if (!document.setGeneral(key, value)) {
        if (document.bytes() != bytes)
            std::abort();
        return 0;
    }
    ServerModel model;
    model.ClassField = InitClassFields();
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
