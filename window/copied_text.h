// What the text area hands to other programs, through the clipboard or a drag: its text as plain
// text and, for the markup that Generate made, as HTML too.
#pragma once

#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumivane {

// Every program finds the text in a format it asks for. A program of the desktop asks for
// "text/plain;charset=utf-8" (GTK, for one, asks for nothing else on Wayland), one of Qt's for
// "text/plain": both are offered, and both give the text in UTF-8. The HTML goes out in UTF-8
// and says so in front, as browsers do when they copy HTML, since some editors would read it in
// another character set otherwise. Each form is made only when a program asks for it, so that
// offering them costs nothing.
class CopiedText : public QMimeData {
public:
    CopiedText(QString text, bool asHtml);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString text_;
    bool asHtml_;
};

}  // namespace lumivane
