#include "window/main_window.h"

#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

#include "engine/fade.h"
#include "window/conversions.h"
#include "window/hover_hints.h"
#include "window/layout.h"
#include "window/line_shape.h"
#include "window/swatch.h"
#include "window/text_area.h"

namespace lumivane {
namespace {

constexpr ColorValue kWindowGrey = 0x00C0C0C0;
constexpr ColorValue kBlue = 0x00FF0000;
constexpr ColorValue kYellow = 0x0000FFFF;

// The client area below the menu bar, and where it stands on the screen, in twips.
constexpr int kClientWidth = 8895;
constexpr int kClientHeight = 5850;
constexpr int kClientScreenLeft = 720;
constexpr int kClientScreenTop = 1935;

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

void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, ColorValue color) {
    QPalette palette = widget->palette();
    palette.setColor(role, ToQColor(color));
    widget->setPalette(palette);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icon-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QString Caption(const ControlSpec& spec) {
    return QString::fromUtf8(spec.caption);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fadeForm1"));
    setWindowTitle(QStringLiteral("Lumivane"));
    setWindowIcon(ProgramIcon());
    SetPaletteColor(this, QPalette::Window, kWindowGrey);
    // One font for every control; 8 points fits the captions into the controls' fixed boxes.
    QFont font = this->font();
    font.setPointSizeF(8.0);
    setFont(font);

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
Widget* MainWindow::Place(Widget* control, const ControlSpec& spec) {
    control->setObjectName(QString::fromUtf8(spec.name));
    control->setGeometry(TwipsToPixels(spec.left, spec.top, spec.width, spec.height));
    if (*spec.hint != '\0') {
        Tips1->SetHint(control, QString::fromUtf8(spec.hint));
    }
    return control;
}

template <typename Widget>
Widget* MainWindow::Make(QWidget* parent, const char* name) {
    return Place(new Widget(parent), Control(name));
}

void MainWindow::CreateControls() {
    Picture1 = Make<QLabel>(client_, "Picture1");
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    Picture1->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
    Picture1->setFocusPolicy(Qt::StrongFocus);

    txtBox = Make<TextArea>(client_, "txtBox");
    txtBox->SetText(Caption(Control("txtBox")));

    txtStart = Make<Swatch>(client_, "txtStart");
    txtStart->SetColor(kBlue);
    txtEnd = Make<Swatch>(client_, "txtEnd");
    txtEnd->SetColor(kYellow);
    for (std::size_t i = 0; i < sam.size(); ++i) {
        sam[i] = Make<Swatch>(client_, QStringLiteral("sam%1").arg(i + 1).toUtf8().constData());
    }

    const auto button = [this](const char* name) {
        const ControlSpec& spec = Control(name);
        return Place(new QPushButton(Caption(spec), client_), spec);
    };
    cmdStartCol = button("cmdStartCol");
    cmdEndCol = button("cmdEndCol");
    cmdGenerate = button("cmdGenerate");
    SetPaletteColor(cmdGenerate, QPalette::Button, kYellow);
    cmdSample = button("cmdSample");
    cmdCopy = button("cmdCopy");
    cmdPaste = button("cmdPaste");
    cmdClear = button("cmdClear");
    cmdExit = button("cmdExit");

    listMethod = Make<QListWidget>(client_, "listMethod");
    listMethod->setSelectionMode(QAbstractItemView::SingleSelection);
    listMethod->setSortingEnabled(false);
    int itemData = 1;
    for (const FadeMethod method : kFadeMethods) {
        auto* item = new QListWidgetItem(ToQString(MethodName(method)), listMethod);
        item->setData(Qt::UserRole, itemData++);
    }

    Label1 = Make<QLabel>(client_, "Label1");
    Label1->setText(Caption(Control("Label1")));
    Label1->setBuddy(listMethod);

    frameDes = Make<QGroupBox>(client_, "frameDes");
    frameDes->setTitle(Caption(Control("frameDes")));
    labDesc = Make<QLabel>(frameDes, "labDesc");
    labDesc->setText(Caption(Control("labDesc")));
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
    QMenu* file = menu("File", tr("&File"));
    item(file, "clear", tr("Clear Text"));
    QMenu* edit = menu("Edit", tr("E&dit"));
    item(edit, "copy", tr("Copy All To Clipboard"));
    item(edit, "paste", tr("Paste From Clipboard"));
    QMenu* help = menu("Help", tr("&Help"));
    item(help, "Arrows", tr("Toggle Arrows"));
    item(help, "About", tr("&About"));
}

// Created last so that they lie over every other control.
void MainWindow::CreateArrows() {
    const auto lines = ArrowLines();
    for (std::size_t i = 0; i < Line.size(); ++i) {
        Line[i] = new LineShape(TwipsToPixels(lines[i].from), TwipsToPixels(lines[i].to), client_);
        Line[i]->setObjectName(QString::fromUtf8(lines[i].name));
        Line[i]->hide();
    }
    for (std::size_t i = 0; i < lab.size(); ++i) {
        const ControlSpec& spec = Control(QStringLiteral("lab%1").arg(i + 1).toUtf8().constData());
        lab[i] = Place(new QLabel(Caption(spec), client_), spec);
        lab[i]->hide();
    }
}

// Tab follows the layout's tab indices; labels and the frame are passed over.
void MainWindow::SetTabOrder() {
    std::vector<const ControlSpec*> ordered;
    for (const ControlSpec& spec : Controls()) {
        ordered.push_back(&spec);
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    QWidget* previous = nullptr;
    for (const ControlSpec* spec : ordered) {
        auto* control = client_->findChild<QWidget*>(QString::fromUtf8(spec->name));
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
    connect(cmdGenerate, &QPushButton::clicked, this, &MainWindow::Generate);
    connect(cmdSample, &QPushButton::clicked, this, &MainWindow::Sample);
    // Click: any selection by mouse or keyboard, and a click on the entry already selected.
    connect(listMethod, &QListWidget::itemSelectionChanged, this,
            &MainWindow::ShowMethodDescription);
    connect(listMethod, &QListWidget::itemClicked, this, &MainWindow::ShowMethodDescription);
    listMethod->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listMethod) {
        const bool keyWithText =
            event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty();
        // Before the list acts on the key, so the entry selected when it arrives counts.
        if (event->type() == QEvent::FocusIn || keyWithText) {
            ShowMethodDescription();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::SelectedMethod() const {
    const QList<QListWidgetItem*> selected = listMethod->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

void MainWindow::Generate() {
    const std::optional<std::u16string> markup =
        GenerateFade(ToEngineText(txtBox->Text()), ToEngineText(SelectedMethod()),
                     txtStart->Color(), txtEnd->Color());
    if (markup) {
        txtBox->SetText(ToQString(*markup));
    }
}

void MainWindow::Sample() {
    const auto colours =
        SampleFade(ToEngineText(SelectedMethod()), txtStart->Color(), txtEnd->Color());
    if (!colours) {
        return;
    }
    for (std::size_t i = 0; i < sam.size(); ++i) {
        sam[i]->SetColor((*colours)[i]);
    }
}

void MainWindow::ShowMethodDescription() {
    if (const auto method = FindMethod(ToEngineText(SelectedMethod()))) {
        labDesc->setText(DescriptionOf(*method));
    }
}

}  // namespace lumivane
