#include "components/Jarnic/DownServiceComponent.h"

#include "components/Jarnic/DownloadFileName.h"
#include "components/Jarnic/HttpFetch.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kNamedFileType = 0;
// The largest package the service fetches (a whole lobby installer fits); past it the task fails
// and its part is removed.
constexpr long long kPackageCeiling = 1024LL * 1024 * 1024;

} // namespace

CDownServiceComponent::CDownServiceComponent() : m_worker([this] { Work(); }) {}

CDownServiceComponent::~CDownServiceComponent() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStopping = true;
        for (auto& task : m_tasks) {
            task->bCancel = true;
        }
    }
    m_wake.notify_all();
    m_worker.join();
}

void CDownServiceComponent::Release() {
    delete this;
}

BOOL CDownServiceComponent::IsReady() {
    return TRUE;
}

HDOWNTASK CDownServiceComponent::AddTask(const tagDownloadTask* request) {
    if (request == nullptr) {
        return nullptr;
    }
    auto task = std::make_unique<Task>();
    task->request = *request;
    task->request.szUrl[sizeof(task->request.szUrl) - 1] = '\0';
    task->request.szFolder[sizeof(task->request.szFolder) - 1] = '\0';
    task->request.szTitle[sizeof(task->request.szTitle) - 1] = '\0';
    // The lobby reads its log-on files back under their addresses' names (type 0); a package to be
    // installed is kept under a name of the service's own, so that no address picks what it replaces.
    task->strName = task->request.nType == kNamedFileType ? DownloadFileName(task->request.szUrl)
                                                          : PackageFileName(task->request.szUrl);
    if (!CHttpFetch::IsHttpUrl(task->request.szUrl) || task->request.szFolder[0] == '\0' ||
        task->strName.empty()) {
        return nullptr;
    }
    if (!platform::CreateFolderTree(task->request.szFolder)) {
        return nullptr;
    }
    task->strFolder = platform::ResolvePath(task->request.szFolder);
    std::snprintf(task->progress.szFile, sizeof(task->progress.szFile), "%s/%s", task->strFolder.c_str(),
                  task->strName.c_str());
    HDOWNTASK handle = task.get();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_bStopping) {
            return nullptr;
        }
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
    return handle;
}

CDownServiceComponent::Task* CDownServiceComponent::Find(HDOWNTASK handle) {
    for (auto& task : m_tasks) {
        if (task.get() == handle) {
            return task.get();
        }
    }
    return nullptr;
}

BOOL CDownServiceComponent::GetProgress(HDOWNTASK handle, tagDownloadProgress* progress) {
    std::lock_guard<std::mutex> guard(m_lock);
    Task* task = Find(handle);
    if (task == nullptr || progress == nullptr) {
        return FALSE;
    }
    *progress = task->progress;
    return TRUE;
}

BOOL CDownServiceComponent::CancelTask(HDOWNTASK handle) {
    std::lock_guard<std::mutex> guard(m_lock);
    Task* task = Find(handle);
    if (task == nullptr) {
        return FALSE;
    }
    task->bCancel = true;
    if (task->progress.nState == DOWN_TASK_WAITING) {
        task->progress.nState = DOWN_TASK_CANCELLED;
    }
    return TRUE;
}

void CDownServiceComponent::Work() {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        Task* next = nullptr;
        for (auto& task : m_tasks) {
            if (task->progress.nState == DOWN_TASK_WAITING &&
                (next == nullptr || task->request.nPriority > next->request.nPriority)) {
                next = task.get();
            }
        }
        if (m_bStopping) {
            return;
        }
        if (next == nullptr) {
            m_wake.wait(guard);
            continue;
        }
        next->progress.nState = DOWN_TASK_RUNNING;
        guard.unlock();
        RunTask(*next);
        guard.lock();
    }
}

void CDownServiceComponent::RunTask(Task& task) {
    const std::string finalPath = task.progress.szFile;
    const std::string partPath = finalPath + ".part";
    CHttpFetch fetch(task.request.szUrl, partPath, kPackageCeiling);
    const tagHttpFetchResult result = fetch.Run(task.bCancel, [&](long long received, long long total) {
        std::lock_guard<std::mutex> guard(m_lock);
        task.progress.llReceived = received;
        task.progress.llTotal = total;
    });
    bool done = result.bDone;
    if (done && std::rename(partPath.c_str(), finalPath.c_str()) != 0) {
        done = false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    task.progress.lHttpStatus = result.lHttpStatus;
    if (done) {
        task.progress.nState = DOWN_TASK_DONE;
        task.progress.llTotal = task.progress.llReceived;
    } else {
        task.progress.nState = result.bCancelled ? DOWN_TASK_CANCELLED : DOWN_TASK_FAILED;
    }
}

extern "C" IDownService* CreateInstanceDownService(DWORD version, int) {
    if ((version >> 16) != (DOWN_SERVICE_VERSION >> 16)) {
        return nullptr;
    }
    return new CDownServiceComponent();
}
