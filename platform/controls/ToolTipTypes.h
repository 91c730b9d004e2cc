/*
 * Gives the numbers and record layouts that a tool-tip control and its users exchange through
 * window messages and WM_NOTIFY. Nothing runs here; the values and the field order are the
 * contract that both sides rely on.
 */
#pragma once
// The tool-tip control's messages, records and notifications, with their Windows values.

#include "platform/controls/Notify.h"

constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

constexpr UINT TTM_ACTIVATE = 0x0400 + 1;
constexpr UINT TTM_SETDELAYTIME = 0x0400 + 3;
constexpr UINT TTM_ADDTOOL = 0x0400 + 4;
constexpr UINT TTM_DELTOOL = 0x0400 + 5;
constexpr UINT TTM_NEWTOOLRECT = 0x0400 + 6;
constexpr UINT TTM_RELAYEVENT = 0x0400 + 7;
constexpr UINT TTM_GETTOOLINFO = 0x0400 + 8;
constexpr UINT TTM_SETTOOLINFO = 0x0400 + 9;
constexpr UINT TTM_GETTEXT = 0x0400 + 11;
constexpr UINT TTM_UPDATETIPTEXT = 0x0400 + 12;
constexpr UINT TTM_GETTOOLCOUNT = 0x0400 + 13;
constexpr UINT TTM_SETTIPBKCOLOR = 0x0400 + 19;
constexpr UINT TTM_SETTIPTEXTCOLOR = 0x0400 + 20;
constexpr UINT TTM_GETDELAYTIME = 0x0400 + 21;
constexpr UINT TTM_SETMAXTIPWIDTH = 0x0400 + 24;
constexpr UINT TTM_POP = 0x0400 + 28;
constexpr UINT TTM_UPDATE = 0x0400 + 29;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRACK = 0x0020;
constexpr UINT TTF_ABSOLUTE = 0x0080;
constexpr UINT TTF_TRANSPARENT = 0x0100;

constexpr int TTDT_AUTOMATIC = 0;
constexpr int TTDT_RESHOW = 1;
constexpr int TTDT_AUTOPOP = 2;
constexpr int TTDT_INITIAL = 3;

// A pointer with all bits set marks text to be asked for, so compare with it before reading a
// string. It is inline const because a constant expression may not contain reinterpret_cast.
inline const LPSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1));

// Unsigned arithmetic wraps: 0 - 520 gives 0xFFFFFDF8. The codes count downwards, so TTN_POP reads
// as -522 when signed.
constexpr UINT TTN_FIRST = 0U - 520U;
constexpr UINT TTN_GETDISPINFO = TTN_FIRST - 0;
constexpr UINT TTN_NEEDTEXT = TTN_GETDISPINFO;
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;

struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
};
using TOOLINFOA = TOOLINFO;
using LPTOOLINFO = TOOLINFO*;

// hdr has to stay first, since a WM_NOTIFY handler gets an NMHDR pointer and casts it to this
// record.
struct NMTTDISPINFO {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using LPNMTTDISPINFO = NMTTDISPINFO*;
using TOOLTIPTEXT = NMTTDISPINFO;
