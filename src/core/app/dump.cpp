/*
 * Reads an INI file without a window and writes what the read left behind as one JSON object. The
 * text is parsed into a model, a tree and a recording host; then a row of writers prints each part
 * through one shared JsonWriter. That writer places the commas and hands text to the sink in
 * pieces, at line breaks and at the end. Known password fields are masked unless the options
 * reveal them. The checks and the other lines go back to the raw bytes.
 */
#include "core/app/dump.h"

#include "core/ini/inireader.h"
#include "core/ini/otherlines.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servercheck.h"
#include "core/ini/treebuild.h"
#include "core/map/boundseditor.h"
#include "core/text/pathtext.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <array>
#include <cstdio>

namespace brindle {

namespace {
// Bytes a JSON string holds as they are.
constexpr std::array<bool, 256> kJsonPlain = [] {
    std::array<bool, 256> plain{};
    // Bytes from 0x80 up stay false, because a Latin-1 letter has to become two bytes of UTF-8.
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();
} // namespace

// Copies runs of plain bytes in one go and breaks the run at each byte that needs an escape. For
// a"b the quote at index 1 flushes a, the run restarts at 2, and the last append adds b.
void AppendJsonString(std::string& out, std::string_view latin1) {
    out.reserve(out.size() + latin1.size() + 2);
    out += '"';
    std::size_t plain = 0; // start of the run copied unchanged
    for (std::size_t i = 0; i < latin1.size(); ++i) {
        const auto c = static_cast<unsigned char>(latin1[i]);
        if (kJsonPlain[c])
            continue;
        out.append(latin1, plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else { // Latin-1 to UTF-8
                // 0xE9 gives 0xC3 and 0xA9, the UTF-8 form of é.
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
    }
    out.append(latin1, plain);
    out += '"';
}

void AppendJsonUtf8(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of a multi-byte character pass unchanged, so the input must be valid UTF-8
        // already.
        if (c >= 0x80 || kJsonPlain[c]) {
            out.push_back(ch);
        } else if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        }
    }
    out += '"';
}

std::string JsonString(const std::string& latin1) {
    std::string out;
    AppendJsonString(out, latin1); // reserves what it needs
    return out;
}

namespace {

const char* IconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return "critical";
    case MessageIcon::Information:
        return "information";
    default:
        return "none";
    }
}

// Writes JSON tokens in order and keeps one flag, whether a comma is due before the next one. A
// value or a closing bracket sets it, a key or an opening bracket clears it: key a, number 1, key
// b gives "a":1,"b":. Nesting is not tracked, so callers must close what they open, and a key must
// be followed by a value or a bracket.
class JsonWriter {
  public:
    // Room beyond a chunk, because the buffer is looked at only on line breaks and may run past
    // the limit.
    explicit JsonWriter(const DumpSink& sink) : m_sink(sink) { out.reserve(Chunk + 4096); }
    ~JsonWriter() { drain(); }
    std::string out;
    // Hands what is written so far to the sink once a chunk has gathered.
    void drain(std::size_t keep = 0) {
        // keep is a threshold, not a remainder: once the buffer is longer, all of it goes out.
        // With 0, an empty buffer still makes no call to the sink.
        if (out.size() > keep) {
            m_sink(out);
            out.clear();
        }
    }
    static constexpr std::size_t Chunk = 64 * 1024;
    void key(const char* name) {
        separate();
        out.push_back('"');
        out += name; // names are plain ASCII
        out += "\":";
        m_needComma = false;
    }
    void value(const std::string& s) {
        separate();
        AppendJsonString(out, s);
        m_needComma = true;
    }
    void utf8Value(std::string_view s) {
        separate();
        AppendJsonUtf8(out, s);
        m_needComma = true;
    }
    void number(long n) { item(std::to_string(n)); }
    void boolean(bool b) { item(b ? "true" : "false"); }
    void null() { item("null"); }
    void open(char bracket) {
        separate();
        out.push_back(bracket);
        m_needComma = false;
    }
    void close(char bracket) {
        // No comma before a closing bracket, so an empty list comes out as [].
        out.push_back(bracket);
        m_needComma = true;
    }
    // White space between tokens, so golden files read one member or row a line.
    void lineBreak() {
        // The comma flag is left alone, so the comma between two rows stands at the start of the
        // second line.
        out.push_back('\n');
        drain(Chunk);
    }

