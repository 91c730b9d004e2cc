// The avatar picture on the real avatar component ("Faxel.dll") against a file server on loopback:
// the local faces without an address, the placeholder and one fetch with one, what a callback
// shows, the mouse hook, and a picture that goes while its fetch is running.

#include "lobby/core/picture/PictureEx.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Rect.h"
#include "platform/user/User.h"
#include "tests/components/Jarnic/DownloadServer.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::download::DownloadServer;

// A GIF of one 1 x 1 frame, told apart from the 96 x 120 faces by its size.
const unsigned char kTinyGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                  0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                  0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Keeps the message numbers in order of arrival, so a test can compare the whole sequence at once.
class RecordingHook : public IMouseEventHook {
public:
    std::vector<UINT> messages;
    int OnMouseEvent(UINT message, WPARAM, LPARAM) override {
        messages.push_back(message);
        return 0;
    }
};

// Each test gets its own program folder with the faces and the component, a folder of files to
// serve, and a hidden picture inside a visible parent. A test sets the inputs with Avatar, calls
// ShowAvatar, pumps messages and then tells the picture on show by its size or frame count.
class PictureExTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        fs::copy(ZB_BIN_DIR "/avatar", m_Folders.Linux("program/avatar"), fs::copy_options::recursive);
        // A link in the temporary folder lets a test take the component away without touching the
        // built library.
        fs::create_symlink(ZB_BIN_DIR "/Faxel.so", m_Folders.Linux("program/Faxel.so"));
        fs::create_directories(m_Folders.Linux("served"));
        std::ofstream(m_Folders.Linux("served/tiny.gif"), std::ios::binary)
            .write(reinterpret_cast<const char*>(kTinyGif), sizeof kTinyGif);
        std::ofstream(m_Folders.Linux("served/broken.gif"), std::ios::binary) << "no picture";
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
        m_Picture = std::make_unique<CPictureEx>();
        // The child is created without WS_VISIBLE, so it is ShowAvatar that has to make it appear.
        // Its rectangle measures 96 x 120, the size of the default faces.
        ASSERT_TRUE(m_Picture->Create("", WS_CHILD | SS_NOTIFY, CRect(10, 10, 106, 130), &m_Parent, 1067));
    }
    void TearDown() override {
        // The picture goes first: destroying the parent would destroy the child window while its
        // CPictureEx object still exists.
        m_Picture.reset();
        m_Parent.DestroyWindow();
    }
    // Starts the server on first use, so tests that need no address run without one.
    DownloadServer& Server() {
        if (!m_Server) {
            m_Server = std::make_unique<DownloadServer>(m_Folders.Linux("served"));
        }
        return *m_Server;
    }
    // Sets the inputs only; nothing is shown until the test calls ShowAvatar.
    void Avatar(const std::string& url, int sex, int face) {
        m_Picture->SetAvatarUrl(url.c_str());
        m_Picture->SetAvatarSex(sex);
        m_Picture->SetDefaultFace(face);
        m_Picture->SetAvatarUserID(40021);
    }
    // Size and frame count are checked together: a default face has two frames, the placeholder
    // eight.
    bool ShowsDefaultFace() const {
        const SIZE size = m_Picture->GetSize();
        return size.cx == 96 && size.cy == 120 && m_Picture->GetFrameCount() == 2;
    }
    bool ShowsPlaceholder() const { return m_Picture->GetFrameCount() == 8; }
    bool ShowsTinyGif() const { return m_Picture->GetSize().cx == 1 && m_Picture->GetSize().cy == 1; }

    test::TempFolders m_Folders;
    CWnd m_Parent;
    std::unique_ptr<CPictureEx> m_Picture;
    std::unique_ptr<DownloadServer> m_Server;
};

