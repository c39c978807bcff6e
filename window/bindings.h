// How the window binds the handlers of its event table: to a signal of a control, or to an event
// that Qt offers no signal for. Every binding goes through here, so that one rule holds for all
// of them: while a modal dialog is open, the window behind it takes no command. Qt already keeps
// input from a window behind a modal dialog, but not a button's delayed click: the access key of
// a button, and Space on it, press it at once and click it 100 ms later, and a dialog that opened
// meanwhile runs its own event loop, in which that click still arrives. It is dropped here, as a
// click on the window behind the dialog is.
#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class QWidget;

namespace lumivane {

// False while a modal dialog of the program is open.
bool TakesCommands();

// A modal dialog of the system's own, which Qt does not know of, open while this lives.
class SystemDialog {
public:
    SystemDialog();
    ~SystemDialog();
    SystemDialog(const SystemDialog&) = delete;
    SystemDialog& operator=(const SystemDialog&) = delete;
};

// Runs `handler` whenever `sender` emits `signal` while the window takes commands, for as long as
// `sender` and `context` live.
template <typename Sender, typename Signal>
void OnSignal(Sender* sender, Signal signal, const QObject* context,
              std::function<void()> handler) {
    QObject::connect(sender, signal, context, [handler = std::move(handler)] {
        if (TakesCommands()) {
            handler();
        }
    });
}

// Runs `handler` for every event of `type` that reaches `control` while the window takes
// commands, before the control itself handles it, for as long as `control` lives.
void OnEvent(QWidget* control, QEvent::Type type, std::function<void(const QEvent&)> handler);

}  // namespace lumivane
