#pragma once
// The crash-dump component's file-name object, handed to the sink's PrepareDumpFiles when a crash
// is being reported: the sink names the text report and the dump file (Windows paths). The
// setters only copy into fixed buffers, so the sink may call them at the time of the crash.

#include "platform/base/Types.h"

class IDumpFiles {
public:
    // Slots in this order; a module built apart relies on it.
    virtual LPCSTR GetReportPath() = 0;
    virtual LPCSTR GetDumpPath() = 0;
    virtual void SetReportPath(LPCSTR path) = 0;
    virtual void SetDumpPath(LPCSTR path) = 0;

protected:
    ~IDumpFiles() = default;
};
