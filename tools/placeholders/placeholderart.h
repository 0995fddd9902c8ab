#pragma once

// Placeholder pictures for the model and weapon catalogues, drawn by the build so that every
// entry has a picture until a real one is put in its place.

#include "ui/widgets/picture.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

namespace brindle::placeholders {

enum class Kind { Model, Weapon };

// The model panel shows the picture unscaled from (152, 88); the rest stays hidden.
inline constexpr QSize kModelSize(505, 441);
inline constexpr QRect kModelVisible(152, 88, 353, 353);
// A white status line covers the bottom of the visible region.
inline constexpr int kModelStatusTop = 424;
// The spawn pin stretches the picture to 89 x 81 and shows 17 x 41 of that from (37, 37):
// this part of the picture, where the figure has to stand.
inline constexpr QRect kModelPinView(210, 201, 96, 224);
inline constexpr QSize kWeaponSize(82, 98);
// The vehicle panel shows the picture whole; its list shows it shrunk to an icon.
inline constexpr QSize kVehicleSize(176, 110);

// The mark written into every placeholder, so that later runs can tell ours from real ones.
inline constexpr const char* kMarkKey = brindle::kPlaceholderMarkKey;
inline constexpr const char* kMarkValue = brindle::kPlaceholderMarkValue;

// Each placeholder is drawn twice: at one pixel per point and at `kSharpScale` times that for
// denser screens, written beside it as <id>@2x.jpg.
inline constexpr int kSharpScale = 2;

// "model" or "weapon".
std::optional<Kind> KindFromName(const QString& name);

// The text after the first dash, trimmed; the whole entry when it holds no dash.
QString EntryName(const std::string& entry);

// `scale` pixels per point: the picture is the same drawing, `scale` times as many pixels.
QImage DrawModel(std::int32_t id, const QString& name, int scale = 1);
QImage DrawWeapon(std::int32_t id, const QString& name, int scale = 1);
QImage DrawVehicle(std::int32_t id, const QString& name, int scale = 1);
QImage Draw(Kind kind, std::int32_t id, const QString& name, int scale = 1);

// The JPEG bytes of a placeholder, mark included.
QByteArray Encode(const QImage& picture);

// True when the file is a picture carrying our mark.
bool IsPlaceholder(const QString& path);

struct RunResult {
    bool catalogueRead = false;
    int written = 0;   // new or changed placeholders
    int unchanged = 0; // our placeholder was already up to date
    int kept = 0;      // a file we did not make stands in the way and was left alone
    QStringList failed;
};

// Writes <outDir>/<id>.jpg and <outDir>/<id>@2x.jpg for every entry of the catalogue; the
// counts are of files. Where several entries share a number, the first one names the picture.
// Beside a real <id>.jpg no double is written.
RunResult WritePictures(const QString& cataloguePath, Kind kind, const QString& outDir);
// The same for every vehicle model, named as the tree names it.
RunResult WriteVehiclePictures(const QString& outDir);

} // namespace brindle::placeholders