  private:
    void separate() {
        if (m_needComma)
            out.push_back(',');
    }
    void item(const std::string& text) {
        separate();
        out += text;
        m_needComma = true;
    }
    bool m_needComma = false;
    // Held by reference: the sink must outlive the writer, whose destructor may still call it.
    const DumpSink& m_sink;
};

// The mask has a fixed length, so it does not show how long the password is. Empty text stays
// empty, which tells that no password is set.
std::string Secret(const std::string& text, const DumpOptions& options) {
    return options.revealSecrets || text.empty() ? text : std::string("********");
}

// Every line no panel shows, as the Other lines table lists it.
void WriteOtherLines(JsonWriter& w, const std::string& bytes, const ServerModel& model,
                     const ConfigTree& tree, const DumpOptions& options) {
    const IniDocument document(bytes);
    w.lineBreak();
    w.key("otherLines");
    w.open('[');
    for (const OtherLine& line :
         ListOtherLines(document, ShownClassLines(model, tree, document.classCount()))) {
        w.lineBreak();
        w.open('{');
        w.key("line");
        w.number(static_cast<long>(line.line));
        w.key("key");
        w.value(line.key);
        w.key("value");
        // Masked by the line's key, since these lines come from the raw text and not from a known
        // field.
        w.value(IsSecretKey(line.key) ? Secret(line.value, options) : line.value);
        w.close('}');
    }
    w.close(']');
}

} // namespace

DumpResult DumpIni(const std::string& path, const DumpOptions& options) {
    std::string json;
    // Collects the pieces into one string. On failure the sink is not called, so json stays empty
    // beside the error.
    DumpResult result = DumpIni(path, options, [&json](std::string_view piece) { json += piece; });
    result.json = std::move(json);
    return result;
}

namespace {

// One writer a member of the dump (or a few members that belong together), in the dump's order.

void WriteGeneral(JsonWriter& w, const ServerModel& model, const DumpOptions& options) {
    w.lineBreak();
    w.key("general");
    w.open('{');
    const auto fields = GeneralConfigFields(model.General);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Names and fields are paired by index, so both lists must keep the same order.
        std::string name = GeneralConfigFieldNames[i];
        w.key(GeneralConfigFieldNames[i]);
        bool secret = name == "Password" || name == "AdminPassword";
        w.value(secret ? Secret(*fields[i], options) : *fields[i]);
    }
    w.close('}');
}

void WriteList(JsonWriter& w, const char* name, const std::vector<std::string>& items) {
    w.lineBreak();
    w.key(name);
    w.open('[');
    for (const std::string& item : items)
        w.value(item);
    w.close(']');
}

void WriteLines(JsonWriter& w, const ServerModel& model) {
    WriteList(w, "classes", model.Classes);
    WriteList(w, "vehicles", model.Vehicles);
    w.lineBreak();
    w.key("vehicleCount");
    w.number(model.VehicleCount);
}

void WriteClassSlots(JsonWriter& w, const ServerModel& model) {
    w.lineBreak();
    w.key("classSlots");
    w.open('[');
    for (int team = 0; team < TeamCount; ++team)
        for (int slot = 0; slot < SlotsPerTeam; ++slot) {
            const std::string& line =
                model.ClassSlots[static_cast<std::size_t>(team)][static_cast<std::size_t>(slot)];
            // Empty slots are left out, which is why each row names its team and slot.
            if (line.empty())
                continue;
            w.lineBreak();
            w.open('{');
            w.key("team");
            w.number(team);
            w.key("slot");
            w.number(slot);
            w.key("line");
            w.value(line);
            w.close('}');
        }
    w.close(']');
    const std::array<std::string, TeamCount> buffers = TeamBuffersOf(model);
    // Here empty entries are kept: the position in the list is the team number.
    WriteList(w, "teamBuffers", std::vector<std::string>(buffers.begin(), buffers.end()));
}

void WriteTree(JsonWriter& w, const ConfigTree& tree) {
    w.lineBreak();
    w.key("tree");
    w.open('[');
    for (const TreeNode& node : tree.nodes()) {
        w.lineBreak();
        w.open('{');
        w.key("key");
        w.value(node.key);
        w.key("parent");
        // Parent 0 marks a top node, written as null.
        if (node.parent == 0)
            w.null();
        else
            w.value(tree.parentKey(node));
        w.key("text");
        w.value(node.text);
        w.key("image");
        w.number(node.image);
        w.close('}');
    }
    w.close(']');
}

