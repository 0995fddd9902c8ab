/*
 * Applies edits given as command-line steps to an INI file, without a window. An argument is
 * converted to the file's 8-bit text, split into key and value, and mapped to a general key or to
 * a field of a numbered line; the change is then made on a ServerDocument. Steps run in order on
 * one document in memory, so a line number counts the lines as the steps before left them. The
 * result is either saved, once every step was taken, or handed back as bytes for checking.
 * Messages mask password values.
 */
#include "core/app/editcommand.h"

#include "core/edit/generalchecks.h"
#include "core/edit/safesave.h"
#include "core/edit/serverdocument.h"
#include "core/ini/inidocument.h"
#include "core/ini/otherlines.h"
#include "core/text/pathtext.h"
#include "core/text/textfile.h"

#include <array>
#include <new>

namespace brindle {
namespace {

// The reader's rule for keys: blanks and tabs removed, ASCII lower-cased.
std::string NormaliseKey(std::string_view text) {
    // Line keys go through the same rule, so "Class. 2 .Weapon1" is read as "class.2.weapon1".
    std::string key;
    for (char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
}

// A terminal hands over UTF-8; the file holds 8-bit text, as the window writes it.
bool ToFileText(std::string_view argument, std::string& text, std::string& reason) {
    // Two bytes of UTF-8 become one: é arrives as C3 A9 and gives 3 << 6 | 0x29, which is E9. On a
    // refusal, text holds the part converted so far.
    text.clear();
    for (std::size_t at = 0; at < argument.size();) {
        const std::size_t length = Utf8SequenceAt(argument, at);
        const auto lead = static_cast<unsigned char>(argument[at]);
        if (length <= 1) { // ASCII, or a byte that is no UTF-8: kept as typed
            text.push_back(argument[at]);
            ++at;
            continue;
        }
        // Lead C3 reaches U+00FF, the last character one byte can hold; longer sequences, such as
        // the three bytes of €, lie past it.
        if (length > 2 || lead > 0xC3) {
            // ApplyStep() looks for the word "8-bit" in this reason to keep a password out of the
            // message, so the word must stay.
            reason = "\"" + std::string(argument.substr(at, length)) +
                     "\" cannot be written in the file's 8-bit text";
            return false;
        }
        const auto next = static_cast<unsigned char>(argument[at + 1]);
        text.push_back(static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F)));
        at += length;
    }
    return true;
}

// N of "class.N" or "vehicle.N", from 1 up to `count`; empty with the reason otherwise.
std::optional<std::size_t> LineNumber(std::string_view number, std::string_view kind,
                                      std::size_t count, std::string& reason) {
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
        reason = "a " + std::string(kind) + " is numbered from 1";
        return std::nullopt;
    }
    // Past the digits a count can hold, no file has that many lines anyway.
    std::size_t n = 0;
    for (char c : number) {
        // Stopping here keeps n from overflowing. With 20 lines, 99999999999 stops at 99, which is
        // already too high.
        if (n > count)
            break;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n == 0 || n > count) {
        reason = "there is no " + std::string(kind) + " " + std::string(number) +
                 ": the file has " + std::to_string(count) + " " + std::string(kind) +
                 (count == 1 ? " line" : " lines");
        return std::nullopt;
    }
    return n;
}

// What a line key of --set names: "class.N.FIELD" or "vehicle.N.FIELD".
struct LineKind {
    std::string_view kind; // "class" or "vehicle"
    SetArgument::Kind setKind;
    std::optional<int> (*field)(std::string_view name);
    std::string_view fields; // the field names, for the message
};

// ParseSetArgument() picks the rows by index, class first. The field texts are only for the
// message and must be kept in step with the names the lookups accept.
constexpr std::array<LineKind, 2> LineKinds = {{
    {"class", SetArgument::Kind::ClassField, &ClassFieldByName,
     "team, model, x, y, z, angle, weapon1, ammo1, weapon2, ammo2, weapon3, ammo3"},
    {"vehicle", SetArgument::Kind::VehicleField, &VehicleFieldByName,
     "model, x, y, z, angle, colour1, colour2"},
}};

