#include "app/gamefolder.h"

#include <QByteArray>
#include <QSettings>

namespace brindle {

namespace {
// Kept as bytes: a folder name need not be text in any encoding.
constexpr const char* kKey = "startup/gameFolder";
} // namespace

std::string RememberedGameFolder(const QSettings* store, const std::string& fallback) {
    if (!store)
        return fallback;
    const QByteArray kept = store->value(kKey).toByteArray();
    return kept.isEmpty() ? fallback : kept.toStdString();
}

void RememberGameFolder(QSettings* store, const std::string& folder) {
    if (!store || folder.empty())
        return;
    store->setValue(kKey, QByteArray::fromStdString(folder));
    store->sync();
}

} // namespace brindle
