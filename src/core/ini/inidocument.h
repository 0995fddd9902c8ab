#pragma once

// The server INI as its bytes, with the place of every entry the reader takes, so that an edit
// changes only the bytes of the value it edits and everything else is saved as it was read.
//
// Lines end at CR LF, at a bare LF and at a bare CR, as the reader splits them; each line keeps
// its own line end. A value runs from the first character after the first "=" that is not a
// blank or tab up to the first ";", "[", second "=" or line end, trailing blanks included:
// exactly the text the reader stores, before its blank rules (runs of blanks read as one, a tab
// as one blank, and a value that reaches the end of a file without a final line end gains one
// blank). An edit replaces that span, but for the blanks between a value and an inline comment:
// they are layout and stay, so the value reads back as written followed by them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

struct ByteSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
    bool operator==(const ByteSpan&) const = default;
};

struct DocumentEntry {
    std::string key;  // as the reader normalises it: blanks and tabs removed, lower-cased
    ByteSpan keySpan; // the key as written, without the blanks around it
    ByteSpan valueSpan;
    bool operator==(const DocumentEntry&) const = default;
};

// One change of the bytes: `before` at `offset` became `after`. Enough to undo and redo it.
struct ByteEdit {
    std::size_t offset = 0;
    std::string before;
    std::string after;
};

class IniDocument {
  public:
    IniDocument() = default;
    explicit IniDocument(std::string bytes);

    const std::string& bytes() const { return m_bytes; }
    const std::vector<DocumentEntry>& entries() const { return m_entries; }

    // The value of an entry as the reader stores it.
    std::string readValue(const DocumentEntry& entry) const;

    // The value the reader ends with for a general key (last occurrence), any spelling the
    // reader accepts ("MaxPlayers", "max players"); empty when the key is absent.
    std::optional<std::string> general(std::string_view key) const;

    std::size_t classCount() const { return m_classEntries.size(); }
    // The n-th class line (from 0, in file order) as the reader stores it.
    std::optional<std::string> classLine(std::size_t n) const;
    // Vehicle lines the reader takes: a "vehicle" entry with a value (an empty one adds no
    // vehicle), counted from 0 in file order like the tree's vehicle nodes.
    std::size_t vehicleCount() const { return m_vehicleEntries.size(); }
    std::optional<std::string> vehicleLine(std::size_t n) const;
    // Where the n-th class or vehicle line's entry stands in entries().
    std::size_t classEntry(std::size_t n) const { return m_classEntries.at(n); }
    std::size_t vehicleEntry(std::size_t n) const { return m_vehicleEntries.at(n); }

    // The byte change that sets a general value: the last occurrence's value in place, or a
    // new "Key = value" line at the end, before a closing comment block (EndOfContent). Refused
    // (empty, with the reason in `error`) for a key the reader does not know as general and for a
    // value that would change what the file holds beyond it (a line end, ";", "[" or "=").
    std::optional<ByteEdit> planGeneral(std::string_view key, std::string_view value,
                                        std::string* error = nullptr) const;
    std::optional<ByteEdit> planClassLine(std::size_t n, std::string_view line,
                                          std::string* error = nullptr) const;
    std::optional<ByteEdit> planVehicleLine(std::size_t n, std::string_view line,
                                            std::string* error = nullptr) const;

    // A new "key = value" line right after the line of entry `after` (spelled and indented as
    // that line is, with its line end), or at the end of the file (before a closing comment
    // block) when there is none. After a
    // last line without a line end the new line becomes the last one, without one either.
    std::optional<ByteEdit> planNewLine(std::string_view key, std::string_view value,
                                        std::optional<std::size_t> after,
                                        std::string* error = nullptr) const;
    // Takes out the lines of the given entries, each with its line end; a last line without
    // one takes the line end before it. Everything between them stays as it is.
    std::optional<ByteEdit> planRemoveLines(std::vector<std::size_t> entries,
                                            std::string* error = nullptr) const;

    bool setGeneral(std::string_view key, std::string_view value, std::string* error = nullptr);
    bool setClassLine(std::size_t n, std::string_view line, std::string* error = nullptr);
    bool setVehicleLine(std::size_t n, std::string_view line, std::string* error = nullptr);

    // Applies a planned edit, or takes one back. False, and nothing changed, when the bytes at
    // its place are not the ones it expects (an edit planned on another state).
    bool apply(const ByteEdit& edit);
    bool revert(const ByteEdit& edit);

    // The spelling of a general key on a new line: the GeneralConfig field's name, or
    // "WorldBounds"; empty for a key that is not general.
    static std::string_view generalKeySpelling(std::string_view normalisedKey);

  private:
    bool splice(std::size_t offset, std::string_view removed, std::string_view inserted);
    void index();
    // The entries of the lines from `from` (a line's first byte) up to `to` (a line end, or
    // the end of the file).
    std::vector<DocumentEntry> scan(std::size_t from, std::size_t to) const;
    // The class or vehicle list an entry belongs to, if any.
    std::vector<std::size_t>* kindOf(const DocumentEntry& entry);
    std::optional<std::size_t> lastGeneral(const std::string& key) const;
    std::string lineEndStyle() const;
    // The line of an entry: from its first byte to past its line end (if it has one).
    ByteSpan lineOf(const DocumentEntry& entry) const;
    std::string valueBytesFor(const DocumentEntry& entry, std::string_view value) const;
    ByteEdit planValue(const DocumentEntry& entry, std::string_view value) const;

    std::string m_bytes;
    std::vector<DocumentEntry> m_entries;
    std::vector<std::size_t> m_classEntries;   // indexes into m_entries
    std::vector<std::size_t> m_vehicleEntries; // indexes into m_entries
};

} // namespace brindle
