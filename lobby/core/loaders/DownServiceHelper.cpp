/*
 * Loads the download service, owns it together with its library, and builds and passes on the
 * tasks given to it. Create runs its steps in order, and any failure leaves the text set and the
 * members null; AddTask then answers null.
 */
#include "lobby/core/loaders/DownServiceHelper.h"

#include "platform/base/Gbk.h"
#include "platform/sys/Library.h"

#include <cctype>
#include <cstring>

CDownServiceHelper* g_pDownService = nullptr;

namespace {

constexpr int kPriority = 10;

} // namespace

tagDownloadTask MakeDownloadTask(int type, int flag, const char* title, const char* url, const char* folder) {
    tagDownloadTask task;
    task.nType = type;
    task.nFlag = flag;
    task.nPriority = kPriority;
    platform::CopyGbk(task.szTitle, title != nullptr ? title : "");
    platform::CopyGbk(task.szUrl, url != nullptr ? url : "");
    platform::CopyGbk(task.szFolder, folder != nullptr ? folder : "");
    return task;
}

bool IsInstallerUrl(const char* url) {
    static constexpr char kScheme[] = "https://";
    if (url == nullptr || std::strlen(url) <= sizeof(kScheme) - 1) {
        return false;
    }
    for (size_t i = 0; i < sizeof(kScheme) - 1; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

CDownServiceHelper::~CDownServiceHelper() {
    Release();
    // Only the shared helper clears the global pointer; destroying another one leaves it as it is.
    if (g_pDownService == this) {
        g_pDownService = nullptr;
    }
}

void CDownServiceHelper::Release() {
    if (m_pService != nullptr) {
        if (m_pService->IsReady()) {
            m_pService->Release();
        }
        m_pService = nullptr;
    }
    if (m_hModule != nullptr) {
        ::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

BOOL CDownServiceHelper::Create(int argument) {
    Release();
    m_szErrorText[0] = '\0';
    try {
        m_hModule = ::LoadLibraryA("Jarnic.DLL");
        if (m_hModule == nullptr) {
            throw "Can Not Load DLL.";
        }
        auto create = ProcAddressAs<CreateInstanceDownServiceProc>(m_hModule, "CreateInstanceDownService");
        if (create == nullptr) {
            throw "Can not GetProcAddress(\"CreateInstanceDownService\")!";
        }
        m_pService = create(DOWN_SERVICE_VERSION, argument);
        if (m_pService == nullptr) {
            throw "CreateInstanceDownService() Failed";
        }
        return TRUE;
    } catch (LPCSTR text) {
        platform::CopyGbk(m_szErrorText, text);
    } catch (...) {
        platform::CopyGbk(m_szErrorText, "UnKnow Error !");
    }
    // Both catch blocks arrive here, so a library without the factory, or whose factory gave
    // nothing, is unloaded again. The text stays.
    Release();
    return FALSE;
}

HDOWNTASK CDownServiceHelper::AddTask(const tagDownloadTask* task) const {
    return IsReady() ? m_pService->AddTask(task) : nullptr;
}
