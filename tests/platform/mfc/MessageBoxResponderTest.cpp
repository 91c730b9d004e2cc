/*
 * Checks how a message box is answered when nobody sees it. The flags determine a default and a
 * cancel button; a responder set for the whole process may choose the answer, and the default
 * button stands in when there is none or its answer does not fit the box. Because the responder
 * outlives a test, it is cleared with an empty function.
 */
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBoxTypes.h"

#include <gtest/gtest.h>

namespace {

struct DefaultCase {
    UINT flags;
    int defaultButton;
    // 0 when the box has no cancel answer, as with Yes/No.
    int cancelButton;
};

TEST(MessageBoxResponder, DefaultAndCancelButtonsFollowTheFlags) {
    const DefaultCase cases[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK, IDOK}, // no second button: the first
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, IDCANCEL},
        {MB_YESNO, IDYES, 0},
        {MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST, IDNO, 0},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE, 0},
        {MB_RETRYCANCEL, IDRETRY, IDCANCEL},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, IDTRYAGAIN, IDCANCEL},
    };
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(c.defaultButton, platform::MessageBoxDefaultButton(c.flags)) << std::hex << c.flags;
        EXPECT_EQ(c.cancelButton, platform::MessageBoxCancelButton(c.flags)) << std::hex << c.flags;
    }
}

TEST(MessageBoxResponder, ResponderSeesTheBoxAndChoosesAnAnswerTheBoxHas) {
    platform::MessageBoxRequest seen;
    // The responder captures a local by reference, so it must be replaced before this test
    // returns.
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& request) {
        seen = request;
        return request.flags & MB_YESNO ? IDNO : IDOK;
    });
    platform::MessageBoxRequest request;
    request.caption = "提示";
    request.text = "邮件已发送成功";
    request.flags = MB_YESNO | MB_ICONQUESTION;
    EXPECT_EQ(IDNO, platform::AnswerUnseenMessageBox(request));
    EXPECT_EQ("提示", seen.caption);
    EXPECT_EQ("邮件已发送成功", seen.text);
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, seen.flags);

    // An answer the box cannot give (OK on a Yes/No box) counts as the default button.
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return IDOK; });
    // With No as the default, IDNO can come neither from the responder's IDOK nor from simply
    // taking the first button.
    request.flags = MB_YESNO | MB_DEFBUTTON2;
    EXPECT_EQ(IDNO, platform::AnswerUnseenMessageBox(request));
    platform::SetMessageBoxResponder({});
    EXPECT_FALSE(platform::HasMessageBoxResponder());
}

TEST(MessageBoxResponder, WithoutResponderTheDefaultButtonAnswersAndTheTextGoesToStandardError) {
    platform::SetMessageBoxResponder({});
    platform::MessageBoxRequest request;
    request.caption = "连接出错";
    request.text = "连接出错!下载失败!";
    // The second button is the default, so IDCANCEL shows that the flags were followed.
    request.flags = MB_OKCANCEL | MB_DEFBUTTON2;
    testing::internal::CaptureStderr();
    EXPECT_EQ(IDCANCEL, platform::AnswerUnseenMessageBox(request));
    const std::string output = testing::internal::GetCapturedStderr();
    // The request holds GBK text, while standard error gets UTF-8, hence the conversion before
    // searching.
    EXPECT_NE(std::string::npos, output.find(platform::GbkToUtf8("连接出错!下载失败!"))) << output;

    // A server's text cannot send the terminal commands.
    request.caption = "\x1B]0;title\x07";
    // Escape and bell come out as one question mark apiece and the printable rest is kept, so the
    // caption reads "?]0;title?".
    request.text = "\x1B[2Jgone";
    testing::internal::CaptureStderr();
    platform::AnswerUnseenMessageBox(request);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[message box] ?]0;title?: ?[2Jgone\n");
}

} // namespace
