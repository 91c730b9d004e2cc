#pragma once
// The process-wide chat style settings: the font and the effects of the lines the player types,
// chosen in the chat options dialog and never saved.

#include "platform/base/Types.h"

struct tagChatStyle {
    BOOL bBold = FALSE;
    BOOL bItalic = FALSE;
    BOOL bUnderline = FALSE;
    BOOL bScroll = FALSE;
    BOOL bFire = FALSE;
    BOOL bEmboss = FALSE;
};
extern tagChatStyle g_ChatStyle;
