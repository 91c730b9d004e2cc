#pragma once
// A player's avatar picture: the animated picture control with the avatar component behind it. It
// shows the local default face, or while an avatar address is being fetched the download
// placeholder, then the file the component delivers; it paints over a copy of its parent's
// background and hands each mouse message to its owner first. Shared by the lobby (avatar pane) and
// the frame (seat avatars, user card).
//
// Local pictures in the program folder: "avatar\default\man<N>.gif" and "woman<N>.gif" (default
// face N), "avatar\default\download<N>.gif" (placeholder), "avatar\property\<prop>.gif" (props).

#include "components/Faxel/AvatarImage.h"
#include "lobby/core/loaders/AvatarImageHelper.h"
#include "lobby/core/picture/MouseEventHook.h"
#include "platform/skin/AnimatedPicture.h"

#include <mutex>
#include <optional>
#include <string>

class CPictureEx : public CAnimatedPicture, public IAvatarImageSink {
    DECLARE_DYNAMIC(CPictureEx)

public:
    CPictureEx() = default;
    ~CPictureEx() override;

    void SetMouseSink(IMouseEventHook* hook) { m_pMouseHook = hook; }
    void SetAvatarType(const int& type) { m_nAvatarType = type; }
    void SetDefaultFace(const int& face) { m_nDefaultFace = face; }
    void SetAvatarSex(int sex) { m_nSex = sex; }
    void SetAvatarParam(int param) { m_nParam = param; }
    void SetAvatarUserID(int userId) { m_nUserID = userId; }
    // Null leaves the address as it is; a longer one is cut at 259 characters (a whole character).
    void SetAvatarUrl(LPCSTR url);

    // Creates the avatar component on first use (FALSE, and nothing shown, when it cannot be), shows
    // the control with the placeholder and fetches 50 ms later when there is an address, or the
    // default face at once when there is none.
    BOOL ShowAvatar();
    // Plays the prop's picture for the length of its frames, then shows the avatar again; FALSE
    // when the picture does not load.
    BOOL ShowPropertyAvatar(int propId);
    // Whether a delivered avatar plays or shows its first frame; switches an animated picture on
    // screen at once.
    void SetAnimating(BOOL animate);
    BOOL IsAnimating() const { return m_bAnimate; }

    // Copies what the parent painted under the control (the device of its painting, in its client
    // coordinates) as the picture's background, and repaints over it.
    void CaptureParentBackground(HDC parentDC);

    // The component's callback, on any thread: the file is shown on the window's own thread.
    void OnAvatarImage(LPCSTR file) override;

    // The timers of the control: the delayed fetch, and the end of a prop's picture.
    static constexpr UINT_PTR kFetchTimer = 1;
    static constexpr UINT_PTR kPropertyTimer = 2;
    static constexpr UINT kAvatarArrivedMessage = WM_APP + 0x129;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void DrawBackground(HDC dc, const RECT& client) override;

private:
    std::string DefaultFacePath() const;
    std::string PlaceholderPath() const;
    void ShowArrivedAvatar(const std::optional<std::string>& file);
    void FreeBackground();

    IMouseEventHook* m_pMouseHook = nullptr;
    int m_nAvatarType = 0;
    int m_nDefaultFace = 0;
    int m_nUserID = -1;
    char m_szUrl[260]{};
    int m_nSex = 0;
    int m_nParam = 0;
    CAvatarImageHelper m_AvatarHelper;
    IAvatarImage* m_pAvatarImage = nullptr;
    BOOL m_bAnimate = FALSE;
    HDC m_hBackgroundDC = nullptr;
    HBITMAP m_hBackground = nullptr;
    HGDIOBJ m_hOldBackground = nullptr;

    // What the component delivered, waiting for the window's thread.
    std::mutex m_arrivedLock;
    std::optional<std::optional<std::string>> m_arrived;
};
