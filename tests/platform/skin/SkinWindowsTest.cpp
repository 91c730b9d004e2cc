/*
 * Checks the skinned frame, dialog and message box through their public calls, with nobody at the
 * screen. The frame has to delete its own C++ object when its window goes, the popup dialog is
 * compared with a child one, and the message box is answered by an installed responder that
 * records the flags it was given.
 */
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/skin/SkinDialog.h"
#include "platform/skin/SkinFrameWnd.h"
#include "platform/skin/SkinMessageBox.h"

#include <gtest/gtest.h>

namespace {

// A frame of the lobby's kind: made by run-time class, it goes with its window.
class CTestFrame : public CSkinFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)

public:
    // Static, because the test reads it after the object itself is gone.
    static bool s_deleted;
    ~CTestFrame() override { s_deleted = true; }
};
bool CTestFrame::s_deleted = false;
IMPLEMENT_DYNCREATE(CTestFrame, CSkinFrameWnd)

TEST(SkinWindows, FrameMadeByRunTimeClassHasNoSystemCaptionAndDeletesItself) {
    CObject* object = RUNTIME_CLASS(CTestFrame)->CreateObject();
    ASSERT_NE(nullptr, object);
    ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    auto* frame = static_cast<CTestFrame*>(object);
    ASSERT_TRUE(
        frame->CreateEx(0, nullptr, "Vantorio", WS_OVERLAPPEDWINDOW, 0, 0, 800, 540, nullptr, nullptr));
    EXPECT_EQ(0u, frame->GetStyle() & WS_CAPTION);
    EXPECT_EQ(CSkinFrameWnd::kCaptionHeight, frame->GetCaptionHeight());
    // The window's end deletes the object, so from here on the frame pointer dangles and only the
    // static flag may be read.
    frame->DestroyWindow();
    EXPECT_TRUE(CTestFrame::s_deleted);
}

TEST(SkinWindows, SkinnedDialogOffsetAndColour) {
    platform::DialogTemplate t;
    t.id = 4101;
    t.style = WS_POPUP;
    t.cx = 100;
    t.cy = 50;
    platform::RegisterDialogTemplate(t);
    t.id = 4102;
    t.style = WS_CHILD;
    platform::RegisterDialogTemplate(t);
    CSkinDialog popup(4101, nullptr);
    ASSERT_TRUE(popup.Create(4101));
    EXPECT_EQ(CSkinDialog::kCaptionHeight, popup.GetYExcursionPos());
    popup.SetSkinColor(0x00123456, 0);
    EXPECT_EQ(0x00123456u, popup.GetSkinColor());
    CSkinDialog child(4102, &popup);
    ASSERT_TRUE(child.Create(4102, &popup));
    // The child style leaves no caption to step over, so the offset is 0 where the popup's is
    // kCaptionHeight.
    EXPECT_EQ(0, child.GetYExcursionPos());
    EXPECT_EQ(&popup, child.GetParent());
}

TEST(SkinWindows, SkinnedMessageBoxIsTopMostWhenAskedAndAnsweredUnseen) {
    UINT flags = 0;
    platform::SetMessageBoxResponder([&flags](const platform::MessageBoxRequest& request) {
        flags = request.flags;
        return IDYES;
    });
    EXPECT_EQ(IDYES,
              CSkinMessageBox::Show(nullptr, "道具系统已升级", "提示", MB_YESNO | MB_ICONINFORMATION, TRUE));
    EXPECT_EQ(MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST, flags);
    // The last argument alone decides about MB_TOPMOST: TRUE added it above, FALSE takes it out
    // even though the caller passed it.
    EXPECT_EQ(IDYES, CSkinMessageBox::Show(nullptr, "x", "提示", MB_YESNO | MB_TOPMOST, FALSE));
    EXPECT_EQ(MB_YESNO, flags);
    // The responder refers to the local flags, so it must be taken out before this function
    // returns.
    platform::SetMessageBoxResponder({});
}

} // namespace
