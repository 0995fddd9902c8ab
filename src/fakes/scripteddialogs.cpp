/*
 * Answers dialogs from queues filled in advance, so code that asks the user something runs without
 * a window. Each dialog method first records its arguments as a Call, then takes the front answer
 * from its own queue, or a fixed default when that queue is empty. Recording comes first, so an
 * onCall hook can still queue the answer for the very dialog being recorded.
 */
#include "fakes/scripteddialogs.h"

namespace brindle {

// The call is stored before the hook runs, so the hook finds it in `calls` as well. The reference
// it gets points into that vector and holds only until another call is recorded.
void ScriptedDialogs::record(Call call) {
    calls.push_back(std::move(call));
    if (onCall)
        onCall(calls.back());
}

MessageAnswer ScriptedDialogs::messageBox(const std::string& text, const std::string& title,
                                          MessageIcon icon, MessageButtons buttons) {
    record(Call{Kind::Message, text, title, icon, buttons, {}, {}, {}});
    // The buttons pick the default, so an unscripted question is not taken as consent.
    if (messageAnswers.empty()) {
        switch (buttons) {
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::SaveDiscardCancel:
        case MessageButtons::SaveCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::Ok:
            break;
        }
        return MessageAnswer::Ok;
    }
    MessageAnswer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

std::string ScriptedDialogs::inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) {
    record(Call{
        Kind::Input, prompt, title, MessageIcon::None, MessageButtons::Ok, defaultAnswer, {}, {}});
    // Running out of answers and a queued empty string look the same to the caller.
    if (inputAnswers.empty())
        return {};
    std::string answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

GameFolderAnswer ScriptedDialogs::gameFolder(const std::string& prompt, const std::string& title,
                                             const std::string& defaultAnswer) {
    record(Call{Kind::GameFolder,
                prompt,
                title,
                MessageIcon::None,
                MessageButtons::Ok,
                defaultAnswer,
                {},
                {}});
    if (gameFolderAnswers.empty())
        return {};
    GameFolderAnswer answer = gameFolderAnswers.front();
    gameFolderAnswers.pop_front();
    return answer;
}

std::string ScriptedDialogs::openFile(const std::string& title, const std::string& filterName,
                                      const std::string& pattern, const std::string& folder) {
    // Call has no fields of its own for a file dialog: the dialog title goes into `text`, and the
    // filter name into `defaultAnswer`.
    record(Call{Kind::OpenFile,
                title,
                {},
                MessageIcon::None,
                MessageButtons::Ok,
                filterName,
                pattern,
                folder});
    if (openFileAnswers.empty())
        return {};
    std::string answer = openFileAnswers.front();
    openFileAnswers.pop_front();
    return answer;
}

std::vector<ScriptedDialogs::Call> ScriptedDialogs::messages() const {
    // Returns copies in call order, which stay valid while further dialogs are recorded.
    std::vector<Call> out;
    for (const Call& call : calls)
        if (call.kind == Kind::Message)
            out.push_back(call);
    return out;
}

std::string ScriptedDialogs::saveFile(const std::string& title, const std::string& filterName,
                                      const std::string& pattern, const std::string& suggested) {
    // Unlike openFile, the suggested name takes the `title` field, and `folder` stays empty.
    record(Call{Kind::SaveFile,
                title,
                suggested,
                MessageIcon::None,
                MessageButtons::Ok,
                filterName,
                pattern,
                {}});
    if (saveFileAnswers.empty())
        return {};
    std::string answer = saveFileAnswers.front();
    saveFileAnswers.pop_front();
    return answer;
}

} // namespace brindle
