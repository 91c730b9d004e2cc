#include "lobby/core/loaders/DownServiceHelper.h"

#include "platform/base/Gbk.h"
#include "platform/sys/Library.h"

CDownServiceHelper* g_pDownService = nullptr;

CDownServiceHelper::~CDownServiceHelper() {
    Release();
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
    Release();
    return FALSE;
}

HDOWNTASK CDownServiceHelper::AddTask(const tagDownloadTask* task) const {
    return IsReady() ? m_pService->AddTask(task) : nullptr;
}
