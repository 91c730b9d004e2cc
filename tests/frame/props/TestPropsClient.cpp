// A props client for the frame's tests: the real factory and interface of the component, which
// writes each call it gets as a line of its log, so that a test sees what the frame asked of it.
// Its prop list is made of the room's entries it was given (prop id at 0, count at 4).

#include "components/Zallit/PropertyOperate.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The factory at the end hands out a client whose calls append lines to this log, and the exported
// test functions read it, empty it or set one answer. Log and answer belong to the library rather
// than to a client, so they outlive Release. The prop list is the exception: it lives in the
// client, filled by SetOption and read back by GetPropList.
std::string g_Log;
BOOL g_bLoudspeakerResult = TRUE;

void Log(const std::string& line) {
    g_Log += line;
    g_Log += '\n';
}

std::string Text(LPCSTR text) {
    // A null pointer gets a mark of its own, so a log line tells it from an empty text.
    return text != nullptr ? text : "(null)";
}

std::string Rect(const RECT* rect) {
    if (rect == nullptr) {
        return "(null)";
    }
    return std::to_string(rect->left) + "," + std::to_string(rect->top) + "," + std::to_string(rect->right) +
           "," + std::to_string(rect->bottom);
}

// Copies the bytes instead of casting the pointer, so the value may lie at any alignment; four
// bytes must be readable.
DWORD Dword(const void* data) {
    DWORD value = 0;
    std::memcpy(&value, data, sizeof(value));
    return value;
}

