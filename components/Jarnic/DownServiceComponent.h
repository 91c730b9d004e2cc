#pragma once
// The download service: one worker thread fetches the queued tasks one at a time, the highest
// priority first, each into "<folder>/<name>.part" and renamed to its name when complete (the
// address's name for a file of type 0, the service's own for a package).

#include "components/Jarnic/DownService.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class CDownServiceComponent final : public IDownService {
public:
    CDownServiceComponent();
    virtual ~CDownServiceComponent(); // through Release only

    void Release() override;
    BOOL IsReady() override;
    HDOWNTASK AddTask(const tagDownloadTask* task) override;
    BOOL GetProgress(HDOWNTASK task, tagDownloadProgress* progress) override;
    BOOL CancelTask(HDOWNTASK task) override;

private:
    struct Task {
        tagDownloadTask request;
        std::string strFolder; // Linux path
        std::string strName;   // the file's bare name
        tagDownloadProgress progress;
        std::atomic<bool> bCancel{false};
    };

    void Work();
    void RunTask(Task& task);
    Task* Find(HDOWNTASK handle); // under m_lock

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::list<std::unique_ptr<Task>> m_tasks; // every task of this service, kept until release
    bool m_bStopping = false;
    std::thread m_worker;
};
