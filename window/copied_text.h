// What the text area hands to other programs, through the clipboard or a drag: its text as plain
// text and, for the markup that Generate made, as HTML too.
#pragma once

#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <variant>

#include <lumivane/color.h>
#include <lumivane/fade.h>

namespace lumivane {

// The markup that Generate wrote into the text area, held as what the engine makes it from: the
// text, the method, the two colours and the random source as it stood. From these the engine
// makes the markup again, exactly, and its HTML, for a fraction of the markup's memory.
struct GeneratedMarkup {
    QString text;
    FadeMethod method = FadeMethod::Original;
    ColorValue start = 0;
    ColorValue end = 0;
    Pcg32Random random;
};

// Every program finds the text in a format it asks for. A program of the desktop asks for
// "text/plain;charset=utf-8" (GTK, for one, asks for nothing else on Wayland), one of Qt's for
// "text/plain": both are offered, and both give the text in UTF-8. Generated markup is also
// offered as HTML that rich-text editors keep (GenerateFadeHtml); it goes out in UTF-8 and says
// so in front, as browsers do when they copy HTML, since some editors would read it in another
// character set otherwise. Each form is made when a program asks for it, so that offering them
// costs nothing, and what is handed over is what was there at the moment of the copy.
class CopiedText : public QMimeData {
public:
    // A text, offered as plain text alone.
    explicit CopiedText(QString text);
    // Generated markup, offered as plain text and as HTML.
    explicit CopiedText(GeneratedMarkup markup);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString PlainText() const;
    QString Html() const;

    std::variant<QString, GeneratedMarkup> content_;
};

}  // namespace lumivane
