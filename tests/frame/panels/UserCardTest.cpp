// The panel's user card and seat avatars, headless, over the panel tests' table of users: the
// card's texts, age titles, forced-transformation pictures and icon cells, its relation menu and
// mouse; the seats the game's windows show, their away state and their mouse.

#include "frame/base/FrameStart.h"
#include "frame/panels/AvatarImageImpl.h"
#include "frame/panels/ForcedAvatar.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/sys/Clock.h"
#include "platform/user/MessageQueue.h"
#include "tests/frame/panels/PanelFixture.h"
#include "tests/support/TestWindow.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using test::panels::kLocal;
using test::panels::kLooker;
using test::panels::kOther;

constexpr int kName = 1025, kUserId = 1031, kScore = 1026, kGlory = 1028, kLevel = 1027, kClub = 1069,
              kMaxim = 1090, kSex = 1101, kAge = 1100, kSpecial = 1111;

TEST(UserCardRules, AgeTitlesAndForcedPictures) {
    const struct {
        int age, sex;
        const char* title;
    } titles[] = {{15, 1, "英俊少年"}, {16, 1, "超酷帅哥"}, {0, 2, "豆蔻少女"},   {35, 2, "窈窕淑女"},
                  {49, 2, "风韵女士"}, {50, 2, "秋水伊人"}, {100, 1, "桃源隐士"}, {101, 1, "神"},
                  {101, 0, "神"},      {-1, 2, "神"},       {30, 0, "--"},        {30, 3, "--"}};
    for (const auto& t : titles) {
        EXPECT_STREQ(frame::AgeTitle(t.age, t.sex), t.title) << t.age << " " << t.sex;
    }
    EXPECT_EQ(frame::ForcedAvatarFile("C:\\p", 1044, 1, 2), "C:\\p\\Avatar\\强制变样秀\\man2-牛头.gif");
    EXPECT_EQ(frame::ForcedAvatarFile("C:\\p", 1044, 2, 2), "C:\\p\\Avatar\\强制变样秀\\woman2-牛头.gif");
    EXPECT_EQ(frame::ForcedAvatarFile("C:\\p", 1044, 0, 2), "C:\\p\\Avatar\\强制变样秀\\woman2-牛头.gif");
    EXPECT_EQ(frame::ForcedAvatarFile("C:\\p", 1046, 1, 3), "C:\\p\\Avatar\\强制变样秀\\man3-骷髅头.gif");
    EXPECT_EQ(frame::ForcedAvatarFile("C:\\p", 1041, 1, 2), "");
    EXPECT_EQ(frame::ForcedAvatarFile("C:\\p", 1047, 1, 2), "");
}

TEST(UserCardRules, IconCellsOfMembershipAndGlory) {
    EXPECT_EQ(CAvatarDialog::MemberIconCell(20, 5, 10), 43);
    EXPECT_EQ(CAvatarDialog::MemberIconCell(30, 2, 10), 45);
    EXPECT_EQ(CAvatarDialog::MemberIconCell(10, 2, 10), -1);
    EXPECT_EQ(CAvatarDialog::MemberIconCell(0, 0, 10), -1);
    EXPECT_EQ(CAvatarDialog::GloryIconCell(1, 10), 1);
    EXPECT_EQ(CAvatarDialog::GloryIconCell(10, 10), 10);
    EXPECT_EQ(CAvatarDialog::GloryIconCell(11, 10), -1);
    EXPECT_EQ(CAvatarDialog::GloryIconCell(0, 10), -1);
}

