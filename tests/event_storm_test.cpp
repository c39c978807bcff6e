// A storm of random user events against the real window, from a fixed seed: clicks and double
// clicks anywhere, pointer moves, keys, access keys, menu commands and pastes of odd clipboard
// contents. A watcher answers every modal dialog. Afterwards the window must still be whole: the
// swatches hold what the accepted colour dialogs gave them, the arrows agree with their toggle,
// and Generate still makes markup.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <lumivane/fade.h>

#include "conversions.h"
#include "layout.h"
#include "main_window.h"
#include "random_text.h"
#include "swatch.h"
#include "text_area.h"
#include "window_driver.h"
#include "window_support.h"

using lumivane::ColorValue;
using lumivane::MainWindow;
using lumivane::Swatch;
using lumivane::TextArea;
using lumivane::testing::DescribeUnits;

namespace {

// Fixed, so that a storm that fails replays event for event.
constexpr std::uint32_t kSeed = 20240611;
constexpr int kEvents = 3000;

constexpr ColorValue kStartBlue = 0x00FF0000;
constexpr ColorValue kEndYellow = 0x0000FFFF;
constexpr int kArrowParts = 24;  // 18 lines and 6 numbers
const QString kArrowsBox = QStringLiteral("Follow The Arrows");

// Generate makes about 27 units of each one; past this length the storm clears the text, as a
// user would, so that no chain of Generates runs away with the time.
constexpr int kLongText = 3000;
// A menu left open this many events is closed with Escape, so that keys reach the window again.
constexpr int kPopupPatience = 3;

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

constexpr std::array kEditingKeys = {
    Key{Qt::Key_Tab, {}},
    Key{Qt::Key_Backtab, Qt::ShiftModifier},
    Key{Qt::Key_Return, {}},
    Key{Qt::Key_Enter, Qt::KeypadModifier},
    Key{Qt::Key_Escape, {}},
    Key{Qt::Key_Space, {}},
    Key{Qt::Key_Left, {}},
    Key{Qt::Key_Right, {}},
    Key{Qt::Key_Up, {}},
    Key{Qt::Key_Down, {}},
    Key{Qt::Key_Delete, {}},
    Key{Qt::Key_Backspace, {}},
    Key{Qt::Key_Home, {}},
    Key{Qt::Key_End, {}},
    Key{Qt::Key_V, Qt::ControlModifier},  // the text area's own paste
    Key{Qt::Key_Z, Qt::ControlModifier},  // and its undo
};

// Every access key of the window, Alt+N included: it works while Exit reads "No, Don't Leave!".
constexpr std::array kAccessKeys = {Qt::Key_S, Qt::Key_E, Qt::Key_G, Qt::Key_A, Qt::Key_M,
                                    Qt::Key_C, Qt::Key_P, Qt::Key_T, Qt::Key_X, Qt::Key_N,
                                    Qt::Key_F, Qt::Key_D, Qt::Key_H};

constexpr std::array kMenuCommands = {"clear", "copy", "paste", "Arrows", "About"};

}  // namespace

class EventStormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stormLeavesTheWindowConsistent();

private:
    using Event = void (EventStormTest::*)();
    struct EventKind {
        const char* name;
        int weight;
        Event run;
    };
    static const std::array<EventKind, 7> kEventKinds;

    // The user's events.
    void clickAControl() { clickAt(randomControlPoint()); }
    void clickAnywhere();
    void movePointer() { QTest::mouseMove(handle(), randomControlPoint()); }
    void pressKey();
    void pressAccessKey() { QTest::keyClick(handle(), oneOf(kAccessKeys), Qt::AltModifier); }
    void runMenuCommand();
    void pasteRandomContent();

    // The dialogs.
    void answerDialog(QDialog& dialog);
    void closeStuckMenu();
    void claimColorAnswer(Swatch* swatch);

    // After every event. A button's access key presses it visibly and clicks 100 ms later; the
    // storm waits for that click, so that where it lands among the events does not depend on the
    // machine's speed.
    void settle();
    void keepWindowUp();

    // Checks: each says what is wrong, or nothing.
    QString swatchMismatch() const;
    QString toggleArrows();
    void fault(const QString& what);

    QWindow* handle() const { return window_->windowHandle(); }
    TextArea* textArea() const { return driver_->Control<TextArea>("txtBox"); }
    int shownArrows() const { return static_cast<int>(driver_->ShownArrowParts().size()); }
    bool anyButtonDown() const { return driver_->AnyButtonDown(); }

    int pick(int low, int high) { return random_.Pick(low, high); }
    bool chance(double p) { return random_.Chance(p); }
    template <typename T, std::size_t N>
    T oneOf(const std::array<T, N>& items) {
        return random_.OneOf(items);
    }
    ColorValue randomColor() { return pick(0, 0x00FFFFFF); }
    QPoint randomPointIn(const QWidget* widget);
    QPoint randomControlPoint();
    void clickAt(QPoint at);
    QMimeData* randomClipboardContent();

    lumivane::testing::RandomText random_{kSeed};
    // A storm shows hundreds of dialogs and menus.
    std::optional<lumivane::testing::QuietOffscreenNotes> quiet_;
    std::unique_ptr<MainWindow> window_;
    std::optional<lumivane::testing::WindowDriver> driver_;
    std::optional<lumivane::testing::DialogWatcher> dialogWatch_;
    QTimer menuWatch_;
    std::vector<QAbstractButton*> buttons_;
    std::map<const Swatch*, ColorValue> expected_;
    // Answers of colour dialogs not yet matched to the button click that opened them.
    std::vector<std::optional<ColorValue>> colorAnswers_;
    QStringList boxesSeen_;
    QStringList faults_;
    int step_ = 0;
    int popupSteps_ = 0;
    int stuckMenus_ = 0;
    int closings_ = 0;
    int colorDialogs_ = 0;
    int boxes_ = 0;
    int longTextClears_ = 0;
};

