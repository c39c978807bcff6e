// The text area: a plain text editor whose text reads back exactly as it was set, with every
// line break the user makes reading as CR LF, and which stays quick with texts of millions of
// characters on one line. How a text is cut for the display is text_display.h's; this keeps it
// in the editor's document and reads it back.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTextCursor>

#include <optional>

#include "text_display.h"

class QMimeData;

namespace lumivane {

class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    // The whole text.
    QString Text() const;
    // The text that the document positions [from, to) show.
    QString TextBetween(int from, int to) const;
    void SetText(const QString& text);

    // Replaces the whole text with one that arrives in parts, as it is made, so that the text
    // area holds the only copy of the whole. The old text goes when the first part arrives; if
    // none arrives, the text stays as it was. The new text is complete once this is gone.
    class Rewrite {
    public:
        explicit Rewrite(TextArea& area) : area_(area) {}
        ~Rewrite();
        Rewrite(const Rewrite&) = delete;
        Rewrite& operator=(const Rewrite&) = delete;

        void Append(QStringView part);

    private:
        TextArea& area_;
        std::optional<QTextCursor> cursor_;
        DisplayCutter cutter_;
    };

protected:
    // The editor's own cut, copy, paste and drag and drop carry the exact text too.
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace lumivane
