// The colour dialog where the system has none that Qt uses: Qt's own.

#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QWidget>

#include "conversions.h"
#include "platform.h"

namespace lumivane {

// Qt's own dialog rather than the desktop's: only it offers the sixteen custom colour slots.
// They start white at every opening and are white again once it closes, so nothing the user
// defines in them outlives the command.
std::optional<ColorValue> AskForColor(QWidget* owner) {
    const auto whitenCustomSlots = [] {
        for (int slot = 0; slot < QColorDialog::customCount(); ++slot) {
            QColorDialog::setCustomColor(slot, Qt::white);
        }
    };
    whitenCustomSlots();
    QColorDialog dialog(Qt::black, owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::WindowModal);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    whitenCustomSlots();
    if (!confirmed) {
        return std::nullopt;
    }
    return ToColorValue(dialog.selectedColor());
}

}  // namespace lumivane
