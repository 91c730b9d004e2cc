/*
 * Shows the logged-on user's personal data on a private copy, m_Info, which GetInfo exposes.
 * LoadUserInfo fills that copy and must come before the window is created, since OnInitDialog
 * takes the control contents from it. The three place lists form a chain: the name chosen in one
 * is the INI section that fills the next. Text, gender and places return to the copy in
 * SaveOptions, whereas the face is stored as soon as the chooser reports it in WindowProc.
 */
#include "lobby/services/DlgOptionIndividual.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/sys/Profile.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace {

void RegisterTemplate() {
    // The static makes the registration happen once, however many pages are constructed.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgOptionIndividual::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 209;
        t.cy = 172;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        const DWORD combo = shown | WS_TABSTOP | CBS_DROPDOWNLIST;
        const DWORD edit = shown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        t.controls = {
            {1320, "Static", "性别：", shown, 14, 28, 40, 10},
            {CDlgOptionIndividual::kGender, "ComboBox", "", combo, 56, 26, 50, 12},
            {1321, "Static", "省份：", shown, 14, 46, 40, 10},
            {CDlgOptionIndividual::kProvince, "ComboBox", "", combo, 56, 44, 80, 12},
            {1322, "Static", "城市：", shown, 14, 64, 40, 10},
            {CDlgOptionIndividual::kCity, "ComboBox", "", combo, 56, 62, 80, 12},
            {1323, "Static", "区县：", shown, 14, 82, 40, 10},
            {CDlgOptionIndividual::kDistrict, "ComboBox", "", combo, 56, 80, 80, 12},
            {1324, "Static", "邮箱：", shown, 14, 100, 40, 10},
            {CDlgOptionIndividual::kEmail, "Edit", "", edit, 56, 98, 130, 12},
            {1325, "Static", "签名：", shown, 14, 118, 40, 10},
            {CDlgOptionIndividual::kDescription, "Edit", "", edit, 56, 116, 130, 12},
            {COptionFaceChooser::kFace, "Static", "", shown | SS_NOTIFY, 150, 24, 28, 28},
            {COptionFaceChooser::kFaceButton, "Button", "", shown | WS_TABSTOP | BS_PUSHBUTTON, 181, 24, 14,
             14},
            {CDlgOptionIndividual::kMoreInfo, "Button", "详细资料", shown | WS_TABSTOP | BS_PUSHBUTTON, 56,
             138, 50, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// Returns at most `bytes` bytes of the text; the extra one in the size is for the terminator.
// Cut(text, 15) therefore bounds the copy to 16 bytes, which fits a char[16] field.
std::string Cut(const char* text, std::size_t bytes) {
    char cut[260] = {};
    platform::CopyGbk(cut, std::min(bytes + 1, sizeof(cut)), text);
    return cut;
}

} // namespace

CDlgOptionIndividual::CDlgOptionIndividual() : CDlgOptionBase(kTemplateId) {
    RegisterTemplate();
}

int CDlgOptionIndividual::LoadUserInfo() {
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    // A user ID of 0 means nobody is logged on; m_Info and m_bEnabled are then left as they were.
    if (user.dwUserID == 0) {
        return 0;
    }
    // Starts from a blank record, so nothing of an earlier load remains.
    m_Info = tagIndividualInfo{};
    m_Info.wFaceID = user.wFaceID;
    m_Info.cbGender = user.cbSex;
    // Each limit is one less than the size of its target: 31 for char[32], 127 for char[128], 15
    // for char[16].
    platform::CopyGbk(m_Info.szUserName, Cut(user.szAccount, 31));
    platform::CopyGbk(m_Info.szDescription, Cut(user.szSignature, 127));
    platform::CopyGbk(m_Info.szEmail, Cut(user.szEmail, 31));
    platform::CopyGbk(m_Info.szProvince, Cut(user.szProvince, 15));
    platform::CopyGbk(m_Info.szCity, Cut(user.szCity, 15));
    platform::CopyGbk(m_Info.szDistrict, Cut(user.szDistrict, 15));
    m_bEnabled = TRUE;
    return 1;
}

// A missing section or COUNT reads as 0 and gives an empty list. A missing item reads as empty
// text and is skipped without ending the loop.
std::vector<std::string> CDlgOptionIndividual::ReadAreas(const std::string& file,
                                                         const std::string& section) {
    std::vector<std::string> areas;
    const int count = static_cast<int>(GetPrivateProfileInt(section.c_str(), "COUNT", 0, file.c_str()));
    for (int i = 0; i < count; ++i) {
        char item[16] = {};
        const std::string key = "Item" + std::to_string(i);
        char text[256] = {};
        GetPrivateProfileString(section.c_str(), key.c_str(), "", text, sizeof(text), file.c_str());
        platform::CopyGbk(item, text);
        const std::string area = item;
        // rfind at position 0 tests whether an earlier name begins with this one. After "ABC", a
        // later "AB" is dropped; in the order "AB", "ABC" both stay.
        const bool known = std::any_of(areas.begin(), areas.end(), [&](const std::string& earlier) {
            return earlier.rfind(area, 0) == 0;
        });
        if (!area.empty() && !known) {
            areas.push_back(area);
        }
    }
    return areas;
}

// A full path is needed because the profile functions look for a bare file name in the Windows
// directory. No separator is inserted, so m_szProgramFolder has to end with one.
std::string CDlgOptionIndividual::AreaFile() const {
    return std::string(g_GlobalSettings.m_szProgramFolder) + "AreaData.INI";
}

// Replaces the whole list. Names from the file and from m_Info are both cut to 15 bytes, so an
// exact comparison finds the stored place; a null or unlisted `selected` leaves the list without a
// selection.
void CDlgOptionIndividual::FillAreas(int id, const std::string& section, const char* selected) {
    SendDlgItemMessage(id, CB_RESETCONTENT);
    for (const std::string& area : ReadAreas(AreaFile(), section)) {
        const LRESULT item = SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(area.c_str()));
        if (selected != nullptr && area == selected) {
            SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(item));
        }
    }
}

