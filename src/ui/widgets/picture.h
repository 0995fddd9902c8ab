#pragma once

// The catalogues' pictures: <id>.jpg at one pixel per point and, for denser screens, the same
// picture at twice the size beside it as <id>@2x.jpg (Qt's own naming for such pairs).

#include <QPixmap>
#include <QString>

namespace brindle {

// The mark the build writes into every placeholder, so that ours can be told from real ones.
inline constexpr char kPlaceholderMarkKey[] = "Description";
inline constexpr char kPlaceholderMarkValue[] = "brindle placeholder";

// "a/b/12.jpg" -> "a/b/12@2x.jpg".
QString SharpPicturePath(const QString& path);

// True when the file is a picture carrying our mark.
bool IsPlaceholderPicture(const QString& path);

// The picture for a screen of `ratio` device pixels per point: the double-size one with a
// device pixel ratio of 2 where the screen is denser than 1 and one stands beside the file,
// otherwise the file itself. A placeholder's double never stands in for a real picture.
QPixmap LoadCataloguePicture(const QString& path, qreal ratio);

} // namespace brindle
