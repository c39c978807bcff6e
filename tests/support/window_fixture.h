// The window's Qt tests each open a new window for every test function and drive it through
// this: the window and its driver, the modal dialogs answered or cancelled, a method chosen and a
// button clicked as the mouse does.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "main_window.h"
#include "window_driver.h"
#include "window_support.h"

namespace lumivane::testing {

// Qt Test calls only the init() and cleanup() slots of the test class itself, so a test class
// derives from this as well as from QObject, and calls OpenWindow() from its init() and
// CloseWindow() from its cleanup().
class WindowFixture {
public:
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

protected:
    WindowFixture() = default;
    ~WindowFixture() = default;

    // A new window, shown and active, with no answer waiting and no dialog seen.
    void OpenWindow() {
        dialogsSeen_.clear();
        answer_ = nullptr;
        window_ = std::make_unique<MainWindow>();
        driver_.emplace(*window_);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void CloseWindow() {
        driver_.reset();
        window_.reset();
    }

    // Answers the next modal dialog that opens with `answer`; any other is cancelled, so no
    // test waits for a person.
    void AnswerNextDialog(std::function<void(QWidget*)> answer) { answer_ = std::move(answer); }

    void SelectMethod(const QString& name) { QVERIFY(driver_->ChooseMethod(name)); }

    void Click(const char* button) const {
        QTest::mouseClick(driver_->Control<QPushButton>(button), Qt::LeftButton);
    }

    std::unique_ptr<MainWindow> window_;
    std::optional<WindowDriver> driver_;
    // The titles of the dialogs that opened since the window did, in order.
    QStringList dialogsSeen_;

private:
    void AnswerDialog(QDialog& dialog) {
        dialogsSeen_ << dialog.windowTitle();
        if (answer_) {
            std::exchange(answer_, nullptr)(&dialog);
        } else {
            dialog.reject();
        }
    }

    std::function<void(QWidget*)> answer_;
    DialogWatcher dialogWatch_{[this](QDialog& dialog) { AnswerDialog(dialog); },
                               std::chrono::milliseconds(20)};
};

}  // namespace lumivane::testing