class UserCardTest : public test::panels::PanelFixture {
protected:
    std::string Text(int id) { return m_Panel.Card().LabelText(id); }
    // The game's seat windows, one per chair, as the sample game makes them.
    void AttachSeats() {
        for (int seat = 0; seat < 2; ++seat) {
            m_SeatWindows[seat] = CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 96, 120,
                                                 m_Parent.GetSafeHwnd(), nullptr, nullptr, nullptr);
            m_Seats[seat] = std::make_unique<CAvatarImageImpl>(std::make_unique<CPictureEx>(), seat);
            m_Panel.AttachSeatAvatar(seat, m_SeatWindows[seat], m_Seats[seat].get(), 1);
        }
    }
    void TearDown() override {
        PanelFixture::TearDown();
        for (auto& seat : m_Seats) {
            seat.reset();
        }
    }
    HWND m_SeatWindows[2] = {};
    std::unique_ptr<CAvatarImageImpl> m_Seats[2];
};

// A skin without the card's three pictures: the left part's bitmap 185 is none of the frame's, so
// the middle's bitmap 184 (a 2 x 1 stripe here) is tiled from the card's left edge to its right
// and bottom edges. The avatar stays in its box (16, 16)-(50, 70).
class UserCardFallbackTest : public UserCardTest {
protected:
    static constexpr COLORREF kEven = RGB(10, 200, 30), kOdd = RGB(200, 20, 90);
    void PrepareFolders() override {
        platform::gdi::ResourceStore::Instance().AddPixels(
            nullptr, MAKEINTRESOURCE(184), 2, 1, [](int x, int) { return x % 2 == 0 ? kEven : kOdd; });
    }
    void TearDown() override {
        UserCardTest::TearDown();
        platform::gdi::ResourceStore::Instance().Remove(nullptr, platform::gdi::ResourceStore::Kind::Bitmap,
                                                        MAKEINTRESOURCE(184));
    }
};

TEST_F(UserCardFallbackTest, TheMiddleFallbackFillsTheCardAndTheAvatarKeepsItsBox) {
    CAvatarDialog& card = m_Panel.Card();
    m_Panel.ShowWindow(SW_SHOW);
    card.MoveWindow(0, 0, 300, 120, TRUE);
    card.ShowWindow(SW_SHOW);
    ::RedrawWindow(card.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test::PumpPending();
    POINT origin{0, 0};
    MapWindowPoints(card.GetSafeHwnd(), m_Parent.GetSafeHwnd(), &origin, 1);
    // Beyond the labels (200 wide) and below them, from the left edge to the right one.
    for (const int x : {0, 1, 230, 231, 298, 299}) {
        EXPECT_EQ(test::SurfacePixel(m_Parent.GetSafeHwnd(), origin.x + x, origin.y + 110),
                  x % 2 == 0 ? kEven : kOdd)
            << x;
    }
    RECT box{};
    GetWindowRect(card.Picture().GetSafeHwnd(), &box);
    MapWindowPoints(nullptr, card.GetSafeHwnd(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, 16);
    EXPECT_EQ(box.top, 16);
    EXPECT_EQ(box.right, 50);
    EXPECT_EQ(box.bottom, 70);
}

TEST_F(UserCardTest, TheCardShowsTheUserAsATableOfTexts) {
    m_Other.club = "";
    m_Other.maxim = "一步一个脚印";
    m_Other.block[0] = -35;
    m_Other.glory.nGloryScore = 12;
    m_Other.gender = 2;
    m_Other.ext3 = 22;
    m_Other.member = "铜牌会员";
    m_Local.club = "棋社";
    m_Local.gender = 1;
    m_Local.ext3 = 101;
    AddAll();
    // The local player's card from his row on.
    EXPECT_EQ(m_Panel.Card().GetUserIndex(), kLocal);
    EXPECT_EQ(Text(kClub), "棋社");
    EXPECT_EQ(Text(kSex), "男");
    EXPECT_EQ(Text(kAge), "神");

    m_Panel.ShowUserCard(kOther);
    const struct {
        int id;
        const char* text;
    } expected[] = {{kName, "对手"},    {kSpecial, "对手"},      {kUserId, "1002"},        {kScore, "-35"},
                    {kGlory, "12"},     {kClub, "未加任何社团"}, {kMaxim, "一步一个脚印"}, {kSex, "女"},
                    {kAge, "青春靓妹"}, {kLevel, "铜牌会员"}};
    for (const auto& e : expected) {
        EXPECT_EQ(Text(e.id), e.text) << e.id;
    }
    EXPECT_EQ(m_Panel.Card().GetUserIndex(), kOther);
}

TEST_F(UserCardTest, TheRelationMenuTogglesAndIsOffForTheLocalPlayer) {
    AddAll();
    CAvatarDialog& card = m_Panel.Card();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(card.GetSafeHwnd(), 1077)));
    m_Panel.ShowUserCard(kOther);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(card.GetSafeHwnd(), 1077)));
    for (int i = 0; i < 2; ++i) {
        SendMessage(card.GetSafeHwnd(), WM_COMMAND, CAvatarDialog::kLiked, 0);
    }
    SendMessage(card.GetSafeHwnd(), WM_COMMAND, CAvatarDialog::kDisliked, 0);
    EXPECT_EQ(m_Sink.relations, (std::vector<std::pair<WORD, int>>{{kOther, 1}, {kOther, 0}, {kOther, 2}}));
    EXPECT_EQ(card.GetRelation(), 2);
    SendMessage(card.GetSafeHwnd(), WM_COMMAND, 1076, 0);
    EXPECT_EQ(m_Sink.networkChecks, (std::vector<WORD>{kOther}));
}

