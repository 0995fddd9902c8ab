#pragma once

// The game folder the start-up prompt offers: the one last accepted there, kept between
// runs, so a player whose game lies elsewhere types it once.

#include <string>

class QSettings;

namespace brindle {

// The folder last accepted at the prompt; `fallback` when none is kept or there is no store.
std::string RememberedGameFolder(const QSettings* store, const std::string& fallback);

// Keeps a folder accepted at the prompt. A cancelled prompt answers the empty text, which
// keeps nothing.
void RememberGameFolder(QSettings* store, const std::string& folder);

} // namespace brindle
