#pragma once
// The user card's game page (dialog 164): the user's avatar, names, id, club, growth, glory,
// membership, signature, sex and age and area, and in a room his level, score and game counts,
// over the skin's page picture with his glory badges.

#include "lobby/core/widgets/SkinHyperLink.h"
#include "lobby/room/DlgUserInfo_Base.h"
#include "lobby/services/DlgAvatar.h"
#include "platform/skin/ImageEx.h"

#include <string>

struct tagRoomContext;
class CScoreBufParser;

constexpr UINT IDD_USER_INFO_GAME = 164;

class CDlgUserInfo_Game : public CDlgUserInfo_Base {
public:
    enum : int {
        kName = 1069,
        kClubName = 1070,
        kLevel = 1071,
        kScore = 1072,
        kCoins = 1073,
        kUserID = 1074,
        kWins = 1075,
        kWinRate = 1076,
        kTotal = 1077,
        kLosses = 1078,
        kFleeRate = 1079,
        kDelay = 1080,
        kDraws = 1081,
        kCharm = 1082,
        kClub = 1084,
        kSignature = 1096,
        kGrowth = 1097,
        kGlory = 1098,
        kMember = 1099,
        kGloryLink = 1166,
        kMemberLink = 1167,
        kSexAge = 1180,
        kArea = 1181,
        kClubLink = 1414,
    };

    // `context` is the card's own context slot: the page reads the room through it at each refresh.
    CDlgUserInfo_Game(CUserItem* user, tagRoomContext** context);

    void OnPageSize(int width, int height) override;
    void PaintBackground(HDC dc, int width, int height) override;
    BOOL RefreshPage() override;

    // The card's own sex-and-age words, used outside a room.
    static std::string SexAgeText(BYTE sex, BYTE age);
    // "%.2f%%" of part x 100 / whole; empty when the whole is below 1.
    static std::string RateText(LONG part, LONG whole);

    BOOL OnInitDialog() override;

private:
    CScoreBufParser* RoomScoreParser() const;
    void FillLinksAndClub(BOOL own);
    void FillGloryAndMember(BOOL own);
    void FillRoomFields(const CScoreBufParser& parser);
    void PlaceOver(CWnd& link, int id);
    void ShowItem(int id, BOOL show);

    tagRoomContext** m_ppContext;
    CDlgAvatar m_Avatar;
    CSkinHyperLink m_ClubLink{this};
    CSkinHyperLink m_GloryLink{this};
    CSkinHyperLink m_MemberLink{this};
    CImageEx m_imgBack;
};