const std::array<EventStormTest::EventKind, 7> EventStormTest::kEventKinds = {{
    {"click on a control", 22, &EventStormTest::clickAControl},
    {"click anywhere", 10, &EventStormTest::clickAnywhere},
    {"pointer move", 8, &EventStormTest::movePointer},
    {"key", 34, &EventStormTest::pressKey},
    {"access key", 6, &EventStormTest::pressAccessKey},
    {"menu command", 10, &EventStormTest::runMenuCommand},
    {"paste", 10, &EventStormTest::pasteRandomContent},
}};

void EventStormTest::initTestCase() {
    quiet_.emplace();
    window_ = std::make_unique<MainWindow>();
    driver_.emplace(*window_);
    const auto buttons = window_->findChildren<QAbstractButton*>();
    buttons_.assign(buttons.begin(), buttons.end());

    auto* start = driver_->Control<Swatch>("txtStart");
    auto* end = driver_->Control<Swatch>("txtEnd");
    expected_ = {{start, kStartBlue}, {end, kEndYellow}};
    // Connected after the window's own handlers, so these run once the dialog has closed.
    connect(driver_->Control<QPushButton>("cmdStartCol"), &QPushButton::clicked, this,
            [this, start] { claimColorAnswer(start); });
    connect(driver_->Control<QPushButton>("cmdEndCol"), &QPushButton::clicked, this,
            [this, end] { claimColorAnswer(end); });

    constexpr std::chrono::milliseconds kWatchInterval(2);
    dialogWatch_.emplace([this](QDialog& dialog) { answerDialog(dialog); }, kWatchInterval);
    connect(&menuWatch_, &QTimer::timeout, this, &EventStormTest::closeStuckMenu);
    menuWatch_.start(kWatchInterval);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void EventStormTest::cleanupTestCase() {
    dialogWatch_.reset();
    driver_.reset();
    window_.reset();
    quiet_.reset();
}

void EventStormTest::stormLeavesTheWindowConsistent() {
    std::vector<int> weights;
    for (const EventKind& kind : kEventKinds) {
        weights.push_back(kind.weight);
    }
    std::discrete_distribution<std::size_t> kindOf(weights.begin(), weights.end());
    std::array<int, kEventKinds.size()> counts{};
    for (step_ = 0; step_ < kEvents; ++step_) {
        const std::size_t kind = kindOf(random_.Engine());
        ++counts[kind];
        (this->*kEventKinds[kind].run)();
        settle();
    }

    QStringList mix;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        mix << QStringLiteral("%1 %2").arg(counts[i]).arg(QLatin1String(kEventKinds[i].name));
    }
    qInfo("%d events from seed %u: %s", kEvents, kSeed, qPrintable(mix.join(", ")));
    qInfo(
        "%d closings, %d colour dialogs, %d message boxes, %d stuck menus closed, %d long texts "
        "cleared",
        closings_, colorDialogs_, boxes_, stuckMenus_, longTextClears_);

    // Let the storm die down: no menu open, no access key's click still on its way.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    QTRY_VERIFY(!anyButtonDown());
    keepWindowUp();

    QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join('\n')));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY2(colorAnswers_.empty(), "a colour dialog opened that no button click asked for");
    const QString mismatch = swatchMismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    const int shown = shownArrows();
    QVERIFY2(shown == 0 || shown == kArrowParts, qPrintable(QString::number(shown)));
    const QString arrows = toggleArrows();
    QVERIFY2(arrows.isEmpty(), qPrintable(arrows));

    QVERIFY(window_->isVisible());
    QVERIFY(driver_->ChooseMethod(QStringLiteral("Original Fade")));
    textArea()->SetText(QStringLiteral("ab"));
    QTest::mouseClick(driver_->Control<QPushButton>("cmdGenerate"), Qt::LeftButton);
    const auto markup = lumivane::GenerateFade(u"ab", u"Original Fade",
                                               expected_.at(driver_->Control<Swatch>("txtStart")),
                                               expected_.at(driver_->Control<Swatch>("txtEnd")));
    QVERIFY(markup.has_value());
    QVERIFY(textArea()->Text().startsWith(QStringLiteral("<FONT COLOR=#")));
    QCOMPARE(textArea()->Text(), lumivane::ToQString(*markup));
}

