// A straight line between two points, drawn over the window. It never takes a click or the
// focus from what lies under it.
#pragma once

#include <QPoint>
#include <QWidget>

namespace lumivane {

class LineShape : public QWidget {
    Q_OBJECT

public:
    // The end points are in the parent's pixels.
    LineShape(QPoint from, QPoint to, QWidget* parent = nullptr);

    QPoint From() const { return from_; }
    QPoint To() const { return to_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint from_;
    QPoint to_;
};

}  // namespace lumivane
