// The window without the mouse and to assistive technology: the tab order, the access keys,
// Enter and Escape, swatches that keys cannot change, undo and redo by the keys and the text
// area's context menu, the typical road by the keyboard alone, and the accessible names and
// descriptions, also as what is shown changes.

#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QColor>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <vector>

#include "layout.h"
#include "line_shape.h"
#include "swatch.h"
#include "text_area.h"
#include "window_driver.h"
#include "window_fixture.h"

using lumivane::ColorValue;
using lumivane::Swatch;
using lumivane::TextArea;

class WindowKeyboardTest : public QObject, public lumivane::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void tabVisitsTheControlsInOrder();
    void accessKeysReachTheirControls_data();
    void accessKeysReachTheirControls();
    void enterAndEscapePressNoButton();
    void swatchesAreLocked();
    void undoAndRedoByKeysAndContextMenu();
    void keyboardAloneWalksTheTypicalRoad();
    void accessibleNamesAreWhatTheControlsShow_data();
    void accessibleNamesAreWhatTheControlsShow();
    void everyControlHasADistinctAccessibleName();
    void accessibleNamesFollowWhatIsShown();

private:
    // Presses a key where the focus is, as the keyboard does.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Tabs on until the focus reaches a widget that `wanted` accepts; false after a full round.
    static bool tabUntil(const std::function<bool(QWidget*)>& wanted);
    // Activates `window` as the desktop does when it opens or returns to it, and waits until
    // the window system says so: on the offscreen platform activation arrives as an event. Not
    // QTest::qWaitForWindowActive, which takes a dialog for active while its parent window is.
    [[nodiscard]] static bool activate(QWidget* window) {
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
};

bool WindowKeyboardTest::tabUntil(const std::function<bool(QWidget*)>& wanted) {
    for (int presses = 0; presses < 40; ++presses) {
        if (wanted(QApplication::focusWidget())) {
            return true;
        }
        press(Qt::Key_Tab);
    }
    return false;
}

void WindowKeyboardTest::tabVisitsTheControlsInOrder() {
    const QStringList expected = {
        "txtBox",  "txtStart", "txtEnd",    "cmdStartCol", "cmdEndCol", "cmdGenerate", "listMethod",
        "cmdExit", "sam1",     "sam2",      "sam3",        "sam4",      "sam5",        "sam6",
        "sam7",    "sam8",     "cmdSample", "cmdClear",    "cmdCopy",   "cmdPaste",    "Picture1"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void WindowKeyboardTest::accessKeysReachTheirControls_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("Alt+G") << Qt::Key_G << "cmdGenerate";
    QTest::newRow("Alt+A") << Qt::Key_A << "cmdSample";
    QTest::newRow("Alt+S") << Qt::Key_S << "cmdStartCol";
    QTest::newRow("Alt+E") << Qt::Key_E << "cmdEndCol";
    QTest::newRow("Alt+C") << Qt::Key_C << "cmdCopy";
    QTest::newRow("Alt+P") << Qt::Key_P << "cmdPaste";
    QTest::newRow("Alt+T") << Qt::Key_T << "cmdClear";
    QTest::newRow("Alt+X") << Qt::Key_X << "cmdExit";
}

void WindowKeyboardTest::accessKeysReachTheirControls() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, button);
    QSignalSpy clicked(driver_->Control<QPushButton>(qPrintable(button)), &QPushButton::clicked);
    QTest::keyClick(window_.get(), key, Qt::AltModifier);
    QTRY_COMPARE(clicked.count(), 1);  // an access key presses the button visibly, then clicks
}

void WindowKeyboardTest::enterAndEscapePressNoButton() {
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    auto* text = driver_->Control<TextArea>("txtBox");
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(text, Qt::Key_Escape);
    QCOMPARE(text->Text(), QStringLiteral("Enter Text Here\r\n"));
    for (const auto& spy : spies) {
        QCOMPARE(spy->count(), 0);
    }
}

void WindowKeyboardTest::swatchesAreLocked() {
    for (const char* name : {"txtStart", "txtEnd", "sam3"}) {
        auto* swatch = driver_->Control<Swatch>(name);
        const ColorValue before = swatch->Color();
        swatch->setFocus();
        QTest::keyClicks(swatch, "abc");
        QTest::keyClick(swatch, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(swatch->Color(), before);
    }
}

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, and the text area's context menu does the same by
// its Undo and Redo entries, on typing as on Generate; the start text is no step to undo.
void WindowKeyboardTest::undoAndRedoByKeysAndContextMenu() {
    auto* text = driver_->Control<TextArea>("txtBox");
    const QString start = QStringLiteral("Enter Text Here");
    const QString typed = start + QStringLiteral(" and more");
    // Runs the context menu's entry `name` (Qt names them so in every language), if it is
    // enabled; false if it is not.
    const auto fromContextMenu = [text](const char* name) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                text->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(text, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            qWarning("no context menu");
            return false;
        }
        auto* entry = menu->findChild<QAction*>(QString::fromLatin1(name));
        const bool enabled = entry != nullptr && entry->isEnabled();
        if (enabled) {
            entry->trigger();
        }
        menu->close();
        return enabled;
    };

    text->setFocus();
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->Text(), start);
    QVERIFY(!fromContextMenu("edit-undo"));
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral(" and more"));
    QCOMPARE(text->Text(), typed);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->Text(), start);
    QTest::keyClick(text, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(text->Text(), typed);
    QVERIFY(fromContextMenu("edit-undo"));
    QCOMPARE(text->Text(), start);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(text->Text(), typed);
    QVERIFY(!fromContextMenu("edit-redo"));

    QTest::keyClick(window_.get(), Qt::Key_M, Qt::AltModifier);
    press(Qt::Key_Space);
    QTest::keyClick(window_.get(), Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(text->Text().startsWith(QStringLiteral("<FONT COLOR=#")));
    const QString markup = text->Text();
    text->setFocus();
    QVERIFY(fromContextMenu("edit-undo"));
    QCOMPARE(text->Text(), typed);
    QVERIFY(fromContextMenu("edit-redo"));
    QCOMPARE(text->Text(), markup);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->Text(), typed);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->Text(), start);
}

