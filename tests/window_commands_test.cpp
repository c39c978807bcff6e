// The window's commands: Generate and Sample Fade on what the controls hold, undo and redo of
// Generate, Paste and Clear Text, the method description, the colour dialogs, no command while a
// dialog is open, Exit and its caption, the guide arrows and the About box.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <iterator>
#include <utility>
#include <vector>

#include <lumivane/fade.h>

#include "conversions.h"
#include "line_shape.h"
#include "random_text.h"
#include "swatch.h"
#include "text_area.h"
#include "window_driver.h"
#include "window_fixture.h"

using lumivane::ColorValue;
using lumivane::Swatch;
using lumivane::TextArea;
using lumivane::testing::Repeated;

class WindowCommandsTest : public QObject, public lumivane::testing::WindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, and cleanup after it, so a
    // row can count on the window's opening state: start colour 0x00FF0000, end colour 0x0000FFFF,
    // no method selected.
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void generateHandsOverTheControls_data();
    void generateHandsOverTheControls();
    void generateReadsTheColorsAtEachClick();
    void sampleFadePaintsTheSwatches_data();
    void sampleFadePaintsTheSwatches();
    void descriptionFollowsTheList();
    void descriptionOnFocusAndKeyPress();
    void generateOnLargeAndUnusualTexts_data();
    void generateOnLargeAndUnusualTexts();
    void wholeTextCommandsUndoInOneStep_data();
    void wholeTextCommandsUndoInOneStep();
    void colorDialogSetsOnlyItsSwatch_data();
    void colorDialogSetsOnlyItsSwatch();
    void colorDialogOpensBlackWithWhiteCustomSlots();
    void noCommandRunsUnderADialog_data();
    void noCommandRunsUnderADialog();
    void exitCaptionFollowsThePointer();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
    void arrowsToggleByTheFlag();
    void aboutShowsItsFourLines();

private:
    // What the commands can change, each as a line, so that a difference shows what changed.
    QStringList commandState() const;
};

void WindowCommandsTest::generateHandsOverTheControls_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // With no method selected Generate makes no markup and leaves the text as it was.
    QTest::newRow("no method") << ""
                               << "ab"
                               << "ab";
    QTest::newRow("empty text") << "Original Fade"
                                << ""
                                << "";
    // Character i of n gets the colour i/n of the way from start to end. In "ab" the first is the
    // pure start colour and the second lies at 1/2, where 127.5 rounds up to 0x80 in each channel.
    // The end colour itself is never reached.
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

// An empty method name means that nothing is selected at all, which a freshly opened window
// already guarantees.
void WindowCommandsTest::generateHandsOverTheControls() {
    QFETCH(QString, method);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    if (!method.isEmpty()) {
        SelectMethod(method);
    }
    driver_->Control<TextArea>("txtBox")->SetText(text);
    Click("cmdGenerate");
    QCOMPARE(driver_->Control<TextArea>("txtBox")->Text(), expected);
}

// Changes the swatches between two clicks on the same window, so a colour remembered from the
// first click would show in the second result.
void WindowCommandsTest::generateReadsTheColorsAtEachClick() {
    SelectMethod("Original Fade");
    auto* text = driver_->Control<TextArea>("txtBox");
    text->SetText("ab");
    driver_->Control<Swatch>("txtStart")->SetColor(0x00000000);
    driver_->Control<Swatch>("txtEnd")->SetColor(0x00FFFFFF);
    Click("cmdGenerate");
    QCOMPARE(text->Text(), "<FONT COLOR=#000000>a</FONT><FONT COLOR=#808080>b</FONT>");

    // A single character sits at position 0 of 1 and so takes the start colour alone. The end
    // swatch is still white from above and must leave no trace in the result.
    text->SetText("a");
    driver_->Control<Swatch>("txtStart")->SetColor(0x000000FF);
    Click("cmdGenerate");
    QCOMPARE(text->Text(), "<FONT COLOR=#FF0000>a</FONT>");
}

