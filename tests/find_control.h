// Finds a control of the window by its name, for the window's tests.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace lumivane::testing {

// A name that is not there is a fault of the test itself, so it stops the run.
template <typename Widget>
Widget* FindControl(const QObject& window, const char* name) {
    auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no control %s", name);
    }
    return found;
}

}  // namespace lumivane::testing
