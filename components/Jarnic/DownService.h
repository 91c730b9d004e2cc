#pragma once
// The download service of the services component ("Jarnic.DLL"): the lobby creates it through the
// factory "CreateInstanceDownService" (version, an argument of the component's own) and hands it
// download tasks, which it fetches in the background into the task's folder. The slots are declared
// in their order; a module built apart relies on it.

#include "platform/base/Types.h"

constexpr DWORD DOWN_SERVICE_VERSION = 0x00010001;

// One download. Type and flag are the component's own values, passed as they are; a higher
// priority is fetched first. A task of type 0 is a file kept under the last segment of the
// address's path (the lobby reads it back by that name); any other type is a package, kept under a
// name the service chooses ("package-" and a digest of the address, with an installer's extension).
struct tagDownloadTask {
    int nType = 0;
    int nFlag = 0;
    int nPriority = 0;
    char szTitle[260]{};
    char szUrl[1024]{};
    char szFolder[MAX_PATH]{}; // the target folder
};

// Where a task stands.
enum DOWN_TASK_STATE : int {
    DOWN_TASK_WAITING = 0,
    DOWN_TASK_RUNNING = 1,
    DOWN_TASK_DONE = 2,
    DOWN_TASK_FAILED = 3,
    DOWN_TASK_CANCELLED = 4,
};

struct tagDownloadProgress {
    int nState = DOWN_TASK_WAITING;
    LONGLONG llReceived = 0; // bytes in the file, a resumed part included
    LONGLONG llTotal = -1;   // -1 while unknown
    long lHttpStatus = 0;    // the last answer's status, 0 before one came
    char szFile[MAX_PATH]{}; // the file's full path once known
};

using HDOWNTASK = void*;

class IDownService {
public:
    virtual void Release() = 0; // 0
    virtual BOOL IsReady() = 0; // 1
    // Takes the task (copied); null when refused (no http or https address, no folder, not ready).
    virtual HDOWNTASK AddTask(const tagDownloadTask* task) = 0; // 2
    // FALSE for an unknown task.
    virtual BOOL GetProgress(HDOWNTASK task, tagDownloadProgress* progress) = 0; // 3
    // Stops a waiting or running task; what arrived stays as a part file a later task resumes.
    virtual BOOL CancelTask(HDOWNTASK task) = 0; // 4

protected:
    ~IDownService() = default;
};

extern "C" {
using CreateInstanceDownServiceProc = IDownService* (*)(DWORD version, int argument);
}
