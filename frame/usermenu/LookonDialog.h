#pragma once
// The spectator options: who may watch the local player's game, everybody or nobody by default and,
// before the default, allow or deny per group of players (liked, disliked, same club, same region,
// opposite sex, same sex). The answer is the look-on flag word the core keeps as [Config]
// LookonFlag; the panel's and the user menu's look-on command open it modally and hand the word to
// the panel sink's user command 6.

#include "frame/widgets/CoolButtonExtend.h"
#include "frame/widgets/MacCheckBox.h"
#include "frame/widgets/MacRadioButton.h"
#include "frame/widgets/TGroupBox.h"
#include "frame/widgets/TransStatic.h"
#include "platform/mfc/Dialog.h"

#include <array>

class CLookonDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 183;
    static constexpr int kAllowEverybody = 0x80;
    static constexpr int kDenyEverybody = 0x8000;
    static constexpr int kGroupCount = 6;

    // A group's choice in the word: none, allow or deny (allow wins when both bits are set).
    enum Choice { kNoChoice = 0, kAllow = 1, kDeny = 2 };
    struct Choices {
        int allowEverybody = 1;
        std::array<int, kGroupCount> groups{};
    };

    // A flags word of 0 starts as 0x80 when `allowEverybody` is nonzero, else 0x8000.
    CLookonDialog(int allowEverybody, int flags, CWnd* parent);

    // The word after OK (the starting word after Cancel).
    int GetLookonFlags() const { return m_nFlags; }

    // What a word shows; a word of 0 shows `allowEverybody` and no group choices.
    static Choices Decode(int flags, int allowEverybody);
    // The word built from the choices: exactly one of 0x80 and 0x8000, then each group's bit.
    static int Encode(const Choices& choices);
    // The allow and deny bits of group `index` (0 liked ... 5 same sex).
    static int AllowBit(int index);
    static int DenyBit(int index);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroy() override;

private:
    void BuildBackground();

    CCoolButtonExtend m_btCancel;
    CCoolButtonExtend m_btOK;
    std::array<frame::CTransStatic, 8> m_Labels;
    CTGroupBox m_DefaultBox;
    CTGroupBox m_AdvancedBox;
    CMacRadioButton m_AllowAll;
    CMacRadioButton m_DenyAll;
    std::array<CMacCheckBox, kGroupCount> m_Allow;
    std::array<CMacCheckBox, kGroupCount> m_Deny;
    int m_nAllowEverybody;
    int m_nFlags;
    HBITMAP m_hBackground = nullptr;
};
