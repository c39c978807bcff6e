// The host colour literal: the form in which a swatch's colour is defined, whose digits read as
// a hexadecimal number are PackColor's value. The program packs the value straight away; the
// tests hold the two equal.
#pragma once

#include <string>

#include <lumivane/color.h>

namespace lumivane::detail {

// "&H00" and the two-digit texts of blue, green and red: MakeColor(255, 0, 0) is "&H00FF0000".
inline std::u16string MakeColor(Channel blue, Channel green, Channel red) {
    return u"&H00" + MakeColor2(blue, green, red);
}

}  // namespace lumivane::detail
