#pragma once

// Modal questions to the user. The window uses the Qt implementation; tests script answers
// (fakes/scripteddialogs.h) so no test ever waits on a modal window.

#include "core/platform/messagebox.h"

#include <string>

namespace brindle {

// What the game-folder prompt answered: a folder to check, a start without the game, or
// Cancel (closed without a choice).
enum class GameFolderChoice { Folder, WithoutGame, Cancel };
struct GameFolderAnswer {
    GameFolderChoice choice = GameFolderChoice::Cancel;
    std::string folder; // file-name encoding; only with Folder
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer messageBox(const std::string& text, const std::string& title,
                                     MessageIcon icon, MessageButtons buttons) = 0;
    // Cancel gives the empty text.
    virtual std::string inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) = 0;
    // The same for a folder or file name: the default and the answer are paths in the
    // file-name encoding, not 8-bit text, so typed letters reach the file system unchanged.
    virtual std::string inputPath(const std::string& prompt, const std::string& title,
                                  const std::string& defaultAnswer) = 0;
    // The game folder: a box with the default, Browse..., OK, "Edit without the game" and
    // Cancel.
    virtual GameFolderAnswer gameFolder(const std::string& prompt, const std::string& title,
                                        const std::string& defaultAnswer) = 0;
    // The chosen path (file-name encoding), or the empty text when cancelled; the dialog starts
    // in `folder` when it is given.
    virtual std::string openFile(const std::string& title, const std::string& filterName,
                                 const std::string& pattern, const std::string& folder) = 0;
    // The path to save to (file-name encoding), starting at `suggested`; empty when cancelled.
    virtual std::string saveFile(const std::string& title, const std::string& filterName,
                                 const std::string& pattern, const std::string& suggested) = 0;
};

} // namespace brindle
