#pragma once

// The one place a server INI is edited: the document of the file as read, the undo history
// of its edits, where it lives on disk, and who is told of a change. Every edit of the
// windows and of the command line goes through here as a named, undoable step; views refresh
// from the change they are told of, so showing a value is never an edit.

#include "core/edit/edithistory.h"
#include "core/edit/safesave.h"
#include "core/ini/inidocument.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindle {

struct DocumentChange {
    enum class Kind {
        Whole,   // another file, or none: everything is read anew
        General, // the general key `key`
        Class,   // the class line `classIndex` (from 0, in file order)
        Saved,   // written to disk: the modified mark and the file name may have changed
        History, // only what undo and redo would do changed (a step closed or merged)
        Vehicle, // the vehicle line `vehicleIndex` (from 0, in file order)
        Lines,   // lines were added or removed: class and vehicle numbers may have moved
        // Any entry's key, value or line changed (the Other lines table): an entry may have
        // become a general, class or vehicle entry or stopped being one, so everything is read
        // anew. A General change follows for each general value that moved.
        Entries,
    };
    Kind kind = Kind::Whole;
    std::string key;
    std::size_t classIndex = 0;
    std::size_t vehicleIndex = 0;
    // Lines: `key` is "class" or "vehicle"; the line at classIndex or vehicleIndex is the one
    // that came (`removed` false) or the first of those that went.
    bool removed = false;
};

// The token positions of a class line by the names the command line uses; empty for an
// unknown name.
std::optional<int> ClassFieldByName(std::string_view name);
// The tokens of a class line as the reader reads them (runs of blanks and tabs separate).
std::vector<std::string> ClassTokens(std::string_view line);
// Tokens separated by single blanks, as a new line is written.
std::string JoinTokens(const std::vector<std::string>& tokens);
// The team a class line joins as the organiser places it (its first token, rounded, 0 to 15);
// empty when the organiser would skip the line.
std::optional<int> ClassLineTeam(std::string_view line);

// The token positions of a vehicle line ("model", "x", "y", "z", "angle", "colour1",
// "colour2"); empty for an unknown name.
std::optional<int> VehicleFieldByName(std::string_view name);
// A vehicle line's tokens split as a class line's are.
inline std::vector<std::string> VehicleTokens(std::string_view line) {
    return ClassTokens(line);
}

// An observer's place in a document's list: it stays told while this lives and is taken off
// when this goes, whether the document is still there or gone before it.
class DocumentSubscription {
  public:
    DocumentSubscription() = default;
    DocumentSubscription(DocumentSubscription&& other) noexcept;
    DocumentSubscription& operator=(DocumentSubscription&& other) noexcept;
    DocumentSubscription(const DocumentSubscription&) = delete;
    DocumentSubscription& operator=(const DocumentSubscription&) = delete;
    ~DocumentSubscription() { reset(); }
    void reset();

  private:
    friend class ServerDocument;
    struct List {
        std::vector<std::pair<int, std::function<void(const DocumentChange&)>>> observers;
        int next = 0;
    };
    DocumentSubscription(std::weak_ptr<List> list, int id) : m_list(std::move(list)), m_id(id) {}
    std::weak_ptr<List> m_list;
    int m_id = -1;
};

class ServerDocument {
  public:
    using Observer = std::function<void(const DocumentChange&)>;

    // The file just read, with its stamp (unknown when it was read without one).
    void open(std::string path, std::string bytes, const FileStamp& stamp);
    void close();
    bool isOpen() const { return m_open; }
    const std::string& path() const { return m_path; }
    // The file as it was read or last saved; a stamp unlike the file's now means it changed.
    const FileStamp& stamp() const { return m_stamp; }
    const IniDocument& ini() const { return m_ini; }
    bool isModified() const { return m_open && !m_history.isClean(); }

