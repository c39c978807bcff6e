// The colour emoji font where fonts come from fontconfig: the family fontconfig gives for
// "emoji", the generic family that desktops and GTK draw emoji in.

#include "emoji_font.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>

namespace lumivane {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The family of the font fontconfig matches to "emoji", where that font has colour glyphs. A
// desktop without a colour emoji font matches a monochrome one (Symbola) or a text font there.
std::optional<QString> ColorEmojiFamily() {
    const Pattern request(FcNameParse(reinterpret_cast<const FcChar8*>("emoji")));
    if (!request || FcConfigSubstitute(nullptr, request.get(), FcMatchPattern) == FcFalse) {
        return std::nullopt;
    }
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, request.get(), &result));
    FcBool color = FcFalse;
    FcChar8* family = nullptr;
    if (!match || FcPatternGetBool(match.get(), FC_COLOR, 0, &color) != FcResultMatch ||
        color == FcFalse ||
        FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) {
        return std::nullopt;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

}  // namespace

// Qt takes a character the UI font lacks from the first font that has it, in the order of the
// font's families and their substitutes, then of fontconfig's fallbacks, where a monochrome
// font (Symbola, Noto Sans Symbols 2) often stands before the colour one. The UI font's family
// is often a name that only fontconfig resolves ("Sans Serif"), and Qt makes the first family
// of the list that it knows the font of the text: its substitutes are therefore the family it
// resolves to, which stays that font and keeps the text's glyphs and metrics, then the emoji
// font. A font that names the resolved family gets the emoji font after it too.
void PutColorEmojiAfterUiFont() {
    const std::optional<QString> emoji = ColorEmojiFamily();
    if (!emoji) {
        return;
    }
    const QFont uiFont = QApplication::font();
    const QString asked = uiFont.family();
    const QString resolved = QFontInfo(uiFont).family();
    if (resolved.compare(*emoji, Qt::CaseInsensitive) == 0) {
        return;
    }
    QFont::insertSubstitution(resolved, *emoji);
    if (asked.compare(resolved, Qt::CaseInsensitive) != 0) {
        QFont::insertSubstitutions(asked, {resolved, *emoji});
    }
}

}  // namespace lumivane
