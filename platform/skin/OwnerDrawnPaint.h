#pragma once
// The skinned buttons paint themselves: WM_PAINT is turned into the owner-draw call of the button's
// own object, with the state the button control keeps (pushed, focus, enabled), so derived buttons
// override DrawItem as for any owner-drawn button.

#include "platform/mfc/Button.h"

namespace platform::skin {

// Paints the button's update area through button.DrawItem; `hot` adds ODS_HOTLIGHT.
void PaintOwnerDrawn(CButton& button, bool hot);

// The button becomes owner-drawn (its button type replaced), keeping its other styles.
void MakeOwnerDrawn(CButton& button);

} // namespace platform::skin
