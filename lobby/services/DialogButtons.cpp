/*
 * Attaches each button object to its control and gives it the shared face and a white caption; the
 * controls must already exist, so dialogs call this from OnInitDialog.
 */
#include "lobby/services/DialogButtons.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/skin/CoolButtonEx.h"

#include <string>

void BindDialogButtons(CWnd& dialog, std::initializer_list<std::pair<CCoolButtonEx*, UINT>> buttons) {
    // The settings object's path buffer is shared: keep a copy.
    const std::string face = g_GlobalSettings.GetSkinPath("\\Common\\BTN_DIALOG.BMP");
    for (const auto& [button, id] : buttons) {
        button->SubclassDlgItem(id, &dialog);
        button->SetButtonImage(face.c_str(), FALSE);
        button->SetTextColor(RGB(255, 255, 255));
    }
}