void EventStormTest::clickAnywhere() {
    clickAt({pick(0, window_->width() - 1), pick(0, window_->height() - 1)});
}

void EventStormTest::pressKey() {
    Key key = oneOf(kEditingKeys);
    if (chance(0.5)) {  // typing: a letter, now and then a capital, or a digit
        const int typed = pick(0, 35);
        key = typed < 26 ? Key{Qt::Key(Qt::Key_A + typed),
                               chance(0.2) ? Qt::ShiftModifier : Qt::NoModifier}
                         : Key{Qt::Key(Qt::Key_0 + typed - 26), {}};
    }
    QTest::keyClick(handle(), key.key, key.modifiers);
}

void EventStormTest::runMenuCommand() {
    const QString name = QString::fromLatin1(oneOf(kMenuCommands));
    if (name == QLatin1String("Arrows")) {
        if (const QString problem = toggleArrows(); !problem.isEmpty()) {
            fault(problem);
        }
        return;
    }
    driver_->Control<QAction>(qPrintable(name))->trigger();
    if (name == QLatin1String("clear") && !textArea()->Text().isEmpty()) {
        fault(QStringLiteral("Clear left %1").arg(DescribeUnits(textArea()->Text())));
    }
    if (name == QLatin1String("copy") &&
        QGuiApplication::clipboard()->text() != textArea()->Text()) {
        fault(QStringLiteral("Copy put %1 on the clipboard for a text of %2")
                  .arg(DescribeUnits(QGuiApplication::clipboard()->text()),
                       DescribeUnits(textArea()->Text())));
    }
}

// The clipboard gets new content and the Paste command runs at once: text must read back
// exactly, anything else must leave the text as it was.
void EventStormTest::pasteRandomContent() {
    QMimeData* content = randomClipboardContent();
    const QString expected = content->hasText() ? content->text() : textArea()->Text();
    QGuiApplication::clipboard()->setMimeData(content);
    driver_->Control<QAction>("paste")->trigger();
    if (const QString text = textArea()->Text(); text != expected) {
        fault(QStringLiteral("pasting %1 read back as %2")
                  .arg(DescribeUnits(expected), DescribeUnits(text)));
    }
}

// The watcher: a colour dialog is answered at random, OK with a random colour or Cancel; a
// message box is confirmed.
void EventStormTest::answerDialog(QDialog& dialog) {
    if (auto* colors = qobject_cast<QColorDialog*>(&dialog)) {
        ++colorDialogs_;
        std::optional<ColorValue> given;
        if (chance(0.6)) {
            colors->setCurrentColor(lumivane::ToQColor(randomColor()));
            colors->accept();
            given = lumivane::ToColorValue(colors->selectedColor());
        } else {
            colors->reject();
        }
        colorAnswers_.push_back(given);
        return;
    }
    ++boxes_;
    boxesSeen_ << dialog.windowTitle();
    if (dialog.windowTitle() == kArrowsBox && shownArrows() != kArrowParts) {
        fault(QStringLiteral("the arrows box opened over %1 arrow parts").arg(shownArrows()));
    }
    dialog.accept();
}

// A menu opened with exec(), such as a scroll bar's own, holds the storm inside the event that
// opened it. The storm itself runs no event loop, so a menu open while one runs is closed, as
// Escape would.
void EventStormTest::closeStuckMenu() {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup != nullptr && QThread::currentThread()->loopLevel() > 0) {
        popup->close();
        ++stuckMenus_;
    }
}

