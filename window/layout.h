// Where every control stands, what it says at start and its hint: the one table the window is
// built from. Places and sizes are in twips.
#pragma once

#include <QPoint>
#include <QString>

#include <span>

namespace lumivane {

struct ControlSpec {
    const char* name;
    const char* caption;  // caption or start text; an ampersand marks the access key
    int left;
    int top;
    int width;
    int height;
    int tabIndex;                // place in the tab order; labels and the frame hold no focus
    const char* hint;  // empty: no hover hint
    // What a screen reader calls a control that shows no caption; one that does is named by
    // exactly what it shows.
    const char* accessibleName;
    // A longer explanation for assistive technology; empty: the hint, if any, serves.
    const char* accessibleDescription;
};

struct LineSpec {
    const char* name;
    QPoint from;
    QPoint to;
};

// Every control of the window; a control inside the description frame is placed relative to it.
std::span<const ControlSpec> Controls();
const ControlSpec& Control(const char* name);

// The 18 lines of the six guide arrows, Line1 to Line18.
std::span<const LineSpec> ArrowLines();

}  // namespace lumivane
