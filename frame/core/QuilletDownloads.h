#pragma once
// The core's downloads: a file into the program folder in the download window or in the
// background, the module's background update into the file the loader opens, and the question
// when the module is missing or too old. Owner of the background downloader.

#include "frame/downloads/SilentlyDownload.h"
#include "platform/base/Types.h"

class IQuilletPartHost;

class CQuilletDownloads {
public:
    explicit CQuilletDownloads(IQuilletPartHost& host) : m_Host(host) {}
    CQuilletDownloads(const CQuilletDownloads&) = delete;
    CQuilletDownloads& operator=(const CQuilletDownloads&) = delete;

    // Into the program folder under a plain file name. Mode 1 in the download window (a trusted
    // file then starts when asked, and the frame closes); other modes in the background.
    BOOL DownloadFile(const char* url, const char* name, int mode, BOOL run);
    // In the download window; TRUE when the file is in place, else the player is told why.
    BOOL DownloadFileModal(const char* url, const char* name, BOOL run);
    // The module of `shortName` in the background, unless a background download runs, into the
    // file the loader opens at the next start; it takes its place only when the service signed it.
    void StartModuleUpdate(const char* url, const char* shortName);
    // The module is missing or too old for the server: the player may fetch it; the frame ends.
    void PromptModuleDownload();
    // The room's order to download (sub-command 151): [mode][url length][name length][url][name]
    // [run]; a record with a part outside it is dropped.
    void OnDownloadFileRecord(const BYTE* data, int length);
    CSilentlyDownload& SilentDownload() { return m_SilentDownload; }

private:
    IQuilletPartHost& m_Host;
    CSilentlyDownload m_SilentDownload;
};