TEST_F(UserCardTest, TheAvatarsClicksOpenTheShowPageAndAskForTheLobbysCard) {
    AddAll();
    m_Panel.ShowUserCard(kOther);
    CAvatarDialog& card = m_Panel.Card();
    card.OnMouseEvent(WM_RBUTTONDOWN, 0, 0);
    ASSERT_EQ(m_Core.sent.size(), 1u);
    EXPECT_EQ(m_Core.sent[0].command, IPC_CMD_SHOW_USER_INFO);
    ASSERT_EQ(m_Core.sent[0].payload.size(), 6u);
    EXPECT_EQ(m_Core.sent[0].payload[4] | m_Core.sent[0].payload[5] << 8, kOther);

    card.OnMouseEvent(WM_LBUTTONDOWN, 0, 0);
    const HWND page = card.ShowPage().GetSafeHwnd();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(std::string(card.ShowPage().Url()).find("view/show_user.asp?user_id=1002"), std::string::npos);
    m_Panel.ShowUserCard(kLocal);
    card.OnMouseEvent(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(card.ShowPage().GetSafeHwnd(), page); // the same window, the new address
    EXPECT_NE(std::string(card.ShowPage().Url()).find("user_id=1001"), std::string::npos);
    SendMessage(page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(page));
    EXPECT_FALSE(IsWindowVisible(page));
}

TEST_F(UserCardTest, SeatsShowTheirPlayersGoAwayAndComeBack) {
    AttachSeats();
    AddAll();
    // The looker-on has no seat; both players' windows show.
    for (HWND window : m_SeatWindows) {
        EXPECT_TRUE(IsWindowVisible(window));
    }
    EXPECT_EQ(m_Seats[0]->GetWindow(), m_SeatWindows[0]);
    View()->vtbl->SetSeatAway(View(), 1);
    EXPECT_TRUE(m_Seats[1]->IsAway());
    EXPECT_FALSE(m_Seats[0]->IsAway());
    // The same state again changes nothing.
    EXPECT_EQ(m_Seats[1]->vtbl->SetAway(m_Seats[1].get(), TRUE), TRUE);
    View()->vtbl->ClearSeatAway(View(), 1);
    EXPECT_FALSE(m_Seats[1]->IsAway());
    // A kind-14 prop's picture plays on the seat; an unknown one does not.
    EXPECT_FALSE(m_Seats[1]->vtbl->ShowPropertyAvatar(m_Seats[1].get(), 999999, 0));
    View()->vtbl->RemoveUser(View(), kOther, TRUE);
    EXPECT_FALSE(IsWindowVisible(m_SeatWindows[1]));
    EXPECT_FALSE(View()->vtbl->OnSeatMouse(View(), 6, WM_MOUSEMOVE));
}

// A player who left while away, his seat already hidden (as the panel hides it before it clears
// the away state), hands the next player on his chair a seat that is not away.
TEST_F(UserCardTest, APlayerLeavingAwayTakesTheAwayStateWithHimShownOrNot) {
    AttachSeats();
    AddAll();
    for (const bool hiddenFirst : {false, true}) {
        SCOPED_TRACE(hiddenFirst ? "hidden first" : "shown");
        View()->vtbl->AddUser(View(), kOther);
        View()->vtbl->SetSeatAway(View(), 1);
        ASSERT_TRUE(m_Seats[1]->IsAway());
        if (hiddenFirst) {
            ::ShowWindow(m_SeatWindows[1], SW_HIDE);
        }
        View()->vtbl->RemoveUser(View(), kOther, TRUE);
        EXPECT_FALSE(m_Seats[1]->IsAway());
        EXPECT_FALSE(IsWindowVisible(m_SeatWindows[1]));
    }
    // A hidden seat never goes away.
    View()->vtbl->SetSeatAway(View(), 1);
    EXPECT_FALSE(m_Seats[1]->IsAway());
}

// A prop's target picked on the board: a seat's window names the user on that seat's chair, as the
// core has him; an empty chair or a window that is no seat names nobody.
TEST_F(UserCardTest, APropsTargetOnASeatIsTheUserOnThatSeatsChair) {
    AttachSeats();
    AddAll();
    const auto nameAt = [&](HWND window) {
        char name[32] = "";
        View()->vtbl->GetUserNameAt(View(), name, sizeof(name), window);
        return std::string(name);
    };
    EXPECT_EQ(nameAt(m_SeatWindows[0]), "本地玩家");
    EXPECT_EQ(nameAt(m_SeatWindows[1]), "对手");
    const HWND other = CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 96, 120, m_Parent.GetSafeHwnd(),
                                      nullptr, nullptr, nullptr);
    EXPECT_EQ(nameAt(other), "");
    DestroyWindow(other);
    m_Core.users.erase(kOther);
    EXPECT_EQ(nameAt(m_SeatWindows[1]), "");
}