// The key must begin with the kind and a dot, which the first cut relies on. "class.2.weapon1"
// leaves "2.weapon1", giving number 2 and field weapon1, stored as classIndex 1 and position 6.
// key may be a view of parsed.key, as it is when ParseSetArgument() calls, so that member must not
// be changed in here.
bool ParseLineKey(const LineKind& line, std::string_view key, std::size_t lineCount,
                  SetArgument& parsed, std::string& reason) {
    const std::string kind(line.kind);
    const std::string_view rest = key.substr(kind.size() + 1);
    const std::size_t dot = rest.find('.');
    const std::string_view number = rest.substr(0, dot);
    if (dot == std::string_view::npos || number.empty() ||
        number.find_first_not_of("0123456789") != std::string_view::npos) {
        reason =
            "a " + kind + " key is " + kind + ".N.FIELD, N counting the " + kind + " lines from 1";
        return false;
    }
    const std::optional<std::size_t> n = LineNumber(number, kind, lineCount, reason);
    if (!n)
        return false;
    const std::string_view field = rest.substr(dot + 1);
    const std::optional<int> position = line.field(field);
    if (!position) {
        reason = "there is no " + kind + " field \"" + std::string(field) + "\" (" +
                 std::string(line.fields) + ")";
        return false;
    }
    parsed.kind = line.setKind;
    (line.setKind == SetArgument::Kind::ClassField ? parsed.classIndex : parsed.vehicleIndex) =
        *n - 1;
    parsed.position = *position;
    return true;
}

// "class.N" or "vehicle.N" of --delete, done on the document.
bool DeleteLine(std::string_view argument, ServerDocument& document, std::string& reason) {
    const std::string key = NormaliseKey(argument);
    const IniDocument& ini = document.ini();
    if (key.starts_with("class.")) {
        const std::optional<std::size_t> n =
            LineNumber(std::string_view(key).substr(6), "class", ini.classCount(), reason);
        // The number counts from 1 and the document from 0. When n is empty, LineNumber() has
        // given the reason and nothing is deleted.
        return n && document.deleteClass(*n - 1, &reason);
    }
    if (key.starts_with("vehicle.")) {
        const std::optional<std::size_t> n =
            LineNumber(std::string_view(key).substr(8), "vehicle", ini.vehicleCount(), reason);
        return n && document.deleteVehicle(*n - 1, &reason);
    }
    reason = "what to delete is class.N or vehicle.N, N counting those lines from 1";
    return false;
}

// The refusal of a password's value says what was wrong without showing any of it.
constexpr std::string_view SecretRefusal = "the password holds a character the file cannot hold";

