#include "copied_text.h"

#include <utility>

namespace lumivane {
namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kHtml = QStringLiteral("text/html");

}  // namespace

CopiedText::CopiedText(QString text, bool asHtml) : text_(std::move(text)), asHtml_(asHtml) {}

QStringList CopiedText::formats() const {
    QStringList offered = {kPlainUtf8, kPlain};
    if (asHtml_) {
        offered << kHtml;
    }
    return offered;
}

bool CopiedText::hasFormat(const QString& mimeType) const {
    return formats().contains(mimeType);
}

// A string: QMimeData hands it to a program that asks for bytes in UTF-8.
QVariant CopiedText::retrieveData(const QString& mimeType, QMetaType /*type*/) const {
    if (mimeType == kPlainUtf8 || mimeType == kPlain) {
        return text_;
    }
    if (mimeType == kHtml && asHtml_) {
        return QStringLiteral(
                   R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)") +
               text_;
    }
    return {};
}

}  // namespace lumivane
