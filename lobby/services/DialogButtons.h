#pragma once
// The push buttons of the lobby's small skinned dialogs (the marked players' manager and entry
// dialog, the friend request): bound to their controls and drawn with the dialogs' common face,
// "\Common\BTN_DIALOG.BMP" of the skin (four states side by side; the control's caption in white).

#include "platform/base/Types.h"

#include <initializer_list>
#include <utility>

class CCoolButtonEx;
class CWnd;

void BindDialogButtons(CWnd& dialog, std::initializer_list<std::pair<CCoolButtonEx*, UINT>> buttons);
