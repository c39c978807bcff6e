#include "window/layout.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QtGlobal>

namespace lumivane {
namespace {

constexpr std::array kControls = {
    // name, caption, left, top, width, height, tab, hint, accessible name, accessible description
    ControlSpec{"Picture1", "", 1080, 0, 6810, 1005, 0, "Lumivane: colour fades for your web pages",
                "Lumivane banner", ""},
    ControlSpec{"txtBox", "Enter Text Here", 120, 1080, 8655, 2295, 1, "", "Text to fade", ""},
    ControlSpec{"txtStart", "", 1440, 3600, 495, 285, 2, "", "Start colour", ""},
    ControlSpec{"txtEnd", "", 6840, 3600, 495, 285, 3, "", "End colour", ""},
    ControlSpec{"cmdStartCol", "&Start Color", 240, 3600, 1095, 255, 4, "Select The Start Color",
                "", ""},
    ControlSpec{"cmdEndCol", "&End Color", 7440, 3600, 1095, 255, 5, "Select the End Color", "",
                ""},
    ControlSpec{"cmdGenerate", "&Generate!", 7200, 3960, 1575, 375, 6, "", "",
                "Turns the text into markup in which every character has a colour of its own"},
    ControlSpec{"Label1", "Choose &Method:", 120, 4320, 1335, 255, 7, "", "", ""},
    ControlSpec{"listMethod", "", 0, 4560, 1815, 645, 8, "What do you want to do to your text?",
                "Fade method", ""},
    ControlSpec{"cmdExit", "E&xit", 7200, 5400, 1575, 375, 9, "Exits The Program", "", ""},
    ControlSpec{"sam1", "", 2040, 3600, 495, 285, 10, "", "Sample colour 1 of 8", ""},
    ControlSpec{"sam2", "", 2640, 3600, 495, 285, 11, "", "Sample colour 2 of 8", ""},
    ControlSpec{"sam3", "", 3240, 3600, 495, 285, 12, "", "Sample colour 3 of 8", ""},
    ControlSpec{"sam4", "", 3840, 3600, 495, 285, 13, "", "Sample colour 4 of 8", ""},
    ControlSpec{"sam5", "", 4440, 3600, 495, 285, 14, "", "Sample colour 5 of 8", ""},
    ControlSpec{"sam6", "", 5040, 3600, 495, 285, 15, "", "Sample colour 6 of 8", ""},
    ControlSpec{"sam7", "", 5640, 3600, 495, 285, 16, "", "Sample colour 7 of 8", ""},
    ControlSpec{"sam8", "", 6240, 3600, 495, 285, 17, "", "Sample colour 8 of 8", ""},
    ControlSpec{"cmdSample", "S&ample Fade", 3720, 3960, 1695, 375, 18,
                "Choose a fading method, then click here to see a sample.", "", ""},
    ControlSpec{"cmdClear", "Clear &Text", 7200, 4920, 1575, 375, 19,
                "This Will Clear The Text Area", "", ""},
    ControlSpec{"frameDes", "Description", 2160, 4440, 4695, 1335, 20, "", "", ""},
    ControlSpec{"labDesc", "Method Description Will Appear Here", 120, 240, 4455, 975, 21,
                "This is the description of the currently selected fade method.", "", ""},
    ControlSpec{"cmdCopy", "&Copy", 7200, 4440, 735, 375, 22, "Copys Text to the Clipboard", "",
                ""},
    ControlSpec{"cmdPaste", "&Paste", 8040, 4440, 735, 375, 23,
                "Pastes Text from the Clipboard to the Text Area", "", ""},
    ControlSpec{"lab1", "1", 1320, 5520, 255, 255, 24, "", "", "Step 1: choose a method"},
    ControlSpec{"lab2", "2", 960, 4080, 255, 255, 25, "", "", "Step 2: choose the start colour"},
    ControlSpec{"lab3", "3", 8640, 3360, 255, 255, 26, "", "", "Step 3: choose the end colour"},
    ControlSpec{"lab4", "4", 5760, 4080, 255, 255, 27, "", "", "Step 4: preview the fade"},
    ControlSpec{"lab5", "5", 480, 600, 255, 255, 28, "", "", "Step 5: type your text"},
    ControlSpec{"lab6", "6", 6600, 3960, 375, 255, 29, "", "", "Step 6: generate the markup"},
};

// Each arrow is a shaft and two head strokes that end at its tip.
constexpr std::array kArrowLines = {
    LineSpec{"Line1", {1200, 5280}, {1200, 5640}},  LineSpec{"Line2", {1080, 5400}, {1200, 5280}},
    LineSpec{"Line3", {1320, 5400}, {1200, 5280}},  LineSpec{"Line4", {720, 4200}, {720, 3960}},
    LineSpec{"Line5", {840, 4080}, {720, 3960}},    LineSpec{"Line6", {600, 4080}, {720, 3960}},
    LineSpec{"Line7", {8640, 3720}, {8880, 3720}},  LineSpec{"Line8", {8760, 3840}, {8640, 3720}},
    LineSpec{"Line9", {8760, 3600}, {8640, 3720}},  LineSpec{"Line10", {6000, 4080}, {5520, 4080}},
    LineSpec{"Line11", {5640, 4200}, {5520, 4080}}, LineSpec{"Line12", {5640, 3960}, {5520, 4080}},
    LineSpec{"Line13", {360, 600}, {360, 960}},     LineSpec{"Line14", {240, 840}, {360, 960}},
    LineSpec{"Line15", {480, 840}, {360, 960}},     LineSpec{"Line16", {6600, 4200}, {7080, 4200}},
    LineSpec{"Line17", {6960, 4080}, {7080, 4200}}, LineSpec{"Line18", {6960, 4320}, {7080, 4200}},
};

}  // namespace

std::span<const ControlSpec> Controls() {
    return kControls;
}

const ControlSpec& Control(const char* name) {
    const auto* found = std::find_if(kControls.begin(), kControls.end(), [name](const auto& entry) {
        return std::strcmp(entry.name, name) == 0;
    });
    if (found == kControls.end()) {
        qFatal("No control named %s in the layout", name);  // a typo, caught at the first start
    }
    return *found;
}

std::span<const LineSpec> ArrowLines() {
    return kArrowLines;
}

}  // namespace lumivane