// One step on the document; false with the reason when it was not taken. A step taken adds
// to `failed` why each value it wrote fails its check.
bool ApplyStep(const EditStep& step, ServerDocument& document, std::string& reason,
               std::vector<std::string>& failed) {
    // Must refer to the document's own text, not a copy: the value checked after an edit is read
    // through it.
    const IniDocument& ini = document.ini();
    std::string text;
    switch (step.kind) {
    case EditStep::Kind::Set: {
        SetArgument parsed;
        const bool secret = IsSecretArgument(step.argument);
        if (!ParseSetArgument(step.argument, ini.classCount(), ini.vehicleCount(), parsed,
                              reason)) {
            // Only the 8-bit conversion looks at the value: the other reasons name the key.
            if (secret && reason.find("8-bit") != std::string::npos)
                reason = SecretRefusal;
            return false;
        }
        std::string why;
        bool taken = false;
        switch (parsed.kind) {
        case SetArgument::Kind::General:
            // The check runs on the value read back from the document, not on the typed one. It
            // comes after the edit, so a failing value is already in the document and the caller
            // decides whether that is kept. For a password the document's own reason is replaced,
            // since it might quote the value.
            taken = document.setGeneral(parsed.key, parsed.value, step.argument, -1, &reason);
            if (taken)
                why = GeneralCheckFailure(parsed.key, ini.general(parsed.key).value_or(""));
            else if (secret)
                reason = SecretRefusal;
            break;
        case SetArgument::Kind::ClassField:
            taken = document.setClassField(parsed.classIndex, parsed.position, parsed.value,
                                           step.argument, -1, &reason);
            if (taken)
                why = ClassFieldFailure(parsed.position, parsed.value);
            break;
        case SetArgument::Kind::VehicleField:
            taken = document.setVehicleField(parsed.vehicleIndex, parsed.position, parsed.value,
                                             step.argument, -1, &reason);
            if (taken)
                why = VehicleFieldFailure(parsed.position, parsed.value);
            break;
        }
        // A refused step leaves why empty, so failed gets something only for an edit that was
        // made.
        if (!why.empty())
            failed.push_back(std::move(why));
        return taken;
    }
    case EditStep::Kind::AddClass:
        if (!ToFileText(step.argument, text, reason) || !document.addClassLine(text, &reason))
            return false;
        for (std::string& why : ClassLineFailures(text))
            failed.push_back(std::move(why));
        return true;
    case EditStep::Kind::AddVehicle:
        if (!ToFileText(step.argument, text, reason) || !document.addVehicleLine(text, &reason))
            return false;
        for (std::string& why : VehicleLineFailures(text))
            failed.push_back(std::move(why));
        return true;
    case EditStep::Kind::Delete:
        return DeleteLine(step.argument, document, reason);
    }
    return false;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

std::string_view OptionOf(EditStep::Kind kind) {
    switch (kind) {
    case EditStep::Kind::Set:
        return "--set";
    case EditStep::Kind::AddClass:
        return "--add-class";
    case EditStep::Kind::AddVehicle:
        return "--add-vehicle";
    case EditStep::Kind::Delete:
        return "--delete";
    }
    return {};
}

// The step as a message shows it: a password's value masked as the dump masks it.
std::string Shown(const EditStep& step) {
    std::string shown(OptionOf(step.kind));
    if (step.kind != EditStep::Kind::Set || !IsSecretArgument(step.argument))
        return shown + " " + step.argument;
    const std::size_t equals = step.argument.find('=');
    // With no equals sign the end of the key is unknown, so nothing of the argument is shown.
    if (equals == std::string::npos)
        return shown + " ********";
    return shown + " " + step.argument.substr(0, equals) + "=********";
}

} // namespace

bool IsSecretArgument(std::string_view argument) {
    return IsSecretKey(argument.substr(0, argument.find('=')));
}

// Makes control characters visible before text goes to a terminal. They become escapes, and bytes
// that are not UTF-8 become \x and two hex digits, so a lone E9 shows as \xe9; other characters
// are copied. Backslashes are not doubled, so the result is for reading and cannot be turned back.
std::string TerminalSafe(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string safe;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        if (length == 0) {
            safe += "\\x";
            safe.push_back(Hex[byte >> 4]);
            safe.push_back(Hex[byte & 15]);
            ++at;
            continue;
        }
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            // A C1 control: some terminals take U+009B as the start of an escape sequence.
            const auto c1 = static_cast<unsigned char>(text[at + 1]);
            safe += "\\u00";
            safe.push_back(Hex[c1 >> 4]);
            safe.push_back(Hex[c1 & 15]);
        } else if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
            switch (byte) {
            case '\r':
                safe += "\\r";
                break;
            case '\n':
                safe += "\\n";
                break;
            case '\t':
                safe += "\\t";
                break;
            default:
                safe += "\\x";
                safe.push_back(Hex[byte >> 4]);
                safe.push_back(Hex[byte & 15]);
            }
        } else {
            safe.append(text.substr(at, length));
        }
        at += length;
    }
    return safe;
}

bool ParseSetArgument(std::string_view argument, std::size_t classCount, SetArgument& parsed,
                      std::string& reason) {
    // With a vehicle count of 0 a vehicle key is refused, whatever its number.
    return ParseSetArgument(argument, classCount, 0, parsed, reason);
}

// Conversion comes first, so key and value are both file text. The cut is at the first equals
// sign: "Key=a=b" keeps "a=b" as its value, and blanks in a value stay. After a refused conversion
// or a missing equals sign, parsed is as the caller left it; later refusals leave it partly
// filled.
bool ParseSetArgument(std::string_view argument, std::size_t classCount, std::size_t vehicleCount,
                      SetArgument& parsed, std::string& reason) {
    std::string text;
    if (!ToFileText(argument, text, reason))
        return false;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        reason = "no \"=\" between the key and the value";
        return false;
    }
    parsed = SetArgument{};
    parsed.key = NormaliseKey(std::string_view(text).substr(0, equals));
    parsed.value = text.substr(equals + 1);
    if (parsed.key.starts_with("class."))
        return ParseLineKey(LineKinds[0], parsed.key, classCount, parsed, reason);
    if (parsed.key.starts_with("vehicle."))
        return ParseLineKey(LineKinds[1], parsed.key, vehicleCount, parsed, reason);
    if (IniDocument::generalKeySpelling(parsed.key).empty()) {
        // Quotes the key only; ApplyStep() counts on these reasons not to show a value.
        reason = "unknown key \"" + text.substr(0, equals) +
                 "\": a general key (such as MaxPlayers) or class.N.FIELD";
        return false;
    }
    return true;
}