TEST_F(UserCardTest, ASeatClickPicksItsPlayerAndARightClickOpensHisMenu) {
    AttachSeats();
    AddAll();
    EXPECT_TRUE(m_Seats[1]->OnMouseEvent(WM_LBUTTONUP, 0, 0));
    EXPECT_EQ(m_Sink.target, kOther);
    EXPECT_EQ(m_Panel.Card().GetUserIndex(), kOther);
    ASSERT_FALSE(m_Sink.userCommands.empty());
    EXPECT_EQ(m_Sink.userCommands.back().text, "对手");
    m_Seats[1]->OnMouseEvent(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(m_Sink.target, 0xFFFF);

    bool menu = false;
    platform::SetMenuResponder([&](const platform::MenuRequest&) {
        menu = true;
        return 0u;
    });
    m_Sink.restricted = true; // seat allocation: no menu
    m_Seats[1]->OnMouseEvent(WM_RBUTTONDOWN, 0, 0);
    EXPECT_FALSE(menu);
    m_Sink.restricted = false;
    m_Seats[1]->OnMouseEvent(WM_RBUTTONDOWN, 0, 0);
    EXPECT_TRUE(menu);
}

TEST_F(UserCardTest, TheAnimationButtonTogglesOnlyTheSeatsOnScreen) {
    AttachSeats();
    AddAll();
    View()->vtbl->RemoveUser(View(), kOther, TRUE);
    CPictureEx* shown = m_Seats[0]->GetPicture();
    CPictureEx* hidden = m_Seats[1]->GetPicture();
    const BOOL shownBefore = shown->IsAnimating();
    const BOOL hiddenBefore = hidden->IsAnimating();
    SendMessage(m_Panel.Card().GetSafeHwnd(), WM_COMMAND, 1067, 0);
    EXPECT_NE(shown->IsAnimating(), shownBefore);
    EXPECT_EQ(hidden->IsAnimating(), hiddenBefore);
}

// A forced-transformation face (1042 to 1046) on a player shows its picture on his seat, by his
// gender and the seat's mode, when he comes and whenever his card is filled; any other face shows
// his own avatar there.
TEST_F(UserCardTest, AForcedFaceShowsItsPictureOnThePlayersSeat) {
    // A 3 x 2 picture, unlike any avatar the seat could show otherwise.
    static const unsigned char kGif[] = {'G', 'I', 'F', '8', '9',  'a',  3,    0,    2,    0, 0x80, 0,
                                         0,   0,   0,   0,   0xFF, 0xFF, 0xFF, ',',  0,    0, 0,    0,
                                         3,   0,   2,   0,   0,    2,    2,    0x44, 0x01, 0, ';'};
    // The names on the disk are UTF-8; the frame's are GBK.
    const std::string folder = m_Folders.Linux(platform::GbkToUtf8("program/Avatar/强制变样秀"));
    std::filesystem::create_directories(folder);
    for (const char* name : {"/man1-牛头.gif", "/woman1-骷髅头.gif"}) {
        std::ofstream(folder + platform::GbkToUtf8(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(kGif), sizeof(kGif));
    }
    frame::StartValues().programFolder = m_Folders.Windows("program");
    const struct {
        int face, gender;
        bool forced;
    } cases[] = {{1044, 1, true}, {1046, 2, true}, {1041, 1, false}, {1047, 2, false}};
    AttachSeats();
    AddAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        View()->vtbl->RemoveUser(View(), kOther, TRUE);
        m_Seats[1]->GetPicture()->UnLoad();
        m_Other.face = c.face;
        m_Other.gender = c.gender;
        View()->vtbl->AddUser(View(), kOther);
        const CPictureEx* seat = m_Seats[1]->GetPicture();
        EXPECT_EQ(seat->GetSize().cx == 3 && seat->GetSize().cy == 2, c.forced);
        EXPECT_TRUE(IsWindowVisible(m_SeatWindows[1]));
        // His card, and each update of his record while it shows, bring the picture again.
        for (bool update : {false, true}) {
            m_Seats[1]->GetPicture()->UnLoad();
            update ? View()->vtbl->UpdateUser(View(), kOther) : m_Panel.ShowUserCard(kOther);
            EXPECT_EQ(seat->GetSize().cx == 3, c.forced) << update;
        }
    }
    frame::StartValues().programFolder.clear();
}

// An update of the card's user refills the card where it is: the turn of card and advertisement
// keeps its time; picking another user starts the turn again.
TEST_F(UserCardTest, UpdatingTheCardsUserRefillsItWithoutRestartingTheRotation) {
    platform::ManualClock clock;
    platform::ScopedClock installed(clock);
    AddAll();
    m_Panel.ShowUserCard(kOther);
    const auto advertDue = [this] {
        MSG message{};
        while (PeekMessage(&message, m_Panel.GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_REMOVE)) {
            if (message.wParam == CRightViewDlg::kAdvertTimer) {
                return true;
            }
        }
        return false;
    };
    clock.Advance(20000);
    m_Other.block[0] = 777;
    View()->vtbl->UpdateUser(View(), kOther);
    EXPECT_EQ(Text(kScore), "777");
    EXPECT_EQ(m_Panel.Card().GetUserIndex(), kOther);
    clock.Advance(10001);
    EXPECT_TRUE(advertDue()) << "the update restarted the rotation";

    m_Panel.ShowUserCard(kLocal);
    clock.Advance(20000);
    m_Panel.ShowUserCard(kOther);
    clock.Advance(10001);
    EXPECT_FALSE(advertDue());
    clock.Advance(20000);
    EXPECT_TRUE(advertDue());
}

} // namespace