void WindowCommandsTest::sampleFadePaintsTheSwatches_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QList<int>>("expected");  // empty: the swatches keep their colours
    QTest::newRow("no method") << "" << QList<int>{};
    // Swatch k of 8 shows the colour k/8 of the way, unlike Generate, which counts from 0. The
    // first is already one step off the start colour (0xFF * 7/8 gives 0xDF, 0xFF * 1/8 gives
    // 0x20), the fourth is the middle, 0x00808080, and the eighth is exactly the end colour,
    // 0x0000FFFF.
    QTest::newRow("Original Fade")
        << "Original Fade" << QList<int>{0x00DF2020, 0x00BF4040, 0x009F6060, 0x00808080,
                                         0x00609F9F, 0x0040BFBF, 0x0020DFDF, 0x0000FFFF};
    // This method does not finish on the end colour: the eighth swatch is 0x00010000. The green
    // byte climbs by 0x40 and is back at 0 on every fourth swatch.
    QTest::newRow("New Fade") << "New Fade"
                              << QList<int>{0x00DF4000, 0x00BF8000, 0x009FC000, 0x00800000,
                                            0x00604000, 0x00408000, 0x0020C000, 0x00010000};
}

void WindowCommandsTest::sampleFadePaintsTheSwatches() {
    QFETCH(QString, method);
    QFETCH(QList<int>, expected);
    // Read before the click, so that the row with no expected colours can compare the swatches
    // with themselves and prove that none was painted.
    const std::vector<ColorValue> before = driver_->SampleColors();
    if (!method.isEmpty()) {
        SelectMethod(method);
    }
    Click("cmdSample");
    const std::vector<ColorValue> after = driver_->SampleColors();
    QCOMPARE(after, expected.isEmpty() ? before
                                       : std::vector<ColorValue>(expected.begin(), expected.end()));
}

void WindowCommandsTest::descriptionFollowsTheList() {
    auto* description = driver_->Control<QLabel>("labDesc");
    SelectMethod("Random Colors");
    QVERIFY(description->text().startsWith("Colors are picked at random."));
    SelectMethod("New Fade");
    QVERIFY(description->text().startsWith("This new fade method"));
    QVERIFY(description->text().endsWith("The Sample fade doesn't do it justice."));

    // The keyboard selects too.
    auto* list = driver_->Control<QListWidget>("listMethod");
    // New Fade is selected at this point and Original Fade is the entry above it, so one Up moves
    // the selection there.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(description->text(),
             "The original color fading that blends 2 selected colors together.");

    // A click on the entry already selected sets the same caption again.
    description->setText("stale");
    SelectMethod("Original Fade");
    QCOMPARE(description->text(),
             "The original color fading that blends 2 selected colors together.");
}

void WindowCommandsTest::descriptionOnFocusAndKeyPress() {
    auto* description = driver_->Control<QLabel>("labDesc");
    auto* list = driver_->Control<QListWidget>("listMethod");

    // Alt+M reaches the list through its label; nothing is selected yet, so nothing changes.
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(description->text(), "Method Description Will Appear Here");

    // Focus runs the rule on the entry selected.
    list->item(1)->setSelected(true);
    description->setText("stale");
    // The list already has the focus from Alt+M, and setFocus on a widget that has it sends no
    // focus event. Moving the focus to another widget first makes the next call a real arrival.
    driver_->Control<QWidget>("Picture1")->setFocus();
    list->setFocus();
    QCOMPARE(description->text(),
             lumivane::ToQString(
                 u"This new fade method utilizes not just the RGB components of a color, but hue, "
                 u"brightness, and luminance as well. Creates interesting, if unpredictable, "
                 u"results. The Sample fade doesn't do it justice."));

    // A key press uses the entry selected when the key arrives.
    description->setText("stale");
    QTest::keyClick(list, Qt::Key_X);
    QVERIFY(description->text().startsWith("This new fade method"));
}

