// The program's one window: the text area, the colour swatches, the method list and its
// description, the command buttons, the menus, the hover hints and the guide arrows.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <optional>

#include "copied_text.h"
#include "guide_arrows.h"
#include "layout.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QString;

namespace lumivane {

class HoverHints;
class Swatch;
class TextArea;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

private:
    // The handlers of the event table, bound in ConnectHandlers and CreateMenus through
    // bindings.h, which keeps them from running while a modal dialog is open.
    void Generate();
    void Sample();
    void ShowMethodDescription();
    void ChooseSwatchColor(Swatch* swatch);
    void Clear();
    void Copy();
    void Paste();
    void Exit();
    void ToggleArrows();
    void About();

    void CreateControls();
    void CreateMenus();
    void CreateArrows();
    void SetTabOrder();
    void ConnectHandlers();
    // A control of the layout, named, placed, hinted and described as its entry says.
    template <typename Widget>
    Widget* Make(QWidget* parent, ControlId id);

    // The text of the selected method entry; empty while none is selected.
    QString SelectedMethod() const;
    void ShowMessage(const QString& title, const QStringList& lines);

    QWidget* client_ = nullptr;
    HoverHints* Tips1 = nullptr;
    // Every control of the layout by its id, for what is done to all of them alike.
    std::array<QWidget*, kControlCount> controls_{};

    QLabel* Picture1 = nullptr;
    TextArea* txtBox = nullptr;
    Swatch* txtStart = nullptr;
    Swatch* txtEnd = nullptr;
    std::array<Swatch*, 8> sam{};
    QPushButton* cmdStartCol = nullptr;
    QPushButton* cmdEndCol = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdSample = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* listMethod = nullptr;
    QGroupBox* frameDes = nullptr;
    QLabel* labDesc = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPaste = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdExit = nullptr;
    // Line1 to Line18 and lab1 to lab6.
    std::optional<GuideArrows> arrows_;

    bool arrowsShown = false;
    // What the last Generate's markup was made of, while it is the last whole new text of
    // txtBox: whenever txtBox holds exactly that markup, untouched since or brought back by undo
    // or redo, Copy hands it over as plain text and as HTML from this, without reading it back.
    // The user's own text never goes out as HTML, where a "<" in it would turn into a tag.
    std::optional<GeneratedMarkup> generated_;
};

}  // namespace lumivane