// What a screen reader reads and what speech input matches: a control that shows a caption or a
// text is named by exactly what it shows, without the access key's ampersand; the others have
// names of their own. A longer explanation is the description (a hover hint serves as one).
void WindowKeyboardTest::accessibleNamesAreWhatTheControlsShow_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const auto row = [](const char* control, const char* name, const char* description) {
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(name)
                               << QString::fromLatin1(description);
    };
    row("Picture1", "Lumivane banner", "Lumivane: colour fades for your web pages");
    row("txtBox", "Text to fade", "");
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

void WindowKeyboardTest::accessibleNamesAreWhatTheControlsShow() {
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
void WindowKeyboardTest::everyControlHasADistinctAccessibleName() {
    QStringList names;
    for (const lumivane::LayoutEntry& entry : lumivane::Layout()) {
        const QString name =
            QAccessible::queryAccessibleInterface(driver_->Control<QWidget>(entry.name))
                ->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty() && !names.contains(name), entry.name);
        names << name;
    }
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
void WindowKeyboardTest::accessibleNamesFollowWhatIsShown() {
    const auto nameOf = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    auto* description = driver_->Control<QLabel>("labDesc");
    for (const char* method : {"Random Colors", "New Fade", "Original Fade"}) {
        SelectMethod(method);
        QCOMPARE(nameOf(description), description->text());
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

    AnswerNextDialog([](QWidget* dialog) {
        qobject_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(0x12, 0x34, 0x56));
        qobject_cast<QDialog*>(dialog)->accept();
    });
    Click("cmdEndCol");
    auto* end = driver_->Control<Swatch>("txtEnd");
    QCOMPARE(nameOf(end), "End colour");
    QCOMPARE(QAccessible::queryAccessibleInterface(end)->text(QAccessible::Description), "#123456");
    QCOMPARE(QAccessible::queryAccessibleInterface(end)->role(), QAccessible::Graphic);
}

// Method, both colours, preview, text, Generate and Copy without touching the mouse.
void WindowKeyboardTest::keyboardAloneWalksTheTypicalRoad() {
    QApplication::clipboard()->clear();
    press(Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), driver_->Control<QListWidget>("listMethod"));
    press(Qt::Key_Space);  // the focus rests on the first entry; Space selects it
    QCOMPARE(driver_->Control<QListWidget>("listMethod")->selectedItems().value(0)->text(),
             "Original Fade");
    QVERIFY(driver_->Control<QLabel>("labDesc")->text().startsWith("The original color fading"));

    // In the colour dialog: Tab to its colour text, type the colour, Enter for OK.
    const auto chooseByKeyboard = [this](const QString& color) {
        AnswerNextDialog([color](QWidget* dialog) {
            // The desktop activates a new dialog; on the offscreen platform the test does.
            QVERIFY(activate(dialog));
            QVERIFY(tabUntil([](QWidget* focus) {
                auto* field = qobject_cast<QLineEdit*>(focus);
                return field != nullptr && field->text().startsWith(u'#');
            }));
            press(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), color);
            press(Qt::Key_Return);
        });
    };
    chooseByKeyboard("#000000");
    press(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(driver_->Control<Swatch>("txtStart")->Color(), 0x00000000);
    QVERIFY(activate(window_.get()));  // back from the dialog, as on the desktop
    chooseByKeyboard("#FFFFFF");
    press(Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(driver_->Control<Swatch>("txtEnd")->Color(), 0x00FFFFFF);
    QVERIFY(activate(window_.get()));
    QCOMPARE(dialogsSeen_.size(), 2);

    press(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(driver_->Control<Swatch>("sam4")->Color(), 0x00808080);

    QVERIFY(
        tabUntil([this](QWidget* focus) { return focus == driver_->Control<TextArea>("txtBox"); }));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    press(Qt::Key_G, Qt::AltModifier);
    const QString markup = "<FONT COLOR=#000000>a</FONT><FONT COLOR=#808080>b</FONT>";
    QTRY_COMPARE(driver_->Control<TextArea>("txtBox")->Text(), markup);
    press(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), markup);
}

QTEST_MAIN(WindowKeyboardTest)
#include "window_keyboard_test.moc"
