#pragma once
// One end of the shared-memory channel between the lobby (server side) and a game frame (client
// side): the named mapping with its two buffers, the named events and mutexes, the worker thread
// that moves packets between the buffers and the two in-process queues, and the notifications
// posted to the owner window. Both programs' channel classes are built on it.

#include "platform/base/Types.h"
#include "platform/ipc/IpcPacketQueue.h"
#include "platform/ipc/IpcProtocol.h"

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace platform::ipc {

class CIpcChannel {
public:
    enum { STATE_NOT_CONNECTED = 1, STATE_CONNECTED = 2, STATE_CONNECTING = 3 };
    enum { ROLE_NONE = 0, ROLE_SERVER = 1, ROLE_CLIENT = 2 };
    enum { RECEIVE_OK = 0, RECEIVE_NOT_OPEN = 1, RECEIVE_EMPTY = 2 };

    CIpcChannel();
    virtual ~CIpcChannel();
    CIpcChannel(const CIpcChannel&) = delete;
    CIpcChannel& operator=(const CIpcChannel&) = delete;

    // Creates the mapping under `name` and waits for clients; null when the channel already has a
    // role, when the mapping cannot be made or when one of that name exists already.
    tagIPCShareMemory* CreateServer(LPCSTR name, HWND owner);
    // Opens the server's mapping and connects to it within 4000 ms; null on failure.
    tagIPCShareMemory* OpenClient(LPCSTR name, HWND owner);

    BOOL IsOpen() const;
    BOOL IsConnected() const;
    // Server side: waits for a client's connect (0 = no limit).
    BOOL WaitConnect(DWORD milliseconds);

    // Writes one data packet into the own buffer, or queues it for the worker: 0 sent or queued,
    // 1 refused (not connected, command above 239, length outside 0..4095, or no payload for a
    // length above 0).
    int Send(BYTE command, const void* data, int length);
    // Takes one received packet into `buffer` (4096 bytes): RECEIVE_OK, RECEIVE_EMPTY or
    // RECEIVE_NOT_OPEN.
    int Receive(BYTE* command, void* buffer, int* length);
    BOOL HasPendingOutput() const;

    // Ends a connected conversation on a protocol error: the peer is told with a close, the owner
    // with IPC_NOTIFY_CLOSED, and the state changes under the channel's lock.
    void Disconnect();
    void Close();

    LPCSTR GetName() const { return m_szName; }
    // Server side: the id of the process whose worker holds the client's end of a connected
    // channel; 0 when none does.
    DWORD GetClientProcess() const;

protected:
    // A named object could not be made; the opening fails after this.
    virtual void OnOpenError() {}

private:
    enum { EVENT_SERVER_WRITE, EVENT_SERVER_READ, EVENT_CLIENT_WRITE, EVENT_CLIENT_READ, EVENT_COUNT };
    enum { MUTEX_SERVER_BUF, MUTEX_CLIENT_BUF, MUTEX_SERVER_ALIVE, MUTEX_CLIENT_ALIVE, MUTEX_COUNT };

    tagIPCShareMemory* Open(LPCSTR name, HWND owner, int role);
    bool InitIPc(LPCSTR name);
    bool CreateNamedObjects();
    bool ConnectToServer();
    void CloseObjects();

    bool IsServer() const { return m_nRole == ROLE_SERVER; }
    tagIPCBuffer& OwnBuffer() const;
    tagIPCBuffer& PeerBuffer() const;
    HANDLE OwnBufMutex() const;
    HANDLE PeerBufMutex() const;
    HANDLE OwnAlive() const;
    HANDLE PeerAlive() const;
    HANDLE OwnWriteEvent() const;
    HANDLE OwnReadEvent() const;
    HANDLE PeerWriteEvent() const;
    HANDLE PeerReadEvent() const;

    // Takes a buffer mutex within a bounded wait; a mutex its holder abandoned counts as taken.
    bool LockBuffer(HANDLE mutex, bool* abandoned = nullptr) const;
    bool IsOwnBufferFull() const;
    // Writes one packet into the own buffer from the sending thread, when nothing is queued before
    // it and the buffer's mutex is free: the peer's worker is woken at once, without a hand-off to
    // the own worker. False when the packet is to be queued for the worker instead.
    bool SendDirect(BYTE command, const BYTE* payload, WORD length);
    bool WriteControl(BYTE command);

    void WorkerMain(std::promise<void>& started);
    bool ReadPeerBuffer();
    bool DispatchPacket(BYTE command, const BYTE* payload, WORD length, bool* stop);
    bool FlushSendQueue();
    bool IsPeerAlive() const;
    void ProbePeer();
    void OnPeerClosed();
    void OnPeerGone();
    void OnWorkerError();
    void ResetServerEvents();
    void SetConnectCount(DWORD count);
    DWORD GetConnectCount() const;
    void Notify(LPARAM code) const;

    HWND m_hOwner = nullptr;
    std::atomic<int> m_nState{STATE_NOT_CONNECTED};
    int m_nRole = ROLE_NONE;
    std::thread m_Worker;
    std::atomic<bool> m_bWorkerRunning{false};
    HANDLE m_hMapping = nullptr;
    tagIPCShareMemory* m_pShare = nullptr;
    HANDLE m_hEvents[EVENT_COUNT] = {};
    HANDLE m_hMutexes[MUTEX_COUNT] = {};
    HANDLE m_hStop = nullptr;    // manual reset: ends the worker
    HANDLE m_hConnect = nullptr; // auto reset: a client connected
    HANDLE m_hFlush = nullptr;   // auto reset: the owner queued packets for the worker to flush
    CIpcPacketQueue m_ReceiveQueue;
    CIpcPacketQueue m_SendQueue;
    mutable std::mutex m_StateLock; // state changes of the worker and of Disconnect
    char m_szName[MAX_PATH] = {};
};

} // namespace platform::ipc
