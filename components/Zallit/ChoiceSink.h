#pragma once
// The sink the props bar calls: the program's sink, with the prop the player chose last kept for
// the programs that take "the chosen prop" (the lobby's mail attachment asks for it after the
// player clicked a prop in the bar and then the attachment square). The choice lasts until a prop
// is used or bought through the bar, the list no longer holds the prop, or another is chosen.

#include "components/Zallit/PropertyOperate.h"
#include "components/Zallit/PropertySink.h"

#include <vector>

class CChoiceSink final : public IPropertySink {
public:
    CChoiceSink() = default;
    ~CChoiceSink() = default;
    CChoiceSink(const CChoiceSink&) = delete;
    CChoiceSink& operator=(const CChoiceSink&) = delete;

    // The program's sink (null: none); a new sink drops the choice.
    void SetTarget(IPropertySink* sink);
    // The player's list, whose index the bar's choice names.
    void SetProps(const std::vector<tagPropertyItem>& props);
    // The prop chosen, 0 when none.
    DWORD Chosen() const { return m_dwChosen; }

    BOOL UseProperty(int propId, LPCSTR targetName, int reserved1, int reserved2,
                     const void* data64) override;
    int BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) override;
    BOOL GiveProperty(int propId, LPCSTR receiverName) override;
    int BuyProperty(int propId) override;
    void EndPickTarget() override;
    void OnPickTargetMove(HWND window) override;
    BOOL BeginPickTarget(LPSTR buffer, int size, HWND window) override;
    void Reserved7() override;
    void OpenUrl(LPCSTR url) override;
    BOOL GetTargetAtCursor(LPSTR buffer, int size, HWND window) override;
    void SelectProperty(int index) override;
    int PropertyRequest(int kind, const void* data, int length) override;

private:
    IPropertySink* m_pTarget = nullptr;
    std::vector<tagPropertyItem> m_Props;
    DWORD m_dwChosen = 0;
};
