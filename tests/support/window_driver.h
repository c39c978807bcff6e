// Drives the real window as a user does and reads what it shows: its controls by their names, the
// method list, the pointer, the sample swatches and the guide arrows. The window's tests, its
// event storm and its benchmark share it.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <vector>

#include <lumivane/color.h>

#include "swatch.h"
#include "window_support.h"

namespace lumivane::testing {

class WindowDriver {
public:
    explicit WindowDriver(const QWidget& window) : window_(window) {}

    // The control named `name`; one that is not there stops the run.
    template <typename Widget = QWidget>
    Widget* Control(const char* name) const {
        return FindControl<Widget>(window_, name);
    }
    template <typename Widget = QWidget>
    Widget* Control(const QString& name) const {
        return Control<Widget>(qPrintable(name));
    }

    // Clicks the method list's entry `name`, as the mouse does; false when there is none.
    bool ChooseMethod(const QString& name) const {
        auto* list = Control<QListWidget>("listMethod");
        const auto items = list->findItems(name, Qt::MatchExactly);
        if (items.size() != 1) {
            return false;
        }
        list->scrollToItem(items.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        return true;
    }

    // The pointer moves over `control`, at `at`, with no button down, as the platform reports it
    // to a control that tracks the mouse.
    static void MovePointerOver(QWidget* control, QPoint at = {5, 5}) {
        QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
    }

    // The colours of sam1 to sam8, in order.
    std::vector<ColorValue> SampleColors() const {
        std::vector<ColorValue> colors;
        for (int k = 1; k <= 8; ++k) {
            colors.push_back(Control<Swatch>(QStringLiteral("sam%1").arg(k))->Color());
        }
        return colors;
    }

    // The names of the guide arrows' parts shown: Line1 to Line18 and lab1 to lab6.
    QStringList ShownArrowParts() const {
        QStringList shown;
        for (int k = 1; k <= 18; ++k) {
            if (Control(QStringLiteral("Line%1").arg(k))->isVisibleTo(&window_)) {
                shown << QStringLiteral("Line%1").arg(k);
            }
        }
        for (int k = 1; k <= 6; ++k) {
            if (Control(QStringLiteral("lab%1").arg(k))->isVisibleTo(&window_)) {
                shown << QStringLiteral("lab%1").arg(k);
            }
        }
        return shown;
    }

    // Whether a button is still down: an access key presses its button at once and clicks it
    // from a timer, 100 ms later.
    bool AnyButtonDown() const {
        const auto buttons = window_.findChildren<QPushButton*>();
        return std::any_of(buttons.begin(), buttons.end(),
                           [](const QPushButton* button) { return button->isDown(); });
    }

private:
    const QWidget& window_;
};

}  // namespace lumivane::testing
