#pragma once
// The props client stand-in: every slot the lobby's rooms and the frame call. It keeps the
// player's prop list (from the room's entries, prop id at 0 and count at 4, names from
// "PropBase\PropNames.ini" of the program folder), shows it in its bar in the window the program
// gives, and uses props through the program's `IPropertySink` as the real client does. A seat
// effect shows the prop's name over the given rectangle for a moment and then reports its end
// (the sink's slot 10 with the chair). The shop (slot 2 with a sink) is its own small window of
// the player's props, used on the target or bought there.

#include "components/Zallit/ChoiceSink.h"
#include "components/Zallit/PropBar.h"
#include "components/Zallit/PropShop.h"
#include "components/Zallit/PropertyOperate.h"

#include <string>
#include <vector>

class CPropsClient final : public IPropertyOperate {
public:
    CPropsClient();

    void Release() override;
    void SetProgramFolder(LPCSTR folder) override;
    void OpenShop(IPropertySink* sink) override;
    void SetTarget(LPCSTR name, int flag) override;
    void Reserved4() override {}
    BOOL IsKnownProp(int propId) override;
    void SetPropLevel(int level) override { m_nLevel = level; }
    void OnPropNotice(DWORD, WORD) override {}
    void ClearList() override;
    void HideWindows() override;
    void OnWindowActivated() override;
    void Reserved11() override {}
    void GetReportValues(DWORD* first, DWORD* second) override;
    BOOL IsPickingTarget() override { return m_Bar.IsPicking(); }
    BOOL Loudspeaker(IPropertySink* sink, LPCSTR userName) override;
    void PlayAnimation(int propId, const RECT* rect, const void* effect) override;
    void SelectSpecialProp(int kind) override { m_nSpecial = kind; }
    void AttachPropertyBar(IPropertySink* sink, HWND bar) override;
    void PlacePanel(const RECT* rect) override;
    BOOL IsChoosingTarget() override { return m_Bar.IsPicking(); }
    void EndPicking() override;
    void SetUserListWindow(HWND list) override { m_hUserList = list; }
    int Query(int code) override;
    void SetPropList(const void* entries, int count) override;
    void SetLocalUser(DWORD userId, LPCSTR name, int secondScore, int reserved, BYTE memberLevel) override;
    void Reserved25() override {}
    void ShowMyProps(int reserved) override;
    BOOL IsRefusedForLookon(int propId) override;
    BOOL RunProperty(int propId, LPCSTR text, const void* data, int slot, int reserved, HWND window) override;
    void OnPropService(const void* data, int length) override;
    int GetPropInfo(int propId, LPSTR picture, int pictureSize, LPSTR name, int nameSize) override;
    void Prepare() override {}
    int GetPropList(tagPropertyItem* items, int capacity) override;
    void SetOption(int kind, const void* value, int count) override;

    // What the tests and the bar read.
    const std::vector<tagPropertyItem>& Props() const { return m_Props; }
    const std::string& Target() const { return m_strTarget; }
    int Level() const { return m_nLevel; }
    int SpecialProp() const { return m_nSpecial; }
    CPropBar& Bar() { return m_Bar; }
    CPropShop& Shop() { return m_Shop; }

private:
    ~CPropsClient();
    void SetSink(IPropertySink* sink);
    void ShowProps();
    void SetEntries(const BYTE* entries, int count, int entrySize);
    std::string PropName(DWORD propId) const;
    std::string ProgramFile(const char* relative) const;

    std::string m_strFolder; // with its trailing backslash
    IPropertySink* m_pSink = nullptr;
    CChoiceSink m_Choice; // declared before the bar, which calls it
    CPropBar m_Bar;
    CPropShop m_Shop;
    HWND m_hUserList = nullptr;
    std::vector<tagPropertyItem> m_Props;
    std::string m_strTarget;
    std::string m_strOwnName;
    DWORD m_dwOwnId = 0;
    int m_nLevel = 0;
    int m_nSpecial = 0;
    int m_nServiceType = 0;
};
