#pragma once
// The administrator's timed messages (dialog 327, "消息发布"): 20 rows, each a message with its
// scope, advertisement flag, first and last day and repeat interval, kept in "ManagerMsg.ini".
// A running row notes its repeats on the one-second timer; the form sends nothing itself (it is
// given no link). The rows scroll inside the 800 x 600 window over 2400 pixels.

#include "lobby/services/ManagerMsg.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"

#include <array>
#include <ctime>
#include <memory>
#include <string>

class CDlgManagerMessage : public CDialog {
public:
    static constexpr UINT kTemplateId = 327;
    static constexpr UINT_PTR kTimer = 1;
    static constexpr int kRowStep = 120;
    enum ControlId { kStartAll = 1289, kSaveAll = 1222 };
    // A row's controls: 1000 + 100 x row + these.
    enum RowControl {
        kText = 0,
        kScope1 = 1,
        kScope2 = 2,
        kScope3 = 3,
        kAdvert = 5,
        kSend = 6,
        kPreview = 7,
        kFirstDay = 8,
        kLastDay = 9,
        kInterval = 10
    };
    static int RowControlId(int row, int part) { return 1000 + 100 * row + part; }

    explicit CDlgManagerMessage(CWnd* parent = nullptr);
    ~CDlgManagerMessage() override;

    // The file the rows live in ("ManagerMsg.ini" in the current directory by default).
    void SetFile(std::string file) { m_File = std::move(file); }

    BOOL OnInitDialog() override;
    // Starting collects the row first; a day that does not read is refused and the row stays.
    void ToggleRow(int row);
    void SaveAll();
    bool IsRunning(int row) const { return m_Rows[row] != nullptr && m_Rows[row]->running; }
    const tagManagerMsg& RowMessage(int row) const { return m_Rows[row]->message; }
    // One tick of the timer at `now`.
    void Tick(std::time_t now);
    void ScrollTo(int position);
    int ScrollPosition() const { return m_nScroll; }

    void OnTimer(UINT_PTR nIDEvent) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;
    void OnClose() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override { OnClose(); }

private:
    struct Row {
        tagManagerMsg message{};
        bool running = false;
        CEdit text, firstDay, lastDay, interval;
        CButton scopes[3], advert, send, preview;
    };
    void CreateRow(int row);
    void ShowRow(int row);
    // The row's values from its controls; false (with a message) for a day that does not read.
    bool CollectRow(int row);
    void EnableRow(int row, bool enable);
    void DestroyRows();

    std::array<std::unique_ptr<Row>, manager::kRows> m_Rows;
    RECT m_FirstRow[11] = {};
    HFONT m_hFont = nullptr;
    int m_nScroll = 0;
    std::string m_File = "ManagerMsg.ini";
};