// Generate on any text hands the window the markup exactly and leaves it quick to use.
void WindowCommandsTest::generateOnLargeAndUnusualTexts_data() {
    QTest::addColumn<QString>("text");
    QString controls;
    // Appends each code unit as a QChar, since NUL is among them and would end a string literal
    // read without a length. LF (0x0A) and CR (0x0D) are not neighbours here, so each stands as a
    // lone line break character and not as a CR LF pair.
    for (char16_t unit = 0; unit < 0x20; ++unit) {
        controls += QChar(unit);
    }
    controls += QString::fromUtf16(u"\u007F\u0080\u009F\u2028\u2029\uFEFF\uFFFF");
    QTest::newRow("every control character") << controls;
    QTest::newRow("NUL characters") << QString(3, QChar(0));
    // The units cover a high surrogate before a letter, a low one with nothing before it to pair
    // with, a proper pair (0xDBFF 0xDFFF), a second low one right after that pair, and a high one
    // at the very end of the text.
    const char16_t loneSurrogates[] = {0xD800, u'a', 0xDC00, 0xDBFF, 0xDFFF, 0xDFFF, 0xD800};
    QTest::newRow("lone surrogates")
        << QString::fromUtf16(loneSurrogates, std::size(loneSurrogates));
    QTest::newRow("1,000,000 characters") << Repeated(u"The quick brown fox. ", 50'000) + "end";
}

void WindowCommandsTest::generateOnLargeAndUnusualTexts() {
    QFETCH(QString, text);
    SelectMethod("Original Fade");
    auto* area = driver_->Control<TextArea>("txtBox");
    area->SetText(text);
    Click("cmdGenerate");
    // The expected markup comes from the engine, called directly on the original text with the
    // window's opening colours. A character changed by the text area, on the way in or on the way
    // out, therefore shows as a difference.
    const auto markup = lumivane::GenerateFade(lumivane::ToEngineText(text), u"Original Fade",
                                               0x00FF0000, 0x0000FFFF);
    QVERIFY(markup.has_value());
    QCOMPARE(area->Text(), lumivane::ToQString(*markup));

    // Still answers: typing at the end and Clear work.
    area->setFocus();
    // The cursor goes to the end first, so the typed letter lands behind the last closing tag and
    // not inside the markup.
    area->moveCursor(QTextCursor::End);
    QTest::keyClick(area, Qt::Key_Z);
    QVERIFY(area->Text().endsWith(u"</FONT>z"));
    Click("cmdClear");
    QCOMPARE(area->Text(), QString());
}

// Generate, Paste and Clear Text each replace the whole text in one step that Ctrl+Z takes back,
// to the text exactly as it was, on which Copy hands over plain text alone; the typing before
// stays in the history, and Ctrl+Shift+Z and Ctrl+Y redo. Texts with what the text area shows
// otherwise than as it is: line breaks of every kind, the units its editor keeps as marks,
// lines long enough to be broken for the display.
void WindowCommandsTest::wholeTextCommandsUndoInOneStep_data() {
    QTest::addColumn<QString>("text");     // pasted, then "xy" typed at its end
    QTest::addColumn<QString>("command");  // the button pressed then
    const std::vector<std::pair<const char*, QString>> texts = {
        {"plain", QStringLiteral("Hello")},
        {"CR LF lines", QStringLiteral("a\r\nb\r\n\r\nc")},
        {"lone CR and LF", QStringLiteral("a\rb\nc\n\r")},
        {"stand-ins", QString::fromUtf16(u"\uFDD0x\uFDD1\u2029y\uFDD0")},
        {"long line of words", Repeated(u"word ", 4'000)},
        {"long line without spaces", QString(40'000, u'x') + QStringLiteral("\r\n")},
    };
    for (const auto& [name, text] : texts) {
        for (const char* command : {"cmdGenerate", "cmdPaste", "cmdClear"}) {
            QTest::addRow("%s, %s", command, name) << text << QString::fromLatin1(command);
        }
    }
}

void WindowCommandsTest::wholeTextCommandsUndoInOneStep() {
    QFETCH(QString, text);
    QFETCH(QString, command);
    SelectMethod(QStringLiteral("Original Fade"));
    auto* area = driver_->Control<TextArea>("txtBox");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    Click("cmdPaste");
    area->setFocus();
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(area, QStringLiteral("xy"));
    const QString typed = text + QStringLiteral("xy");
    QCOMPARE(area->Text(), typed);

    const QString pasted = QString::fromUtf16(u"pasted\r\n\rover\uFDD0it");
    QString after;
    if (command == "cmdGenerate") {
        after = lumivane::ToQString(*lumivane::GenerateFade(
            lumivane::ToEngineText(typed), u"Original Fade", 0x00FF0000, 0x0000FFFF));
    } else if (command == "cmdPaste") {
        clipboard->setText(pasted);
        after = pasted;
    }
    Click(qPrintable(command));
    QCOMPARE(area->Text(), after);
    const bool generated = command == "cmdGenerate";

    // Each step types its text at the end, if any, then presses its keys; the text area then
    // holds exactly what it expects, and Copy hands over exactly that, as HTML too only where
    // redo has brought back what Generate made.
    struct Step {
        QString typed;
        const char* keys;
        QString expected;
        bool html;
    };
    const std::vector<Step> road = {
        {{}, "Ctrl+Z", typed, false},
        {{}, "Ctrl+Z", text, false},  // the typing before the command
        {{}, "Ctrl+Shift+Z", typed, false},
        {{}, "Ctrl+Y", after, generated},
        {{}, "Ctrl+Z", typed, false},
        {{}, "Ctrl+Shift+Z", after, generated},
        // Typed after the command, a character is a step of its own.
        {QStringLiteral("z"), "Ctrl+Z", after, generated},
        {{}, "Ctrl+Z", typed, false},
        // A new edit where the command was undone leaves nothing to redo.
        {QStringLiteral("w"), "Ctrl+Y", typed + QStringLiteral("w"), false},
    };
    for (const Step& step : road) {
        area->setFocus();
        if (!step.typed.isEmpty()) {
            QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(area, step.typed);
        }
        QTest::keySequence(area, QKeySequence(QString::fromLatin1(step.keys)));
        QVERIFY2(area->Text() == step.expected,
                 qPrintable(step.typed + QStringLiteral(", ") + step.keys +
                            QStringLiteral(" gave ") + area->Text().left(80)));
        Click("cmdCopy");
        const QMimeData* copied = clipboard->mimeData();
        QVERIFY(copied != nullptr);
        QVERIFY2(copied->text() == step.expected, step.keys);
        QVERIFY2(copied->hasHtml() == step.html, step.keys);
    }
}

void WindowCommandsTest::colorDialogSetsOnlyItsSwatch_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // Each row gives both swatches as they must be afterwards, so a dialog that wrote to the wrong
    // one fails too. In the Cancel rows both keep their opening colours.
    QTest::newRow("start, OK") << "cmdStartCol" << true << 0x00123456 << 0x0000FFFF;
    QTest::newRow("end, OK") << "cmdEndCol" << true << 0x00FF0000 << 0x00123456;
    QTest::newRow("start, Cancel") << "cmdStartCol" << false << 0x00FF0000 << 0x0000FFFF;
    QTest::newRow("end, Cancel") << "cmdEndCol" << false << 0x00FF0000 << 0x0000FFFF;
}

void WindowCommandsTest::colorDialogSetsOnlyItsSwatch() {
    QFETCH(QString, button);
    QFETCH(bool, confirm);
    QFETCH(int, start);
    QFETCH(int, end);
    AnswerNextDialog([confirm](QWidget* dialog) {
        auto* colors = qobject_cast<QColorDialog*>(dialog);
        QVERIFY(colors != nullptr);
        // The same colour is set in every row, also before Cancel, so those rows show that a
        // colour picked but not confirmed is dropped.
        colors->setCurrentColor(lumivane::ToQColor(0x00123456));
        confirm ? colors->accept() : colors->reject();
    });
    Click(qPrintable(button));
    QCOMPARE(driver_->Control<Swatch>("txtStart")->Color(), start);
    QCOMPARE(driver_->Control<Swatch>("txtEnd")->Color(), end);
    QCOMPARE(dialogsSeen_.size(), 1);
}

// Opens the dialog once from each button. The black it starts on is not the swatch's colour, as
// the swatches hold blue and yellow when the window opens.
void WindowCommandsTest::colorDialogOpensBlackWithWhiteCustomSlots() {
    for (const char* button : {"cmdStartCol", "cmdEndCol"}) {
        AnswerNextDialog([](QWidget* dialog) {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            QVERIFY(colors != nullptr);
            QVERIFY(colors->testOption(QColorDialog::DontUseNativeDialog));
            QCOMPARE(colors->currentColor(), QColor(Qt::black));
            QCOMPARE(QColorDialog::customCount(), 16);
            for (int slot = 0; slot < 16; ++slot) {
                QCOMPARE(QColorDialog::customColor(slot), QColor(Qt::white));
            }
            // A custom colour defined now must not reach the next opening.
            QColorDialog::setCustomColor(3, Qt::red);
            colors->accept();
        });
        Click(button);
        QCOMPARE(dialogsSeen_.size(), 1);
        dialogsSeen_.clear();
    }
    // OK without a choice takes the black that the dialog opened on, so both swatches end at 0.
    QCOMPARE(driver_->Control<Swatch>("txtStart")->Color(), 0);
    QCOMPARE(driver_->Control<Swatch>("txtEnd")->Color(), 0);
}

// A button's access key clicks it 100 ms later. Pressed right after Start Color's, its click
// lands inside the colour dialog's event loop; so does a menu command that a timer triggers.
// None of them may run there: everything stays as it was, and no other dialog opens.
void WindowCommandsTest::noCommandRunsUnderADialog_data() {
    QTest::addColumn<Qt::Key>("accessKey");
    QTest::addColumn<QString>("menuItem");

    QTest::newRow("Generate") << Qt::Key_G << QString();
    QTest::newRow("Sample Fade") << Qt::Key_A << QString();
    QTest::newRow("End Color") << Qt::Key_E << QString();
    QTest::newRow("Clear Text") << Qt::Key_T << QString();
    QTest::newRow("Copy") << Qt::Key_C << QString();
    QTest::newRow("Paste") << Qt::Key_P << QString();
    QTest::newRow("Exit") << Qt::Key_X << QString();
    // Qt::Key_unknown marks a row whose command comes from a menu action fired by a timer; in the
    // other rows the access key is used and the menu name stays empty.
    QTest::newRow("menu Clear Text") << Qt::Key_unknown << QStringLiteral("clear");
    QTest::newRow("menu Paste From Clipboard") << Qt::Key_unknown << QStringLiteral("paste");
    QTest::newRow("menu Toggle Arrows") << Qt::Key_unknown << QStringLiteral("Arrows");
}

void WindowCommandsTest::noCommandRunsUnderADialog() {
    QFETCH(Qt::Key, accessKey);
    QFETCH(QString, menuItem);
    // A method is selected and the clipboard holds a text of its own so that Generate, Sample
    // Fade, Copy and Paste would each leave a visible change if they ran. The state is recorded
    // after both steps, because they change it themselves.
    SelectMethod(QStringLiteral("Random Colors"));
    QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    const QStringList before = commandState();

    // The delayed click, or the timer, fires while the dialog is open: then the dialog closes.
    bool timerFired = accessKey != Qt::Key_unknown;
    bool firedUnderTheDialog = false;
    AnswerNextDialog([&](QWidget* dialog) {
        // The pressed button stays down until its delayed click, so once no button is down that
        // click has happened. qWaitFor runs the event loop meanwhile and gives false on a timeout,
        // which the test checks later: without it, a click that never came would pass as a command
        // held back.
        firedUnderTheDialog =
            QTest::qWaitFor([&] { return timerFired && !driver_->AnyButtonDown(); });
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    if (accessKey != Qt::Key_unknown) {
        // Sent without waiting for the first key's click, so both buttons are down together and
        // the second click falls due just after the first has opened the dialog.
        QTest::keyClick(window_.get(), accessKey, Qt::AltModifier);
    } else {
        auto* item = driver_->Control<QAction>(qPrintable(menuItem));
        // Start Color's click comes after 100 ms, so at 150 ms the dialog is already open. The
        // flag is set only after trigger() returns, which keeps the dialog open until the command
        // has had its chance to act.
        QTimer::singleShot(150, item, [&timerFired, item] {
            item->trigger();
            timerFired = true;
        });
    }
    QTRY_COMPARE(dialogsSeen_, QStringList{QStringLiteral("Select Color")});
    QVERIFY(firedUnderTheDialog);

    QCOMPARE(commandState(), before);
    QCOMPARE(dialogsSeen_, QStringList{QStringLiteral("Select Color")});
}

void WindowCommandsTest::exitCaptionFollowsThePointer() {
    auto* exit = driver_->Control<QPushButton>("cmdExit");
    const auto moveOver = [](QWidget* control, QPoint at = {5, 5}) {
        lumivane::testing::WindowDriver::MovePointerOver(control, at);
    };
    moveOver(exit);
    QCOMPARE(exit->text(), QStringLiteral("&No, Don't Leave!"));
    for (const char* elsewhere : {"cmdCopy", "cmdPaste", "cmdGenerate", "labDesc"}) {
        moveOver(driver_->Control<QWidget>(elsewhere));
        QCOMPARE(exit->text(), QStringLiteral("&No, Don't Leave!"));
    }
    // A point on the window's own surface rather than on a control: leaving the button is not
    // enough to change the caption back. Of the places tried here, only cmdClear and frameDes do
    // that.
    moveOver(window_->centralWidget(), {300, 5});
    QCOMPARE(exit->text(), QStringLiteral("&No, Don't Leave!"));
    moveOver(driver_->Control<QWidget>("cmdClear"));
    QCOMPARE(exit->text(), QStringLiteral("E&xit"));
    // Brings the other caption back first; otherwise the check on frameDes would pass on the
    // caption that cmdClear had already restored.
    moveOver(exit);
    moveOver(driver_->Control<QWidget>("frameDes"));
    QCOMPARE(exit->text(), QStringLiteral("E&xit"));
}

void WindowCommandsTest::exitEndsTheProgram_data() {
    QTest::addColumn<bool>("pointerOver");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::Key>("deadKey");
    // The ampersand in the caption decides the access key: "E&xit" answers to Alt+X and "&No,
    // Don't Leave!" to Alt+N. The dead key is the one that belongs to the caption not shown.
    QTest::newRow("Alt+X while Exit") << false << Qt::Key_X << Qt::Key_N;
    QTest::newRow("Alt+N while No, Don't Leave") << true << Qt::Key_N << Qt::Key_X;
}

// The access key follows the caption; either way the button ends the program.
void WindowCommandsTest::exitEndsTheProgram() {
    QFETCH(bool, pointerOver);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::Key, deadKey);
    auto* exit = driver_->Control<QPushButton>("cmdExit");
    if (pointerOver) {
        QTest::mouseMove(exit);
        lumivane::testing::WindowDriver::MovePointerOver(exit);
    }
    // An access key would have pressed its button at once.
    QTest::keyClick(window_.get(), deadKey, Qt::AltModifier);
    QVERIFY(!driver_->AnyButtonDown());
    QVERIFY(window_->isVisible());
    QTest::keyClick(window_.get(), key, Qt::AltModifier);
    // The click follows the key with a delay, so closing has to be waited for. No dialog may have
    // appeared: the program ends without asking.
    QTRY_VERIFY(!window_->isVisible());
    QVERIFY(dialogsSeen_.isEmpty());
}

// Generate, Clear and Paste would show in the text, Copy in the clipboard, Sample Fade in the
// first and last sample, and End Color in its swatch.
QStringList WindowCommandsTest::commandState() const {
    QStringList state = {
        QStringLiteral("text: ") + driver_->Control<TextArea>("txtBox")->Text(),
        QStringLiteral("clipboard: ") + QGuiApplication::clipboard()->text(),
        QStringLiteral("description: ") + driver_->Control<QLabel>("labDesc")->text(),
        QStringLiteral("arrows shown: %1").arg(driver_->ShownArrowParts().size()),
        QStringLiteral("window shown: %1").arg(window_->isVisible()),
    };
    for (const char* swatch : {"txtStart", "txtEnd", "sam1", "sam8"}) {
        // The colour is written in hexadecimal, padded with spaces to six places: 0x0000FFFF reads
        // as "  ffff".
        state << QStringLiteral("%1: %2").arg(swatch).arg(driver_->Control<Swatch>(swatch)->Color(),
                                                          6, 16);
    }
    return state;
}

void WindowCommandsTest::arrowsToggleByTheFlag() {
    QAction* toggle = driver_->Control<QAction>("Arrows");
    // Rounds 0 and 2 show the arrows and round 1 hides them, so the third round proves that hiding
    // leaves the toggle ready to show them again.
    for (int round = 0; round < 3; ++round) {
        const bool showing = round % 2 == 0;
        QStringList shownWhenBoxOpened;
        if (showing) {
            AnswerNextDialog([&](QWidget* dialog) {
                // Recorded while the box is open: all 24 parts must be visible before the user
                // reads the instructions, not only after closing them.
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
        // Hiding opens no box. The list is cleared at the end of each round so that this
        // comparison sees one round only.
        QCOMPARE(dialogsSeen_, showing ? QStringList{"Follow The Arrows"} : QStringList{});
        QCOMPARE(driver_->ShownArrowParts().size(), showing ? 24 : 0);
        QCOMPARE(shownWhenBoxOpened.size(), showing ? 24 : 0);
        dialogsSeen_.clear();
    }
    // Each line runs between its two end points, in pixels.
    auto* line = driver_->Control<lumivane::LineShape>("Line7");
    QCOMPARE(line->From(), QPoint(576, 248));
    QCOMPARE(line->To(), QPoint(592, 248));
    // The lines lie in the same window as the controls, so they must let clicks through and stay
    // out of the tab order.
    QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(line->focusPolicy(), Qt::NoFocus);
}

void WindowCommandsTest::aboutShowsItsFourLines() {
    // Opens the box twice on the same window, so a second opening must give the same title and
    // text as the first.
    for (int round = 0; round < 2; ++round) {
        QString text;
        AnswerNextDialog([&text](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box != nullptr);
            text = box->text();
            box->accept();
        });
        driver_->Control<QAction>("About")->trigger();
        QCOMPARE(dialogsSeen_, QStringList{"About Lumivane"});
        dialogsSeen_.clear();
        // The lines are separated by CR LF. Splitting on that exact pair makes the count fail if a
        // break is written any other way.
        const QStringList lines = text.split("\r\n");
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.front(), "Lumivane 1st Release");
        QCOMPARE(lines.back(), "See the Readme File For More Info!");
    }
}

// Supplies main with the application object that widgets, clipboard and event loop need, then runs
// the private slots in the order of their declaration. The moc output is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