int RunSetCommand(const std::string& file, const std::vector<std::string>& sets,
                  const std::optional<std::string>& output, std::string& errorLine) {
    std::vector<EditStep> steps;
    for (const std::string& set : sets)
        steps.push_back({EditStep::Kind::Set, set});
    return RunEditCommand(file, steps, output, errorLine);
}

int RunEditCommand(const std::string& file, const std::vector<EditStep>& steps,
                   const std::optional<std::string>& output, std::string& errorLine) {
    // Stays empty: without force a failing check ends the run instead of being noted.
    std::vector<std::string> forced;
    return RunEditCommand(file, steps, output, false, errorLine, forced);
}

// Reads, applies the steps in memory and saves once at the end, so a step that is refused leaves
// the file as it was. Returns 0 when saved and 2 otherwise, with the reason in errorLine. forced
// gets a line for each step whose value failed its check but was kept, and holds these even when
// the save then fails.
int RunEditCommand(const std::string& file, const std::vector<EditStep>& steps,
                   const std::optional<std::string>& output, bool force, std::string& errorLine,
                   std::vector<std::string>& forced) {
    forced.clear();
    try {
        std::string bytes, reason;
        // Identifies the file as it was read; the save uses it to notice a change on disk, and
        // inPlace compares it with the output.
        FileStamp stamp;
        if (!ReadFileForEdit(file, bytes, stamp, reason)) {
            errorLine = "cannot read " + file + ": " + reason;
            return 2;
        }
        ServerDocument document;
        document.open(file, std::move(bytes), stamp);
        std::vector<std::string> failedChecks;
        for (const EditStep& step : steps) {
            // ApplyStep() only appends, so the failures of the step before must go.
            failedChecks.clear();
            if (!ApplyStep(step, document, reason, failedChecks)) {
                errorLine = "cannot apply " + Shown(step) + ": " + reason;
                return 2;
            }
            if (failedChecks.empty())
                continue;
            if (!force) {
                errorLine = "cannot apply " + Shown(step) + ": " + Joined(failedChecks) +
                            " (--force writes it anyway)";
                return 2;
            }
            forced.push_back(Shown(step) + " fails its check: " + Joined(failedChecks));
        }

        // An output that is the file itself is an edit in place, and keeps its backup.
        FileStamp outputStamp;
        std::string ignored;
        // Device and inode find the same file behind another spelling of the path or a link. An
        // output that cannot be stamped, such as one that does not exist yet, counts as another
        // file.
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

// Takes the same steps as RunEditCommand(), but nothing is written and failed checks do not stop
// it. Without steps the bytes come back exactly as read. After a refused step bytes has been moved
// from and must not be used.
int EditedBytes(const std::string& file, const std::vector<EditStep>& steps, std::string& bytes,
                std::string& errorLine) {
    try {
        std::string reason;
        if (!ReadWholeFile(file, bytes, reason)) {
            errorLine = "cannot read " + file + ": " + reason;
            return 2;
        }
        if (steps.empty())
            return 0;
        ServerDocument document;
        // An empty stamp will do, as this document is never saved.
        document.open(file, std::move(bytes), FileStamp{});
        // What the window's checks say of a value is the checker's to tell, not a refusal.
        std::vector<std::string> failedChecks;
        for (const EditStep& step : steps) {
            if (!ApplyStep(step, document, reason, failedChecks)) {
                errorLine = "cannot apply " + Shown(step) + ": " + reason;
                return 2;
            }
        }
        bytes = document.ini().bytes();
        return 0;
    } catch (const std::bad_alloc&) {
        errorLine = "cannot check " + file + ": out of memory";
        return 2;
    }
}

} // namespace brindle