void WritePanels(JsonWriter& w, const RecordingHost& host, const DumpOptions& options) {
    w.lineBreak();
    w.key("panels");
    w.open('{');
    for (std::size_t i = 0; i < PanelControlCount; ++i) {
        auto control = static_cast<PanelControl>(i);
        const PanelControlInfo& info = Info(control);
        w.key(info.name);
        if (info.isOption) {
            w.boolean(host.panel(control).checked);
        } else {
            bool secret =
                control == PanelControl::passwordBox || control == PanelControl::adminPasswordBox;
            const std::string& text = host.panel(control).text;
            w.value(secret ? Secret(text, options) : text);
        }
    }
    w.close('}');
}

void WriteMessages(JsonWriter& w, const RecordingHost& host) {
    w.lineBreak();
    w.key("messages");
    w.open('[');
    for (const RecordedMessage& m : host.messages) {
        w.lineBreak();
        w.open('{');
        w.key("title");
        w.value(m.title);
        w.key("text");
        w.value(m.text);
        w.key("icon");
        w.value(IconName(m.icon));
        w.close('}');
    }
    w.close(']');
}

// The map window after the read: every worldbounds value placed in turn.
void WriteMap(JsonWriter& w, const RecordingHost& host) {
    NoGameLink noGame;
    BoundsEditor map(noGame);
    std::string why;
    map.noBoundsLine(); // as the window does before every read
    // One map takes the values in turn, so what is printed is the state after the last. The
    // reasons in why are not printed.
    for (const std::string& value : host.arrangeTestsCalls)
        map.ArrangeTests(value, why);
    w.lineBreak();
    w.key("map");
    w.open('{');
    auto text = [&w](const char* name, const std::string& value) {
        w.key(name);
        w.value(value);
    };
    auto number = [&w](const char* name, long value) {
        w.key(name);
        w.number(value);
    };
    text("WorldBounds", map.WorldBounds);
    text("txtUpperX", map.upperXText);
    text("txtLowerX", map.lowerXText);
    text("txtUpperY", map.upperYText);
    text("txtLowerY", map.lowerYText);
    text("lblStatus", map.statusText);
    w.key("BoundsValid");
    w.boolean(map.BoundsValid);
    number("StartX", map.StartX);
    number("StartY", map.StartY);
    number("EndX", map.EndX);
    number("EndY", map.EndY);
    // These go out as formatted strings, not as JSON numbers.
    text("UpperX", FormatFloat(map.UpperX));
    text("LowerX", FormatFloat(map.LowerX));
    text("UpperY", FormatFloat(map.UpperY));
    text("LowerY", FormatFloat(map.LowerY));
    w.close('}');
}

// What the server makes of the file, as --check prints it.
void WriteChecks(JsonWriter& w, std::string_view bytes) {
    w.lineBreak();
    w.key("checks");
    w.open('[');
    for (const CheckFinding& f : CheckServerIni(bytes)) {
        w.lineBreak();
        w.open('{');
        w.key("line");
        w.number(f.line);
        w.key("severity");
        w.value(SeverityName(f.severity));
        w.key("code");
        w.value(f.code);
        w.key("message");
        w.value(f.message);
        w.key("node");
        w.value(f.node);
        w.close('}');
    }
    w.close(']');
}

} // namespace

DumpResult DumpIni(const std::string& path, const DumpOptions& options, const DumpSink& sink) {
    DumpResult result;
    std::string bytes, reason;
    // Nothing has gone to the sink yet, so a failed read leaves no half-written JSON.
    if (!ReadWholeFile(path, bytes, reason)) {
        result.error = path + ": " + reason;
        return result;
    }

    ServerModel model;
    ConfigTree tree;
    // The fixed nodes must be there before the read fills the tree.
    AddFixedNodes(tree);
    RecordingHost host;
    host.time = options.timeOfDay;
    ParseINIText(path, bytes, model, tree, host);

    JsonWriter w(sink);
    w.open('{');
    w.key("file");
    w.utf8Value(FileNameForShow(tree.node(1).text)); // a name, not INI text
    WriteGeneral(w, model, options);
    WriteLines(w, model);
    WriteClassSlots(w, model);
    WriteTree(w, tree);
    WritePanels(w, host, options);
    WriteMessages(w, host);
    WriteList(w, "log", host.log);
    WriteMap(w, host);
    WriteChecks(w, bytes);

    WriteOtherLines(w, bytes, model, tree, options);
    w.close('}');
    w.lineBreak();

    // Drained here and not left to the destructor: an exception from the sink can still reach the
    // caller, while one leaving a destructor would end the program.
    w.drain();
    result.ok = true;
    return result;
}

} // namespace brindle
