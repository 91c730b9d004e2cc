#pragma once
// The logo and avatar resource component ("Tamsel.dll"): the avatar (face) pictures of 32 x 32
// pixels, the small list icons and the glory badges that the lobby's and the frame's picture
// controls, lists and cards draw. Its factory "CreateLogoResource" takes the version the caller
// was built against (LOGO_RESOURCE_VERSION) and gives this interface, or null.
//
// Avatar indexes form two ranges: normal avatars 0 to N - 1 and member avatars M to M + K - 1
// (M >= N), as GetAvatarRanges tells.

#include "platform/base/Types.h"

constexpr DWORD LOGO_RESOURCE_VERSION = 0x10000;

// Size of an avatar picture and of one cell of the icon strips.
constexpr int LOGO_AVATAR_SIZE = 32;
constexpr int LOGO_ICON_WIDTH = 21;
constexpr int LOGO_ICON_HEIGHT = 16;
// The colour outside the face on the avatar pictures and the face strip; the badge strip keys
// magenta instead.
constexpr COLORREF LOGO_FACE_KEY = 0x808000;
constexpr COLORREF LOGO_BADGE_KEY = 0xFF00FF;

// One avatar picture, owned by the component for as long as it is loaded.
struct tagLogoImage {
    HBITMAP hBitmap;
    int nIndex;
};

// Where the avatar indexes of each section sit in the face strip: index i at or above
// nFirstThird is cell i - nFirstThird + nSize13 + nSize14; else at or above nFirstSecond cell
// i - nFirstSecond + nSize1; smaller ones are their own cell.
struct tagFaceSections {
    int nFirstThird;
    int nFirstSecond;
    int nSize1;
    int nSize13;
    int nSize14;
};

// The number of cells of the list-icon strip after the badges' B + 1.
constexpr int LOGO_LIST_MARK_CELLS = 39;

class ILogoResource {
public:
    // Slots in this order; a module built apart relies on it.
    virtual void Release() = 0;
    virtual BOOL IsReady() = 0;
    // The picture of an avatar index, or null for an index outside both ranges.
    virtual const tagLogoImage* GetAvatarImage(int index) = 0;
    // Slot 3, called once a log-on has completed: the pictures the service sent down since the
    // component was made (32 x 32 bitmaps "CorvaneRes\\Face\\<index>.bmp" of the user data folder)
    // replace the drawn ones in place, so that handles given out stay valid.
    virtual void RefreshPictures() = 0;
    // Draws the avatar with its top-left corner at (x, y), the key colour left out; FALSE for an
    // index outside both ranges.
    virtual BOOL DrawAvatar(HDC hdc, int x, int y, int index) = 0;
    virtual void GetAvatarRanges(int* normalCount, int* memberCount, int* firstMember) = 0;
    // Badge numbers run from 1 to this count (slot 6, where the programs read the glory count).
    virtual int GetBadgeCount() = 0;
    // The icon strip (slot 7, where the programs' icon cells are read): cells of 21 x 16 keyed
    // magenta, the badge strip's cells 0 to B (B = the badge count), then from cell B the user
    // lists' marks: B + s + 7 k the status s (1 to 6) of a user, k 0 for
    // anybody, 2 for a friend, 3 for a disliked user; B + 29 a free placeholder seat; B + 30 to
    // B + 33 + 5 rights and membership (administrator, staff, bit 0x10, member, member classes).
    virtual HBITMAP GetListIconStrip() = 0;
    // N + K.
    virtual int GetAvatarCount() = 0;
    // Cells of 21 x 16 keyed LOGO_FACE_KEY: the normal avatars in index order, then the member
    // avatars, so that avatar M + j is cell N + j.
    virtual HBITMAP GetFaceStrip() = 0;
    // Cells of 21 x 16, cell n at x = 21 n holding badge n (cell 0 is empty), keyed magenta.
    virtual HBITMAP GetBadgeStrip() = 0;
    // The face sections of the face strip (see tagFaceSections).
    virtual void GetFaceSections(tagFaceSections* sections) = 0;

protected:
    ~ILogoResource() = default;
};

extern "C" {
using CreateLogoResourceProc = ILogoResource* (*)(DWORD version);
}
