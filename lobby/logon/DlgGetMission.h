#pragma once
// The mission tip: a small shaped, slightly transparent pop-up (dialog 396) near the top left of the
// screen that shows the day's mission text; its accept button opens the mission page, its other
// button closes it. Made once by the control bar without a parent and kept.

#include "platform/mfc/Dialog.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"
#include "platform/sys/Time.h"

constexpr UINT IDD_GET_MISSION = 396;
constexpr BYTE MISSION_TIP_ALPHA = 220;

// The record a game server announces: byte 0 the kind (1 once a day, 2 while fewer than two rooms
// are open), then the text.
struct tagMissionTip {
    BYTE cbKind;
    char szText[128];
};
static_assert(sizeof(tagMissionTip) == 129);

class CDlgGetMission : public CDialog {
public:
    explicit CDlgGetMission(CWnd* pParent = nullptr);
    ~CDlgGetMission() override;

    // Copies the record (its text ended within the record); null keeps the current one.
    void SetMission(const tagMissionTip* record);
    const tagMissionTip& GetMission() const { return m_Mission; }

    // The once-a-day gate's key: the local date as yyyymmdd, so no two days share one.
    static int DayKey(const SYSTEMTIME& time);

    BOOL OnInitDialog() override;
    void OnOK() override;     // accept: the mission page, then hidden
    void OnCancel() override; // close and Escape: hidden

    DECLARE_MESSAGE_MAP()

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    LRESULT OnNcHitTest(CPoint point) override;

private:
    CCoolButtonEx m_btAccept;
    CCoolButtonEx m_btClose;
    CImageEx m_Background;
    tagMissionTip m_Mission{};
};
