#pragma once

// Modal questions to the user. The window uses the Qt implementation; tests script answers
// with ScriptedDialogs so no test ever waits on a modal window.

#include "config/parsehost.h"

#include <deque>
#include <string>
#include <vector>

namespace brindle {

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
    // The chosen path (file-name encoding), or the empty text when cancelled.
    virtual std::string openFile(const std::string& title, const std::string& filterName,
                                 const std::string& pattern) = 0;
    // The path to save to (file-name encoding), starting at `suggested`; empty when cancelled.
    virtual std::string saveFile(const std::string& title, const std::string& filterName,
                                 const std::string& pattern, const std::string& suggested) = 0;
};

class ScriptedDialogs : public Dialogs {
  public:
    enum class Kind { Message, Input, OpenFile, SaveFile };
    struct Call {
        Kind kind;
        std::string text; // message text, input prompt, or dialog title
        std::string title;
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
        std::string defaultAnswer; // input box default, or open-file filter name
        std::string pattern;       // open-file pattern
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
    std::string openFile(const std::string& title, const std::string& filterName,
                         const std::string& pattern) override;
    std::string saveFile(const std::string& title, const std::string& filterName,
                         const std::string& pattern, const std::string& suggested) override;

    // Answers are taken in order; with none left a message box answers Ok (No for a
    // question, Cancel for Save / Discard / Cancel), an input box and a file dialog Cancel.
    std::deque<MessageAnswer> messageAnswers;
    std::deque<std::string> inputAnswers;
    std::deque<std::string> openFileAnswers;
    std::deque<std::string> saveFileAnswers;
    std::vector<Call> calls;

    std::vector<Call> messages() const;
};

} // namespace brindle
