// Where every control stands, what it shows at start and its hint: the one table the window is
// built from. Places and sizes are in twips.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstddef>
#include <span>

namespace lumivane {

// The window's controls, numbered by their place in the tab order.
enum class ControlId : std::size_t {
    Picture1,
    txtBox,
    txtStart,
    txtEnd,
    cmdStartCol,
    cmdEndCol,
    cmdGenerate,
    Label1,
    listMethod,
    cmdExit,
    sam1,
    sam2,
    sam3,
    sam4,
    sam5,
    sam6,
    sam7,
    sam8,
    cmdSample,
    cmdClear,
    frameDes,
    labDesc,
    cmdCopy,
    cmdPaste,
    lab1,
    lab2,
    lab3,
    lab4,
    lab5,
    lab6,
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::lab6) + 1;

// sam1 to sam8 and lab1 to lab6 by their number from 1.
constexpr ControlId SampleSwatch(std::size_t number) {
    return static_cast<ControlId>(static_cast<std::size_t>(ControlId::sam1) + number - 1);
}
constexpr ControlId ArrowNumber(std::size_t number) {
    return static_cast<ControlId>(static_cast<std::size_t>(ControlId::lab1) + number - 1);
}

struct LayoutEntry {
    ControlId id;
    const char* name;
    const char* caption;  // caption or start text; an ampersand marks the access key
    int left;
    int top;
    int width;
    int height;
    const char* hint;  // empty: no hover hint
    // What a screen reader calls a control that shows no caption; one that does is named by
    // exactly what it shows.
    const char* accessibleName;
    // A longer explanation for assistive technology; empty: the hint, if any, serves.
    const char* accessibleDescription;
};

struct ArrowLine {
    const char* name;
    QPoint from;
    QPoint to;
};

// Every control in tab order, so that entry k is the control whose ControlId is k. A control
// inside the description frame is placed relative to it.
std::span<const LayoutEntry, kControlCount> Layout();
const LayoutEntry& Layout(ControlId id);

// A control's caption or start text, and its place and size in pixels.
QString Caption(ControlId id);
QRect PixelGeometry(ControlId id);

// The 18 lines of the six guide arrows, Line1 to Line18.
std::span<const ArrowLine> ArrowLines();

}  // namespace lumivane