BOOL CDlgOptionIndividual::OnInitDialog() {
    CDlgOptionBase::OnInitDialog();
    // The typing limits equal the lengths SaveOptions reads, so nothing the user types is cut off
    // later.
    SendDlgItemMessage(kDescription, EM_LIMITTEXT, 127);
    SendDlgItemMessage(kEmail, EM_LIMITTEXT, 31);
    SetDlgItemText(kDescription, m_Info.szDescription);
    SetDlgItemText(kEmail, m_Info.szEmail);
    AddChoice(kGender, "男", 1, m_Info.cbGender == 1);
    AddChoice(kGender, "女", 2, m_Info.cbGender == 2);
    // The lower two lists take their section from the stored names, not from the list above, so
    // they are filled even when that name is not listed there.
    FillAreas(kProvince, "AREA_ROOT", m_Info.szProvince);
    FillAreas(kCity, m_Info.szProvince, m_Info.szCity);
    FillAreas(kDistrict, m_Info.szCity, m_Info.szDistrict);
    ScaleChildrenForDpi(this);
    m_FaceChooser.Bind(*this, m_Info.wFaceID);
    return TRUE;
}

LRESULT CDlgOptionIndividual::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The chooser sees each message first. One it handles ends here, after its current face has
    // been copied into m_Info.
    if (m_FaceChooser.OnMessage(message, wParam)) {
        m_Info.wFaceID = static_cast<WORD>(m_FaceChooser.GetFace());
        return 0;
    }
    return CDlgOptionBase::WindowProc(message, wParam, lParam);
}

BOOL CDlgOptionIndividual::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == COptionFaceChooser::kFaceButton) {
        m_FaceChooser.ShowPicker();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kMoreInfo) {
        if (g_pControlBar != nullptr) {
            g_pControlBar->ShowMyInfo();
        }
        return TRUE;
    }
    // Setting a selection by message sends no CBN_SELCHANGE, so refilling a list here does not
    // call this branch again.
    if (HIWORD(wParam) == CBN_SELCHANGE && (LOWORD(wParam) == kProvince || LOWORD(wParam) == kCity)) {
        // A province fills its cities, and a city its districts.
        const int from = LOWORD(wParam);
        const std::string chosen = ControlText(from, 15);
        if (from == kProvince) {
            FillAreas(kCity, chosen, nullptr);
            // The new province has no chosen city yet, so the districts of the old one are removed
            // and nothing takes their place.
            SendDlgItemMessage(kDistrict, CB_RESETCONTENT);
        } else {
            FillAreas(kDistrict, chosen, nullptr);
        }
        return TRUE;
    }
    return CDlgOptionBase::OnCommand(wParam, lParam);
}

BOOL CDlgOptionIndividual::SaveOptions(int) {
    // The old value is the fallback: a gender of 0 selects neither entry in OnInitDialog and comes
    // out of a save still 0.
    m_Info.cbGender = static_cast<BYTE>(SelectedChoice(kGender, m_Info.cbGender));
    // The place names are read as the text of the lists, so a list without a selection stores an
    // empty name.
    platform::CopyGbk(m_Info.szDescription, ControlText(kDescription, 127));
    platform::CopyGbk(m_Info.szEmail, ControlText(kEmail, 31));
    platform::CopyGbk(m_Info.szProvince, ControlText(kProvince, 15));
    platform::CopyGbk(m_Info.szCity, ControlText(kCity, 15));
    platform::CopyGbk(m_Info.szDistrict, ControlText(kDistrict, 15));
    return TRUE;
}
