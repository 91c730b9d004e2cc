/*
 * Reads the measures, colours and pictures of a table from a skin's INI file. Load takes the
 * section for the chair count, passes its texts through ParsePoint and ParseRect, and loads
 * pictures with the program's own as fallback. The table's size and corner colour are taken from
 * the loaded table picture, so they come last.
 */
#include "lobby/room/GameTableLayout.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/TableResources.h"
#include "platform/base/Format.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Profile.h"

#include <cstdio>

namespace {

// The limit must not exceed MAX_PATH, the size of the buffer. A missing key gives an empty string,
// which the callers treat as no value.
std::string ReadValue(LPCSTR ini, LPCSTR section, LPCSTR key, DWORD limit) {
    char value[MAX_PATH]{};
    GetPrivateProfileString(section, key, "", value, limit, ini);
    return value;
}

COLORREF ReadColour(LPCSTR ini, LPCSTR key) {
    int r = 0, g = 0, b = 0;
    const std::string text = ReadValue(ini, "COLOR_RES", key, 100);
    // Text that does not yield three numbers, a missing key included, gives black.
    if (std::sscanf(text.c_str(), "RGB(%d,%d,%d)", &r, &g, &b) != 3) {
        return RGB(0, 0, 0);
    }
    // Keeps the low byte of each part, so 300 becomes 44.
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

// The file named by the key in the folder, else the program's picture.
void LoadPicture(CImageEx& image, LPCSTR ini, LPCSTR section, LPCSTR key, LPCSTR folder, UINT picture) {
    const std::string name = ReadValue(ini, section, key, MAX_PATH);
    if (name.empty() || !image.LoadImage(platform::FormatString("%s\\%s", folder, name.c_str()).c_str())) {
        image.LoadImage(picture, nullptr);
    }
}

} // namespace

BOOL CGameTableLayout::ParsePoint(LPCSTR text, POINT& point) {
    int x = 0, y = 0;
    // Parsed into locals first, so a malformed text such as "10" leaves the caller's point as it
    // was.
    if (std::sscanf(text, "%d,%d", &x, &y) != 2) {
        return FALSE;
    }
    point = POINT{x, y};
    return TRUE;
}

BOOL CGameTableLayout::ParseRect(LPCSTR text, RECT& rect) {
    int l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(text, "%d,%d,%d,%d", &l, &t, &r, &b) != 4) {
        return FALSE;
    }
    rect = RECT{l, t, r, b};
    return TRUE;
}

std::string CGameTableLayout::SkinFolder() {
    return g_GlobalSettings.GetSkinPath("\\GTable");
}

// May be called again on the same object. Results of the parsers are ignored, so a point or
// rectangle missing from the new file keeps its earlier value, while colours fall back to black.
void CGameTableLayout::Load(LPCSTR ini, LPCSTR folder, BYTE chairs, UINT tablePicture) {
    RegisterTableResources();
    m_cbChairCount = chairs;
    const std::string section = platform::FormatString("TABLE%d", chairs);
    const LPCSTR s = section.c_str();
    ParsePoint(ReadValue(ini, s, "Point_Lock", 100).c_str(), m_ptLock);
    ParsePoint(ReadValue(ini, s, "Point_Begin", 100).c_str(), m_ptBegin);
    ParseRect(ReadValue(ini, s, "Rect_Index", 100).c_str(), m_rcIndex);
    // The second bound keeps the index inside m_Chairs, whatever count is passed.
    for (BYTE i = 0; i < chairs && i < TABLE_MAX_CHAIRS; ++i) {
        tagTableChairLayout& chair = m_Chairs[i];
        ParsePoint(ReadValue(ini, s, platform::FormatString("Point_Agree%d", i).c_str(), 100).c_str(),
                   chair.ptAgree);
        ParseRect(ReadValue(ini, s, platform::FormatString("Rect_Name%d", i).c_str(), 100).c_str(),
                  chair.rcName);
        ParseRect(ReadValue(ini, s, platform::FormatString("Rect_Chair%d", i).c_str(), 100).c_str(),
                  chair.rcChair);
        // The key is spelled this way in the lookup, so skin files must use the same spelling;
        // without it the style is 34.
        chair.nNameStyle = static_cast<int>(
            GetPrivateProfileInt(s, platform::FormatString("Styte_Name%d", i).c_str(), 34, ini));
    }
    LoadPicture(m_ImageTable, ini, s, "ImageTable", folder, tablePicture);
    LoadPicture(m_ImageAgree, ini, s, "ImageAgree", folder, IDB_TABLE_READY);
    LoadPicture(m_ImageLock, ini, s, "ImageLock", folder, IDB_TABLE_LOCK);
    // If a special picture is missing, the program's table picture is used, not the skin's own
    // ImageTable.
    LoadPicture(m_ImageGold, ini, s, "ImageTableGold", folder, tablePicture);
    LoadPicture(m_ImageBlessing, ini, s, "ImageTableBlessing", folder, tablePicture);
    LoadPicture(m_ImageMatch, ini, s, "ImageTableMatch", folder, tablePicture);
    m_crTable = ReadColour(ini, "Table_Color");
    m_crChairBack = ReadColour(ini, "Table_RoundBG_Color");
    // The size follows the normal picture alone, even for tables drawn with one of the special
    // pictures.
    m_nWidth = m_ImageTable.GetWidth();
    m_nHeight = m_ImageTable.GetHeight();
    m_crTopLeft = 0;
    // GetPixel needs a device context, so the bitmap is selected into a temporary one. Without a
    // bitmap the colour stays 0.
    if (HBITMAP bitmap = m_ImageTable.GetBitmap()) {
        HDC dc = CreateCompatibleDC(nullptr);
        auto old = SelectObject(dc, bitmap);
        m_crTopLeft = GetPixel(dc, 0, 0);
        // The old bitmap goes back first, so that the table picture is no longer selected when the
        // context is deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
}
