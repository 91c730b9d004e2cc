#pragma once
// The callback interface of the crash-dump component ("Dumvex.dll"). After a crash the component
// asks the sink for the file names, writes the report and the dump, tells the sink, and asks it to
// send the report. The component calls PrepareDumpFiles on the crashing thread, at the time of
// the crash: it must only copy texts. SendReport runs in a child of the crashed process, bounded
// in time.

#include "components/Dumvex/DumpFiles.h"

class IDumvexSink {
public:
    virtual void PrepareDumpFiles(IDumpFiles* files) = 0;
    // The signal number and the count of frames in the dump.
    virtual void OnDumpEvent(int signal, int frames) = 0;
    // The same two values; the answer is the sink's.
    virtual int SendReport(int signal, int frames) = 0;

protected:
    ~IDumvexSink() = default;
};
