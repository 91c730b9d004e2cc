/*
 * Builds a quoted command line for the viewer, starts it and returns without waiting for it to
 * end.
 */
#include "lobby/app/ViewerProgram.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProcessCommandLine.h"

BOOL RunPageViewer(const std::vector<std::string>& arguments) {
    const std::string program = std::string(g_GlobalSettings.m_szProgramFolder) + "Flimmer.exe";
    // The quotes keep a program folder with spaces together as one word.
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& argument : arguments) {
        commandLine += " " + platform::QuoteCommandLineArgument(argument);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcess(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        return FALSE;
    }
    // Closing the handles does not end the viewer; it only keeps them from piling up here.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TRUE;
}
