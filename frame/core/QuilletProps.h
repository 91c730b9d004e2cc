#pragma once
// The core's props: the props client ("Zallit.dll") and the prop-information component, the
// player's prop list, the seat effects and animations of props used at the table (a prop of the
// delayed kind waits two seconds in its chair's slot), the prop use the player still aims, and the
// core's sink for the props client: a prop used, bought or given goes to the room, the client's
// target picking asks the panel, the chosen prop-bar slot runs a pending prop use.

#include "components/Zallit/PropertySink.h"
#include "frame/core/PropertyCtrlDLLHelper.h"
#include "frame/core/VoPropertyInfoMgrHelper.h"

#include <string>

class CClientUserInfo;
class IQuilletPartHost;
struct IRightView;

class CQuilletProps : public IPropertySink {
public:
    // The seat effects that wait, one timer per chair.
    static constexpr UINT kFirstAnimationTimer = 66;
    static constexpr UINT kLastAnimationTimer = 71;
    static constexpr UINT kAnimationDelayMs = 2000;
    // The record of a prop used at the table: user, target, prop id and 64 bytes of effect data.
    static constexpr int kEffectRecordSize = 72;
    static constexpr int kMaxProps = 32;
    // The prop bar's slots; the props client reports a seat effect's end with the chair below them.
    static constexpr int kPropBarSlots = 10;
    // The prop kind of show props.
    static constexpr int kShowPropKind = 14;

    explicit CQuilletProps(IQuilletPartHost& host) : m_Host(host) {}
    CQuilletProps(const CQuilletProps&) = delete;
    CQuilletProps& operator=(const CQuilletProps&) = delete;

    // The props client, loaded on first need once the local user is known and props are enabled.
    // Asked: the player hears that the props need a newer lobby and may fetch it.
    BOOL EnsureClient(BOOL ask = FALSE);
    IPropertyOperate* Client() const { return m_Client.GetInterface(); }
    // Whether the game module takes the frame's prop effects.
    BOOL IsModuleRecentEnough() const;
    // A seat's rectangle on the screen into the main window, at least an effect's size and inside
    // the window.
    void FitEffectRect(RECT* rect, BOOL large) const;
    // Whether the prop information names the prop of that kind.
    BOOL IsPropOfKind(int propId, int kind);

    // The room's prop commands; false for another command.
    bool OnCommand(BYTE command, const BYTE* data, int length);
    // A delayed effect's timer fired for the chair.
    void OnAnimationTimer(int chair);
    // The props client reports the end of a chair's seat effect (IPropertySink::SelectProperty
    // below the bar's slots): the target's effect that was kept plays.
    void OnSeatEffectEnded(int chair);
    bool IsAnimationPending(int chair) const {
        return chair >= 0 && chair < 6 && m_Animations[chair].pending;
    }
    int PropCount() const { return m_nPropCount; }
    const tagPropertyItem* PropList() const { return m_PropList; }

    // The props client's shop for a user of the table.
    void OpenForUser(WORD userIndex);
    // The panel's prop list used on a user; a show prop only on a player, in a game that shows them.
    void UseFromList(int slot, WORD targetIndex);
    // The prop the avatar-prop command leaves for the player to aim (IPropertySink::SelectProperty).
    void SetPendingPropUse(DWORD propId, const char* targetName, const BYTE data[16], int slot);
    int SelectedPropSlot() const { return m_nSelectedPropSlot; }
    BOOL GameShowsProps() const { return m_bGameShowsProps; }
    void SetGameShowsProps(BOOL on) { m_bGameShowsProps = on; }

    BOOL UseProperty(int propId, LPCSTR targetName, int reserved1, int reserved2,
                     const void* data64) override;
    int BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) override;
    BOOL GiveProperty(int propId, LPCSTR receiverName) override;
    int BuyProperty(int propId) override;
    void EndPickTarget() override {}
    void OnPickTargetMove(HWND window) override;
    BOOL BeginPickTarget(LPSTR buffer, int size, HWND window) override;
    void Reserved7() override {}
    void OpenUrl(LPCSTR) override {}
    BOOL GetTargetAtCursor(LPSTR buffer, int size, HWND window) override;
    void SelectProperty(int index) override;
    int PropertyRequest(int kind, const void* data, int length) override;

private:
    struct AnimationSlot {
        BYTE record[kEffectRecordSize];
        bool pending;
    };
    struct SecondEffect {
        std::string file;
        RECT rect;
        int chair;
        int propId;
    };
    struct PendingPropUse {
        char szTarget[260];
        BYTE cbData[16];
        DWORD dwPropID;
        int nSlot;
    };

    // The panel the core drives, null without one.
    IRightView* Panel() const;
    BOOL CheckShowPropUse(CClientUserInfo& target);
    // `replay`: the record comes back from its chair's slot and plays now.
    void OnPropAvatar(const BYTE* data, int length, bool replay);
    void OnPropAnimation(const BYTE* data, int length);
    void OnPropList(const BYTE* data, int length);
    void OnPropInfoBox(const BYTE* data, int length);
    RECT SeatRect(const CClientUserInfo& user);
    // Plays a seat's effect file over its rectangle, ending the one that still plays.
    void PlaySeatEffect(int propId, const std::string& file, const RECT& rect, int chair);

    IQuilletPartHost& m_Host;
    PropertyCtrlDLLHelper m_Client;
    CIVoPropertyInfoMgrHelper m_Info;
    AnimationSlot m_Animations[6]{};
    SecondEffect m_SecondEffect{};
    int m_nLastEffectChair = -1;
    tagPropertyItem m_PropList[kMaxProps]{};
    int m_nPropCount = 0;
    PendingPropUse m_PendingProp{};
    int m_nSelectedPropSlot = -1;
    BOOL m_bGameShowsProps = FALSE;
};
