// Hover hints: a control's hint text shows in a small pop-up while the pointer rests on it.
// Controls without a hint show nothing.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace lumivane {

class HoverHints : public QObject {
    Q_OBJECT

public:
    explicit HoverHints(QObject* parent = nullptr);

    // Gives `control` its fixed hint text. A method of the window's one hint component, which
    // the window hands each hint to, though Qt keeps the hint with the control.
    void SetHint(QWidget* control, const QString& text);
};

}  // namespace lumivane