class CTestPropsClient final : public IPropertyOperate {
public:
    void Release() override {
        Log("Release");
        // Pairs with the new in the factory. The line is logged first, and nothing may touch the
        // object afterwards.
        delete this;
    }
    void SetProgramFolder(LPCSTR folder) override { Log("SetProgramFolder " + Text(folder)); }
    void OpenShop(IPropertySink* sink) override { Log(sink != nullptr ? "OpenShop sink" : "OpenShop none"); }
    void SetTarget(LPCSTR name, int flag) override {
        Log("SetTarget " + Text(name) + " " + std::to_string(flag));
    }
    void Reserved4() override {}
    BOOL IsKnownProp(int) override { return FALSE; }
    void SetPropLevel(int level) override { Log("SetPropLevel " + std::to_string(level)); }
    void OnPropNotice(DWORD value, WORD word) override {
        Log("OnPropNotice " + std::to_string(value) + " " + std::to_string(word));
    }
    void ClearList() override { Log("ClearList"); }
    void HideWindows() override { Log("HideWindows"); }
    void OnWindowActivated() override { Log("OnWindowActivated"); }
    void Reserved11() override {}
    void GetReportValues(DWORD*, DWORD*) override {}
    BOOL IsPickingTarget() override { return FALSE; }
    BOOL Loudspeaker(IPropertySink*, LPCSTR userName) override {
        Log("Loudspeaker " + Text(userName));
        return g_bLoudspeakerResult;
    }
    void PlayAnimation(int propId, const RECT* rect, const void* effect) override {
        // Of the effect only the first four bytes are logged, as a number; a null effect logs 0
        // just as a zero value does.
        Log("PlayAnimation " + std::to_string(propId) + " " + Rect(rect) + " " +
            std::to_string(effect != nullptr ? Dword(effect) : 0));
    }
    void SelectSpecialProp(int kind) override { Log("SelectSpecialProp " + std::to_string(kind)); }
    void AttachPropertyBar(IPropertySink*, HWND) override { Log("AttachPropertyBar"); }
    void PlacePanel(const RECT* rect) override { Log("PlacePanel " + Rect(rect)); }
    BOOL IsChoosingTarget() override { return FALSE; }
    void EndPicking() override {}
    void SetUserListWindow(HWND) override {}
    int Query(int code) override {
        Log("Query " + std::to_string(code));
        return 0;
    }
    // Leaves no line and stores nothing: the list that GetPropList returns comes from SetOption
    // alone.
    void SetPropList(const void*, int) override {}
    void SetLocalUser(DWORD userId, LPCSTR name, int secondScore, int, BYTE memberLevel) override {
        Log("SetLocalUser " + std::to_string(userId) + " " + Text(name) + " " + std::to_string(secondScore) +
            " " + std::to_string(memberLevel));
    }
    void Reserved25() override {}
    void ShowMyProps(int) override { Log("ShowMyProps"); }
    BOOL IsRefusedForLookon(int) override { return FALSE; }
    BOOL RunProperty(int propId, LPCSTR text, const void* data, int slot, int, HWND window) override {
        // The file's name without its folder: the tests' folders differ from run to run.
        std::string name = Text(text);
        // Only a backslash counts as a separator; a text without one, such as "you", is logged
        // whole.
        const std::size_t cut = name.find_last_of('\\');
        if (cut != std::string::npos) {
            name = name.substr(cut + 1);
        }
        // Any data that is not null is read as a whole RECT, so the caller must pass at least that
        // many bytes.
        Log("RunProperty " + std::to_string(propId) + " " + name + " " +
            Rect(static_cast<const RECT*>(data)) + " " + std::to_string(slot) +
            (window != nullptr ? " window" : " nowindow"));
        return TRUE;
    }
    void OnPropService(const void* data, int length) override {
        // Logs the length and the first byte only; null or empty data gives 0 in the byte's place.
        Log("OnPropService " + std::to_string(length) + " " +
            std::to_string(data != nullptr && length > 0 ? *static_cast<const BYTE*>(data) : 0));
    }
    int GetPropInfo(int propId, LPSTR, int, LPSTR, int) override {
        Log("GetPropInfo " + std::to_string(propId));
        return 0;
    }
    void Prepare() override { Log("Prepare"); }
    int GetPropList(tagPropertyItem* items, int capacity) override {
        Log("GetPropList " + std::to_string(capacity));
        int filled = 0;
        // Stops at the smaller of the caller's capacity and the stored entries, so a zero or
        // negative capacity fills nothing.
        for (; filled < capacity && filled < static_cast<int>(m_Entries.size()); ++filled) {
            const std::vector<BYTE>& entry = m_Entries[static_cast<std::size_t>(filled)];
            items[filled].dwPropID = Dword(entry.data());
            // The count is low byte first: bytes 2, 0 give 2, and 44, 1 give 300.
            items[filled].nCount = entry[4] | (entry[5] << 8);
            std::snprintf(items[filled].szName, sizeof(items[filled].szName), "prop%u",
                          static_cast<unsigned>(items[filled].dwPropID));
        }
        return filled;
    }
    void SetOption(int kind, const void* value, int count) override {
        std::string line = "SetOption " + std::to_string(kind);
        if (kind == PROPERTY_OPTION_PROP_LIST) {
            // Each new list replaces the old one, so a null value or a count of 0 leaves it empty.
            m_Entries.clear();
            const BYTE* bytes = static_cast<const BYTE*>(value);
            for (int i = 0; bytes != nullptr && i < count; ++i) {
                // Entries are ten bytes apart, so entry 1 is bytes 10 to 19. They are copied, and
                // the caller's buffer need not outlive the call.
                m_Entries.emplace_back(bytes + 10 * i, bytes + 10 * i + 10);
            }
            line += " " + std::to_string(count);
        } else if (kind == PROPERTY_OPTION_SKIN_FOLDER) {
            line += " " + Text(static_cast<LPCSTR>(value));
        }
        // Other kinds log their number alone, as in "SetOption 3".
        Log(line);
    }

private:
    std::vector<std::vector<BYTE>> m_Entries;
};

} // namespace

extern "C" __attribute__((visibility("default"))) IPropertyOperate* dllCreatePropertyOperate(DWORD version) {
    // A version mismatch yields null and leaves no line in the log.
    if (version != PROPERTY_OPERATE_VERSION) {
        return nullptr;
    }
    Log("Create");
    return new CTestPropsClient;
}

// What the client was asked since the last clear, a call a line.
extern "C" __attribute__((visibility("default"))) const char* ZallitTestLog() {
    // The pointer goes stale once the log grows or is cleared, so callers copy the text at once.
    return g_Log.c_str();
}

extern "C" __attribute__((visibility("default"))) void ZallitTestClear() {
    // Empties the log only; the prop list and the loudspeaker answer stay.
    g_Log.clear();
}

// What the loudspeaker operation answers from now on.
extern "C" __attribute__((visibility("default"))) void ZallitTestSetLoudspeaker(BOOL result) {
    // Holds until set again, even across a clear or a new client.
    g_bLoudspeakerResult = result;
}
