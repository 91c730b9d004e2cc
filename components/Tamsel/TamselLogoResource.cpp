/*
 * Paints the avatar pictures and three icon strips once, in the constructor, and afterwards hands
 * out the same handles until the object is deleted. Avatars are kept by position, normal ones
 * first and member ones after them, and that position is both the slot in the picture list and the
 * cell in the face strip. IndexAt and PositionOf convert between positions and the avatar indexes
 * callers use, so the two must stay each other's inverse. RefreshPictures later changes pixels
 * only, never handles.
 */
#include "components/Tamsel/TamselLogoResource.h"

#include "components/Tamsel/FacePainter.h"
#include "components/Tamsel/ListMarkPainter.h"
#include "platform/gdi/GdiImages.h"
#include "platform/sys/Folders.h"

#include <cstdio>

namespace {

// A memory device with a fresh 32-bit bitmap selected; the bitmap outlives the device.
class CPaintTarget {
public:
    // m_old is set up by selecting the bitmap into the device, so both must be declared before it:
    // members are initialised in the order of their declaration.
    CPaintTarget(int width, int height)
        : m_hdc(CreateCompatibleDC(nullptr)), m_hBitmap(CreateBitmap(width, height, 1, 32, nullptr)),
          m_old(SelectObject(m_hdc, m_hBitmap)) {}
    ~CPaintTarget() {
        // Taking the bitmap out of the device frees it for selection elsewhere. It is not deleted
        // here, so whoever took it from Bitmap() has to do that.
        SelectObject(m_hdc, m_old);
        DeleteDC(m_hdc);
    }
    // A copy would delete the same device a second time.
    CPaintTarget(const CPaintTarget&) = delete;
    CPaintTarget& operator=(const CPaintTarget&) = delete;
    HDC Dc() const { return m_hdc; }
    HBITMAP Bitmap() const { return m_hBitmap; }

private:
    HDC m_hdc;
    HBITMAP m_hBitmap;
    GdiHandle m_old;
};

constexpr int kAvatarCount = CTamselLogoResource::kNormalCount + CTamselLogoResource::kMemberCount;

int IndexAt(int position) {
    return position < CTamselLogoResource::kNormalCount
               ? position
               : CTamselLogoResource::kFirstMember + position - CTamselLogoResource::kNormalCount;
}

} // namespace

CTamselLogoResource::CTamselLogoResource() {
    CPaintTarget faces(LOGO_ICON_WIDTH * kAvatarCount, LOGO_ICON_HEIGHT);
    for (int position = 0; position < kAvatarCount; ++position) {
        const int index = IndexAt(position);
        const bool member = position >= kNormalCount;
        CPaintTarget avatar(LOGO_AVATAR_SIZE, LOGO_AVATAR_SIZE);
        CFacePainter::DrawFace(avatar.Dc(), 0, 0, LOGO_AVATAR_SIZE, index, member);
        // Added in position order, which is what lets m_avatars be indexed by position later.
        m_avatars.push_back({avatar.Bitmap(), index});
        // The list cell is 21 x 16: the 16-pixel face sits in its middle, the sides keyed.
        RECT cell{LOGO_ICON_WIDTH * position, 0, LOGO_ICON_WIDTH * (position + 1), LOGO_ICON_HEIGHT};
        HBRUSH key = CreateSolidBrush(LOGO_FACE_KEY);
        // DrawFace fills only its own 16-pixel square, so the whole cell is keyed first. The
        // square starts (21 - 16) / 2 = 2 pixels in, leaving 2 keyed columns on the left and 3 on
        // the right.
        FillRect(faces.Dc(), &cell, key);
        DeleteObject(key);
        CFacePainter::DrawFace(faces.Dc(), cell.left + (LOGO_ICON_WIDTH - LOGO_ICON_HEIGHT) / 2, 0,
                               LOGO_ICON_HEIGHT, index, member);
    }
    m_hFaceStrip = faces.Bitmap();
    CPaintTarget badges(LOGO_ICON_WIDTH * (kBadgeCount + 1), LOGO_ICON_HEIGHT);
    RECT empty{0, 0, LOGO_ICON_WIDTH, LOGO_ICON_HEIGHT};
    HBRUSH key = CreateSolidBrush(LOGO_BADGE_KEY);
    // No badge is drawn into cell 0, so it has to be keyed here; badge n then sits at cell n
    // without an offset.
    FillRect(badges.Dc(), &empty, key);
    DeleteObject(key);
    for (int number = 1; number <= kBadgeCount; ++number) {
        CFacePainter::DrawBadge(badges.Dc(), LOGO_ICON_WIDTH * number, 0, number);
    }
    m_hBadgeStrip = badges.Bitmap();
    CPaintTarget icons(LOGO_ICON_WIDTH * (kBadgeCount + 1 + LOGO_LIST_MARK_CELLS), LOGO_ICON_HEIGHT);
    // Read through the badges' own device, because the badge bitmap is still selected there and a
    // bitmap can be in only one device at a time.
    BitBlt(icons.Dc(), 0, 0, LOGO_ICON_WIDTH * (kBadgeCount + 1), LOGO_ICON_HEIGHT, badges.Dc(), 0, 0,
           SRCCOPY);
    for (int mark = 1; mark <= LOGO_LIST_MARK_CELLS; ++mark) {
        // Marks count from 1, so the first lands in cell kBadgeCount + 1, right after the last
        // badge, and the last fills the strip's final cell.
        CListMarkPainter::DrawMark(icons.Dc(), LOGO_ICON_WIDTH * (kBadgeCount + mark), 0, mark);
    }
    m_hListIconStrip = icons.Bitmap();
}

