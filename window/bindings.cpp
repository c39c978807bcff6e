#include "bindings.h"

#include <QApplication>
#include <QWidget>

namespace lumivane {
namespace {

// Owned by the control it watches, so it goes with it.
class EventHook : public QObject {
public:
    EventHook(QWidget* control, QEvent::Type type, std::function<void(const QEvent&)> handler)
        : QObject(control), type_(type), handler_(std::move(handler)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == type_ && TakesCommands()) {
            handler_(*event);
        }
        return false;  // the control still handles it
    }

private:
    QEvent::Type type_;
    std::function<void(const QEvent&)> handler_;
};

// How many of the system's dialogs are open: one thread, so a plain count.
int openSystemDialogs = 0;

}  // namespace

SystemDialog::SystemDialog() {
    ++openSystemDialogs;
}

SystemDialog::~SystemDialog() {
    --openSystemDialogs;
}

bool TakesCommands() {
    return QApplication::activeModalWidget() == nullptr && openSystemDialogs == 0;
}

void OnEvent(QWidget* control, QEvent::Type type, std::function<void(const QEvent&)> handler) {
    new EventHook(control, type, std::move(handler));  // owned by `control`
}

}  // namespace lumivane