// Runs right after the window's own handler, once the dialog this click opened has closed: the
// latest answer is that dialog's.
void EventStormTest::claimColorAnswer(Swatch* swatch) {
    if (colorAnswers_.empty()) {
        fault(QStringLiteral("a click on %1's button opened no colour dialog")
                  .arg(swatch->objectName()));
        return;
    }
    if (const std::optional<ColorValue> given = colorAnswers_.back()) {
        expected_[swatch] = *given;
    }
    colorAnswers_.pop_back();
    if (const QString mismatch = swatchMismatch(); !mismatch.isEmpty()) {
        fault(mismatch);
    }
}

void EventStormTest::settle() {
    if (!QTest::qWaitFor([this] { return !anyButtonDown(); }, 2000)) {
        fault(QStringLiteral("a button stayed pressed"));
    }
    QCoreApplication::processEvents();
    if (QApplication::activePopupWidget() != nullptr) {
        if (++popupSteps_ > kPopupPatience) {
            QTest::keyClick(handle(), Qt::Key_Escape);
        }
    } else {
        popupSteps_ = 0;
    }
    keepWindowUp();
    if (const int shown = shownArrows(); shown != 0 && shown != kArrowParts) {
        fault(QStringLiteral("%1 of the %2 arrow parts are shown").arg(shown).arg(kArrowParts));
    }
    if (textArea()->document()->characterCount() > kLongText) {
        ++longTextClears_;
        driver_->Control<QAction>("clear")->trigger();
    }
}

// Exit and closing are the user's to choose: the window is shown again and the storm goes on.
// It is activated again too, as the user's next click on it would, so that access keys work.
void EventStormTest::keepWindowUp() {
    if (!window_->isVisible()) {
        ++closings_;
        window_->show();
    }
    if (QApplication::activePopupWidget() == nullptr && !window_->isActiveWindow()) {
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_.get())) {
            fault(QStringLiteral("the window cannot be activated again"));
        }
    }
}

QString EventStormTest::swatchMismatch() const {
    for (const auto& [swatch, color] : expected_) {
        if (swatch->Color() != color) {
            return QStringLiteral("%1 shows %2, the dialogs gave it %3")
                .arg(swatch->objectName())
                .arg(swatch->Color(), 6, 16, QLatin1Char('0'))
                .arg(color, 6, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// Toggle Arrows must flip all 24 parts and show its box exactly when they come into view.
QString EventStormTest::toggleArrows() {
    const int before = shownArrows();
    boxesSeen_.clear();
    driver_->Control<QAction>("Arrows")->trigger();
    const int after = shownArrows();
    const bool boxShown = boxesSeen_ == QStringList{kArrowsBox};
    if (after != kArrowParts - before || boxShown != (before == 0)) {
        return QStringLiteral("Toggle Arrows took %1 shown arrow parts to %2, boxes seen: %3")
            .arg(before)
            .arg(after)
            .arg(boxesSeen_.join(", "));
    }
    return {};
}

// The first few say enough; a fault that stays would repeat at every later check.
void EventStormTest::fault(const QString& what) {
    if (faults_.size() < 10) {
        faults_ << QStringLiteral("event %1: %2").arg(step_).arg(what);
    }
}

QPoint EventStormTest::randomPointIn(const QWidget* widget) {
    const QPoint inside(pick(0, widget->width() - 1), pick(0, widget->height() - 1));
    return widget->mapTo(window_.get(), inside);
}

// A point on one of the layout's controls or on the menu bar.
QPoint EventStormTest::randomControlPoint() {
    const auto controls = lumivane::Layout();
    const int at = pick(0, static_cast<int>(controls.size()));
    if (at == static_cast<int>(controls.size())) {
        return randomPointIn(window_->menuBar());
    }
    return randomPointIn(driver_->Control<QWidget>(controls[static_cast<std::size_t>(at)].name));
}

// Through the window, as the platform delivers it: an open menu takes or closes on the click,
// and a right click asks for a context menu.
void EventStormTest::clickAt(QPoint at) {
    const int how = pick(0, 9);
    if (how == 0) {
        QTest::mouseClick(handle(), Qt::RightButton, {}, at);
    } else if (how == 1) {
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(handle(), Qt::LeftButton, {}, at);
    }
}

// Mostly text; now and then a picture, or nothing at all.
QMimeData* EventStormTest::randomClipboardContent() {
    auto* content = new QMimeData;
    const int what = pick(0, 9);
    if (what < 8) {
        // Odd units two times as often as in typed text, and now and then a long text.
        content->setText(random_.Text(chance(0.1) ? 400 : 40, false, 25));
    } else if (what == 8) {
        QImage picture(pick(1, 16), pick(1, 16), QImage::Format_RGB32);
        picture.fill(lumivane::ToQColor(randomColor()));
        content->setImageData(picture);
    }
    return content;
}

QTEST_MAIN(EventStormTest)
#include "event_storm_test.moc"
