// The frame's box with buttons of the caller's choosing, run for real with the platform's
// message-box responder choosing the button: its limits on counts and captions, its layout, and
// the number it gives back.

#include "frame/widgets/MessageBoxEx.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a real modal box and lets a responder stand in for the person at the screen. The responder
// is called while the box is up, so it can find the window, measure it and its buttons, and then
// return the number of the button to press. Run leaves the request and the measurements in the
// fixture, where the tests read them after DoModal has returned. Button numbers in answers and
// results count from one, while the setters index buttons from zero.
class MessageBoxExTest : public ::testing::Test {
protected:
    // The responder is global and holds references to the fixture and to Run's arguments, so it
    // must not outlive the test.
    void TearDown() override { platform::SetMessageBoxResponder({}); }

    // Runs a box whose responder answers `answer`, keeping what the responder saw and the layout
    // of the box while it was up.
    INT_PTR Run(CMessageBoxEx& box, int answer) {
        platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& request) {
            seen = request;
            // The window is found by its title alone, so the caption must be one that no other
            // open window carries.
            HWND window = FindWindow(nullptr, request.caption.c_str());
            RECT rect{};
            GetWindowRect(window, &rect);
            boxSize = SIZE{rect.right - rect.left, rect.bottom - rect.top};
            buttons.clear();
            for (int i = 0; i < static_cast<int>(request.buttons.size()); ++i) {
                RECT button{};
                HWND item = GetDlgItem(window, CMessageBoxEx::kFirstButtonId + i);
                GetWindowRect(item, &button);
                // Window rectangles are in screen coordinates. Both corners are converted to the
                // box's client area, so the layout does not depend on where the box was placed.
                POINT corners[2] = {{button.left, button.top}, {button.right, button.bottom}};
                ScreenToClient(window, &corners[0]);
                ScreenToClient(window, &corners[1]);
                buttons.push_back(RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
            }
            return answer;
        });
        return box.DoModal();
    }

    platform::MessageBoxRequest seen;
    SIZE boxSize{};
    std::vector<RECT> buttons;
};

TEST_F(MessageBoxExTest, CountsAndCaptionsKeepTheirLimits) {
    CMessageBoxEx box;
    EXPECT_STREQ(box.GetCaption(), "提示");
    box.SetButtonText(0, "early", TRUE); // before the count: nothing
    // One below and one above the accepted range of 1 to 10. A refused count leaves the box with
    // no buttons.
    for (UINT count : {0u, 11u}) {
        box.SetButtonCount(count);
        EXPECT_EQ(box.GetButtonCount(), 0u);
    }
    box.SetButtonCount(2);
    EXPECT_STREQ(box.GetButtonText(0), "");
    box.SetButtonText(2, "beyond", TRUE);
    box.SetButtonText(1, std::string(40, 'b').c_str(), TRUE);
    // A null text is accepted, and FALSE does not take the default away from button 1.
    box.SetButtonText(0, nullptr, FALSE);
    EXPECT_EQ(box.GetDefaultIndex(), 1u);
    EXPECT_EQ(std::string(box.GetButtonText(1)), std::string(31, 'b'));
    box.SetCaption("");
    box.SetCaption(nullptr);
    EXPECT_STREQ(box.GetCaption(), "提示");
    box.SetMessage(std::string(40, 'c').c_str(), std::string(2000, 't').c_str());
    EXPECT_EQ(std::string(box.GetCaption()), std::string(31, 'c'));
    EXPECT_EQ(std::string(box.GetText()).size(), 1023u);
    // A caption cut inside a double-byte character loses the whole character.
    box.SetCaption((std::string(30, 'x') + "中").c_str());
    EXPECT_EQ(std::string(box.GetCaption()), std::string(30, 'x'));
}

