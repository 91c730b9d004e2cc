#pragma once
// The file-name object the crash handler gives the sink: two Windows paths in fixed buffers.

#include "components/Dumvex/DumpFiles.h"

class CDumpFileNames final : public IDumpFiles {
public:
    LPCSTR GetReportPath() override { return m_szReport; }
    LPCSTR GetDumpPath() override { return m_szDump; }
    void SetReportPath(LPCSTR path) override { Copy(m_szReport, path); }
    void SetDumpPath(LPCSTR path) override { Copy(m_szDump, path); }
    void Clear() {
        m_szReport[0] = 0;
        m_szDump[0] = 0;
    }

private:
    // Cut at the buffer; a cut double-byte character only spoils a name that was too long anyway.
    static void Copy(char (&buffer)[MAX_PATH], LPCSTR path) {
        std::size_t i = 0;
        for (; path != nullptr && path[i] != 0 && i + 1 < sizeof buffer; ++i) {
            buffer[i] = path[i];
        }
        buffer[i] = 0;
    }

    char m_szReport[MAX_PATH] = {};
    char m_szDump[MAX_PATH] = {};
};
