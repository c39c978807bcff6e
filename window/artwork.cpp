#include "artwork.h"

#include <QDir>
#include <QSize>
#include <QString>
#include <QStringList>

namespace lumivane {

// Each file says its own size.
QIcon ProgramIcon() {
    QIcon icon;
    const QDir art(QStringLiteral(":/"));
    for (const QString& file : art.entryList({QStringLiteral("icon-*.png")})) {
        icon.addFile(art.filePath(file));
    }
    return icon;
}

// QIcon finds the double-size drawing by itself.
QPixmap BannerPicture(qreal pixelRatio) {
    constexpr QSize kBannerSize(450, 63);
    return QIcon(QStringLiteral(":/banner.png")).pixmap(kBannerSize, pixelRatio);
}

}  // namespace lumivane
