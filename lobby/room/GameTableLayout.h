#pragma once
// The picture layout of the tables of one chair count, from section [TABLE<n>] and [COLOR_RES] of
// "GameTable.INI" in the skin's "\GTable" folder: where the lock, the begin image, the caption and
// each chair's ready mark, name and chair lie, the colours, and the six pictures (a missing file
// falls back to the program's picture). Points and rectangles are in the table picture's
// coordinates.

#include "lobby/room/TableView.h"
#include "platform/skin/ImageEx.h"

#include <string>

struct tagTableChairLayout {
    POINT ptAgree{0, 0};
    RECT rcName{0, 0, 0, 0};
    RECT rcChair{0, 0, 0, 0};
    int nNameStyle = 34;
};

// The name style bits.
constexpr int TABLE_NAME_LEFT = 0x04;
constexpr int TABLE_NAME_CENTRE = 0x02;
constexpr int TABLE_NAME_VCENTRE = 0x20;
constexpr int TABLE_NAME_BOTTOM = 0x40;

class CGameTableLayout {
public:
    CGameTableLayout() = default;
    CGameTableLayout(const CGameTableLayout&) = delete;
    CGameTableLayout& operator=(const CGameTableLayout&) = delete;

    // Reads the layout of `chairs` chairs from `iniPath` with the pictures beside it in `folder`;
    // `tablePicture` is the program's picture of the table.
    void Load(LPCSTR iniPath, LPCSTR folder, BYTE chairs, UINT tablePicture);
    // The layout file of the current skin and its folder.
    static std::string SkinFolder();

    // "%d,%d" and "%d,%d,%d,%d" as the layout writes them; FALSE (value left) on anything else.
    static BOOL ParsePoint(LPCSTR text, POINT& point);
    static BOOL ParseRect(LPCSTR text, RECT& rect);

    BYTE m_cbChairCount = 0;
    POINT m_ptLock{0, 0};
    POINT m_ptBegin{0, 0};
    RECT m_rcIndex{0, 0, 0, 0};
    COLORREF m_crTable = 0;
    COLORREF m_crChairBack = 0;
    tagTableChairLayout m_Chairs[TABLE_MAX_CHAIRS];
    CImageEx m_ImageTable;
    CImageEx m_ImageAgree;
    CImageEx m_ImageLock;
    CImageEx m_ImageGold;
    CImageEx m_ImageBlessing;
    CImageEx m_ImageMatch;
    int m_nWidth = 0;
    int m_nHeight = 0;
    COLORREF m_crTopLeft = 0;
    // The frame view's begin image while the pictures are open for drawing.
    CImageEx* m_pBeginImage = nullptr;
};
