// A colour swatch: a locked box that shows a colour and no text, and can hold the focus.
#pragma once

#include <QFrame>

#include <optional>

#include <lumivane/color.h>

namespace lumivane {

class Swatch : public QFrame {
    Q_OBJECT

public:
    explicit Swatch(QWidget* parent = nullptr);

    // The colour as it was set; the toolkit's default background until then.
    ColorValue Color() const;
    void SetColor(ColorValue color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ColorValue> color_;
};

}  // namespace lumivane
