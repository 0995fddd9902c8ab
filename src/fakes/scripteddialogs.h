#pragma once

// Dialogs with answers given in advance and every call recorded, for tests and benchmarks.

#include "core/platform/dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace brindle {

class ScriptedDialogs : public Dialogs {
  public:
    enum class Kind { Message, Input, OpenFile, SaveFile, GameFolder };
    struct Call {
        Kind kind;
        std::string text; // message text, input prompt, or dialog title
        std::string title;
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
        std::string defaultAnswer; // input box default, or open-file filter name
        std::string pattern;       // open-file pattern
        std::string folder;        // the folder an open dialog starts in
    };

    MessageAnswer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    // Recorded and answered as an input box: scripted answers are bytes already.
    std::string inputPath(const std::string& prompt, const std::string& title,
                          const std::string& defaultAnswer) override {
        return inputBox(prompt, title, defaultAnswer);
    }
    GameFolderAnswer gameFolder(const std::string& prompt, const std::string& title,
                                const std::string& defaultAnswer) override;
    std::string openFile(const std::string& title, const std::string& filterName,
                         const std::string& pattern, const std::string& folder) override;
    std::string saveFile(const std::string& title, const std::string& filterName,
                         const std::string& pattern, const std::string& suggested) override;

    // Answers are taken in order; with none left a message box answers Ok (No for a
    // question, Cancel for Save / Discard / Cancel and Save / Cancel), an input box and a file
    // dialog Cancel.
    std::deque<MessageAnswer> messageAnswers;
    std::deque<std::string> inputAnswers;
    std::deque<std::string> openFileAnswers;
    std::deque<std::string> saveFileAnswers;
    // With none left the game-folder prompt is cancelled.
    std::deque<GameFolderAnswer> gameFolderAnswers;
    // A folder as the game-folder prompt's answer, and "Edit without the game".
    void answerGameFolder(const std::string& folder) {
        gameFolderAnswers.push_back({GameFolderChoice::Folder, folder});
    }
    void answerWithoutGame() { gameFolderAnswers.push_back({GameFolderChoice::WithoutGame, {}}); }
    std::vector<Call> calls;
    // Told of each call as it is made, for a test that looks at the windows behind a dialog.
    std::function<void(const Call&)> onCall;

    std::vector<Call> messages() const;

  private:
    void record(Call call);
};

} // namespace brindle
