#pragma once
// The room's modeless windows open the same way: made once from their template, then shown on
// top of the others and activated.

#include "platform/mfc/Dialog.h"

BOOL ShowDialogOnTop(CDialog& dialog, UINT templateID, CWnd* parent);