    // --- the edit funnel: each is one undoable step named `name`; edits with the same
    // merge id in a row are one step (typing in one box) until endTyping.
    bool setGeneral(std::string_view key, std::string_view value, const std::string& name,
                    int mergeId = -1, std::string* error = nullptr);
    // Sets one token of a class line as it stands in the file; a position past its last
    // token pads with "0", each after one blank. Every other byte of the line stays.
    bool setClassField(std::size_t classIndex, int position, std::string_view token,
                       const std::string& name, int mergeId = -1, std::string* error = nullptr);
    // Sets one token of a vehicle line: model, x, y, z, angle, colour 1, colour 2 (0 to 6).
    // Every other byte of the line stays; a position past its last token pads the
    // coordinates with "0" and the colours with "-1" (a random colour).
    bool setVehicleField(std::size_t vehicleIndex, int position, std::string_view token,
                         const std::string& name, int mergeId = -1, std::string* error = nullptr);
    bool setWorldBounds(std::string_view value, std::string* error = nullptr);
    void endTyping();

    // Lines added and removed, each one undoable step. A class line joins the team of its
    // first token: after that team's last class line, after the last class line when the team
    // has none yet, at the end of the file when there is no class line. Refused when that run
    // of the team holds 33 classes, the most one team can take.
    bool addClassLine(std::string_view line, std::string* error = nullptr);
    // After the last vehicle line, or at the end of the file.
    bool addVehicleLine(std::string_view line, std::string* error = nullptr);
    // A team exists through its classes: a new team is `line` with its team token set to the
    // lowest team number no class line has. `team` receives that number.
    bool addTeam(std::string_view line, std::string* error = nullptr, int* team = nullptr);
    // A team's only class line goes as deleteTeam takes a team: the teams above move down.
    bool deleteClass(std::size_t classIndex, std::string* error = nullptr);
    bool deleteVehicle(std::size_t vehicleIndex, std::string* error = nullptr);
    // Every class line of the team, wherever it stands. The teams above it move down one
    // number (their first token only), so deleting a team leaves no gap in the numbers.
    bool deleteTeam(int team, std::string* error = nullptr);
    // The team numbers above `team` that have class lines, lowest first.
    std::vector<int> teamsAbove(int team) const;
    // The class lines (indexes from 0) whose team is `team`, in file order.
    std::vector<std::size_t> teamClasses(int team) const;

    // The Other lines table's edits (planned by config/otherlines.h), each one step told as
    // Entries. `entry` indexes ini().entries(); `lines` are the file's lines, from 1.
    bool setEntryKey(std::size_t entry, std::string_view key, std::string* error = nullptr);
    bool setEntryValue(std::size_t entry, std::string_view value, std::string* error = nullptr);
    bool addEntry(std::string_view key, std::string_view value, std::string* error = nullptr);
    bool removeFileLines(const std::vector<std::size_t>& lines, std::string* error = nullptr);

    bool undo();
    bool redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    std::string undoName() const { return m_history.undoName(); }
    std::string redoName() const { return m_history.redoName(); }

    // Saves in place with a backup. ChangedOnDisk: nothing written; ask the user, then call
    // again with `overwriteChanged`.
    SaveStatus save(std::string& error, bool overwriteChanged = false);
    // Saves to another file (no backup), which becomes the document's file.
    SaveStatus saveAs(const std::string& path, std::string& error);

    // Told of every change until the subscription goes.
    [[nodiscard]] DocumentSubscription addObserver(Observer observer);

  private:
    bool push(EditCommand command, std::string* error);
    // Brindle's own edits never give the server a problem the file did not have.
    bool guardServer(const ByteEdit& edit, std::string* error) const;
    void tell(const DocumentChange& change);
    void tellStep(const EditCommand* step, bool undone);
    static DocumentChange changeOf(const EditCommand& step, bool undone = false);
    bool removeClasses(const std::vector<std::size_t>& classes, std::optional<int> teamGone,
                       const std::string& name, std::string* error);
    bool pushEntries(std::optional<ByteEdit> edit, const std::string& name,
                     const std::string& reason, std::string* error);
    // Every general value as the reader ends with it, to tell which ones an Entries step moved.
    std::vector<std::optional<std::string>> generalValues() const;
    void tellGeneralsMoved(const std::vector<std::optional<std::string>>& before);
    bool pushLines(std::optional<ByteEdit> edit, const std::string& name, const std::string& key,
                   std::size_t index, EditCommand::Lines lines, const std::string& reason,
                   std::string* error);

    bool m_open = false;
    std::string m_path;
    FileStamp m_stamp;
    IniDocument m_ini;
    EditHistory m_history;
    std::shared_ptr<DocumentSubscription::List> m_observers =
        std::make_shared<DocumentSubscription::List>();
};

} // namespace brindle
