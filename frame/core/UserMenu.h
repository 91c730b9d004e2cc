#pragma once
// The core's user menu for a game that brings its own right-hand panel: such a panel asks the
// core's panel sink to show it when the player right-clicks a user. A hidden dialog (template 276)
// is the menu's command target; every command goes back to the core through its panel sink or
// IQuillet. The items are the frame's one user menu model in the core's form: in a room that gives
// out seats, another user's menu has no props, chat, friend, relation or details items.

#include "frame/base/RightViewCommon.h"
#include "platform/mfc/Dialog.h"

struct IQuillet;
struct IRightViewSink;

class CUserMenu : public CDialog, public CRightViewCommon {
public:
    static constexpr UINT kTemplateId = 276;

    CUserMenu();

    // Sets the panel's shared values; FALSE when either interface is null.
    BOOL Init(IQuillet* core, IRightViewSink* sink, WORD localIndex, int localChair, int chairCount);
    // The room gives out seats (seat-allocation mode).
    void SetRestricted(BOOL on) { m_bRestricted = on; }
    BOOL IsRestricted() const { return m_bRestricted; }
    void SetLocalUser(WORD userIndex);
    // Builds the user's menu, tracks it at the cursor and destroys it; FALSE for nobody (0xFFFF),
    // without the core or for an unknown user.
    BOOL ShowUserMenu(WORD userIndex);
    WORD MenuUser() const { return m_wUserIndex; }

    // Creates the hidden window without a parent, as the core does in panel mode 2; the room's
    // detail and friend windows belong to `mainWindow`, the frame's main window.
    BOOL CreateHidden(HWND mainWindow);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    WORD m_wUserIndex = 0xFFFF;
    BOOL m_bRestricted = FALSE;
    HWND m_hMainWindow = nullptr;
};
