// What the window's tests and benchmarks share: finding a control by its name, answering the
// modal dialogs that commands open, and quieting the offscreen platform's notes.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageLogContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace lumivane::testing {

// A text as its length and its first units in hexadecimal, for a failure's message: the units
// that a test is about are often ones that print as nothing or as a box.
inline QString DescribeUnits(const QString& text) {
    constexpr qsizetype kShown = 32;
    QStringList hex;
    for (const QChar unit : text.first(std::min(text.size(), kShown))) {
        hex << QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QStringLiteral("%1 units [%2%3]")
        .arg(text.size())
        .arg(hex.join(u' '), text.size() > kShown ? QStringLiteral(" …") : QString());
}

// A name that is not there is a fault of the test itself, so it stops the run.
template <typename Widget>
Widget* FindControl(const QObject& window, const char* name) {
    auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no control %s", name);
    }
    return found;
}

// The offscreen platform notes each window feature it lacks ("This plugin does not support
// propagateSizeHints()") whenever a window, a dialog or a menu shows. While this lives, those
// notes are dropped and every other message goes out as before.
class QuietOffscreenNotes {
public:
    QuietOffscreenNotes() { previous_ = qInstallMessageHandler(Handle); }
    ~QuietOffscreenNotes() { qInstallMessageHandler(previous_); }
    QuietOffscreenNotes(const QuietOffscreenNotes&) = delete;
    QuietOffscreenNotes& operator=(const QuietOffscreenNotes&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support"))) {
            previous_(type, context, text);
        }
    }
    static inline QtMessageHandler previous_ = nullptr;
};

// A modal dialog runs an event loop of its own, and the command that opened it waits. This
// looks for one every `interval` and hands it to `answer`, which must close it, so that no test
// waits for a person.
class DialogWatcher : public QObject {
public:
    DialogWatcher(std::function<void(QDialog&)> answer, std::chrono::milliseconds interval)
        : answer_(std::move(answer)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible()) {
                answer_(*dialog);
            }
        });
        timer_.start(interval);
    }

private:
    std::function<void(QDialog&)> answer_;
    QTimer timer_;
};

}  // namespace lumivane::testing
