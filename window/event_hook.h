// The window's handlers for events that Qt offers no signal for: a function that runs whenever
// a control receives an event of one type, before the control itself handles it.
#pragma once

#include <QEvent>

#include <functional>

class QWidget;

namespace lumivane {

// Runs `handler` for every event of `type` that reaches `control`, for as long as it lives.
void OnEvent(QWidget* control, QEvent::Type type, std::function<void(const QEvent&)> handler);

}  // namespace lumivane
