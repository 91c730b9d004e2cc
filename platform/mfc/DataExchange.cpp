#include "platform/mfc/DataExchange.h"

#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/Wnd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

HWND CDataExchange::PrepareCtrl(int nIDC) {
    m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_bEditLastControl = false;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    PrepareCtrl(nIDC);
    m_bEditLastControl = true;
    return m_hWndLastControl;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) {
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
        }
    }
    throw Failure{};
}

void CDataExchange::FailWithMessage(const char* text) {
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    Fail();
}

namespace {

std::string ControlText(HWND control) {
    if (control == nullptr) {
        return {};
    }
    const int length = ::GetWindowTextLength(control);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = ::GetWindowText(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole decimal number in [minValue, maxValue], else nothing.
bool ParseSigned(const std::string& raw, long long minValue, long long maxValue, long long* value) {
    const std::string text = Trimmed(raw);
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed < minValue || parsed > maxValue) {
        return false;
    }
    *value = parsed;
    return true;
}

bool ParseUnsigned(const std::string& raw, unsigned long long maxValue, unsigned long long* value) {
    const std::string text = Trimmed(raw);
    if (text.empty() || text[0] == '-') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed > maxValue) {
        return false;
    }
    *value = parsed;
    return true;
}

template <typename T>
void ExchangeSigned(CDataExchange* pDX, int nIDC, T& value, long long minValue, long long maxValue) {
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!ParseSigned(ControlText(control), minValue, maxValue, &parsed)) {
            pDX->FailWithMessage("请输入一个整数。");
        }
        value = static_cast<T>(parsed);
    } else if (control != nullptr) {
        ::SetWindowText(control, std::to_string(static_cast<long long>(value)).c_str());
    }
}

template <typename T>
void ExchangeUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long maxValue) {
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long parsed = 0;
        if (!ParseUnsigned(ControlText(control), maxValue, &parsed)) {
            pDX->FailWithMessage("请输入一个正整数。");
        }
        value = static_cast<T>(parsed);
    } else if (control != nullptr) {
        ::SetWindowText(control, std::to_string(static_cast<unsigned long long>(value)).c_str());
    }
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeSigned(pDX, nIDC, value, INT_MIN, INT_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    ExchangeSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
    ExchangeSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    ExchangeUnsigned(pDX, nIDC, value, UINT_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    ExchangeUnsigned(pDX, nIDC, value, UCHAR_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const std::string text = Trimmed(ControlText(control));
        char* end = nullptr;
        errno = 0;
        const double parsed = std::strtod(text.c_str(), &end);
        if (text.empty() || errno != 0 || *end != '\0') {
            pDX->FailWithMessage("请输入一个数字。");
        }
        value = parsed;
    } else if (control != nullptr) {
        ::SetWindowText(control, platform::FormatString("%.15g", value).c_str());
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen) {
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (value == nullptr || nMaxLen <= 0) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        if (control != nullptr) {
            ::GetWindowText(control, value, nMaxLen);
        }
    } else if (control != nullptr) {
        ::SetWindowText(control, value);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = -1;
    }
    // The group: the first button and the siblings after it up to the next WS_GROUP.
    int index = 0;
    do {
        const UINT dlgCode = static_cast<UINT>(::SendMessage(control, WM_GETDLGCODE, 0, 0));
        if ((dlgCode & DLGC_RADIOBUTTON) != 0) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                    value = index;
                }
            } else {
                ::SendMessage(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        control = ::GetWindow(control, GW_HWNDNEXT);
    } while (control != nullptr && (::GetWindowLongPtr(control, GWL_STYLE) & WS_GROUP) == 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd == nullptr) {
        rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const char* value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        if (value != nullptr && static_cast<int>(std::strlen(value)) > nChars) {
            pDX->FailWithMessage(platform::FormatString("请输入不超过 %d 个字符。", nChars).c_str());
        }
    } else if (pDX->LastControl() != nullptr) {
        ::SendMessage(pDX->LastControl(), EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        pDX->FailWithMessage(
            platform::FormatString("请输入一个介于 %d 和 %d 之间的整数。", minVal, maxVal).c_str());
    }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        pDX->FailWithMessage(
            platform::FormatString("请输入一个介于 %u 和 %u 之间的整数。", minVal, maxVal).c_str());
    }
}
