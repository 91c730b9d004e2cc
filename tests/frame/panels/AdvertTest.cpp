// The panel's advertisement page against the web test pages on loopback: its address, the video
// check of each page ("GetIsVideo" answering 1, 0, or missing), only web addresses loaded, and the
// rotation of card and page, which keeps the card while a video page's player plays.

#include "frame/base/FrameStart.h"
#include "platform/base/Gbk.h"
#include "tests/frame/panels/PanelFixture.h"
#include "tests/platform/web/PageServer.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

namespace {

using test::panels::kLocal;

// The engine starts slowly on a busy machine: its first page may take a while.
constexpr int kPageLimitMs = 120000;

class AdvertTest : public test::panels::PanelFixture {
protected:
    // Sets the address, fires timer 66 and waits for the page; its video check follows (the tests
    // load pages whose answers differ from the one before).
    void Load(const std::string& path) {
        const std::string url = m_Server.Url(path);
        View()->vtbl->SetAdUrl(View(), url.c_str());
        m_Panel.SendMessage(WM_TIMER, CRightViewDlg::kFirstAdvertTimer, 0);
        CADDialog& ad = m_Panel.AdDialog();
        ASSERT_TRUE(test::PumpUntil(
            [&] { return ad.HasPage() && std::string(ad.GetBrowser().GetLocationURL()) == url; },
            kPageLimitMs))
            << path;
    }
    void Timer(UINT id) { m_Panel.SendMessage(WM_TIMER, id, 0); }
    // The panel itself is hidden in these tests: the page's own style tells.
    bool AdShown() { return (m_Panel.AdDialog().GetStyle() & WS_VISIBLE) != 0; }

    test::web::PageServer m_Server;
};

TEST(AdvertAddress, TheGamesPageOnTheAdvertisementSiteCutAtWholeCharacters) {
    EXPECT_EQ(CRightViewDlg::AdvertAddress("http://ad.example", "Tictac"),
              "http://ad.example/MyGames/Hall/ad_Tictac.asp");
    const std::string site = "http://ad.example/" + std::string(230, 'x');
    const std::string cut = CRightViewDlg::AdvertAddress(site, "象棋象棋象棋");
    EXPECT_LE(cut.size(), 259u);
    EXPECT_EQ(platform::GbkPrefixLength(cut, cut.size()), cut.size());
}

TEST_F(AdvertTest, TheGamesInfoBuildsTheAddressFromTheAdvertisementSite) {
    tagGameInfo info{};
    std::strcpy(info.moduleShortName, "Tictac");
    m_Panel.SetGameInfo(&info);
    EXPECT_STREQ(m_Panel.AdUrl(), "") << "no site set: no page of the game's own";
    frame::StartValues().adSite = "http://127.0.0.1:1";
    m_Panel.SetGameInfo(&info);
    EXPECT_STREQ(m_Panel.AdUrl(), "http://127.0.0.1:1/MyGames/Hall/ad_Tictac.asp");
    frame::StartValues().adSite = frame::FrameStartValues{}.adSite;
}

TEST_F(AdvertTest, OnlyAWebAddressIsLoadedAndAnEmptyOneNotAtAll) {
    CADDialog& ad = m_Panel.AdDialog();
    for (const char* address : {"", "file:///etc/passwd", "javascript:alert(1)", "about:blank"}) {
        View()->vtbl->SetAdUrl(View(), address);
        Timer(CRightViewDlg::kFirstAdvertTimer);
        EXPECT_FALSE(ad.Navigate(address)) << address;
    }
    EXPECT_EQ(ad.GetBrowser().GetSafeHwnd(), nullptr) << "no engine for a panel without a page";
    // Without a page the card keeps its place.
    Timer(CRightViewDlg::kAdvertTimer);
    EXPECT_FALSE(AdShown());
}

TEST_F(AdvertTest, EachPageAnswersWhetherItIsAVideo) {
    ASSERT_NE(m_Server.Port(), 0);
    CADDialog& ad = m_Panel.AdDialog();
    const struct {
        const char* path;
        BYTE video;
    } pages[] = {
        {"/ad_video.html", 1}, {"/ad_still.html", 0}, {"/ad_video.html?again", 1}, {"/ad_plain.html", 0}};
    for (const auto& page : pages) {
        Load(page.path);
        ASSERT_TRUE(test::PumpUntil([&] { return ad.GetVideoFlag() == page.video; }, 10000)) << page.path;
        EXPECT_EQ(ad.IsVideoPage(), page.video != 0) << page.path;
    }
}

TEST_F(AdvertTest, AVideoKeepsTheCardWhileThePlayerPlaysAndTheRotationGoesOnOtherwise) {
    ASSERT_NE(m_Server.Port(), 0);
    Load("/ad_video.html");
    ASSERT_TRUE(test::PumpUntil([&] { return m_Panel.AdDialog().GetVideoFlag() == 1; }, 10000));
    m_Local.status = 2; // playing
    Timer(CRightViewDlg::kAdvertTimer);
    EXPECT_FALSE(AdShown()) << "the card stays while the player plays";
    m_Local.status = 1;
    Timer(CRightViewDlg::kAdvertTimer);
    EXPECT_TRUE(AdShown());
    Timer(CRightViewDlg::kCardTimer);
    EXPECT_FALSE(AdShown());

    // A page without a video is shown whatever the player does.
    Load("/ad_plain.html");
    ASSERT_TRUE(test::PumpUntil([&] { return m_Panel.AdDialog().GetVideoFlag() == 0; }, 10000));
    m_Local.status = 2;
    Timer(CRightViewDlg::kAdvertTimer);
    EXPECT_TRUE(AdShown());
    // Showing a user's card takes the page away.
    m_Panel.ShowUserCard(test::panels::kOther);
    EXPECT_FALSE(AdShown());
}

} // namespace
