// The text area: a plain text editor whose text reads back exactly as it was set, with every
// line break the user makes reading as CR LF, and which stays quick with texts of millions of
// characters on one line.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

class QMimeData;
class QTextCursor;

namespace lumivane {

class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    // The whole text, each line break as CR LF.
    QString Text() const;
    void SetText(const QString& text);

protected:
    // The editor's own cut, copy, paste and drag and drop carry the exact text too.
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QString TextBetween(int from, int to) const;
    static void Insert(QTextCursor& cursor, QStringView text);
};

}  // namespace lumivane
