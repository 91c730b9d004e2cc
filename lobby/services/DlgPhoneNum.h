#pragma once
// The phone keypad "输入电话号码" (dialog 354): a number of at most 15 digits, typed or clicked on
// the digit buttons, "<--" taking the last one back.

#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

#include <array>
#include <string>

class CDlgPhoneNum : public CSkinDialog {
public:
    static constexpr UINT kTemplateId = 354;
    static constexpr int kNumber = 1240;
    static constexpr int kBack = 1231;
    static constexpr int kZero = 1232;
    static constexpr int kOne = 1222; // "1" to "9" are 1222 to 1230
    static constexpr int kLongest = 15;

    explicit CDlgPhoneNum(CWnd* parent = nullptr);

    const std::string& GetPhoneNumber() const { return m_strNumber; }
    // The digit of a button, 0 for another control.
    static char DigitOf(int id);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnOK() override;

private:
    std::string NumberText() const;

    std::array<CCoolButtonEx, 12> m_Buttons;
    CCoolButtonEx m_btOK;
    std::string m_strNumber;
};