CTamselLogoResource::~CTamselLogoResource() {
    for (const tagLogoImage& image : m_avatars) {
        DeleteObject(image.hBitmap);
    }
    DeleteObject(m_hFaceStrip);
    DeleteObject(m_hBadgeStrip);
    DeleteObject(m_hListIconStrip);
}

// The object must have come from new, as in CreateLogoResource; pointers and bitmap handles it
// gave out end with it.
void CTamselLogoResource::Release() {
    delete this;
}

BOOL CTamselLogoResource::IsReady() {
    return m_hFaceStrip != nullptr && m_hBadgeStrip != nullptr && m_hListIconStrip != nullptr;
}

// Gives the slot of an avatar index, or -1 for one below zero, between the two ranges or past the
// member range. Member kFirstMember + 2 is at kNormalCount + 2.
int CTamselLogoResource::PositionOf(int index) {
    if (index >= 0 && index < kNormalCount) {
        return index;
    }
    if (index >= kFirstMember && index < kFirstMember + kMemberCount) {
        return kNormalCount + index - kFirstMember;
    }
    return -1;
}

const tagLogoImage* CTamselLogoResource::GetAvatarImage(int index) {
    const int position = PositionOf(index);
    // Points into the object's own list, so the caller must not free the picture or its bitmap.
    return position < 0 ? nullptr : &m_avatars[position];
}

void CTamselLogoResource::RefreshPictures() {
    const std::string folder = platform::UserDataFolder() + "\\CorvaneRes\\Face\\";
    HDC target = CreateCompatibleDC(nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    for (int position = 0; position < kAvatarCount; ++position) {
        char path[MAX_PATH]{};
        std::snprintf(path, sizeof path, "%s%d.bmp", folder.c_str(), IndexAt(position));
        auto* picture = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        // An avatar without a loadable file keeps the picture it has.
        if (picture == nullptr) {
            continue;
        }
        BITMAP info{};
        // A bitmap of another size is ignored, but still deleted below.
        if (GetObject(picture, sizeof info, &info) != 0 && info.bmWidth == LOGO_AVATAR_SIZE &&
            info.bmHeight == LOGO_AVATAR_SIZE) {
            // Drawn into the bitmaps already given out: their handles stay what callers hold.
            const GdiHandle oldSource = SelectObject(source, picture);
            GdiHandle oldTarget = SelectObject(target, m_avatars[position].hBitmap);
            BitBlt(target, 0, 0, LOGO_AVATAR_SIZE, LOGO_AVATAR_SIZE, source, 0, 0, SRCCOPY);
            // The bitmap this call returns is the avatar's own and needs no saving; oldTarget
            // still holds the device's first bitmap, and putting that back also releases the
            // strip.
            SelectObject(target, m_hFaceStrip);
            // Shrinks the picture into the same middle square the constructor used, so the keyed
            // columns beside it stay untouched.
            StretchBlt(target, LOGO_ICON_WIDTH * position + (LOGO_ICON_WIDTH - LOGO_ICON_HEIGHT) / 2, 0,
                       LOGO_ICON_HEIGHT, LOGO_ICON_HEIGHT, source, 0, 0, LOGO_AVATAR_SIZE, LOGO_AVATAR_SIZE,
                       SRCCOPY);
            SelectObject(target, oldTarget);
            SelectObject(source, oldSource);
        }
        DeleteObject(picture);
    }
    DeleteDC(source);
    DeleteDC(target);
}

BOOL CTamselLogoResource::DrawAvatar(HDC hdc, int x, int y, int index) {
    const tagLogoImage* image = GetAvatarImage(index);
    if (image == nullptr) {
        return FALSE;
    }
    HDC source = CreateCompatibleDC(hdc);
    auto old = SelectObject(source, image->hBitmap);
    // Pixels of exactly the key colour are skipped, which also applies to pictures loaded from
    // files.
    const BOOL drawn = TransparentBlt(hdc, x, y, LOGO_AVATAR_SIZE, LOGO_AVATAR_SIZE, source, 0, 0,
                                      LOGO_AVATAR_SIZE, LOGO_AVATAR_SIZE, LOGO_FACE_KEY);
    SelectObject(source, old);
    DeleteDC(source);
    return drawn;
}

// Each pointer may be null when the caller does not need that number.
void CTamselLogoResource::GetAvatarRanges(int* normalCount, int* memberCount, int* firstMember) {
    if (normalCount != nullptr) {
        *normalCount = kNormalCount;
    }
    if (memberCount != nullptr) {
        *memberCount = kMemberCount;
    }
    if (firstMember != nullptr) {
        *firstMember = kFirstMember;
    }
}

int CTamselLogoResource::GetAvatarCount() {
    return kAvatarCount;
}

int CTamselLogoResource::GetBadgeCount() {
    return kBadgeCount;
}

HBITMAP CTamselLogoResource::GetBadgeStrip() {
    return m_hBadgeStrip;
}

HBITMAP CTamselLogoResource::GetFaceStrip() {
    return m_hFaceStrip;
}

HBITMAP CTamselLogoResource::GetListIconStrip() {
    return m_hListIconStrip;
}

// With these numbers the caller's formula matches PositionOf: index kFirstMember + 2 is at or
// above nFirstSecond and gives cell 2 + kNormalCount. The third section starts at the largest int,
// beyond any avatar index.
void CTamselLogoResource::GetFaceSections(tagFaceSections* sections) {
    // Two sections: the normal avatars, then the member ones; no third section.
    if (sections != nullptr) {
        *sections = {0x7FFFFFFF, kFirstMember, kNormalCount, 0, 0};
    }
}
