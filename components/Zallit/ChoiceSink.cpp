/*
 * Stands between the props bar and the program's sink: calls are passed on to the target, and the
 * id of the prop last selected is kept on the way. SelectProperty turns the bar's index into an id
 * through the list given by SetProps, so that list must match the one the bar shows. Without a
 * target, calls return 0 or FALSE.
 */
#include "components/Zallit/ChoiceSink.h"

#include <algorithm>

void CChoiceSink::SetTarget(IPropertySink* sink) {
    // Setting the same sink again keeps the choice.
    if (sink != m_pTarget) {
        m_dwChosen = 0;
    }
    m_pTarget = sink;
}

void CChoiceSink::SetProps(const std::vector<tagPropertyItem>& props) {
    m_Props = props;
    // The choice is held by id, not by position: prop 12 stays chosen when it moves from index 0
    // to 3, and is dropped when its count falls to 0.
    const bool held = std::any_of(m_Props.begin(), m_Props.end(), [&](const tagPropertyItem& p) {
        return p.dwPropID == m_dwChosen && p.nCount > 0;
    });
    if (!held) {
        m_dwChosen = 0;
    }
}

BOOL CChoiceSink::UseProperty(int propId, LPCSTR targetName, int reserved1, int reserved2,
                              const void* data64) {
    // Dropped before the call, so a target that asks for the choice meanwhile finds none; it stays
    // dropped even when the target returns FALSE.
    m_dwChosen = 0;
    return m_pTarget != nullptr ? m_pTarget->UseProperty(propId, targetName, reserved1, reserved2, data64)
                                : FALSE;
}

int CChoiceSink::BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) {
    m_dwChosen = 0;
    return m_pTarget != nullptr ? m_pTarget->BuyPropertyFor(kind, propId, count, receiverName) : 0;
}

BOOL CChoiceSink::GiveProperty(int propId, LPCSTR receiverName) {
    return m_pTarget != nullptr ? m_pTarget->GiveProperty(propId, receiverName) : FALSE;
}

int CChoiceSink::BuyProperty(int propId) {
    return m_pTarget != nullptr ? m_pTarget->BuyProperty(propId) : 0;
}

void CChoiceSink::EndPickTarget() {
    if (m_pTarget != nullptr) {
        m_pTarget->EndPickTarget();
    }
}

void CChoiceSink::OnPickTargetMove(HWND window) {
    if (m_pTarget != nullptr) {
        m_pTarget->OnPickTargetMove(window);
    }
}

BOOL CChoiceSink::BeginPickTarget(LPSTR buffer, int size, HWND window) {
    return m_pTarget != nullptr ? m_pTarget->BeginPickTarget(buffer, size, window) : FALSE;
}

void CChoiceSink::Reserved7() {
    if (m_pTarget != nullptr) {
        m_pTarget->Reserved7();
    }
}

void CChoiceSink::OpenUrl(LPCSTR url) {
    if (m_pTarget != nullptr) {
        m_pTarget->OpenUrl(url);
    }
}

BOOL CChoiceSink::GetTargetAtCursor(LPSTR buffer, int size, HWND window) {
    return m_pTarget != nullptr ? m_pTarget->GetTargetAtCursor(buffer, size, window) : FALSE;
}

void CChoiceSink::SelectProperty(int index) {
    // An index outside the list, or a prop with count 0, clears the choice. The target still gets
    // the index as it came.
    const bool listed = index >= 0 && index < static_cast<int>(m_Props.size());
    m_dwChosen = listed && m_Props[static_cast<std::size_t>(index)].nCount > 0
                     ? m_Props[static_cast<std::size_t>(index)].dwPropID
                     : 0;
    if (m_pTarget != nullptr) {
        m_pTarget->SelectProperty(index);
    }
}

int CChoiceSink::PropertyRequest(int kind, const void* data, int length) {
    return m_pTarget != nullptr ? m_pTarget->PropertyRequest(kind, data, length) : 0;
}
