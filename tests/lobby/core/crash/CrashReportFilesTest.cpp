// The file names the crash report gives the crash-dump component: the report and the dump in the
// report folder, and none before a folder is known.

#include "components/Dumvex/DumpFileNames.h"
#include "lobby/core/crash/CrashReport.h"

#include <gtest/gtest.h>

using lobby::CCrashReport;

namespace {

TEST(CrashReportFiles, NamedInTheFolderAndNotAtAllWithoutOne) {
    CCrashReport report;
    CDumpFileNames files;
    report.PrepareDumpFiles(&files);
    EXPECT_STREQ(files.GetReportPath(), "");
    EXPECT_STREQ(files.GetDumpPath(), "");

    report.SetFolder("C:\\Games\\Vantorio");
    report.SetFolder(nullptr); // kept
    report.PrepareDumpFiles(&files);
    EXPECT_STREQ(files.GetReportPath(), "C:\\Games\\Vantorio\\Corvane.txt");
    EXPECT_STREQ(files.GetDumpPath(), "C:\\Games\\Vantorio\\Corvane.dmp");
    report.PrepareDumpFiles(nullptr);
}

} // namespace
