#pragma once
// The header of the frame's coloured lists: painted whole from the skin's "用户列表头.bmp", each
// item framed and its text laid out by the item's format, in the skin's header text colour. It
// paints every item itself, so no item is ever owner-drawn.

#include "platform/mfc/HeaderCtrl.h"

#include <string>

class CODListHeader : public CHeaderCtrl {
public:
    // The longest item text the header shows, in bytes; a cut never splits a character.
    static constexpr std::size_t kTextLimit = 28;
    static std::string ShownText(const char* text);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
};
