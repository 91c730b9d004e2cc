#pragma once
// The HTTP download component ("Fetchet.dll"): the frame creates one downloader object through the
// factory "CreateFetchet", starts one transfer on it and hears how it goes through IDownloadNotify,
// called on the component's own thread. Releasing the object ends a transfer still running, and
// after Release no notification comes. The slots are declared in their order; a module built apart
// relies on it.

#include "platform/base/Types.h"

constexpr DWORD FETCHET_VERSION = 0x20000;

class IDownloadNotify {
public:
    virtual void OnBegin() = 0;                          // 0
    virtual void OnConnectFailed(const char* text) = 0;  // 1: no answer from the server
    virtual void OnAborted() = 0;                        // 2
    virtual BOOL OnFileSize(int* totalBytes) = 0;        // 3
    virtual void OnStarted() = 0;                        // 4: the body begins
    virtual void OnDownloadFailed(const char* text) = 0; // 5: an error status or a broken body
    virtual void OnProgress(int bytesReceived) = 0;      // 6
    virtual void OnCompleted() = 0;                      // 7

protected:
    ~IDownloadNotify() = default;
};

class IFetchet {
public:
    // The two values are the component's own; the stand-in keeps nothing from them.
    virtual void Configure(int first, int second) = 0; // 0
    // One transfer per object: the address (http or https) into the file (a Windows path). A
    // detached signature "<address>.sig" that the server has lands beside the file as "<file>.sig".
    // FALSE when refused.
    virtual BOOL Start(const char* url, const char* file, IDownloadNotify* notify, int reserved) = 0; // 1
    virtual void Reserved2() = 0;                                                                     // 2
    virtual void Reserved3() = 0;                                                                     // 3
    virtual void Release() = 0;                                                                       // 4

protected:
    ~IFetchet() = default;
};

extern "C" {
// (version, component context or null, out interface, folder or null): non-zero on success.
using CreateFetchetProc = BOOL (*)(DWORD version, void* context, IFetchet** out, const char* folder);
}