TEST_F(MessageBoxExTest, TheBoxIsLaidOutByItsButtonsAndText) {
    struct Case {
        UINT count;
        std::size_t textBytes;
        SIZE size;
        std::vector<LONG> lefts;
    };
    // Up to five buttons the width is 275 plus 85 for each button after the first: three give 445.
    // From there it is 125 per button less 10, so six give 740 and ten 1240; both rules give 615
    // at five. Height grows by 22 per extra line: with one button 35 bytes fit on a line and 36
    // need a second. The wider two-button box holds more per line, so 300 bytes add six lines and
    // give 258.
    const Case cases[] = {
        {1, 0, {275, 126}, {90}},
        {2, 0, {360, 126}, {70, 195}},
        {3, 0, {445, 126}, {50, 175, 300}},
        {5, 0, {615, 126}, {10, 135, 260, 385, 510}},
        // From six buttons on the box widens to hold its row.
        {6, 0, {740, 126}, {10, 135, 260, 385, 510, 635}},
        {10, 0, {1240, 126}, {10, 135, 260, 385, 510, 635, 760, 885, 1010, 1135}},
        {1, 35, {275, 126}, {90}},
        {1, 36, {275, 148}, {90}},
        {2, 300, {360, 126 + 22 * 6}, {70, 195}},
    };
    for (const Case& c : cases) {
        CMessageBoxEx box;
        box.SetButtonCount(c.count);
        for (UINT i = 0; i < c.count; ++i) {
            box.SetButtonText(i, ("B" + std::to_string(i)).c_str(), FALSE);
        }
        box.SetMessage("布局", std::string(c.textBytes, 't').c_str());
        EXPECT_EQ(Run(box, 1), 1) << c.count;
        EXPECT_EQ(boxSize.cx, c.size.cx) << c.count << " buttons, " << c.textBytes << " bytes";
        EXPECT_EQ(boxSize.cy, c.size.cy) << c.count << " buttons, " << c.textBytes << " bytes";
        // Fatal, because the loop below indexes the expected positions by the measured buttons.
        ASSERT_EQ(buttons.size(), c.lefts.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].left, c.lefts[i]) << c.count << " buttons, button " << i;
            EXPECT_EQ(buttons[i].right - buttons[i].left, 75);
            // Buttons are placed from the bottom edge, so they move down as the text grows: top 63
            // in a box 126 high, 195 in one 258 high.
            EXPECT_EQ(buttons[i].top, c.size.cy - 63);
            EXPECT_EQ(buttons[i].bottom - buttons[i].top, 21);
        }
    }
    // Without buttons the box is at its narrowest and shows none.
    EXPECT_EQ(CMessageBoxEx::BoxSize(0, 0).cx, 200);
}

TEST_F(MessageBoxExTest, TheButtonPressedGivesItsNumberAndCancellingGivesNone) {
    const char* const captions[] = {"一", "二", "三"};
    struct Case {
        int answer;
        INT_PTR result;
    };
    // With three buttons, 1 to 3 come back unchanged. Zero, a number past the last button and a
    // negative one all end as 0.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{0, 0}, Case{4, 0}, Case{-1, 0}}) {
        CMessageBoxEx box;
        box.SetMessage("服务器", "请选择");
        box.SetButtonCount(3);
        for (UINT i = 0; i < 3; ++i) {
            box.SetButtonText(i, captions[i], i == 1);
        }
        box.SetUserData(77);
        EXPECT_EQ(Run(box, c.answer), c.result) << "answer " << c.answer;
        EXPECT_EQ(seen.caption, "服务器");
        EXPECT_EQ(seen.text, "请选择");
        EXPECT_EQ(seen.buttons, (std::vector<std::string>{"一", "二", "三"}));
        EXPECT_EQ(box.GetUserData(), 77u);
    }
    // A box without buttons is not asked about and ends as cancelled.
    CMessageBoxEx empty;
    // Clears what the loop above recorded. An empty caption afterwards then shows that the
    // responder was never called.
    seen = {};
    EXPECT_EQ(Run(empty, 1), CMessageBoxEx::kNoButton);
    EXPECT_TRUE(seen.caption.empty());
}

TEST_F(MessageBoxExTest, WithoutAResponderAnUnseenBoxChoosesNoButton) {
    platform::SetMessageBoxResponder({});
    // With a display the box would really open and wait for somebody to press a button.
    if (!platform::IsMessageBoxUnseen()) {
        GTEST_SKIP() << "a display is present";
    }
    CMessageBoxEx box;
    box.SetButtonCount(2);
    box.SetButtonText(0, "是", TRUE);
    box.SetButtonText(1, "否", FALSE);
    // The first button is the default, yet it is not chosen on the user's behalf.
    EXPECT_EQ(box.DoModal(), CMessageBoxEx::kNoButton);
}

} // namespace
