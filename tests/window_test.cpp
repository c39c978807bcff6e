/*
 * Drives the main window through its controls, menus and dialogs and compares the outcome with
 * exact texts, colours and places. Each row of a test gets a new window from init(), which
 * cleanup() destroys, while one dialog watcher serves them all. A modal dialog blocks the click or
 * command that opens it, so a test stores its answer with answerNextDialog() beforehand;
 * answerDialog() notes the title and runs that answer, or rejects the dialog. Clicks by access key
 * arrive late, so tests poll for their effect. The clipboard and the application palette outlive a
 * window: tests fill or clear the one first and restore the other.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "contrast.h"
#include "conversions.h"
#include "display_cutter.h"
#include "fade.h"
#include "layout.h"
#include "line_shape.h"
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
using lumivane::testing::Repeated;

namespace {

// A desktop's colour scheme as a platform theme hands it to Qt. The dark one is what Debian's
// GTK 3 platform theme gives under Adwaita:dark; the light one Qt's own default.
QPalette SchemePalette(QRgb window, QRgb base, QRgb text, QRgb button) {
    // Light, dark and mid are worked out from the one button colour. For 0x323232, a grey of 50,
    // they come to about 75, 33 and 38; for black all three stay black, so the white-on-black
    // scheme has no visible bevels.
    const QColor buttonColor = QColor::fromRgb(button);
    QPalette palette(QColor::fromRgb(text), buttonColor, buttonColor.lighter(150),
                     buttonColor.darker(150), buttonColor.darker(130), QColor::fromRgb(text),
                     Qt::white, QColor::fromRgb(base), QColor::fromRgb(window));
    // The constructor has no argument for button text. Setting the role here ties it to the
    // scheme's text colour in the active, inactive and disabled groups alike.
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(text));
    return palette;
}

// How a text in `area` of `shot` reads: its most common colour, the background, against the
// pixel that differs most from it, the core of the text's strokes.
double TextContrast(const QImage& shot, const QRect& area) {
    // Colours are told apart exactly, so each smoothed shade at the edge of a stroke has an entry
    // of its own. The flat background wins by count as long as it covers more pixels than any
    // single shade of the text does.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[shot.pixel(x, y)];
        }
    }
    const auto background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                                return a.second < b.second;
                            })->first;
    double most = 1.0;
    // The background also meets itself here, which gives 1 and changes nothing. For black text on
    // the grey C0C0C0 the full strokes give about 11.5:1 and the edge shades less, so the result
    // is the contrast of the text colour proper.
    for (const auto& [color, count] : counts) {
        most = std::max(most, lumivane::ContrastRatio(QColor(background), QColor(color)));
    }
    return most;
}

// Where a label draws its text, in `window`'s pixels.
QRect TextRect(const QLabel* label, const QWidget* window) {
    // TextShowMnemonic keeps the "&" of "Choose &Method:" out of the measured width. Word wrap
    // matters for the method description, a text of several sentences in a label 297 pixels wide:
    // measured as one line, its rectangle would not match what is drawn.
    const int flags = static_cast<int>(label->alignment()) | Qt::TextShowMnemonic |
                      (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect text =
        label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    return text.translated(label->mapTo(window, QPoint(0, 0)));
}

// Where a frame draws its title.
QRect TitleRect(const QGroupBox* frame, const QWidget* window) {
    // The rectangle covers the title alone and not the whole frame. Otherwise the method
    // description inside the frame could supply the strong contrast, and an unreadable title would
    // go unnoticed.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, frame);
    return title.translated(frame->mapTo(window, QPoint(0, 0)));
}

// The inside of a button, where its caption stands, without its bevel.
QRect CaptionRect(const QPushButton* button, const QWidget* window) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The bevel has to stay outside, because its light and dark edges could be taken for the
    // strokes of the text and let a caption that can hardly be read pass.
    const QRect inside =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return inside.translated(button->mapTo(window, QPoint(0, 0)));
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration. Helpers belong in the plain
// private section below, since a slot without arguments would be run as a test. A slot ending in
// _data() only fills the table for the test of the same name.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void startsInItsInitialState();
    void menusHoldTheirItems();
    void tabVisitsTheControlsInOrder();
    void accessKeysReachTheirControls_data();
    void accessKeysReachTheirControls();
    void enterAndEscapePressNoButton();
    void swatchesAreLocked();
    void resizingMovesNothing();
    void hintsShowOnlyOverControlsWithOne_data();
    void hintsShowOnlyOverControlsWithOne();

    void generateHandsOverTheControls_data();
    void generateHandsOverTheControls();
    void generateReadsTheColorsAtEachClick();
    void sampleFadePaintsTheSwatches_data();
    void sampleFadePaintsTheSwatches();

    void descriptionFollowsTheList();
    void descriptionOnFocusAndKeyPress();

    void generateOnLargeAndUnusualTexts_data();
    void generateOnLargeAndUnusualTexts();

    void colorDialogSetsOnlyItsSwatch_data();
    void colorDialogSetsOnlyItsSwatch();
    void colorDialogOpensBlackWithWhiteCustomSlots();
    void noCommandRunsUnderADialog_data();
    void noCommandRunsUnderADialog();
    void clearCopyPasteByButtonAndMenu_data();
    void clearCopyPasteByButtonAndMenu();
    void pasteWithoutTextKeepsTheText();
    void copyOffersHtmlOnlyForTheGeneratedMarkup_data();
    void copyOffersHtmlOnlyForTheGeneratedMarkup();
    void pasteTakesThePlainText();
    void exitCaptionFollowsThePointer();
    void accessibleNamesAreWhatTheControlsShow_data();
    void accessibleNamesAreWhatTheControlsShow();
    void everyControlHasADistinctAccessibleName();
    void accessibleNamesFollowWhatIsShown();
    void textsReadUnderAnyColorScheme_data();
    void textsReadUnderAnyColorScheme();
    void bannerIsDrawnForTheScreensPixels();
    void keyboardAloneWalksTheTypicalRoad();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
    void arrowsToggleByTheFlag();
    void aboutShowsItsFourLines();

private:
    // Answers the next modal dialog that opens with `answer`; any other is cancelled, so no
    // test waits for a person.
    void answerNextDialog(std::function<void(QWidget*)> answer) { answer_ = std::move(answer); }
    void answerDialog(QDialog& dialog);
    // What the commands can change, each as a line, so that a difference shows what changed.
    QStringList commandState() const;
    // QVERIFY returns from this helper and not from the test that called it. If the method cannot
    // be chosen, the failure is recorded, but the test goes on with whatever was selected before.
    void selectMethod(const QString& name) { QVERIFY(driver_->ChooseMethod(name)); }
    // Presses a key where the focus is, as the keyboard does.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Static, like tabUntil(), so that the answer to a dialog can call it without capturing
        // the test object. The target is looked up at each press, because the key before may have
        // moved the focus or a dialog may have taken it.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Tabs on until the focus reaches a widget that `wanted` accepts; false after a full round.
    static bool tabUntil(const std::function<bool(QWidget*)>& wanted);
    // The click is delivered at once, and the call returns only after the button's handlers have.
    // If a handler opens a modal dialog, that means after the dialog has closed, so its answer has
    // to be stored before this call.
    void click(const char* button) {
        QTest::mouseClick(driver_->Control<QPushButton>(button), Qt::LeftButton);
    }

    // Declared before driver_, which is built on the window: members are destroyed in reverse
    // order, so the driver goes first, just as in cleanup().
    std::unique_ptr<MainWindow> window_;
    std::optional<lumivane::testing::WindowDriver> driver_;
    // Lives as long as the test object and not just for one test, so a dialog that a test does not
    // expect is closed as well. It holds no answers itself but hands each dialog to
    // answerDialog().
    lumivane::testing::DialogWatcher dialogWatch_{[this](QDialog& dialog) { answerDialog(dialog); },
                                                  std::chrono::milliseconds(20)};
    // Good for one dialog. Empty means that the next one is rejected.
    std::function<void(QWidget*)> answer_;
    // Titles in the order of opening, rejected dialogs included. init() clears the list; tests
    // that go several rounds on one window clear it between rounds.
    QStringList dialogsSeen_;
};

// The title is noted before the answer runs, so a dialog counts even if its answer fails.
// std::exchange() empties answer_ before calling the stored function: a second dialog that opens
// while the first is being answered finds no answer and is rejected, and the function can store a
// new answer without overwriting itself.
void WindowTest::answerDialog(QDialog& dialog) {
    dialogsSeen_ << dialog.windowTitle();
    if (answer_) {
        std::exchange(answer_, nullptr)(&dialog);
    } else {
        dialog.reject();
    }
}

void WindowTest::init() {
    // A test that failed early may leave an answer or titles behind, and a leftover answer would
    // be applied to the wrong dialog in the next test.
    dialogsSeen_.clear();
    answer_ = nullptr;
    window_ = std::make_unique<MainWindow>();
    driver_.emplace(*window_);
    window_->show();
    window_->activateWindow();
    // Keys go to the focus widget of the active window, so the tests must not start before
    // activation. This also runs after the driver is in place, so a test can use both at once.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void WindowTest::cleanup() {
    // The driver was built on the window, so it has to go before the window does.
    driver_.reset();
    window_.reset();
}

bool WindowTest::tabUntil(const std::function<bool(QWidget*)>& wanted) {
    // The present focus is tried before the first Tab, so a widget that already has the focus is
    // found without a key. The bound of 40 ends the search when nothing matches: the main window
    // has 21 stops, so 40 presses go round it almost twice. The focus stays on the widget found,
    // ready for typing.
    for (int presses = 0; presses < 40; ++presses) {
        if (wanted(QApplication::focusWidget())) {
            return true;
        }
        press(Qt::Key_Tab);
    }
    return false;
}

// Places in pixels: the layout's twips divided by 15.
void WindowTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");

    // Takes plain literals so that a row stays readable, and repeats the object name as the row's
    // label. The captions keep their "&", because the stored text is compared and not what is seen
    // on the screen.
    const auto row = [](const char* name, QRect place, const char* caption, const char* hint) {
        QTest::newRow(name) << QString::fromLatin1(name) << place << QString::fromLatin1(caption)
                            << QString::fromLatin1(hint);
    };
    row("Picture1", {72, 0, 454, 67}, "", "Lumivane: colour fades for your web pages");
    row("txtBox", {8, 72, 577, 153}, "Enter Text Here", "");
    row("txtStart", {96, 240, 33, 19}, "", "");
    row("txtEnd", {456, 240, 33, 19}, "", "");
    row("sam1", {136, 240, 33, 19}, "", "");
    row("sam8", {416, 240, 33, 19}, "", "");
    row("cmdStartCol", {16, 240, 73, 17}, "&Start Color", "Select The Start Color");
    row("cmdEndCol", {496, 240, 73, 17}, "&End Color", "Select the End Color");
    row("cmdGenerate", {480, 264, 105, 25}, "&Generate!", "");
    row("cmdSample", {248, 264, 113, 25}, "S&ample Fade",
        "Choose a fading method, then click here to see a sample.");
    row("Label1", {8, 288, 89, 17}, "Choose &Method:", "");
    row("listMethod", {0, 304, 121, 43}, "", "What do you want to do to your text?");
    row("frameDes", {144, 296, 313, 89}, "Description", "");
    row("labDesc", {8, 16, 297, 65}, "Method Description Will Appear Here",
        "This is the description of the currently selected fade method.");
    row("cmdCopy", {480, 296, 49, 25}, "&Copy", "Copys Text to the Clipboard");
    row("cmdPaste", {536, 296, 49, 25}, "&Paste",
        "Pastes Text from the Clipboard to the Text Area");
    row("cmdClear", {480, 328, 105, 25}, "Clear &Text", "This Will Clear The Text Area");
    row("cmdExit", {480, 360, 105, 25}, "E&xit", "Exits The Program");
    row("lab6", {440, 264, 25, 17}, "6", "");
}

void WindowTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, hint);

    auto* control = window_->findChild<QWidget*>(name);
    // A missing control ends the row here, before the null pointer is used. geometry() below is
    // relative to the control's parent widget, not to the screen.
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), place);
    QCOMPARE(control->toolTip(), hint);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        QCOMPARE(frame->title(), caption);
    } else if (auto* text = qobject_cast<TextArea*>(control)) {
        QCOMPARE(text->Text(), caption);
    }
}

void WindowTest::startsInItsInitialState() {
    QCOMPARE(window_->objectName(), QStringLiteral("fadeForm1"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Lumivane"));
    QCOMPARE(window_->centralWidget()->size(), QSize(593, 390));
    // The corner of the central widget is measured on the screen, so the position includes the
    // title bar and menu bar above it. A change in the height of either shifts this point unless
    // the window makes up for it.
    QCOMPARE(window_->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(48, 129));
    QVERIFY(!window_->isMaximized() && !window_->isMinimized());
    // Compared as ColorValue, in which the lowest byte is red, then green, then blue. The start
    // colour 0x00FF0000 is therefore blue, #0000FF in web notation, and the end colour 0x0000FFFF
    // is yellow, #FFFF00.
    QCOMPARE(lumivane::ToColorValue(window_->palette().color(QPalette::Window)), 0x00C0C0C0);
    QCOMPARE(driver_->Control<Swatch>("txtStart")->Color(), ColorValue{0x00FF0000});
    QCOMPARE(driver_->Control<Swatch>("txtEnd")->Color(), ColorValue{0x0000FFFF});
    QCOMPARE(lumivane::ToColorValue(
                 driver_->Control<QPushButton>("cmdGenerate")->palette().color(QPalette::Button)),
             ColorValue{0x0000FFFF});

    auto* list = driver_->Control<QListWidget>("listMethod");
    QCOMPARE(list->count(), 3);
    const QStringList names = {"Original Fade", "New Fade", "Random Colors"};
    // Checks the order as well as the texts: the number kept as user data follows the row, 1 for
    // Original Fade up to 3 for Random Colors, so moving an entry without its number fails.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list->item(i)->text(), names[i]);
        QCOMPARE(list->item(i)->data(Qt::UserRole).toInt(), i + 1);
    }
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);

    // These 18 lines and the 6 labels after them are the 24 arrow parts that
    // arrowsToggleByTheFlag() counts.
    for (int i = 1; i <= 18; ++i) {
        QVERIFY(!driver_->Control<lumivane::LineShape>(qPrintable(QStringLiteral("Line%1").arg(i)))
                     ->isVisible());
    }
    for (int i = 1; i <= 6; ++i) {
        QVERIFY(!driver_->Control<QLabel>(qPrintable(QStringLiteral("lab%1").arg(i)))->isVisible());
    }
    QCOMPARE(QApplication::focusWidget(), driver_->Control<QWidget>("Picture1"));
    QCOMPARE(QToolTip::font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QToolTip::font().pointSizeF(), 8.25);
    QCOMPARE(QToolTip::font().weight(), QFont::Normal);
}

void WindowTest::menusHoldTheirItems() {
    QStringList seen;
    for (QAction* menuAction : window_->menuBar()->actions()) {
        // Writes a menu as object name, "=" and text, then its items in the same form. Since the
        // flags are checked one by one inside the loop, the final comparison is left with names,
        // texts and order.
        seen << menuAction->menu()->objectName() + "=" + menuAction->text();
        for (QAction* item : menuAction->menu()->actions()) {
            QVERIFY(item->isEnabled() && item->isVisible() && !item->isCheckable());
            QVERIFY(item->shortcut().isEmpty() && !item->isSeparator());
            seen << item->objectName() + "=" + item->text();
        }
    }
    QCOMPARE(seen, QStringList({"File=&File", "clear=Clear Text", "Edit=E&dit",
                                "copy=Copy All To Clipboard", "paste=Paste From Clipboard",
                                "Help=&Help", "Arrows=Toggle Arrows", "About=&About"}));
}

void WindowTest::tabVisitsTheControlsInOrder() {
    const QStringList expected = {
        "txtBox",  "txtStart", "txtEnd",    "cmdStartCol", "cmdEndCol", "cmdGenerate", "listMethod",
        "cmdExit", "sam1",     "sam2",      "sam3",        "sam4",      "sam5",        "sam6",
        "sam7",    "sam8",     "cmdSample", "cmdClear",    "cmdCopy",   "cmdPaste",    "Picture1"};
    QStringList visited;
    // The focus starts on Picture1, as startsInItsInitialState() checks. With 21 presses the last
    // one must lead back to Picture1, which proves that the ring closes and holds no other stop.
    // That txtBox is left again by the second Tab also shows that the text area does not take the
    // key as input.
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void WindowTest::accessKeysReachTheirControls_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("button");
    // The letters follow the "&" in the captions, so "S&ample Fade" answers to A and "Clear &Text"
    // to T. M belongs to the list's label, F, D and H to the menus, and N to the other caption of
    // Exit. A new caption needs a letter outside these, as Qt does not click a button whose key is
    // ambiguous.
    QTest::newRow("Alt+G") << Qt::Key_G << "cmdGenerate";
    QTest::newRow("Alt+A") << Qt::Key_A << "cmdSample";
    QTest::newRow("Alt+S") << Qt::Key_S << "cmdStartCol";
    QTest::newRow("Alt+E") << Qt::Key_E << "cmdEndCol";
    QTest::newRow("Alt+C") << Qt::Key_C << "cmdCopy";
    QTest::newRow("Alt+P") << Qt::Key_P << "cmdPaste";
    QTest::newRow("Alt+T") << Qt::Key_T << "cmdClear";
    QTest::newRow("Alt+X") << Qt::Key_X << "cmdExit";
}

void WindowTest::accessKeysReachTheirControls() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, button);
    // The spy has to be connected before the key is pressed. The two colour buttons open their
    // dialog here too; no answer is stored, so answerDialog() rejects it and the test does not
    // hang.
    QSignalSpy clicked(driver_->Control<QPushButton>(qPrintable(button)), &QPushButton::clicked);
    QTest::keyClick(window_.get(), key, Qt::AltModifier);
    QTRY_COMPARE(clicked.count(), 1);  // an access key presses the button visibly, then clicks
}

void WindowTest::enterAndEscapePressNoButton() {
    // Watches all buttons and not just Generate or Exit, since any of them could have become the
    // default or cancel button. The spies are held by pointer because a QSignalSpy can be neither
    // copied nor moved, which a growing vector would need.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    auto* text = driver_->Control<TextArea>("txtBox");
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(text, Qt::Key_Escape);
    // Return added one line break, read back as CR LF, and Escape added nothing. The keys thus
    // reached the text area and no button.
    QCOMPARE(text->Text(), QStringLiteral("Enter Text Here\r\n"));
    for (const auto& spy : spies) {
        QCOMPARE(spy->count(), 0);
    }
}

void WindowTest::swatchesAreLocked() {
    for (const char* name : {"txtStart", "txtEnd", "sam3"}) {
        auto* swatch = driver_->Control<Swatch>(name);
        const ColorValue before = swatch->Color();
        // The swatch gets the focus first, so the typed letters and Ctrl+V arrive as they would
        // from a user who tabbed to it. It takes part in the tab order but must not accept input.
        swatch->setFocus();
        QTest::keyClicks(swatch, "abc");
        QTest::keyClick(swatch, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(swatch->Color(), before);
    }
}

void WindowTest::resizingMovesNothing() {
    QList<QRect> before;
    // findChildren() also returns nested widgets, so a control inside a frame is covered as well.
    // The pointers stay valid because the window is only resized, not rebuilt.
    const auto controls = window_->centralWidget()->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        before << control->geometry();
    }
    window_->resize(300, 200);
    window_->showMaximized();
    QApplication::processEvents();
    for (int i = 0; i < controls.size(); ++i) {
        QCOMPARE(controls[i]->geometry(), before[i]);
    }
}

void WindowTest::hintsShowOnlyOverControlsWithOne_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("labDesc") << "labDesc"
                             << "This is the description of the currently selected fade method.";
    QTest::newRow("listMethod") << "listMethod"
                                << "What do you want to do to your text?";
    QTest::newRow("cmdCopy") << "cmdCopy"
                             << "Copys Text to the Clipboard";
    QTest::newRow("frameDes") << "frameDes"
                              << "";
    QTest::newRow("txtBox") << "txtBox"
                            << "";
    QTest::newRow("cmdGenerate") << "cmdGenerate"
                                 << "";
    QTest::newRow("sam4") << "sam4"
                          << "";
}

// The hint event goes where the pointer rests: into the list's and the text area's inner area.
void WindowTest::hintsShowOnlyOverControlsWithOne() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QToolTip::hideText();
    // A tip from an earlier row may still be fading, and it would make a row without a hint fail
    // or one with a hint pass too soon.
    QTRY_VERIFY(!QToolTip::isVisible());
    auto* control = window_->findChild<QWidget*>(name);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        control = area->viewport();
    }
    // The point lies a little inside the control, and the event carries it twice, in the control's
    // coordinates and in those of the screen, where the tip is placed.
    const QPoint at(4, 4);
    QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    if (hint.isEmpty()) {
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), hint);
    }
}

void WindowTest::generateHandsOverTheControls_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // An empty method means that the list is left unselected, as the window opens; Generate then
    // returns the text unchanged.
    QTest::newRow("no method") << ""
                               << "ab"
                               << "ab";
    QTest::newRow("empty text") << "Original Fade"
                                << ""
                                << "";
    // Of n characters, number k counted from 0 stands k/n of the way from start to end. In "ab"
    // the a keeps the start colour #0000FF and the b stands half way: red and green rise to 127.5
    // and blue falls to 127.5, each rounded to 128, which gives #808080. The end colour itself
    // does not appear.
    QTest::newRow("Original Fade") << "Original Fade"
                                   << "ab"
                                   << "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#808080>b</FONT>";
    QTest::newRow("New Fade") << "New Fade"
                              << "ab"
                              << "<FONT COLOR=#FF0000>a</FONT><FONT COLOR=#800000>b</FONT>";
    // Each line break reaches the engine as CR LF: two characters of their own.
    QTest::newRow("line break") << "New Fade"
                                << "a\r\nb"
                                << "<FONT COLOR=#FF0000>a</FONT><FONT COLOR=#BF8000>\r</FONT>"
                                   "<FONT COLOR=#800000>\n</FONT><FONT COLOR=#408000>b</FONT>";
}

void WindowTest::generateHandsOverTheControls() {
    QFETCH(QString, method);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    if (!method.isEmpty()) {
        selectMethod(method);
    }
    // Set after the method is chosen and right before the click, so the markup can come only from
    // this text and the colours the window opened with.
    driver_->Control<TextArea>("txtBox")->SetText(text);
    click("cmdGenerate");
    QCOMPARE(driver_->Control<TextArea>("txtBox")->Text(), expected);
}

void WindowTest::generateReadsTheColorsAtEachClick() {
    selectMethod("Original Fade");
    auto* text = driver_->Control<TextArea>("txtBox");
    text->SetText("ab");
    // Black to white puts the second of two characters at half of 255 in each channel, again
    // #808080.
    driver_->Control<Swatch>("txtStart")->SetColor(0x00000000);
    driver_->Control<Swatch>("txtEnd")->SetColor(0x00FFFFFF);
    click("cmdGenerate");
    QCOMPARE(text->Text(), "<FONT COLOR=#000000>a</FONT><FONT COLOR=#808080>b</FONT>");

    text->SetText("a");
    // Here red is the lowest byte, so 0x000000FF must come out as #FF0000; a conversion with the
    // bytes swapped would give #0000FF. A single character stands at 0/1 of the way and shows the
    // start colour alone. The end colour is still the white set above.
    driver_->Control<Swatch>("txtStart")->SetColor(0x000000FF);
    click("cmdGenerate");
    QCOMPARE(text->Text(), "<FONT COLOR=#FF0000>a</FONT>");
}

void WindowTest::sampleFadePaintsTheSwatches_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QList<int>>("expected");  // empty: the swatches keep their colours
    QTest::newRow("no method") << "" << QList<int>{};
    // Swatch k of 8 stands k/8 of the way, counted from 1, so unlike the generated text the row
    // leaves out the start colour and ends on the end colour. For sam1, blue is 255 * 7/8 = 223
    // (DF), and red and green are 255/8 = 31.9, rounded to 32 (20), which gives 0x00DF2020.
    QTest::newRow("Original Fade")
        << "Original Fade" << QList<int>{0x00DF2020, 0x00BF4040, 0x009F6060, 0x00808080,
                                         0x00609F9F, 0x0040BFBF, 0x0020DFDF, 0x0000FFFF};
    QTest::newRow("New Fade") << "New Fade"
                              << QList<int>{0x00DF4000, 0x00BF8000, 0x009FC000, 0x00800000,
                                            0x00604000, 0x00408000, 0x0020C000, 0x00010000};
}

void WindowTest::sampleFadePaintsTheSwatches() {
    QFETCH(QString, method);
    QFETCH(QList<int>, expected);
    // Read before anything is selected, so the row without a method compares the swatches with the
    // colours the window opened with and needs no list of them.
    const std::vector<ColorValue> before = driver_->SampleColors();
    if (!method.isEmpty()) {
        selectMethod(method);
    }
    click("cmdSample");
    const std::vector<ColorValue> after = driver_->SampleColors();
    QCOMPARE(after, expected.isEmpty() ? before
                                       : std::vector<ColorValue>(expected.begin(), expected.end()));
}

void WindowTest::descriptionFollowsTheList() {
    auto* description = driver_->Control<QLabel>("labDesc");
    selectMethod("Random Colors");
    QVERIFY(description->text().startsWith("Colors are picked at random."));
    selectMethod("New Fade");
    QVERIFY(description->text().startsWith("This new fade method"));
    QVERIFY(description->text().endsWith("The Sample fade doesn't do it justice."));

    // The keyboard selects too.
    auto* list = driver_->Control<QListWidget>("listMethod");
    list->setFocus();
    // New Fade is in the second row, so Up lands on Original Fade.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(description->text(),
             "The original color fading that blends 2 selected colors together.");

    // A click on the entry already selected sets the same caption again.
    description->setText("stale");
    selectMethod("Original Fade");
    // The selection did not change, so a handler tied only to changes of the selection would leave
    // "stale" standing.
    QCOMPARE(description->text(),
             "The original color fading that blends 2 selected colors together.");
}

void WindowTest::descriptionOnFocusAndKeyPress() {
    auto* description = driver_->Control<QLabel>("labDesc");
    auto* list = driver_->Control<QListWidget>("listMethod");

    // Alt+M reaches the list through its label; nothing is selected yet, so nothing changes.
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(description->text(), "Method Description Will Appear Here");

    // Focus runs the rule on the entry selected.
    list->item(1)->setSelected(true);
    description->setText("stale");
    // The focus leaves the list first. Alt+M has already put it there, and setting the focus on a
    // widget that has it sends no focus event, so the handler under test would not run.
    driver_->Control<QWidget>("Picture1")->setFocus();
    list->setFocus();
    QCOMPARE(description->text(),
             lumivane::ToQString(
                 u"This new fade method utilizes not just the RGB components of a color, but hue, "
                 u"brightness, and luminance as well. Creates interesting, if unpredictable, "
                 u"results. The Sample fade doesn't do it justice."));

    // A key press uses the entry selected when the key arrives.
    description->setText("stale");
    // None of the entries begins with X, so the list's own search by letter does not move the
    // selection, and New Fade stays the entry that is described.
    QTest::keyClick(list, Qt::Key_X);
    QVERIFY(description->text().startsWith("This new fade method"));
}

// Generate on any text hands the window the markup exactly and leaves it quick to use.
void WindowTest::generateOnLargeAndUnusualTexts_data() {
    QTest::addColumn<QString>("text");
    QString controls;
    // Covers 0x00 to 0x1F, with NUL, CR and LF among them. NUL can only come from this loop: the
    // literal added after it is read as a string that ends at its first NUL.
    for (char16_t unit = 0; unit < 0x20; ++unit) {
        controls += QChar(unit);
    }
    controls += QString::fromUtf16(u"\u007F\u0080\u009F\u2028\u2029\uFEFF\uFFFF");
    QTest::newRow("every control character") << controls;
    QTest::newRow("NUL characters") << QString(3, QChar(0));
    // A high surrogate before a letter, a low one after it, then DBFF and DFFF, which do form a
    // pair, and finally a low and a high one left alone. The length is passed along because the
    // array has no terminating zero.
    const char16_t loneSurrogates[] = {0xD800, u'a', 0xDC00, 0xDBFF, 0xDFFF, 0xDFFF, 0xD800};
    QTest::newRow("lone surrogates")
        << QString::fromUtf16(loneSurrogates, std::size(loneSurrogates));
    QTest::newRow("1,000,000 characters") << Repeated(u"The quick brown fox. ", 50'000) + "end";
}

void WindowTest::generateOnLargeAndUnusualTexts() {
    QFETCH(QString, text);
    selectMethod("Original Fade");
    auto* area = driver_->Control<TextArea>("txtBox");
    area->SetText(text);
    click("cmdGenerate");
    // The expected markup comes straight from the engine, with the same text, method and opening
    // colours. The comparison therefore tests the way through the window and back, where a text
    // widget could alter control characters or line breaks, and not the fade itself.
    const auto markup = lumivane::GenerateFade(lumivane::ToEngineText(text), u"Original Fade",
                                               0x00FF0000, 0x0000FFFF);
    QVERIFY(markup.has_value());
    QCOMPARE(area->Text(), lumivane::ToQString(*markup));

    // Still answers: typing at the end and Clear work.
    area->setFocus();
    area->moveCursor(QTextCursor::End);
    QTest::keyClick(area, Qt::Key_Z);
    // The typed z stands behind the last closing tag, so the cursor went to the true end of the
    // markup and the area still takes input.
    QVERIFY(area->Text().endsWith(u"</FONT>z"));
    click("cmdClear");
    QCOMPARE(area->Text(), QString());
}

void WindowTest::colorDialogSetsOnlyItsSwatch_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // 0x00123456 stands for blue 12, green 34 and red 56. In the rows with OK one column has this
    // value and the other keeps its opening colour; with Cancel both columns hold the opening
    // colours.
    QTest::newRow("start, OK") << "cmdStartCol" << true << 0x00123456 << 0x0000FFFF;
    QTest::newRow("end, OK") << "cmdEndCol" << true << 0x00FF0000 << 0x00123456;
    QTest::newRow("start, Cancel") << "cmdStartCol" << false << 0x00FF0000 << 0x0000FFFF;
    QTest::newRow("end, Cancel") << "cmdEndCol" << false << 0x00FF0000 << 0x0000FFFF;
}

void WindowTest::colorDialogSetsOnlyItsSwatch() {
    QFETCH(QString, button);
    QFETCH(bool, confirm);
    QFETCH(int, start);
    QFETCH(int, end);
    // Runs inside the dialog's own event loop while click() below is still waiting. In the Cancel
    // rows the colour is changed as well before rejecting, so they show that a choice is dropped
    // and not merely that none was made.
    answerNextDialog([confirm](QWidget* dialog) {
        auto* colors = qobject_cast<QColorDialog*>(dialog);
        QVERIFY(colors != nullptr);
        colors->setCurrentColor(lumivane::ToQColor(0x00123456));
        confirm ? colors->accept() : colors->reject();
    });
    click(qPrintable(button));
    QCOMPARE(driver_->Control<Swatch>("txtStart")->Color(), start);
    QCOMPARE(driver_->Control<Swatch>("txtEnd")->Color(), end);
    QCOMPARE(dialogsSeen_.size(), 1);
}

void WindowTest::colorDialogOpensBlackWithWhiteCustomSlots() {
    for (const char* button : {"cmdStartCol", "cmdEndCol"}) {
        answerNextDialog([](QWidget* dialog) {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            QVERIFY(colors != nullptr);
            QVERIFY(colors->testOption(QColorDialog::DontUseNativeDialog));
            // The dialog opens on black although the swatches are blue and yellow, so it does not
            // take over the swatch's present colour.
            QCOMPARE(colors->currentColor(), QColor(Qt::black));
            QCOMPARE(QColorDialog::customCount(), 16);
            for (int slot = 0; slot < 16; ++slot) {
                QCOMPARE(QColorDialog::customColor(slot), QColor(Qt::white));
            }
            // A custom colour defined now must not reach the next opening.
            QColorDialog::setCustomColor(3, Qt::red);
            colors->accept();
        });
        click(button);
        // Checked and emptied in each round, so exactly one dialog per button is proved.
        QCOMPARE(dialogsSeen_.size(), 1);
        dialogsSeen_.clear();
    }
    // Both dialogs were confirmed without a choice, so the black they opened with becomes the
    // colour of both swatches.
    QCOMPARE(driver_->Control<Swatch>("txtStart")->Color(), 0);
    QCOMPARE(driver_->Control<Swatch>("txtEnd")->Color(), 0);
}

// A button's access key clicks it 100 ms later. Pressed right after Start Color's, its click
// lands inside the colour dialog's event loop; so does a menu command that a timer triggers.
// None of them may run there: everything stays as it was, and no other dialog opens.
void WindowTest::noCommandRunsUnderADialog_data() {
    QTest::addColumn<Qt::Key>("accessKey");
    QTest::addColumn<QString>("menuItem");

    // Key_unknown marks the rows that use a menu item in place of an access key; in the other rows
    // the item's name is empty.
    QTest::newRow("Generate") << Qt::Key_G << QString();
    QTest::newRow("Sample Fade") << Qt::Key_A << QString();
    QTest::newRow("End Color") << Qt::Key_E << QString();
    QTest::newRow("Clear Text") << Qt::Key_T << QString();
    QTest::newRow("Copy") << Qt::Key_C << QString();
    QTest::newRow("Paste") << Qt::Key_P << QString();
    QTest::newRow("Exit") << Qt::Key_X << QString();
    QTest::newRow("menu Clear Text") << Qt::Key_unknown << QStringLiteral("clear");
    QTest::newRow("menu Paste From Clipboard") << Qt::Key_unknown << QStringLiteral("paste");
    QTest::newRow("menu Toggle Arrows") << Qt::Key_unknown << QStringLiteral("Arrows");
}

void WindowTest::noCommandRunsUnderADialog() {
    QFETCH(Qt::Key, accessKey);
    QFETCH(QString, menuItem);
    // With a method selected, Generate and Sample Fade have work to do, and the clipboard text
    // differs from that in the window. Copy or Paste would therefore leave a trace in
    // commandState(), while a command that does nothing anyway would prove nothing.
    selectMethod(QStringLiteral("Random Colors"));
    QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    const QStringList before = commandState();

    answerNextDialog([](QWidget* dialog) {
        QTest::qWait(300);  // the delayed click and the timer fire meanwhile
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    if (accessKey != Qt::Key_unknown) {
        QTest::keyClick(window_.get(), accessKey, Qt::AltModifier);
    } else {
        // The dialog opens about 100 ms after Alt+S and its answer holds it open for 300 ms. The
        // timer's 150 ms fall inside this span, and so does the delayed click of a second access
        // key, pressed right after the first.
        QTimer::singleShot(150, driver_->Control<QAction>(qPrintable(menuItem)), &QAction::trigger);
    }
    // The delayed click is delivered while this line polls, so the dialog's event loop and the 300
    // ms of the answer run nested inside it. The further wait after it catches a command that was
    // put off until the dialog closed and not dropped.
    QTRY_COMPARE(dialogsSeen_, QStringList{QStringLiteral("Select Color")});
    QTest::qWait(300);

    QCOMPARE(commandState(), before);
    QCOMPARE(dialogsSeen_, QStringList{QStringLiteral("Select Color")});
}

void WindowTest::clearCopyPasteByButtonAndMenu_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("buttons") << false;
    QTest::newRow("menu items") << true;
}

void WindowTest::clearCopyPasteByButtonAndMenu() {
    QFETCH(bool, byMenu);
    // Both ways must give the same results, so the rest of the test names each command by its
    // button and its menu item and leaves the choice to the row.
    const auto run = [&](const char* button, const char* item) {
        if (byMenu) {
            driver_->Control<QAction>(item)->trigger();
        } else {
            click(button);
        }
    };
    auto* area = driver_->Control<TextArea>("txtBox");
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Copy takes the whole text, whatever is selected.
    const QString markup = QStringLiteral("<FONT COLOR=#0>a</FONT><FONT COLOR=#1>\r</FONT>x\r\ny");
    area->SetText(markup);
    // Leaves a selection that stops short of the end, so a copy of the selection alone would
    // differ from the markup. The text also holds a lone CR and a CR LF, which have to come back
    // as they are.
    area->moveCursor(QTextCursor::End, QTextCursor::KeepAnchor);
    area->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    run("cmdCopy", "copy");
    QCOMPARE(clipboard->text(), markup);

    // Paste replaces everything, also when only part is selected.
    clipboard->setText(QStringLiteral("pasted\r\ntext"));
    run("cmdPaste", "paste");
    QCOMPARE(area->Text(), QStringLiteral("pasted\r\ntext"));

    // A clipboard holding the empty text empties the area.
    clipboard->setText(QString());
    // Empty text is still text, so the paste takes place. A clipboard without text is another
    // case, in which the area keeps its content; see pasteWithoutTextKeepsTheText().
    run("cmdPaste", "paste");
    QCOMPARE(area->Text(), QString());

    area->SetText(QStringLiteral("something"));
    run("cmdClear", "clear");
    QCOMPARE(area->Text(), QString());
    run("cmdCopy", "copy");
    QCOMPARE(clipboard->text(), QString());
}

void WindowTest::copyOffersHtmlOnlyForTheGeneratedMarkup_data() {
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("html");
    // HTML is on offer as long as the text is the result of the last Generate. Typing, Paste and
    // Clear end that, and another Generate restores it, even one without a method, which returns
    // the text as it stands.
    QTest::newRow("right after Generate") << "" << true;
    QTest::newRow("after a typed character") << "type" << false;
    QTest::newRow("after Paste") << "paste" << false;
    QTest::newRow("after Clear") << "clear" << false;
    QTest::newRow("after a second Generate") << "type, generate" << true;
    QTest::newRow("after a Generate that changes nothing") << "unselect, generate" << true;
}

// Copy hands the whole text over as plain text, and the generated markup, while it is untouched,
// as HTML too: exactly the markup, a surrogate pair whole and "<" and "&" as generated.
void WindowTest::copyOffersHtmlOnlyForTheGeneratedMarkup() {
    QFETCH(QString, after);
    QFETCH(bool, html);
    auto* area = driver_->Control<TextArea>("txtBox");
    selectMethod("Original Fade");
    area->SetText(QString::fromUtf16(u"a<&\U0001F308\r\n"));
    click("cmdGenerate");
    QVERIFY(area->Text().startsWith(u"<FONT COLOR=#0000FF>a</FONT><FONT COLOR="));
    // The column lists steps separated by a comma and a space, carried out in order.
    // SkipEmptyParts turns the empty entry into no step at all.
    for (const QString& step : after.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step == u"type") {
            area->setFocus();
            area->moveCursor(QTextCursor::End);
            QTest::keyClick(area, Qt::Key_X);
        } else if (step == u"paste") {
            // The pasted text looks like HTML on purpose: it must still go out as plain text only.
            QGuiApplication::clipboard()->setText(QStringLiteral("<b>pasted</b>"));
            click("cmdPaste");
        } else if (step == u"clear") {
            click("cmdClear");
        } else if (step == u"unselect") {
            driver_->Control<QListWidget>("listMethod")->clearSelection();
        } else if (step == u"generate") {
            click("cmdGenerate");
        }
    }
    // Emptied first, so that what is read below can only come from this Copy and not from the
    // paste step or an earlier test.
    QGuiApplication::clipboard()->clear();
    click("cmdCopy");
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    QCOMPARE(copied->text(), area->Text());
    QCOMPARE(copied->hasHtml(), html);
    const QStringList plain = {"text/plain;charset=utf-8", "text/plain"};
    // The lists are compared in order, so the plain formats have to come before HTML. The
    // clipboard owns the data behind the pointer; it is read here and not deleted.
    QCOMPARE(copied->formats(), html ? plain + QStringList{"text/html"} : plain);
    if (html) {
        // The one thing added is the character set, as browsers declare it on the clipboard.
        const QString charset = QStringLiteral(
            R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)");
        QCOMPARE(copied->html(), charset + area->Text());
        const auto markup =
            lumivane::GenerateFade(u"a<&\U0001F308\r\n", u"Original Fade", 0x00FF0000, 0x0000FFFF);
        // Only the row without further steps still shows the markup of the first Generate. In the
        // others the text was generated again after a change of text or selection, so there the
        // HTML is compared with the text in the area alone.
        if (after.isEmpty()) {
            QCOMPARE(copied->html(), charset + lumivane::ToQString(*markup));
        }
    }
}

// Paste takes the plain text of what a browser or a word processor copied, never its HTML.
void WindowTest::pasteTakesThePlainText() {
    // setMimeData() takes ownership of the object, so it is not deleted here.
    auto* rich = new QMimeData;
    rich->setText(QStringLiteral("plain words"));
    rich->setHtml(QStringLiteral("<b>rich</b> words"));
    QGuiApplication::clipboard()->setMimeData(rich);
    click("cmdPaste");
    QCOMPARE(driver_->Control<TextArea>("txtBox")->Text(), QStringLiteral("plain words"));
}

void WindowTest::pasteWithoutTextKeepsTheText() {
    auto* area = driver_->Control<TextArea>("txtBox");
    auto* picture = new QMimeData;
    // An image and then an empty clipboard: neither holds text, and both must leave the opening
    // text alone. The first paste goes by the button and the second by the menu item, so both ways
    // are covered.
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    click("cmdPaste");
    QCOMPARE(area->Text(), QStringLiteral("Enter Text Here"));
    QGuiApplication::clipboard()->clear();
    driver_->Control<QAction>("paste")->trigger();
    QCOMPARE(area->Text(), QStringLiteral("Enter Text Here"));
}

void WindowTest::exitCaptionFollowsThePointer() {
    auto* exit = driver_->Control<QPushButton>("cmdExit");
    const auto moveOver = [](QWidget* control, QPoint at = {5, 5}) {
        lumivane::testing::WindowDriver::MovePointerOver(control, at);
    };
    moveOver(exit);
    QCOMPARE(exit->text(), QStringLiteral("&No, Don't Leave!"));
    // Leaving the button is not enough to bring the old caption back. These controls and the bare
    // window keep it; of the places tried here, cmdClear and frameDes restore it.
    for (const char* elsewhere : {"cmdCopy", "cmdPaste", "cmdGenerate", "labDesc"}) {
        moveOver(driver_->Control<QWidget>(elsewhere));
        QCOMPARE(exit->text(), QStringLiteral("&No, Don't Leave!"));
    }
    moveOver(window_->centralWidget(), {300, 5});
    QCOMPARE(exit->text(), QStringLiteral("&No, Don't Leave!"));
    moveOver(driver_->Control<QWidget>("cmdClear"));
    QCOMPARE(exit->text(), QStringLiteral("E&xit"));
    // Over Exit once more, because cmdClear has already restored the caption and frameDes would
    // have nothing to change.
    moveOver(exit);
    moveOver(driver_->Control<QWidget>("frameDes"));
    QCOMPARE(exit->text(), QStringLiteral("E&xit"));
}

void WindowTest::exitEndsTheProgram_data() {
    QTest::addColumn<bool>("pointerOver");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::Key>("deadKey");
    // The dead key is the letter of the caption not shown at the time, so each row proves that one
    // key works and that the other has gone.
    QTest::newRow("Alt+X while Exit") << false << Qt::Key_X << Qt::Key_N;
    QTest::newRow("Alt+N while No, Don't Leave") << true << Qt::Key_N << Qt::Key_X;
}

// The access key follows the caption; either way the button ends the program.
void WindowTest::exitEndsTheProgram() {
    QFETCH(bool, pointerOver);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::Key, deadKey);
    auto* exit = driver_->Control<QPushButton>("cmdExit");
    if (pointerOver) {
        QTest::mouseMove(exit);
        lumivane::testing::WindowDriver::MovePointerOver(exit);
    }
    QTest::keyClick(window_.get(), deadKey, Qt::AltModifier);
    // A click by access key comes about 100 ms late, so looking at once would miss one that was
    // wrongly set off; 300 ms leave room for it.
    QTest::qWait(300);
    QVERIFY(window_->isVisible());
    QTest::keyClick(window_.get(), key, Qt::AltModifier);
    // What is checked is that the window closes. The empty list of dialogs then shows that nobody
    // was asked to confirm.
    QTRY_VERIFY(!window_->isVisible());
    QVERIFY(dialogsSeen_.isEmpty());
}

QStringList WindowTest::commandState() const {
    // Has one entry for each thing a command could touch: text for Generate, Paste and Clear,
    // clipboard for Copy, swatches for the colour buttons and Sample Fade, arrows for the toggle,
    // visibility for Exit. A new command with another effect needs an entry here, or
    // noCommandRunsUnderADialog() would not notice it.
    QStringList state = {
        QStringLiteral("text: ") + driver_->Control<TextArea>("txtBox")->Text(),
        QStringLiteral("clipboard: ") + QGuiApplication::clipboard()->text(),
        QStringLiteral("description: ") + driver_->Control<QLabel>("labDesc")->text(),
        QStringLiteral("arrows shown: %1").arg(driver_->ShownArrowParts().size()),
        QStringLiteral("window shown: %1").arg(window_->isVisible()),
    };
    for (const char* swatch : {"txtStart", "txtEnd", "sam1", "sam8"}) {
        // Written in hexadecimal, six places wide and padded with spaces, so a failure shows the
        // channels: 0x00FF0000 reads "ff0000".
        state << QStringLiteral("%1: %2").arg(swatch).arg(driver_->Control<Swatch>(swatch)->Color(),
                                                          6, 16);
    }
    return state;
}

void WindowTest::arrowsToggleByTheFlag() {
    QAction* toggle = driver_->Control<QAction>("Arrows");
    // Shows, hides and shows again. The message box belongs to showing only, so in the middle
    // round no answer is stored and the list of dialogs has to stay empty.
    for (int round = 0; round < 3; ++round) {
        const bool showing = round % 2 == 0;
        QStringList shownWhenBoxOpened;
        if (showing) {
            answerNextDialog([&](QWidget* dialog) {
                // Taken while the box is open. All 24 parts must be visible by then, since the
                // message tells the user to follow them; arrows shown only after the box had
                // closed would give 0 here.
                shownWhenBoxOpened = driver_->ShownArrowParts();
                auto* box = qobject_cast<QMessageBox*>(dialog);
                QVERIFY(box != nullptr);
                QCOMPARE(box->text(),
                         "Follow the arrows in order, from 1 to 6, to complete your project.\r\n"
                         "When complete, hit Copy to put the generated code onto the clipboard.");
                QCOMPARE(box->icon(), QMessageBox::NoIcon);
                QCOMPARE(box->buttons().size(), 1);
                box->accept();
            });
        }
        toggle->trigger();
        QCOMPARE(dialogsSeen_, showing ? QStringList{"Follow The Arrows"} : QStringList{});
        QCOMPARE(driver_->ShownArrowParts().size(), showing ? 24 : 0);
        QCOMPARE(shownWhenBoxOpened.size(), showing ? 24 : 0);
        dialogsSeen_.clear();
    }
    // Each line runs between its two end points, in pixels.
    auto* line = driver_->Control<lumivane::LineShape>("Line7");
    // A level line of 16 pixels that ends at x = 592, the last column of the 593 pixel wide area.
    QCOMPARE(line->From(), QPoint(576, 248));
    QCOMPARE(line->To(), QPoint(592, 248));
    // The lines are drawn over the window, so clicks have to pass through to what lies beneath,
    // and Tab must not stop at them.
    QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(line->focusPolicy(), Qt::NoFocus);
}

void WindowTest::aboutShowsItsFourLines() {
    // The second round shows that the box opens again with the same text after it has been closed.
    for (int round = 0; round < 2; ++round) {
        QString text;
        answerNextDialog([&text](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box != nullptr);
            text = box->text();
            box->accept();
        });
        driver_->Control<QAction>("About")->trigger();
        QCOMPARE(dialogsSeen_, QStringList{"About Lumivane"});
        dialogsSeen_.clear();
        const QStringList lines = text.split("\r\n");
        // The two lines in the middle are counted but not compared.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.front(), "Lumivane 1st Release");
        QCOMPARE(lines.back(), "See the Readme File For More Info!");
    }
}

// What a screen reader reads and what speech input matches: a control that shows a caption or a
// text is named by exactly what it shows, without the access key's ampersand; the others have
// names of their own. A longer explanation is the description (a hover hint serves as one).
void WindowTest::accessibleNamesAreWhatTheControlsShow_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const auto row = [](const char* control, const char* name, const char* description) {
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(name)
                               << QString::fromLatin1(description);
    };
    row("Picture1", "Lumivane banner", "Lumivane: colour fades for your web pages");
    row("txtBox", "Text to fade", "");
    // A swatch shows no text, so its colour is given as the description, in web notation:
    // 0x00FF0000, with blue in the high byte, becomes #0000FF.
    row("txtStart", "Start colour", "#0000FF");
    row("txtEnd", "End colour", "#FFFF00");
    for (int k = 1; k <= 8; ++k) {
        const QByteArray sample = QByteArrayLiteral("sam") + QByteArray::number(k);
        QTest::newRow(sample.constData())
            << QString::fromLatin1(sample) << QStringLiteral("Sample colour %1 of 8").arg(k) << "";
    }
    row("listMethod", "Fade method", "What do you want to do to your text?");
    row("cmdStartCol", "Start Color", "Select The Start Color");
    row("cmdEndCol", "End Color", "Select the End Color");
    // This button has no hover hint, as the table of places shows, so its description is a text of
    // its own.
    row("cmdGenerate", "Generate!",
        "Turns the text into markup in which every character has a colour of its own");
    row("cmdSample", "Sample Fade", "Choose a fading method, then click here to see a sample.");
    row("cmdCopy", "Copy", "Copys Text to the Clipboard");
    row("cmdPaste", "Paste", "Pastes Text from the Clipboard to the Text Area");
    row("cmdClear", "Clear Text", "This Will Clear The Text Area");
    row("cmdExit", "Exit", "Exits The Program");
    row("Label1", "Choose Method:", "");
    row("frameDes", "Description", "");
    row("labDesc", "Method Description Will Appear Here",
        "This is the description of the currently selected fade method.");
    row("lab1", "1", "Step 1: choose a method");
    row("lab2", "2", "Step 2: choose the start colour");
    row("lab3", "3", "Step 3: choose the end colour");
    row("lab4", "4", "Step 4: preview the fade");
    row("lab5", "5", "Step 5: type your text");
    row("lab6", "6", "Step 6: generate the markup");
}

void WindowTest::accessibleNamesAreWhatTheControlsShow() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(driver_->Control<QWidget>(qPrintable(control)));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

// Every control of the layout is in the table above, and no two share a name.
void WindowTest::everyControlHasADistinctAccessibleName() {
    QStringList names;
    // Goes by the program's own layout table and not by a list in the test, so a control added
    // there without a name, or with one already taken, fails under its object name.
    for (const lumivane::LayoutEntry& entry : lumivane::Layout()) {
        const QString name =
            QAccessible::queryAccessibleInterface(driver_->Control<QWidget>(entry.name))
                ->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty() && !names.contains(name), entry.name);
        names << name;
    }
    // The guide lines are asked for a common beginning only, not for names that differ.
    for (auto* line : window_->findChildren<lumivane::LineShape*>()) {
        QVERIFY(QAccessible::queryAccessibleInterface(line)
                    ->text(QAccessible::Name)
                    .startsWith("Guide arrow "));
    }
}

// When what a control shows changes, its name changes with it: the method description and the
// Exit caption play; a swatch's colour is its description. (That assistive technology hears of
// each change is checked over the real accessibility bus: Qt tells it nothing here, on the
// offscreen platform.)
void WindowTest::accessibleNamesFollowWhatIsShown() {
    const auto nameOf = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    auto* description = driver_->Control<QLabel>("labDesc");
    for (const char* method : {"Random Colors", "New Fade", "Original Fade"}) {
        selectMethod(method);
        QCOMPARE(nameOf(description), description->text());
        // Without this check the comparison above would also hold if neither the label nor its
        // name had ever changed.
        QVERIFY(nameOf(description) != "Method Description Will Appear Here");
    }

    auto* exit = driver_->Control<QPushButton>("cmdExit");
    const auto moveOver = [](QWidget* control) {
        lumivane::testing::WindowDriver::MovePointerOver(control);
    };
    moveOver(exit);
    QCOMPARE(nameOf(exit), "No, Don't Leave!");
    moveOver(driver_->Control<QWidget>("cmdClear"));
    QCOMPARE(nameOf(exit), "Exit");
    moveOver(exit);
    moveOver(driver_->Control<QWidget>("frameDes"));
    QCOMPARE(nameOf(exit), "Exit");

    answerNextDialog([](QWidget* dialog) {
        // QColor takes red first, so this is #123456 as the description shows it; held as a
        // ColorValue it would be 0x00563412.
        qobject_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(0x12, 0x34, 0x56));
        qobject_cast<QDialog*>(dialog)->accept();
    });
    click("cmdEndCol");
    auto* end = driver_->Control<Swatch>("txtEnd");
    QCOMPARE(nameOf(end), "End colour");
    QCOMPARE(QAccessible::queryAccessibleInterface(end)->text(QAccessible::Description), "#123456");
    QCOMPARE(QAccessible::queryAccessibleInterface(end)->role(), QAccessible::Graphic);
}

void WindowTest::textsReadUnderAnyColorScheme_data() {
    QTest::addColumn<QPalette>("scheme");
    // The order is window, base, text, button. The dark row is the hard one: the window keeps its
    // own grey C0C0C0, on which the scheme's light text F0F0F0 would have a contrast of only about
    // 1.6:1.
    QTest::newRow("dark (Adwaita:dark)") << SchemePalette(0x323232, 0x242424, 0xF0F0F0, 0x323232);
    QTest::newRow("light (Qt's own)") << SchemePalette(0xEFEFEF, 0xFFFFFF, 0x000000, 0xEFEFEF);
    QTest::newRow("high contrast, white on black")
        << SchemePalette(0x000000, 0x000000, 0xFFFFFF, 0x000000);
    QTest::newRow("high contrast, black on white")
        << SchemePalette(0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF);
}

// The desktop changes its scheme while the window is open, as a user switching to a dark
// desktop does; every text on the window's own colours must keep WCAG AA's 4.5:1.
void WindowTest::textsReadUnderAnyColorScheme() {
    QFETCH(QPalette, scheme);
    const QPalette before = QApplication::palette();
    const auto applyScheme = [](const QPalette& palette) {
        QApplication::setPalette(palette);
        QApplication::processEvents();  // the widgets learn of it through posted events
    };
    applyScheme(scheme);
    // Declared after the saved palette and the lambda it refers to, so both still exist when it
    // runs. It covers the early returns of failed checks too; otherwise later tests would run
    // under this scheme.
    const auto restore = qScopeGuard([&] { applyScheme(before); });
    selectMethod("New Fade");  // the longest description
    const QImage shot = window_->grab().toImage();
    // At ratio 2 the picture would be twice as wide and high, and a rectangle at (480, 264) would
    // read what the window shows at (240, 132). The measured places hold only at 1.
    QCOMPARE(shot.devicePixelRatio(), 1.0);

    QMenuBar* menus = window_->menuBar();
    std::vector<std::pair<QString, QRect>> texts = {
        {"Choose Method:", TextRect(driver_->Control<QLabel>("Label1"), window_.get())},
        {"Description", TitleRect(driver_->Control<QGroupBox>("frameDes"), window_.get())},
        {"the method description", TextRect(driver_->Control<QLabel>("labDesc"), window_.get())},
        {"Generate!", CaptionRect(driver_->Control<QPushButton>("cmdGenerate"), window_.get())},
    };
    for (QAction* menu : menus->actions()) {
        // actionGeometry() is relative to the menu bar, so the rectangle is moved into the
        // window's coordinates like those of the other texts.
        texts.emplace_back(menu->text(), menus->actionGeometry(menu).translated(
                                             menus->mapTo(window_.get(), QPoint(0, 0))));
    }
    for (const auto& [text, area] : texts) {
        QVERIFY2(shot.rect().contains(area) && area.height() > 5, qPrintable(text));
        const double contrast = TextContrast(shot, area);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(text).arg(contrast)));
    }
}

// Also run at scale factor 2, where a picture drawn for one pixel per point would blur.
void WindowTest::bannerIsDrawnForTheScreensPixels() {
    const qreal ratio = window_->devicePixelRatioF();
    const QPixmap banner = driver_->Control<QLabel>("Picture1")->pixmap();
    // Both the pixel count and the ratio matter: 900 by 126 pixels marked with ratio 1 would be
    // drawn at double size, and 450 by 63 marked with 2 at half size.
    QCOMPARE(banner.devicePixelRatio(), ratio);
    QCOMPARE(banner.size(), QSize(450, 63) * ratio);
    QCOMPARE(window_->windowIcon().pixmap(32).size(), QSize(32, 32) * ratio);
}

// Method, both colours, preview, text, Generate and Copy without touching the mouse.
void WindowTest::keyboardAloneWalksTheTypicalRoad() {
    // Starts without text on the clipboard, so the comparison at the end cannot succeed on what an
    // earlier test left there.
    QApplication::clipboard()->clear();
    press(Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), driver_->Control<QListWidget>("listMethod"));
    press(Qt::Key_Space);  // the focus rests on the first entry; Space selects it
    QCOMPARE(driver_->Control<QListWidget>("listMethod")->selectedItems().value(0)->text(),
             "Original Fade");
    QVERIFY(driver_->Control<QLabel>("labDesc")->text().startsWith("The original color fading"));

    // In the colour dialog: Tab to its colour text, type the colour, Enter for OK.
    const auto chooseByKeyboard = [this](const QString& color) {
        answerNextDialog([color](QWidget* dialog) {
            // The desktop activates a new dialog; on the offscreen platform the test does.
            QApplication::setActiveWindow(dialog);
            // Looks for the field by its content and not by its name: a line edit whose text
            // starts with "#" is the one that takes a colour in web notation.
            QVERIFY(tabUntil([](QWidget* focus) {
                auto* field = qobject_cast<QLineEdit*>(focus);
                return field != nullptr && field->text().startsWith(u'#');
            }));
            // Selects the old value, so the typed colour replaces it and is not added to it.
            press(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), color);
            press(Qt::Key_Return);
        });
    };
    chooseByKeyboard("#000000");
    // The click comes later, during the polling below, and the dialog is opened, answered and
    // closed there. The colour reaches the swatch only after that, which is why the answer is
    // stored before this key and the swatch is polled.
    press(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(driver_->Control<Swatch>("txtStart")->Color(), 0x00000000);
    QApplication::setActiveWindow(window_.get());  // back from the dialog, as on the desktop
    chooseByKeyboard("#FFFFFF");
    press(Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(driver_->Control<Swatch>("txtEnd")->Color(), 0x00FFFFFF);
    QApplication::setActiveWindow(window_.get());
    QCOMPARE(dialogsSeen_.size(), 2);

    press(Qt::Key_A, Qt::AltModifier);
    // The fourth of eight swatches stands half way from black to white: 255 * 4/8 = 127.5, rounded
    // to 128, or 80 in each channel.
    QTRY_COMPARE(driver_->Control<Swatch>("sam4")->Color(), 0x00808080);

    QVERIFY(
        tabUntil([this](QWidget* focus) { return focus == driver_->Control<TextArea>("txtBox"); }));
    // Replaces the opening text; without it "ab" would be added to the text already there and the
    // markup would be longer.
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    press(Qt::Key_G, Qt::AltModifier);
    const QString markup = "<FONT COLOR=#000000>a</FONT><FONT COLOR=#808080>b</FONT>";
    // Waits for the markup before Copy is pressed. Otherwise the test would not show which text
    // Copy was meant to take, the plain "ab" or the generated one.
    QTRY_COMPARE(driver_->Control<TextArea>("txtBox")->Text(), markup);
    press(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), markup);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
