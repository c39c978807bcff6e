/*
 * Maps each fade method to its name and back, both directions reading the same switch.
 */
#include <lumivane/fade.h>

namespace lumivane {

std::u16string_view MethodName(FadeMethod method) {
    switch (method) {
        case FadeMethod::Original:
            return u"Original Fade";
        case FadeMethod::New:
            return u"New Fade";
        case FadeMethod::Random:
            return u"Random Colors";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<FadeMethod> FindMethod(std::u16string_view text) {
    for (const FadeMethod method : kFadeMethods) {
        // The match is exact, case and spaces included.
        if (text == MethodName(method)) {
            return method;
        }
    }
    return std::nullopt;
}

}  // namespace lumivane
