/*
 * Keeps two start-up answers in QSettings under separate keys: the game folder, and the choice to
 * go without the game. Accepting a folder removes that choice, while choosing to go without leaves
 * the folder stored. With a null store, reads find nothing kept and writes do nothing.
 */
#include "ui/app/gamefolder.h"

#include "core/platform/paths.h"
#include "core/text/textfile.h"

#include <QByteArray>
#include <QSettings>

namespace brindle {

namespace {
// Kept as bytes: a folder name need not be text in any encoding.
constexpr const char* kKey = "startup/gameFolder";
constexpr const char* kWithoutKey = "startup/withoutGame";
} // namespace

std::string RememberedGameFolder(const QSettings* store, const std::string& fallback) {
    if (!store)
        return fallback;
    const QByteArray kept = store->value(kKey).toByteArray();
    // A key that was never stored yields an empty array, so it takes the fallback just as a stored
    // empty value does.
    return kept.isEmpty() ? fallback : kept.toStdString();
}

void RememberGameFolder(QSettings* store, const std::string& folder) {
    if (!store || folder.empty())
        return;
    store->setValue(kKey, QByteArray::fromStdString(folder));
    store->remove(kWithoutKey);
    store->sync();
}

bool RememberedWithoutGame(const QSettings* store) {
    return store && store->value(kWithoutKey).toBool();
}

void RememberWithoutGame(QSettings* store) {
    if (!store)
        return;
    store->setValue(kWithoutKey, true); // the folder stays, the next prompt's default
    store->sync();
}

bool HoldsGame(const std::string& folder) {
    return !folder.empty() && FileExists(JoinPath(folder, "gta-vc.exe"));
}

std::string GameFolderPromptText() {
    return std::string("Insert your GTA Path. Do NOT include the ") + PathSeparator +
           " at the end. ";
}

} // namespace brindle
