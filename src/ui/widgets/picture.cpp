/*
 * Derives the path of a picture's double-size neighbour and loads whichever of the two suits the
 * screen, reading a text mark inside the images to tell placeholders apart.
 */
#include "ui/widgets/picture.h"

#include <QFileInfo>
#include <QImageReader>

namespace brindle {

QString SharpPicturePath(const QString& path) {
    const QFileInfo file(path);
    const QString suffix = file.suffix();
    // For 12.jpg the cut drops the suffix's three letters and its dot, leaving 12.
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return stem + QLatin1String("@2x") + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

bool IsPlaceholderPicture(const QString& path) {
    QImageReader reader(path);
    return reader.canRead() &&
           reader.text(QLatin1String(kPlaceholderMarkKey)) == QLatin1String(kPlaceholderMarkValue);
}

QPixmap LoadCataloguePicture(const QString& path, qreal ratio) {
    if (ratio > 1.0) {
        const QString sharp = SharpPicturePath(path);
        // An operator's own picture at the old size wins over the double we drew for ours.
        if (QFileInfo::exists(sharp) &&
            (!IsPlaceholderPicture(sharp) || IsPlaceholderPicture(path))) {
            QPixmap picture(sharp);
            // A double that cannot be decoded falls through to the plain file.
            if (!picture.isNull()) {
                picture.setDevicePixelRatio(2.0);
                return picture;
            }
        }
    }
    return QPixmap(path);
}

} // namespace brindle
