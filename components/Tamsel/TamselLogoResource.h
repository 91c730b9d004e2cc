#pragma once
// The logo and avatar resource stand-in: every picture is drawn once when the object is made and
// kept until it is released.

#include "components/Tamsel/LogoResource.h"

#include <vector>

class CTamselLogoResource final : public ILogoResource {
public:
    static constexpr int kNormalCount = 24;
    static constexpr int kMemberCount = 8;
    static constexpr int kFirstMember = 100;
    static constexpr int kBadgeCount = 16;

    CTamselLogoResource();
    ~CTamselLogoResource();
    CTamselLogoResource(const CTamselLogoResource&) = delete;
    CTamselLogoResource& operator=(const CTamselLogoResource&) = delete;

    void Release() override;
    BOOL IsReady() override;
    const tagLogoImage* GetAvatarImage(int index) override;
    void RefreshPictures() override;
    BOOL DrawAvatar(HDC hdc, int x, int y, int index) override;
    void GetAvatarRanges(int* normalCount, int* memberCount, int* firstMember) override;
    int GetBadgeCount() override;
    HBITMAP GetListIconStrip() override;
    int GetAvatarCount() override;
    HBITMAP GetFaceStrip() override;
    HBITMAP GetBadgeStrip() override;
    void GetFaceSections(tagFaceSections* sections) override;

private:
    // The position of an avatar index in the face order (normal, then member), or -1.
    static int PositionOf(int index);

    std::vector<tagLogoImage> m_avatars;
    HBITMAP m_hFaceStrip = nullptr;
    HBITMAP m_hBadgeStrip = nullptr;
    HBITMAP m_hListIconStrip = nullptr;
};
