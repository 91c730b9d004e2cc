/*
 * Records what the lobby does with two outside components, so that a test can compare it line by
 * line. A factory logs its arguments and hands out a probe object only when the version matches;
 * the object then logs the calls the tests look at, and deletes itself on Release. Both probes and
 * both factories write to one string, so the order of lines is the order of calls. A test reads
 * that string through one export and empties it through the other.
 */
#include "tests/lobby/components/OutsideProbe.h"

#include "components/QuerelDLL/Querel.h"
#include "components/Zallit/PropertyOperate.h"

#include <cstring>
#include <string>

namespace {

// Lives as long as the loaded library, not as long as a probe object, so the Release line can
// still be read while the library stays loaded.
std::string g_log;

void Log(const std::string& line) {
    g_log += line;
    g_log += '\n';
}

std::string Text(LPCSTR text) {
    return text != nullptr ? text : "(null)";
}

class CQuerelProbe final : public IQuerel {
public:
    void Release() override {
        Log("Release");
        // The holder gives up its pointer with this call; the line is logged first because nothing
        // of the object may be used afterwards.
        delete this;
    }
    void SetHelpPage(LPCSTR url) override { Log("SetHelpPage " + Text(url)); }
    // The record's first bytes are text in the tests.
    void SetPosition(LPCVOID record) override {
        // Takes exactly four bytes and looks for no terminator, so a record that is not null must
        // have at least four readable bytes.
        Log("SetPosition " + (record != nullptr ? std::string(static_cast<LPCSTR>(record), 4) : "(null)"));
    }
    void AddTopic(LPCSTR title, LPCSTR description) override {
        // The description is logged as its length only, which keeps a long text out of the
        // expected lines.
        Log("AddTopic " + Text(title) + " " + std::to_string(std::strlen(description)));
    }
    void SetUser(LPCSTR account, LPCSTR logonKey) override {
        // The key is logged as well, so a test can see whether it was handed over: an empty key
        // leaves the line ending in a space.
        Log("SetUser " + Text(account) + " " + Text(logonKey));
    }
    void SetCallMethod(ICallMethod* callMethod) override {
        Log(callMethod != nullptr ? "SetCallMethod" : "SetCallMethod (null)");
    }
    void SetMemberLevel(int level) override { Log("SetMemberLevel " + std::to_string(level)); }
};

class CPropertyOperateProbe final : public IPropertyOperate {
public:
    void Release() override {
        Log("Release");
        delete this;
    }
    void SetProgramFolder(LPCSTR folder) override { Log("SetProgramFolder " + Text(folder)); }
    void OpenShop(IPropertySink*) override { Log("OpenShop"); }
    void SetTarget(LPCSTR name, int flag) override {
        Log("SetTarget " + Text(name) + " " + std::to_string(flag));
    }
    void Reserved4() override {}
    // Answers without a log line, so a call to it does not show in a test's expected list.
    BOOL IsKnownProp(int) override { return FALSE; }
    void SetPropLevel(int level) override { Log("SetPropLevel " + std::to_string(level)); }
    void OnPropNotice(DWORD, WORD) override { Log("OnPropNotice"); }
    void ClearList() override { Log("ClearList"); }
    void HideWindows() override { Log("HideWindows"); }
    void OnWindowActivated() override { Log("OnWindowActivated"); }
    // The slots the frame calls; the lobby's tests do not.
    void Reserved11() override {}
    void GetReportValues(DWORD*, DWORD*) override {}
    BOOL IsPickingTarget() override { return FALSE; }
    BOOL Loudspeaker(IPropertySink*, LPCSTR) override { return FALSE; }
    void PlayAnimation(int, const RECT*, const void*) override {}
    void SelectSpecialProp(int) override {}
    void AttachPropertyBar(IPropertySink*, HWND) override {}
    void PlacePanel(const RECT*) override {}
    BOOL IsChoosingTarget() override { return FALSE; }
    void EndPicking() override {}
    void SetUserListWindow(HWND) override {}
    int Query(int) override { return 0; }
    void SetPropList(const void*, int) override {}
    void SetLocalUser(DWORD, LPCSTR, int, int, BYTE) override {}
    void Reserved25() override {}
    void ShowMyProps(int) override {}
    BOOL IsRefusedForLookon(int) override { return FALSE; }
    BOOL RunProperty(int, LPCSTR, const void*, int, int, HWND) override { return FALSE; }
    void OnPropService(const void*, int) override {}
    int GetPropInfo(int, LPSTR, int, LPSTR, int) override { return 0; }
    void Prepare() override {}
    int GetPropList(tagPropertyItem*, int) override { return 0; }
    void SetOption(int, const void*, int) override {}
};

} // namespace

extern "C" IQuerel* dllCreateQuerel(DWORD version, LPCSTR serverAddress, WORD serverPort) {
    Log("dllCreateQuerel " + std::to_string(version) + " " + Text(serverAddress) + " " +
        std::to_string(serverPort));
    // The call is already in the log when a wrong version is turned away with null.
    return version == QUEREL_VERSION ? new CQuerelProbe() : nullptr;
}

extern "C" IPropertyOperate* dllCreatePropertyOperate(DWORD version) {
    Log("dllCreatePropertyOperate " + std::to_string(version));
    return version == PROPERTY_OPERATE_VERSION ? new CPropertyOperateProbe() : nullptr;
}

extern "C" const char* ProbeCalls() {
    // The pointer goes into the live log: the next logged line or a clear can make it invalid, so
    // the caller copies the text first.
    return g_log.c_str();
}

extern "C" void ProbeClear() {
    g_log.clear();
}
