#pragma once
// The message box a server describes (dialog 313): its title, text, up to ten buttons with the
// default one, modal or not, and a countdown that presses the default button by itself. A button
// answers the server on the link the record came from (main 200 sub 14), opens a page, or both.

#include "lobby/core/wire/LogonRecords.h"
#include "platform/mfc/Static.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ISocketLine;

constexpr UINT IDD_MSGBOX = 313;
constexpr int IDC_MSGBOX_TEXT = 1207;
constexpr int IDC_MSGBOX_FIRST_BUTTON = 103;
constexpr UINT IDT_MSGBOX_COUNTDOWN = 10;
constexpr int MSGBOX_MAX_BUTTONS = 10;
constexpr int MSGBOX_ACTION_ANSWER = 1;
constexpr int MSGBOX_ACTION_OPEN = 2;
constexpr int MSGBOX_ACTION_ANSWER_OPEN = 3;
constexpr int MSGBOX_ACTION_ANSWER_MARK = 11;

class CDlgMsgBox : public CSkinDialog {
    DECLARE_DYNAMIC(CDlgMsgBox)

public:
    // Opens a button's page; by default the lobby page, a browser window or the boxes' shared web
    // pop-up, by the page's mode (OpenWebOrder).
    using PageOpener = std::function<void(const tagWebOpenInfo& page)>;
    // Hears the end of each modal run with the record and its result action.
    using ModalEnded = std::function<void(const CMD_LS_MessageBox& record, int resultAction)>;

    explicit CDlgMsgBox(CWnd* parent);
    ~CDlgMsgBox() override;

    // Copies the record and keeps the link the answers go to (null: no answer); no countdown, no
    // press yet.
    void SetMessageBox(const CMD_LS_MessageBox& record, ISocketLine* link);
    void SetCountdown(WORD seconds);
    void SetPageOpener(PageOpener opener) { m_PageOpener = std::move(opener); }
    void SetModalEnded(ModalEnded ended) { m_ModalEnded = std::move(ended); }
    // Ends a modal run and destroys the window; a record waiting for the run is dropped (the owner
    // closes its boxes when it goes).
    void CloseBox();
    // Shows the record: modally when its modal byte is set, else modeless and shown at once.
    void ShowRecord();
    // A server's record in place of the one before: the previous window goes, the record shows
    // with its countdown (0: none). While a modal run of the box is on, the record waits for its end.
    void ShowServerBox(const CMD_LS_MessageBox& record, ISocketLine* link, WORD countdown);
    BOOL IsRunningModal() const { return m_bRunningModal; }

    // Runs the action of a button (answer, page, both); beyond the button count nothing.
    void DoButtonAction(int index);
    int GetResultAction() const { return m_nResultAction; }
    const CMD_LS_MessageBox& GetRecord() const { return m_Record; }
    // The width of a button for its caption, with the box's character width.
    static int ButtonWidth(int averageCharWidth, std::size_t captionBytes) {
        return averageCharWidth * static_cast<int>(captionBytes) + 31;
    }
    // The text's height for the box width: lines of (width - 40) / (char width + 1) bytes.
    static int TextHeight(int width, int averageCharWidth, int charHeight, std::size_t textBytes);
    // Return inside the box presses the default button and closes the box; the key is consumed.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnClose() override;
    DECLARE_MESSAGE_MAP()

private:
    // Ends a modal run or destroys the window; a waiting record then shows.
    void EndBox();
    void Layout();
    void CreateButtons(int averageCharWidth);
    void Answer(int index);
    void PressAndClose(int index);

    CStatic m_stText;
    BOOL m_bButtonPressed = FALSE;
    CMD_LS_MessageBox m_Record{};
    std::vector<std::unique_ptr<CCoolButtonEx>> m_arrButtons;
    ISocketLine* m_pLink = nullptr;
    BOOL m_bCountdown = FALSE;
    int m_nCountdown = 0;
    std::string m_strDefaultCaption;
    int m_nResultAction = 0;
    BOOL m_bRunningModal = FALSE;
    PageOpener m_PageOpener;
    ModalEnded m_ModalEnded;
    struct Waiting {
        CMD_LS_MessageBox record;
        ISocketLine* link;
        WORD countdown;
    };
    std::optional<Waiting> m_Waiting;
};

// Opens a server's web order: mode 1 on the lobby page, 2 in a new browser window (maximised by
// its flag), 3 in the web pop-up the message boxes share, at the order's size. Only http and https
// pages open; any other mode opens nothing.
void OpenWebOrder(const tagWebOpenInfo& page);
