#pragma once

// The kinds of message box the program shows and the answers they give, shared by the reader,
// the game link and the dialogs.

namespace brindle {

enum class MessageIcon { None, Critical, Information, Question, Exclamation };
// SaveDiscardCancel: unsaved edits before they would be lost. SaveCancel: a save that may
// harm, Cancel the default.
enum class MessageButtons { Ok, YesNo, SaveDiscardCancel, SaveCancel };
enum class MessageAnswer { Ok, Yes, No, Save, Discard, Cancel };

} // namespace brindle
