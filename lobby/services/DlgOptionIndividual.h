#pragma once
// The personal page (dialog 211): the logged-on user's face (with its picker), gender,
// description, e-mail and place, and "详细资料", which opens the player's own card. Its values are
// never read back.

#include "lobby/services/DlgOptionBase.h"
#include "lobby/services/OptionFaceChooser.h"

#include <string>
#include <vector>

struct tagIndividualInfo {
    WORD wFaceID = 0;
    BYTE cbGender = 1; // 1 male, 2 female
    char szUserName[32] = {};
    char szDescription[128] = {};
    char szProvince[16] = {};
    char szCity[16] = {};
    char szDistrict[16] = {};
    char szEmail[32] = {};
};

class CDlgOptionIndividual : public CDlgOptionBase {
public:
    static constexpr UINT kTemplateId = 211;
    enum ControlId {
        kGender = 1117,
        kDescription = 1127,
        kEmail = 1128,
        kProvince = 1130,
        kCity = 1131,
        kDistrict = 1132,
        kMoreInfo = 1105
    };

    CDlgOptionIndividual();

    // 0 when nobody is logged on; else the page takes part, filled from the logged-on user.
    int LoadUserInfo();
    const tagIndividualInfo& GetInfo() const { return m_Info; }

    // The places of one section of "AreaData.INI" ([AREA_ROOT] for the provinces): COUNT items
    // named Item0, Item1 ..., each cut to 15 bytes, empty ones and ones that an earlier item
    // already begins with left out.
    static std::vector<std::string> ReadAreas(const std::string& file, const std::string& section);

    BOOL SaveOptions(int reason) override;
    std::string GetTitle() const override { return "个人设置"; }
    std::string GetSubTitle() const override { return "个人资料修改"; }
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    COptionFaceChooser& GetFaceChooser() { return m_FaceChooser; }

private:
    void FillAreas(int id, const std::string& section, const char* selected);
    std::string AreaFile() const;

    tagIndividualInfo m_Info;
    COptionFaceChooser m_FaceChooser{this};
};
