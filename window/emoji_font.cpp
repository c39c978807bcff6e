// The colour emoji font where fonts come from fontconfig: the family fontconfig matches to
// "emoji", which desktops configure for the emoji font of their choice.

#include "emoji_font.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace lumivane {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A desktop without a colour emoji font matches a monochrome one (Symbola) or a text font to
// "emoji", which the text area's own fonts draw as well.
std::optional<QString> AskFontconfig() {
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

const std::optional<QString>& ColorEmojiFamily() {
    static const std::optional<QString> kFamily = AskFontconfig();
    return kFamily;
}

}  // namespace lumivane
