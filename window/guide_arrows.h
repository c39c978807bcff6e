// The six numbered guide arrows that lead a new user through the steps: each a shaft and two
// head strokes (Line1 to Line18) and a number (lab1 to lab6), all hidden until shown.
#pragma once

#include <QLabel>

#include <array>

namespace lumivane {

class LineShape;

class GuideArrows {
public:
    // Draws the 18 lines on `client`, in the layout's places, over every control made before
    // them, and takes the six numbers, which the window makes as it makes its other controls.
    GuideArrows(QWidget* client, const std::array<QLabel*, 6>& numbers);

    // Shows or hides the 18 lines in order, then the six numbers.
    void SetShown(bool shown);

private:
    std::array<LineShape*, 18> lines_{};
    std::array<QLabel*, 6> numbers_{};
};

}  // namespace lumivane
