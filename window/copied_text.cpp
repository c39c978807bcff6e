#include "copied_text.h"

#include <string_view>
#include <utility>

#include <lumivane/rich_text.h>

#include "conversions.h"

namespace lumivane {
namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kHtml = QStringLiteral("text/html");

// The engine's pieces gathered into one string, grown as they come.
MarkupSink AppendTo(QString& whole) {
    return [&whole](std::u16string_view piece) { whole.append(ToQStringView(piece)); };
}

}  // namespace

CopiedText::CopiedText(QString text) : content_(std::move(text)) {}

CopiedText::CopiedText(GeneratedMarkup markup) : content_(std::move(markup)) {}

QStringList CopiedText::formats() const {
    QStringList offered = {kPlainUtf8, kPlain};
    if (std::holds_alternative<GeneratedMarkup>(content_)) {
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
        return PlainText();
    }
    if (mimeType == kHtml && std::holds_alternative<GeneratedMarkup>(content_)) {
        return Html();
    }
    return {};
}

// Made again from a copy of the random source, which draws what Generate drew.
QString CopiedText::PlainText() const {
    if (const auto* text = std::get_if<QString>(&content_)) {
        return *text;
    }
    const auto& markup = std::get<GeneratedMarkup>(content_);
    QString whole;
    Pcg32Random random = markup.random;
    GenerateFadeInto(ToEngineText(markup.text), markup.method, markup.start, markup.end,
                     AppendTo(whole), random);
    return whole;
}

QString CopiedText::Html() const {
    const auto& markup = std::get<GeneratedMarkup>(content_);
    QString whole =
        QStringLiteral(R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)");
    Pcg32Random random = markup.random;
    GenerateFadeHtml(ToEngineText(markup.text), markup.method, markup.start, markup.end,
                     AppendTo(whole), random);
    return whole;
}

}  // namespace lumivane
