#include "main_window.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QTextDocument>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include <lumivane/fade.h>

#include "artwork.h"
#include "bindings.h"
#include "contrast.h"
#include "conversions.h"
#include "copied_text.h"
#include "hover_hints.h"
#include "platform.h"
#include "swatch.h"
#include "text_area.h"
#include "window_font.h"

namespace lumivane {
namespace {

// The window's own colours, which no desktop's colour scheme changes.
constexpr ColorValue kWindowGrey = 0x00C0C0C0;
constexpr ColorValue kGenerateYellow = 0x0000FFFF;

// The client area below the menu bar, and where it stands on the screen, in twips.
constexpr int kClientWidth = 8895;
constexpr int kClientHeight = 5850;
constexpr int kClientScreenLeft = 720;
constexpr int kClientScreenTop = 1935;

const QString kExitCaption = QStringLiteral("E&xit");
const QString kStayCaption = QStringLiteral("&No, Don't Leave!");

QString DescriptionOf(FadeMethod method) {
    switch (method) {
        case FadeMethod::Original:
            return QStringLiteral(
                "The original color fading that blends 2 selected colors together.");
        case FadeMethod::New:
            return QStringLiteral(
                "This new fade method utilizes not just the RGB components of a color, but hue, "
                "brightness, and luminance as well. Creates interesting, if unpredictable, "
                "results. The Sample fade doesn't do it justice.");
        case FadeMethod::Random:
            return QStringLiteral(
                "Colors are picked at random. The sample fade, start and end colors have no "
                "impact on the colors chosen.");
    }
    return {};
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fadeForm1"));
    setWindowTitle(QStringLiteral("Lumivane"));
    setWindowIcon(ProgramIcon());
    SetFixedBackground(this, QPalette::Window, kWindowGrey, QPalette::WindowText);
    // One font for every control: the desktop's, at the size at which every text fits its box.
    setFont(WindowFont(font(), DescriptionOf, {kStayCaption}));

    client_ = new QWidget(this);
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
    Tips1 = new HoverHints(this);

    CreateControls();
    CreateMenus();
    CreateArrows();
    SetTabOrder();
    ConnectHandlers();

    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(TwipsToPixels(kClientScreenLeft), TwipsToPixels(kClientScreenTop) - menuHeight,
                TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight) + menuHeight);
    Picture1->setFocus();
}

template <typename Widget>
Widget* MainWindow::Make(QWidget* parent, ControlId id) {
    const LayoutEntry& entry = Layout(id);
    auto* control = new Widget(parent);
    control->setObjectName(QString::fromUtf8(entry.name));
    control->setGeometry(PixelGeometry(id));
    if (*entry.hint != '\0') {
        Tips1->SetHint(control, QString::fromUtf8(entry.hint));
    }
    // A control that shows a caption is named by it: Qt takes the name from what it shows and
    // tells assistive technology when that changes.
    if (*entry.accessibleName != '\0') {
        control->setAccessibleName(QString::fromUtf8(entry.accessibleName));
    }
    // Set for every control alike: not every kind of control falls back on its hint.
    const char* description =
        *entry.accessibleDescription != '\0' ? entry.accessibleDescription : entry.hint;
    if (*description != '\0') {
        control->setAccessibleDescription(QString::fromUtf8(description));
    }
    controls_[static_cast<std::size_t>(id)] = control;
    return control;
}

void MainWindow::CreateControls() {
    Picture1 = Make<QLabel>(client_, ControlId::Picture1);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    Picture1->setPixmap(BannerPicture(devicePixelRatioF()));
    Picture1->setFocusPolicy(Qt::StrongFocus);

    txtBox = Make<TextArea>(client_, ControlId::txtBox);
    txtBox->SetText(Caption(ControlId::txtBox));
    // The start text is where the user starts, no step to undo.
    txtBox->document()->clearUndoRedoStacks();

    txtStart = Make<Swatch>(client_, ControlId::txtStart);
    txtStart->SetColor(kDefaultStartColor);
    txtEnd = Make<Swatch>(client_, ControlId::txtEnd);
    txtEnd->SetColor(kDefaultEndColor);
    for (std::size_t i = 0; i < sam.size(); ++i) {
        sam[i] = Make<Swatch>(client_, SampleSwatch(i + 1));
    }

    const auto button = [this](ControlId id) {
        auto* created = Make<QPushButton>(client_, id);
        created->setText(Caption(id));
        return created;
    };
    cmdStartCol = button(ControlId::cmdStartCol);
    cmdEndCol = button(ControlId::cmdEndCol);
    cmdGenerate = button(ControlId::cmdGenerate);
    // Fusion draws a button in its palette's colour wherever it runs; a style that draws the
    // system's own buttons, as Windows' does, would leave the yellow out. The button owns it.
    if (QStyle* const ownColor = QStyleFactory::create(QStringLiteral("Fusion"))) {
        ownColor->setParent(cmdGenerate);
        cmdGenerate->setStyle(ownColor);
    }
    SetFixedBackground(cmdGenerate, QPalette::Button, kGenerateYellow, QPalette::ButtonText);
    cmdSample = button(ControlId::cmdSample);
    cmdCopy = button(ControlId::cmdCopy);
    cmdPaste = button(ControlId::cmdPaste);
    cmdClear = button(ControlId::cmdClear);
    cmdExit = button(ControlId::cmdExit);

    listMethod = Make<QListWidget>(client_, ControlId::listMethod);
    listMethod->setSelectionMode(QAbstractItemView::SingleSelection);
    listMethod->setSortingEnabled(false);
    int itemData = 1;  // nothing reads it
    for (const FadeMethod method : kFadeMethods) {
        auto* item = new QListWidgetItem(ToQString(MethodName(method)), listMethod);
        item->setData(Qt::UserRole, itemData++);
    }
    // All three entries show whole in the list's fixed box, whatever the font's line height.
    ShareListRows(*listMethod);

    Label1 = Make<QLabel>(client_, ControlId::Label1);
    Label1->setText(Caption(ControlId::Label1));
    Label1->setBuddy(listMethod);

    frameDes = Make<QGroupBox>(client_, ControlId::frameDes);
    frameDes->setTitle(Caption(ControlId::frameDes));
    labDesc = Make<QLabel>(frameDes, ControlId::labDesc);
    labDesc->setText(Caption(ControlId::labDesc));
    labDesc->setWordWrap(true);
    labDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MainWindow::CreateMenus() {
    const auto menu = [this](const char* name, const QString& title) {
        QMenu* created = menuBar()->addMenu(title);
        created->setObjectName(QString::fromUtf8(name));
        return created;
    };
    const auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromUtf8(name));
        return action;
    };
    // The menu bar stands on the window's grey; the menus that drop down follow the desktop.
    SetTextReadableOn(menuBar(), kWindowGrey, {QPalette::ButtonText, QPalette::WindowText});
    const auto run = [this](QAction* action, void (MainWindow::*handler)()) {
        OnSignal(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    QMenu* file = menu("File", QStringLiteral("&File"));
    run(item(file, "clear", QStringLiteral("Clear Text")), &MainWindow::Clear);
    QMenu* edit = menu("Edit", QStringLiteral("E&dit"));
    run(item(edit, "copy", QStringLiteral("Copy All To Clipboard")), &MainWindow::Copy);
    run(item(edit, "paste", QStringLiteral("Paste From Clipboard")), &MainWindow::Paste);
    QMenu* help = menu("Help", QStringLiteral("&Help"));
    run(item(help, "Arrows", QStringLiteral("Toggle Arrows")), &MainWindow::ToggleArrows);
    run(item(help, "About", QStringLiteral("&About")), &MainWindow::About);
}

// Created last so that they lie over every other control.
void MainWindow::CreateArrows() {
    std::array<QLabel*, 6> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const ControlId id = ArrowNumber(i + 1);
        numbers[i] = Make<QLabel>(client_, id);
        numbers[i]->setText(Caption(id));
    }
    arrows_.emplace(client_, numbers);
}

// Tab follows the layout, which lists the controls in tab order; labels and the frame are passed
// over.
void MainWindow::SetTabOrder() {
    QWidget* previous = nullptr;
    for (QWidget* control : controls_) {
        if (control->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
}

void MainWindow::ConnectHandlers() {
    const auto onClick = [this](QPushButton* button, std::function<void()> handler) {
        OnSignal(button, &QPushButton::clicked, this, std::move(handler));
    };
    onClick(cmdGenerate, [this] { Generate(); });
    onClick(cmdSample, [this] { Sample(); });

    // The method description follows the list's Click (any selection by mouse or keyboard, and a
    // click on the entry already selected), GotFocus and KeyPress.
    OnSignal(listMethod, &QListWidget::itemSelectionChanged, this,
             [this] { ShowMethodDescription(); });
    OnSignal(listMethod, &QListWidget::itemClicked, this, [this] { ShowMethodDescription(); });
    OnEvent(listMethod, QEvent::FocusIn, [this](const QEvent&) { ShowMethodDescription(); });
    // Before the list acts on the key, so that the entry selected when it arrives counts; a key
    // that types nothing is no key press.
    OnEvent(listMethod, QEvent::KeyPress, [this](const QEvent& event) {
        if (!static_cast<const QKeyEvent&>(event).text().isEmpty()) {
            ShowMethodDescription();
        }
    });

    onClick(cmdStartCol, [this] { ChooseSwatchColor(txtStart); });
    onClick(cmdEndCol, [this] { ChooseSwatchColor(txtEnd); });
    onClick(cmdClear, [this] { Clear(); });
    onClick(cmdCopy, [this] { Copy(); });
    onClick(cmdPaste, [this] { Paste(); });
    onClick(cmdExit, [this] { Exit(); });

    // The Exit caption answers the pointer moving over three controls, buttons pressed or not.
    const auto onPointerMove = [](QWidget* control, const std::function<void()>& react) {
        control->setMouseTracking(true);
        OnEvent(control, QEvent::MouseMove, [react](const QEvent&) { react(); });
    };
    onPointerMove(cmdExit, [this] { cmdExit->setText(kStayCaption); });
    onPointerMove(cmdClear, [this] { cmdExit->setText(kExitCaption); });
    onPointerMove(frameDes, [this] { cmdExit->setText(kExitCaption); });
    // The description inside the frame is no part of it for the caption: the pointer's moves
    // over it stop there instead of passing on to the frame.
    labDesc->setAttribute(Qt::WA_NoMousePropagation);
}

QString MainWindow::SelectedMethod() const {
    const QList<QListWidgetItem*> selected = listMethod->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

// The markup goes into the text area as the engine writes it, so that no copy of the whole is
// made on the way. A text whose markup the text area could not hold is left as it is.
void MainWindow::Generate() {
    const std::optional<FadeMethod> method = FindMethod(ToEngineText(SelectedMethod()));
    const QString text = txtBox->Text();
    if (!method || text.isEmpty()) {
        return;
    }
    std::optional<TextArea::Rewrite> markup =
        txtBox->StartRewrite(static_cast<qsizetype>(MostMarkupUnits(text.size())));
    if (!markup) {
        return;
    }
    // Copy makes the markup again from a copy of the random source as it stood before this
    // Generate drew from it.
    Pcg32Random& random = ProgramRandom();
    GeneratedMarkup made{text, *method, txtStart->Color(), txtEnd->Color(), random};
    // Markup cut short on the way is no generated markup.
    generated_.reset();
    GenerateFadeInto(
        ToEngineText(text), made.method, made.start, made.end,
        [&markup](std::u16string_view piece) { markup->Append(ToQStringView(piece)); }, random);
    markup.reset();  // ends the rewrite, which completes the markup
    generated_ = std::move(made);
}

void MainWindow::Sample() {
    const auto colors =
        SampleFade(ToEngineText(SelectedMethod()), txtStart->Color(), txtEnd->Color());
    if (!colors) {
        return;
    }
    for (std::size_t i = 0; i < sam.size(); ++i) {
        sam[i]->SetColor((*colors)[i]);
    }
}

void MainWindow::ShowMethodDescription() {
    if (const auto method = FindMethod(ToEngineText(SelectedMethod()))) {
        labDesc->setText(DescriptionOf(*method));
    }
}

// A cancelled dialog leaves the swatch as it was.
void MainWindow::ChooseSwatchColor(Swatch* swatch) {
    if (const std::optional<ColorValue> color = AskForColor(this)) {
        swatch->SetColor(*color);
    }
}

void MainWindow::Clear() {
    generated_.reset();
    txtBox->SetText(QString());
}

// Plain text always; the generated markup as HTML too, so that a rich-text editor pastes the
// fade itself. Generated markup is not read back from the text area: it is made again, as each
// program asks for it, from what it was made of.
void MainWindow::Copy() {
    QGuiApplication::clipboard()->setMimeData(generated_ && txtBox->HoldsLastRewrite()
                                                  ? new CopiedText(*generated_)
                                                  : new CopiedText(txtBox->Text()));
}

// A clipboard without plain text (a picture, nothing at all) leaves the text as it is, and so
// does one whose text the text area could not hold.
void MainWindow::Paste() {
    const QMimeData* content = QGuiApplication::clipboard()->mimeData();
    if (content != nullptr && content->hasText()) {
        generated_.reset();
        txtBox->SetText(content->text());
    }
}

// Closing the last window ends the program: nothing is asked and nothing is saved.
void MainWindow::Exit() {
    close();
}

void MainWindow::ToggleArrows() {
    const bool show = !arrowsShown;
    // The constructor makes the arrows, which the check cannot see from here.
    arrows_->SetShown(show);  // NOLINT(bugprone-unchecked-optional-access)
    arrowsShown = show;
    if (show) {
        ShowMessage(
            QStringLiteral("Follow The Arrows"),
            {QStringLiteral("Follow the arrows in order, from 1 to 6, to complete your project."),
             QStringLiteral(
                 "When complete, hit Copy to put the generated code onto the clipboard.")});
    }
}

void MainWindow::About() {
    ShowMessage(
        QStringLiteral("About Lumivane"),
        {QStringLiteral("Lumivane 1st Release"),
         QStringLiteral("Free software under the MIT licence; the markup you make is yours."),
         QStringLiteral("Questions and ideas are welcome: write to the Lumivane developers."),
         QStringLiteral("See the Readme File For More Info!")});
}

void MainWindow::ShowMessage(const QString& title, const QStringList& lines) {
    QMessageBox box(QMessageBox::NoIcon, title, lines.join(QStringLiteral("\r\n")), QMessageBox::Ok,
                    this);
    box.exec();
}

}  // namespace lumivane
