#include "platform/mfc/CmdTarget.h"

namespace {

using CodeAndId = CCmdTarget::CodeAndId;

// The code and id a WM_COMMAND or WM_NOTIFY carries; other messages carry none.
CodeAndId CodeAndIdOf(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // Menus and accelerators send no control: they are plain commands.
        return {lParam == 0 ? 0U : HIWORD(wParam), LOWORD(wParam)};
    }
    if (message == WM_NOTIFY && lParam != 0) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        return {header->code, static_cast<UINT>(header->idFrom)};
    }
    return {0, 0};
}

bool EntryTakes(const AFX_MSGMAP_ENTRY& entry, UINT message, const CodeAndId& codeAndId) {
    const UINT entryMessage = entry.pRegistered != nullptr ? *entry.pRegistered : entry.nMessage;
    if (entryMessage != message || (entry.pRegistered != nullptr && entryMessage == 0)) {
        return false;
    }
    if (message == WM_REFLECT_BASE + WM_COMMAND || message == WM_REFLECT_BASE + WM_NOTIFY) {
        return entry.nCode == codeAndId.code; // a control's own notifications, whatever its id
    }
    if (message != WM_COMMAND && message != WM_NOTIFY) {
        return true;
    }
    return entry.nCode == codeAndId.code && codeAndId.id >= entry.nID && codeAndId.id <= entry.nLastID;
}

} // namespace

bool CCmdTarget::DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return Dispatch(message, CodeAndIdOf(message, wParam, lParam), wParam, lParam, result);
}

bool CCmdTarget::Dispatch(UINT message, CodeAndId codeAndId, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const AFX_MSGMAP* map = GetMessageMap();
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry != nullptr && entry->pfn != nullptr;
             ++entry) {
            if (EntryTakes(*entry, message, codeAndId) && entry->pfn(this, message, wParam, lParam, result)) {
                return true;
            }
        }
    }
    return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    return Dispatch(WM_COMMAND, {static_cast<UINT>(nCode), nID}, wParam, lParam, &result) ? TRUE : FALSE;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
