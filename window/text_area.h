// The text area: a plain text editor whose text reads back exactly as it was set, with every
// line break the user makes reading as CR LF.
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace lumivane {

class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    // The whole text, each line break as CR LF.
    QString Text() const;
    void SetText(const QString& text);
};

}  // namespace lumivane
