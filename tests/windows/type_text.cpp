// Types a text into the window that has the keyboard, as Windows' touch keyboard and emoji panel
// do: each character as keys of its UTF-16 units (KEYEVENTF_UNICODE), which the window takes as
// WM_CHAR, whatever the keyboard's layout.
//   type_text TEXT
// Under wine, xdotool types no more than one character beyond the keyboard's layout: wine keeps
// the first character that xdotool's spare key gave, and gives it for every later one.

#include <windows.h>

#include <array>
#include <cwchar>

namespace {

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: type_text TEXT\n");
        return 2;
    }
    for (const wchar_t* unit = argv[1]; *unit != L'\0';) {
        // A character at a time, its surrogates together, and a pause after it: sent at once,
        // wine hands the window the characters of surrogate pairs before the others.
        const int units = IsHighSurrogate(unit[0]) && unit[1] != L'\0' ? 2 : 1;
        std::array<INPUT, 4> keys{};
        for (int k = 0; k < units; ++k) {
            keys[2 * k].type = INPUT_KEYBOARD;
            keys[2 * k].ki.wScan = static_cast<WORD>(unit[k]);
            keys[2 * k].ki.dwFlags = KEYEVENTF_UNICODE;
            keys[2 * k + 1] = keys[2 * k];
            keys[2 * k + 1].ki.dwFlags |= KEYEVENTF_KEYUP;
        }
        const auto count = static_cast<UINT>(2 * units);
        if (SendInput(count, keys.data(), sizeof(INPUT)) != count) {
            std::fwprintf(stderr, L"type_text: the system took no input\n");
            return 1;
        }
        unit += units;
        Sleep(100);
    }
    return 0;
}
