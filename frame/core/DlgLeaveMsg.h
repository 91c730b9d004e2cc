#pragma once
// The leave-message window (template 432, "留言板操作界面"): the player picks a phrase for his
// table's message board from the phrase file "留言板.ini" and the way he pays; the title bar's
// leave-message button runs it and, on OK, the core sends the choice to the room.

#include "frame/widgets/ColorListCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"
#include "platform/skin/SkinScrollWnd.h"

#include <string>
#include <vector>

class CDlgLeaveMsg : public CSkinDialog {
public:
    static constexpr UINT kTemplateId = 432;
    static constexpr UINT kMarksBitmap = 434;
    static constexpr int kPhraseList = 1210;
    static constexpr int kTableLabel = 1203;
    // The list holds at most this many phrases, so that the index sent is the phrase chosen.
    static constexpr int kMaxPhrases = 256;
    static constexpr int kMaxPhraseChars = 127;
    // The payment choices and the codes the room takes for them.
    enum Payment { kPayZo = 0, kPayGold = 1 };

    explicit CDlgLeaveMsg(CWnd* parent);
    ~CDlgLeaveMsg() override;

    // The caller passes the room name; nothing is kept.
    void SetTableInfo(const void*) {}
    // The table shown, counted from 0.
    void SetTableNumber(WORD table) { m_nTable = table; }
    BYTE GetChosenPhrase() const { return static_cast<BYTE>(m_nPhrase); }
    int GetPayment() const { return m_nPayment; }
    // 2 for "1Zo币", 1 for "15000金币".
    BYTE GetPaymentCode() const { return m_nPayment == kPayZo ? 2 : 1; }

    // Where the phrase file lies: the user data folder for a system whose major version is above
    // 5, the program folder otherwise.
    static std::string PhraseFile(DWORD majorVersion);
    // Keys "1", "2", ... of section config until one is missing or empty, at most kMaxPhrases.
    static std::vector<std::string> ReadPhrases(const std::string& file);
    // The phrases the list offers: the phrase file's, or when the user data folder's is missing
    // or empty those of the program folder's file, which the program ships.
    static std::vector<std::string> Phrases(DWORD majorVersion);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnDestroy() override;

    CColorListCtrl& PhraseList() { return m_List; }
    CCoolButtonEx& OkButton() { return m_btOK; }
    // The skinned scroll frame around the phrase list.
    CSkinScrollWnd& ListFrame() { return m_ScrollBar; }
    // The two marks' click rectangles.
    static RECT ChoiceRect(int choice);

private:
    void PlaceControls();

    CCoolButtonEx m_btOK;
    CColorListCtrl m_List;
    HFONT m_hFont = nullptr;
    HBITMAP m_hMarks = nullptr;
    CSkinScrollWnd m_ScrollBar;
    int m_nPayment = kPayZo;
    int m_nTable = 0;
    int m_nPhrase = -1;
};
