#include "window/startup.h"

#include <QSettings>
#include <QString>

namespace lumivane {

void KeepNoSettings() {
    // No file can ever be made inside /dev/null, so every write fails quietly and every read
    // finds nothing.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
}

}  // namespace lumivane
