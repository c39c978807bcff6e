/*
 * Keeps the fixed design of the window in two compile-time tables, one entry per control and one
 * per line of the guide arrows, and hands out views of them. A ControlId doubles as an index into
 * the control table, so a lookup is a plain array access with no search. That works only while the
 * table follows the order of the enumeration, which a compile-time check enforces. Caption and
 * PixelGeometry go through the same lookup and turn an entry's raw text and twips into Qt's types,
 * while the arrow lines go out as they are written.
 */
#include "layout.h"

#include <array>
#include <cstddef>

#include "conversions.h"

namespace lumivane {
namespace {

// Entries may not be sorted by place or by kind: the position in this list is the lookup key. In a
// caption, & marks the letter Qt takes as the mnemonic; S, E, G, M, X, A, T, C and P are in use,
// so a new caption needs another letter to avoid an ambiguous key.
constexpr std::array kLayout = {
    // id, name, caption, left, top, width, height, hint, accessible name, accessible description
    LayoutEntry{ControlId::Picture1, "Picture1", "", 1080, 0, 6810, 1005,
                "Lumivane: colour fades for your web pages", "Lumivane banner", ""},
    LayoutEntry{ControlId::txtBox, "txtBox", "Enter Text Here", 120, 1080, 8655, 2295, "",
                "Text to fade", ""},
    LayoutEntry{ControlId::txtStart, "txtStart", "", 1440, 3600, 495, 285, "", "Start colour", ""},
    LayoutEntry{ControlId::txtEnd, "txtEnd", "", 6840, 3600, 495, 285, "", "End colour", ""},
    LayoutEntry{ControlId::cmdStartCol, "cmdStartCol", "&Start Color", 240, 3600, 1095, 255,
                "Select The Start Color", "", ""},
    LayoutEntry{ControlId::cmdEndCol, "cmdEndCol", "&End Color", 7440, 3600, 1095, 255,
                "Select the End Color", "", ""},
    LayoutEntry{ControlId::cmdGenerate, "cmdGenerate", "&Generate!", 7200, 3960, 1575, 375, "", "",
                "Turns the text into markup in which every character has a colour of its own"},
    LayoutEntry{ControlId::Label1, "Label1", "Choose &Method:", 120, 4320, 1335, 255, "", "", ""},
    LayoutEntry{ControlId::listMethod, "listMethod", "", 0, 4560, 1815, 645,
                "What do you want to do to your text?", "Fade method", ""},
    LayoutEntry{ControlId::cmdExit, "cmdExit", "E&xit", 7200, 5400, 1575, 375, "Exits The Program",
                "", ""},
    LayoutEntry{ControlId::sam1, "sam1", "", 2040, 3600, 495, 285, "", "Sample colour 1 of 8", ""},
    LayoutEntry{ControlId::sam2, "sam2", "", 2640, 3600, 495, 285, "", "Sample colour 2 of 8", ""},
    LayoutEntry{ControlId::sam3, "sam3", "", 3240, 3600, 495, 285, "", "Sample colour 3 of 8", ""},
    LayoutEntry{ControlId::sam4, "sam4", "", 3840, 3600, 495, 285, "", "Sample colour 4 of 8", ""},
    LayoutEntry{ControlId::sam5, "sam5", "", 4440, 3600, 495, 285, "", "Sample colour 5 of 8", ""},
    LayoutEntry{ControlId::sam6, "sam6", "", 5040, 3600, 495, 285, "", "Sample colour 6 of 8", ""},
    LayoutEntry{ControlId::sam7, "sam7", "", 5640, 3600, 495, 285, "", "Sample colour 7 of 8", ""},
    LayoutEntry{ControlId::sam8, "sam8", "", 6240, 3600, 495, 285, "", "Sample colour 8 of 8", ""},
    LayoutEntry{ControlId::cmdSample, "cmdSample", "S&ample Fade", 3720, 3960, 1695, 375,
                "Choose a fading method, then click here to see a sample.", "", ""},
    LayoutEntry{ControlId::cmdClear, "cmdClear", "Clear &Text", 7200, 4920, 1575, 375,
                "This Will Clear The Text Area", "", ""},
    LayoutEntry{ControlId::frameDes, "frameDes", "Description", 2160, 4440, 4695, 1335, "", "", ""},
    LayoutEntry{ControlId::labDesc, "labDesc", "Method Description Will Appear Here", 120, 240,
                4455, 975, "This is the description of the currently selected fade method.", "",
                ""},
    LayoutEntry{ControlId::cmdCopy, "cmdCopy", "&Copy", 7200, 4440, 735, 375,
                "Copys Text to the Clipboard", "", ""},
    LayoutEntry{ControlId::cmdPaste, "cmdPaste", "&Paste", 8040, 4440, 735, 375,
                "Pastes Text from the Clipboard to the Text Area", "", ""},
    LayoutEntry{ControlId::lab1, "lab1", "1", 1320, 5520, 255, 255, "", "",
                "Step 1: choose a method"},
    LayoutEntry{ControlId::lab2, "lab2", "2", 960, 4080, 255, 255, "", "",
                "Step 2: choose the start colour"},
    LayoutEntry{ControlId::lab3, "lab3", "3", 8640, 3360, 255, 255, "", "",
                "Step 3: choose the end colour"},
    LayoutEntry{ControlId::lab4, "lab4", "4", 5760, 4080, 255, 255, "", "",
                "Step 4: preview the fade"},
    LayoutEntry{ControlId::lab5, "lab5", "5", 480, 600, 255, 255, "", "", "Step 5: type your text"},
    LayoutEntry{ControlId::lab6, "lab6", "6", 6600, 3960, 375, 255, "", "",
                "Step 6: generate the markup"},
};

// Each arrow is a shaft and two head strokes that end at its tip.
constexpr std::array kArrowLines = {
    ArrowLine{"Line1", {1200, 5280}, {1200, 5640}},
    ArrowLine{"Line2", {1080, 5400}, {1200, 5280}},
    ArrowLine{"Line3", {1320, 5400}, {1200, 5280}},
    ArrowLine{"Line4", {720, 4200}, {720, 3960}},
    ArrowLine{"Line5", {840, 4080}, {720, 3960}},
    ArrowLine{"Line6", {600, 4080}, {720, 3960}},
    ArrowLine{"Line7", {8640, 3720}, {8880, 3720}},
    ArrowLine{"Line8", {8760, 3840}, {8640, 3720}},
    ArrowLine{"Line9", {8760, 3600}, {8640, 3720}},
    ArrowLine{"Line10", {6000, 4080}, {5520, 4080}},
    ArrowLine{"Line11", {5640, 4200}, {5520, 4080}},
    ArrowLine{"Line12", {5640, 3960}, {5520, 4080}},
    ArrowLine{"Line13", {360, 600}, {360, 960}},
    ArrowLine{"Line14", {240, 840}, {360, 960}},
    ArrowLine{"Line15", {480, 840}, {360, 960}},
    ArrowLine{"Line16", {6600, 4200}, {7080, 4200}},
    ArrowLine{"Line17", {6960, 4080}, {7080, 4200}},
    ArrowLine{"Line18", {6960, 4320}, {7080, 4200}},
};

// Entry k must be the control whose ControlId is k.
constexpr bool InTabOrder() {
    // Stops at the first entry out of place. With sam1 and sam2 swapped, k = 10 would find sam2,
    // whose value is 11, and the result is false.
    for (std::size_t k = 0; k < kLayout.size(); ++k) {
        if (kLayout[k].id != static_cast<ControlId>(k)) {
            return false;
        }
    }
    return true;
}
// The size is compared as well because the loop sees only the entries that exist: without the last
// one, lab6, the other 29 would still match their indices.
static_assert(kLayout.size() == kControlCount && InTabOrder(), "the layout is out of tab order");

}  // namespace

// The span refers to the static table, so it stays valid for the whole run and copies nothing. Its
// fixed extent carries the number of controls in the type.
std::span<const LayoutEntry, kControlCount> Layout() {
    return kLayout;
}

// The index is not checked, so `id` must be one of the table's controls; a value cast from a
// number at or past kControlCount would read beyond the array. Caption and PixelGeometry rest on
// the same condition.
const LayoutEntry& Layout(ControlId id) {
    return kLayout[static_cast<std::size_t>(id)];
}

QString Caption(ControlId id) {
    // Decoded as UTF-8, so a caption with characters outside ASCII must be stored in that
    // encoding. The & stays in the string.
    return QString::fromUtf8(Layout(id).caption);
}

// A twip is 1/1440 inch, so at 96 dpi 15 of them make a pixel: cmdCopy's 7200, 4440, 735, 375 come
// to 480, 296, 49, 25 at that scale. Each entry is converted by itself, with no other control's
// offset added: labDesc goes in as 120, 240, although frameDes stands at 2160, 4440.
QRect PixelGeometry(ControlId id) {
    const LayoutEntry& entry = Layout(id);
    return TwipsToPixels(entry.left, entry.top, entry.width, entry.height);
}

// Three consecutive lines make one arrow, so arrow n, counted from 0, starts at index 3n; no
// compile-time check guards this order. The tip is the point where both head strokes end, and the
// shaft may run either way: Line1 starts at its tip 1200, 5280, while Line4 ends at its tip 720,
// 3960.
std::span<const ArrowLine> ArrowLines() {
    return kArrowLines;
}

}  // namespace lumivane
