// The colour dialog on Windows: the system's own, ChooseColor. Qt's would keep its custom colours
// in the registry (HKEY_CURRENT_USER\Software\QtProject), which the program must not write.

#include <windows.h>

#include <commdlg.h>

#include <QWidget>

#include <array>

#include "bindings.h"
#include "platform.h"

namespace lumivane {

std::optional<ColorValue> AskForColor(QWidget* owner) {
    // Sixteen white custom slots, a block of the dialog's own for this opening alone.
    std::array<COLORREF, 16> customColors{};
    customColors.fill(RGB(255, 255, 255));
    CHOOSECOLORW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = reinterpret_cast<HWND>(owner->window()->winId());
    request.rgbResult = RGB(0, 0, 0);  // black selected
    request.lpCustColors = customColors.data();
    request.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Qt does not know of the system's dialog: the window takes no command meanwhile.
    const SystemDialog open;
    if (ChooseColorW(&request) == 0) {
        return std::nullopt;
    }
    // A COLORREF is packed 0x00BBGGRR, as a colour value is.
    return static_cast<ColorValue>(request.rgbResult & 0x00FFFFFFU);
}

}  // namespace lumivane
