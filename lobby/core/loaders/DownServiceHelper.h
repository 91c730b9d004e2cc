#pragma once
// The lobby's loader of the download service ("Jarnic.DLL", factory "CreateInstanceDownService"):
// made once by the control bar and shared by every lobby part that downloads (update packages, game
// installers, the instant-messaging program). A failed load keeps its text and leaves nothing
// loaded, and every download then falls back to the caller's own way.

#include "components/Jarnic/DownService.h"
#include "platform/base/Types.h"

class CDownServiceHelper {
public:
    CDownServiceHelper() = default;
    ~CDownServiceHelper();
    CDownServiceHelper(const CDownServiceHelper&) = delete;
    CDownServiceHelper& operator=(const CDownServiceHelper&) = delete;

    // Releases what is held, then loads the component and creates the service with the argument.
    // FALSE with the error text: "Can Not Load DLL.", "Can not
    // GetProcAddress(\"CreateInstanceDownService\")!", "CreateInstanceDownService() Failed" or "UnKnow Error
    // !".
    BOOL Create(int argument);
    void Release();

    BOOL IsReady() const { return m_pService != nullptr && m_pService->IsReady(); }
    // The task's handle, or null when the service is missing, not ready or refuses.
    HDOWNTASK AddTask(const tagDownloadTask* task) const;
    IDownService* GetService() const { return m_pService; }
    LPCSTR GetErrorText() const { return m_szErrorText; }

private:
    char m_szErrorText[260]{};
    HMODULE m_hModule = nullptr;
    IDownService* m_pService = nullptr;
};

// A task of priority 10; texts cut to their fields at a whole character.
tagDownloadTask MakeDownloadTask(int type, int flag, const char* title, const char* url, const char* folder);

// Packages and installers are fetched only over HTTPS.
bool IsInstallerUrl(const char* url);

// The bar's service, which the other lobby parts use; null until the bar made it.
extern CDownServiceHelper* g_pDownService;
