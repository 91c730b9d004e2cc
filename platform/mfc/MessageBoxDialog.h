#pragma once
// The dialog a message box shows: the icon of its MB_ICON* flag, its text, and its buttons from left to right
// with the default one focused; Esc and the close box give the box's cancel answer when it has one.

#include "platform/mfc/Dialog.h"
#include "platform/mfc/MessageBoxResponder.h"

class CMessageBoxDialog : public CDialog {
public:
    explicit CMessageBoxDialog(const platform::MessageBoxRequest& request);

    // The template of a box: exposed for the tests that look at a box's layout.
    static std::shared_ptr<const platform::DialogTemplate>
    MakeTemplate(const platform::MessageBoxRequest& request);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

    static constexpr int kTextId = 0xFFFF;
    static constexpr int kIconId = 0xFFFE;

private:
    platform::MessageBoxRequest m_request;
};
