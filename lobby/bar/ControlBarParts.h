#pragma once
// What the control bar's source files share: the places of the user area and its tips, the key
// colour, and small helpers. Only the control bar includes it.

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Point.h"
#include "platform/user/Rects.h"

#include <string>

namespace controlbar {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr UINT IDC_CB_HAND = 209;

// The area of the user, its parts and their tips.
constexpr RECT kAvatarRect{11, 9, 42, 40};
constexpr RECT kMissionRect{200, 0, 270, 64};
constexpr RECT kGrowRect{53, 47, 173, 59};
constexpr RECT kLevelRect{10, 46, 45, 57};
constexpr RECT kNameArea{59, 8, 200, 21};
constexpr int kNameWidthLimit = 140;
constexpr UINT_PTR kTipGrow = 2;
constexpr UINT_PTR kTipAvatar = 3;
constexpr UINT_PTR kTipName = 4;
constexpr LPCSTR kMyInfoTip = "点击查看和修改我的信息";

// The events the module's thread posts as WM_YIX_EVENT.
enum YixEvent : WPARAM { YIX_LOGGED_ON, YIX_LOGON_FAILED, YIX_OFFLINE, YIX_QUIT };

inline HFONT MakeFont(int height, bool underline) {
    LOGFONT font{};
    font.lfHeight = -height;
    font.lfWeight = FW_NORMAL;
    font.lfUnderline = underline ? 1 : 0;
    font.lfCharSet = GB2312_CHARSET;
    platform::CopyGbk(font.lfFaceName, "宋体");
    return CreateFontIndirect(&font);
}

inline bool Inside(const RECT& rect, CPoint point) {
    return PtInRect(&rect, POINT{point.x, point.y}) != FALSE;
}

} // namespace controlbar