TEST_F(PictureExTest, WithoutAnAddressTheLocalFaceShowsAtOnceAndNothingIsFetched) {
    for (int sex : {1, 0, 2}) {
        Avatar("", sex, 3);
        ASSERT_TRUE(m_Picture->ShowAvatar());
        EXPECT_TRUE(m_Picture->IsWindowVisible());
        EXPECT_TRUE(ShowsDefaultFace()) << sex;
        EXPECT_TRUE(m_Picture->IsPlaying()) << "the default face blinks";
    }
    Server();
    // The condition is never true, so this pumps for the full 200 ms, well past the 50 ms after
    // which a fetch would start.
    test::PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(PictureExTest, WithAnAddressThePlaceholderShowsThenOneFetchBringsTheAvatar) {
    Avatar(Server().Url("/files/tiny.gif"), 1, 1);
    ASSERT_TRUE(m_Picture->ShowAvatar());
    EXPECT_TRUE(ShowsPlaceholder());
    EXPECT_TRUE(Server().Requests().empty()) << "the fetch waits 50 ms";
    // The 20 seconds are only an upper limit; pumping ends as soon as the avatar is on show.
    ASSERT_TRUE(test::PumpUntil([&] { return ShowsTinyGif(); }, 20000));
    // Comparing the whole list also proves that there was no second request.
    EXPECT_EQ(Server().Requests(), std::vector<std::string>{"/files/tiny.gif -"});
}

TEST_F(PictureExTest, AnAvatarThatCannotBeHadShowsTheDefaultFace) {
    // Two ways to fail: an answer that arrives but is no picture, and an error status from the
    // server. Both must end in the default face.
    for (const std::string path : {"/files/broken.gif", "/status/404"}) {
        Avatar(Server().Url(path), 0, 2);
        ASSERT_TRUE(m_Picture->ShowAvatar());
        ASSERT_TRUE(test::PumpUntil([&] { return ShowsDefaultFace(); }, 20000)) << path;
    }
}

TEST_F(PictureExTest, OnlyWebAddressesAreFetchedAndARefusedOneShowsTheDefaultFace) {
    // No avatar comes for an address the component refuses (the room's own file names, say).
    for (const char* refused : {"file:///etc/passwd", "face3.png"}) {
        Avatar(refused, 1, 1);
        ASSERT_TRUE(m_Picture->ShowAvatar());
        EXPECT_TRUE(ShowsPlaceholder()) << "until the fetch would start";
        EXPECT_TRUE(test::PumpUntil([&] { return ShowsDefaultFace(); }, 5000)) << refused;
    }
}

TEST_F(PictureExTest, ACallbackForAHiddenPictureChangesNothingAndAFileThatDoesNotLoadShowsTheFace) {
    Avatar("", 1, 0);
    ASSERT_TRUE(m_Picture->ShowAvatar());
    // While the picture is hidden, a delivered file must not replace the face already loaded.
    m_Picture->ShowWindow(SW_HIDE);
    const std::string tiny = m_Folders.Windows("served/tiny.gif");
    m_Picture->OnAvatarImage(tiny.c_str());
    // The result of a callback is looked at only after the waiting messages have run, because a
    // change may arrive through the message queue.
    test::PumpPending();
    EXPECT_TRUE(ShowsDefaultFace());

    m_Picture->ShowWindow(SW_SHOW);
    m_Picture->OnAvatarImage(tiny.c_str());
    test::PumpPending();
    EXPECT_TRUE(ShowsTinyGif());
    const std::string broken = m_Folders.Windows("served/broken.gif");
    // The tiny avatar is on show at this point, so seeing the face afterwards proves that a file
    // that fails to load replaces the old picture.
    m_Picture->OnAvatarImage(broken.c_str());
    test::PumpPending();
    EXPECT_TRUE(ShowsDefaultFace());
    // Null stands for no avatar at all and must leave the default face on show.
    m_Picture->OnAvatarImage(nullptr);
    test::PumpPending();
    EXPECT_TRUE(ShowsDefaultFace());
    EXPECT_FALSE(m_Picture->IsPlaying()) << "a delivered avatar shows its first frame unless animating";
}

TEST_F(PictureExTest, WithoutTheComponentNothingShows) {
    // The link has to go before ShowAvatar, which needs the component even for a local face
    // without an address.
    fs::remove(m_Folders.Linux("program/Faxel.so"));
    Avatar("", 1, 1);
    EXPECT_FALSE(m_Picture->ShowAvatar());
    EXPECT_FALSE(m_Picture->IsWindowVisible());
    EXPECT_EQ(m_Picture->GetFrameCount(), 0);
}

TEST_F(PictureExTest, TheHookHearsEveryMouseMessageFirst) {
    RecordingHook hook;
    m_Picture->SetMouseSink(&hook);
    // The loop runs from 512 to 518, the seven move and button messages. The wheel message sent
    // after it lies outside this range and must not reach the hook.
    for (UINT message = WM_MOUSEMOVE; message <= WM_RBUTTONDBLCLK; ++message) {
        m_Picture->SendMessage(message, 0, MAKELPARAM(5, 5));
    }
    m_Picture->SendMessage(WM_MOUSEWHEEL, 0, 0);
    EXPECT_EQ(hook.messages, (std::vector<UINT>{512, 513, 514, 515, 516, 517, 518}));
}

TEST_F(PictureExTest, APictureThatGoesDuringItsFetchHearsNothingAfterwards) {
    // The content need not be a picture; it only has to be large enough for the slow answer to be
    // still under way when the picture goes.
    std::ofstream(m_Folders.Linux("served/large.gif"), std::ios::binary) << std::string(256 * 1024, 'x');
    Avatar(Server().Url("/slow/large.gif"), 1, 1);
    ASSERT_TRUE(m_Picture->ShowAvatar());
    // Waits until the server has seen the request, so that the reset below falls into a running
    // fetch and not before it.
    ASSERT_TRUE(test::PumpUntil([&] { return !Server().Requests().empty(); }, 20000));
    m_Picture.reset(); // releases the component while the answer is still arriving
    // Gives a late callback 100 ms to arrive. There is no expectation here: the test passes if
    // nothing touches the destroyed picture.
    test::PumpUntil([] { return false; }, 100);
}

TEST_F(PictureExTest, AnimatingSwitchesAnAnimatedPictureOnScreen) {
    Avatar("", 1, 1);
    ASSERT_TRUE(m_Picture->ShowAvatar());
    m_Picture->SetAnimating(TRUE);
    EXPECT_TRUE(m_Picture->IsAnimating());
    // The face is animated and started playing when shown, so FALSE has to stop it at once and
    // TRUE has to start it again.
    m_Picture->SetAnimating(FALSE);
    EXPECT_FALSE(m_Picture->IsPlaying());
    m_Picture->SetAnimating(TRUE);
    EXPECT_TRUE(m_Picture->IsPlaying());
}

TEST_F(PictureExTest, ThePictureShowsTheParentsBackgroundUnderIt) {
    Avatar("", 1, 1);
    m_Picture->SetAvatarUrl("");
    ASSERT_TRUE(m_Picture->ShowAvatar());
    HDC screen = GetDC(m_Parent.GetSafeHwnd());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 300, 300};
    FillRect(screen, &all, red);
    // The red must be on the parent before this call, since the picture takes its background from
    // this device context.
    m_Picture->CaptureParentBackground(screen);
    ReleaseDC(m_Parent.GetSafeHwnd(), screen);
    DeleteObject(red);
    // Without a picture only the captured background is left to draw, and UpdateWindow paints it
    // at once instead of waiting for the message loop.
    m_Picture->UnLoad();
    m_Picture->UpdateWindow();
    // The point (50, 50) lies inside the picture, which covers (10, 10) to (106, 130) of the
    // parent.
    EXPECT_EQ(test::SurfacePixel(m_Parent.GetSafeHwnd(), 50, 50), RGB(255, 0, 0));
}

} // namespace
