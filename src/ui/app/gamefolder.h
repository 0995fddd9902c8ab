#pragma once

// The game folder kept between runs: the one last accepted at the prompt, or the choice to
// edit without the game. Start-up asks only when neither holds: at the first start, or when
// the kept folder no longer has the game.

#include <string>

class QSettings;

namespace brindle {

// The folder last accepted at the prompt; `fallback` when none is kept or there is no store.
std::string RememberedGameFolder(const QSettings* store, const std::string& fallback);

// Keeps a folder accepted at the prompt. A cancelled prompt answers the empty text, which
// keeps nothing.
void RememberGameFolder(QSettings* store, const std::string& folder);

// True once "Edit without the game" was chosen, until a folder is accepted again.
bool RememberedWithoutGame(const QSettings* store);
void RememberWithoutGame(QSettings* store);

// The folder holds the game's program (a file of some length, as FileExists sees it).
bool HoldsGame(const std::string& folder);

// The prompt's text, naming the separator that should not end the folder.
std::string GameFolderPromptText();

} // namespace brindle
