#include "platform/ipc/IpcChannel.h"

#include "platform/base/LastError.h"
#include "platform/base/WinString.h"
#include "platform/ipc/IpcBatch.h"
#include "platform/sys/FileMapping.h"
#include "platform/sys/Synch.h"
#include "platform/sys/SynchMutex.h"
#include "platform/sys/Time.h"
#include "platform/user/MessageQueue.h"

#include <cstring>
#include <future>
#include <string>
#include <system_error>
#include <thread>

namespace platform::ipc {

namespace {

constexpr DWORD kConnectWaitMs = 4000; // a client's connect must be taken within this
constexpr DWORD kDrainWaitMs = 1500;   // pending output at close
constexpr DWORD kBufferLockMs = 2000;  // no peer holds a buffer mutex longer than this
constexpr DWORD kAliveLockMs = 100;    // a worker taking its own life sign
constexpr DWORD kProbeMs = 200;        // how often an idle worker looks whether the peer lives

// The named objects beside the mapping; the two "Alive" mutexes are held by each side's worker for
// as long as it runs, so that a peer that dies without closing is noticed.
const char* const kEventSuffixes[] = {"_ServerWrite", "_ServerRead", "_ClientWrite", "_ClientRead"};
const char* const kMutexSuffixes[] = {"_ServerBufMutex", "_ClientBufMutex", "_ServerAlive", "_ClientAlive"};

// Sleeps in short steps until `done` holds or `milliseconds` of real time have passed.
template <typename Done> bool WaitUntil(DWORD milliseconds, Done&& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ClearBuffer(tagIPCBuffer& buffer) {
    SetBufferFull(buffer, false);
    buffer.wLength = 0;
}

} // namespace

CIpcChannel::CIpcChannel() = default;

CIpcChannel::~CIpcChannel() {
    Close();
}

tagIPCShareMemory* CIpcChannel::CreateServer(LPCSTR name, HWND owner) {
    return Open(name, owner, ROLE_SERVER);
}

tagIPCShareMemory* CIpcChannel::OpenClient(LPCSTR name, HWND owner) {
    return Open(name, owner, ROLE_CLIENT);
}

tagIPCShareMemory* CIpcChannel::Open(LPCSTR name, HWND owner, int role) {
    if (m_nRole != ROLE_NONE || name == nullptr || name[0] == '\0' || std::strlen(name) >= sizeof(m_szName)) {
        return nullptr;
    }
    if (role == ROLE_SERVER) {
        m_hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(tagIPCShareMemory), name);
        if (m_hMapping != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(m_hMapping); // somebody else's: left alone
            m_hMapping = nullptr;
        }
    } else {
        m_hMapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    }
    if (m_hMapping == nullptr) {
        return nullptr;
    }
    m_hOwner = owner;
    m_nRole = role;
    if (!InitIPc(name)) {
        Close();
        return nullptr;
    }
    return m_pShare;
}

bool CIpcChannel::InitIPc(LPCSTR name) {
    lstrcpynA(m_szName, name, sizeof(m_szName));
    m_pShare = static_cast<tagIPCShareMemory*>(
        MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(tagIPCShareMemory)));
    if (m_pShare == nullptr) {
        return false;
    }
    if (IsServer()) {
        ClearBuffer(m_pShare->ServerSend);
        ClearBuffer(m_pShare->ClientSend);
        SetConnectCount(0);
        m_pShare->wMagic = IPC_SHARE_MAGIC;
    } else if (m_pShare->wMagic != IPC_SHARE_MAGIC || GetConnectCount() != 0) {
        // Another frame is connected: nothing of its channel is touched.
        return false;
    }
    if (!CreateNamedObjects()) {
        OnOpenError();
        return false;
    }

    std::promise<void> started;
    std::future<void> running = started.get_future();
    try {
        m_bWorkerRunning = true;
        m_Worker = std::thread([this, &started] { WorkerMain(started); });
    } catch (const std::system_error&) {
        m_bWorkerRunning = false;
        return false;
    }
    running.wait();
    return IsServer() || ConnectToServer();
}

bool CIpcChannel::CreateNamedObjects() {
    const std::string name = m_szName;
    for (int i = 0; i < EVENT_COUNT; ++i) {
        m_hEvents[i] = CreateEventA(nullptr, FALSE, FALSE, (name + kEventSuffixes[i]).c_str());
        if (m_hEvents[i] == nullptr) {
            return false;
        }
    }
    for (int i = 0; i < MUTEX_COUNT; ++i) {
        m_hMutexes[i] = CreateMutexA(nullptr, FALSE, (name + kMutexSuffixes[i]).c_str());
        if (m_hMutexes[i] == nullptr) {
            return false;
        }
    }
    m_hStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hConnect = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hFlush = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return m_hStop != nullptr && m_hConnect != nullptr && m_hFlush != nullptr;
}

bool CIpcChannel::ConnectToServer() {
    // Both buffers are cleared only once it is sure that no other frame is connected.
    if (!LockBuffer(OwnBufMutex())) {
        return false;
    }
    bool free = GetConnectCount() == 0 && !IsBufferFull(OwnBuffer());
    if (free && LockBuffer(PeerBufMutex())) {
        ClearBuffer(PeerBuffer());
        ReleaseMutex(PeerBufMutex());
        WriteControlPacket(OwnBuffer(), IPC_CMD_CONNECT);
    } else {
        free = false;
    }
    ReleaseMutex(OwnBufMutex());
    if (!free) {
        return false;
    }
    // Connecting before the server can answer: a server that sends the client away at once must
    // find a conversation to end, or its close would be dropped and the client would wait forever.
    m_nState = STATE_CONNECTING;
    SetEvent(OwnWriteEvent());
    const bool taken = WaitUntil(kConnectWaitMs, [this] { return !IsOwnBufferFull(); });
    std::lock_guard lock(m_StateLock);
    if (m_nState == STATE_CONNECTING) {
        m_nState = taken ? STATE_CONNECTED : STATE_NOT_CONNECTED;
    }
    // A close that came during the wait was told to the owner: the connect itself was taken.
    return taken;
}

void CIpcChannel::CloseObjects() {
    for (HANDLE& handle : m_hEvents) {
        if (handle != nullptr) {
            CloseHandle(handle);
            handle = nullptr;
        }
    }
    for (HANDLE& handle : m_hMutexes) {
        if (handle != nullptr) {
            CloseHandle(handle);
            handle = nullptr;
        }
    }
    for (HANDLE* handle : {&m_hStop, &m_hConnect, &m_hFlush}) {
        if (*handle != nullptr) {
            CloseHandle(*handle);
            *handle = nullptr;
        }
    }
    if (m_pShare != nullptr) {
        UnmapViewOfFile(m_pShare);
        m_pShare = nullptr;
    }
    if (m_hMapping != nullptr) {
        CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
}

BOOL CIpcChannel::IsOpen() const {
    return m_nRole == ROLE_SERVER || m_nRole == ROLE_CLIENT;
}

BOOL CIpcChannel::IsConnected() const {
    return IsOpen() && m_nState == STATE_CONNECTED;
}

BOOL CIpcChannel::WaitConnect(DWORD milliseconds) {
    if (!IsServer()) {
        return FALSE;
    }
    if (IsConnected()) {
        ResetEvent(m_hConnect);
        return TRUE;
    }
    return WaitForSingleObject(m_hConnect, milliseconds == 0 ? INFINITE : milliseconds) == WAIT_OBJECT_0;
}

int CIpcChannel::Send(BYTE command, const void* data, int length) {
    if (!IsConnected() || command >= IPC_CMD_LAST_DATA || length < 0 || length > IPC_MAX_PAYLOAD ||
        (length > 0 && data == nullptr)) {
        return 1;
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (SendDirect(command, bytes, static_cast<WORD>(length))) {
        return 0;
    }
    tagIPC_PACKAGE package;
    package.cbCommand = command;
    package.Payload.assign(bytes, bytes + length);
    m_SendQueue.Push(std::move(package));
    // Wakes the own worker even with the buffer full: it then appends behind the batch, or keeps
    // the packet queued and waits for the peer's read.
    SetEvent(m_hFlush);
    return 0;
}

bool CIpcChannel::SendDirect(BYTE command, const BYTE* payload, WORD length) {
    // Only behind nothing queued, and only when the mutex is free at once: the sending thread never
    // waits for the peer, and the packets keep their order.
    if (!m_SendQueue.IsEmpty()) {
        return false;
    }
    const DWORD taken = WaitForSingleObject(OwnBufMutex(), 0);
    if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) {
        return false;
    }
    tagIPCBuffer& buffer = OwnBuffer();
    bool sent = false;
    bool signal = false;
    if (IsConnected() && m_SendQueue.IsEmpty()) {
        BYTE batch[IPC_MAX_BATCH];
        if (!IsBufferFull(buffer)) {
            sent = WriteBatch(buffer, batch, AppendPacket(batch, 0, command, payload, length));
            signal = sent;
        } else if (PacketFits(buffer.wLength, 0, length)) {
            // The peer has not read yet: behind its batch, without a new signal, as a flush would.
            sent = AppendBatch(buffer, batch, AppendPacket(batch, 0, command, payload, length));
        }
    }
    ReleaseMutex(OwnBufMutex());
    if (signal) {
        SetEvent(OwnWriteEvent());
    }
    return sent;
}

int CIpcChannel::Receive(BYTE* command, void* buffer, int* length) {
    if (!IsOpen()) {
        return RECEIVE_NOT_OPEN;
    }
    tagIPC_PACKAGE package;
    if (!m_ReceiveQueue.Pop(package)) {
        return RECEIVE_EMPTY;
    }
    *command = package.cbCommand;
    if (!package.Payload.empty()) {
        std::memcpy(buffer, package.Payload.data(), package.Payload.size());
    }
    *length = static_cast<int>(package.Payload.size());
    return RECEIVE_OK;
}

BOOL CIpcChannel::HasPendingOutput() const {
    return !m_SendQueue.IsEmpty() || (m_pShare != nullptr && IsOwnBufferFull());
}

void CIpcChannel::Disconnect() {
    {
        std::lock_guard lock(m_StateLock);
        if (m_nState != STATE_CONNECTED) {
            return;
        }
        m_nState = STATE_NOT_CONNECTED;
        if (IsServer()) {
            SetConnectCount(0);
            ResetEvent(m_hConnect);
        }
    }
    m_SendQueue.Clear();
    WriteControl(IPC_CMD_CLOSE);
    Notify(IPC_NOTIFY_CLOSED);
}

void CIpcChannel::Close() {
    if (m_Worker.joinable()) {
        if (m_bWorkerRunning) {
            if (IsConnected()) {
                WaitUntil(kDrainWaitMs, [this] { return !IsConnected() || !HasPendingOutput(); });
            }
            if (IsConnected()) {
                WriteControl(IPC_CMD_CLOSE);
            }
            SetEvent(m_hStop);
        }
        // Every wait of the worker is bounded, so this returns.
        m_Worker.join();
    }
    CloseObjects();
    m_nRole = ROLE_NONE;
    m_nState = STATE_NOT_CONNECTED;
    m_hOwner = nullptr;
    m_ReceiveQueue.Clear();
    m_SendQueue.Clear();
}

tagIPCBuffer& CIpcChannel::OwnBuffer() const {
    return IsServer() ? m_pShare->ServerSend : m_pShare->ClientSend;
}
tagIPCBuffer& CIpcChannel::PeerBuffer() const {
    return IsServer() ? m_pShare->ClientSend : m_pShare->ServerSend;
}
HANDLE CIpcChannel::OwnBufMutex() const {
    return m_hMutexes[IsServer() ? MUTEX_SERVER_BUF : MUTEX_CLIENT_BUF];
}
HANDLE CIpcChannel::PeerBufMutex() const {
    return m_hMutexes[IsServer() ? MUTEX_CLIENT_BUF : MUTEX_SERVER_BUF];
}
HANDLE CIpcChannel::OwnAlive() const {
    return m_hMutexes[IsServer() ? MUTEX_SERVER_ALIVE : MUTEX_CLIENT_ALIVE];
}
HANDLE CIpcChannel::PeerAlive() const {
    return m_hMutexes[IsServer() ? MUTEX_CLIENT_ALIVE : MUTEX_SERVER_ALIVE];
}
HANDLE CIpcChannel::OwnWriteEvent() const {
    return m_hEvents[IsServer() ? EVENT_SERVER_WRITE : EVENT_CLIENT_WRITE];
}
HANDLE CIpcChannel::OwnReadEvent() const {
    return m_hEvents[IsServer() ? EVENT_SERVER_READ : EVENT_CLIENT_READ];
}
HANDLE CIpcChannel::PeerWriteEvent() const {
    return m_hEvents[IsServer() ? EVENT_CLIENT_WRITE : EVENT_SERVER_WRITE];
}
HANDLE CIpcChannel::PeerReadEvent() const {
    return m_hEvents[IsServer() ? EVENT_CLIENT_READ : EVENT_SERVER_READ];
}

bool CIpcChannel::LockBuffer(HANDLE mutex, bool* abandoned) const {
    const DWORD result = WaitForSingleObject(mutex, kBufferLockMs);
    if (result == WAIT_ABANDONED) {
        if (abandoned != nullptr) {
            *abandoned = true;
        }
        return true;
    }
    return result == WAIT_OBJECT_0;
}

bool CIpcChannel::IsOwnBufferFull() const {
    return IsBufferFull(OwnBuffer());
}

bool CIpcChannel::WriteControl(BYTE command) {
    if (!LockBuffer(OwnBufMutex())) {
        return false;
    }
    WriteControlPacket(OwnBuffer(), command);
    ReleaseMutex(OwnBufMutex());
    SetEvent(OwnWriteEvent());
    return true;
}

void CIpcChannel::WorkerMain(std::promise<void>& started) {
    const DWORD alive = WaitForSingleObject(OwnAlive(), kAliveLockMs);
    const bool holdsAlive = alive == WAIT_OBJECT_0 || alive == WAIT_ABANDONED;
    started.set_value();

    // The peer's read event is waited on only while packets stay queued: an idle worker is not woken
    // by every read of what it wrote, and the round trip costs no more hand-offs than it needs.
    HANDLE waits[] = {m_hStop, PeerWriteEvent(), m_hFlush, PeerReadEvent()};
    bool failed = false;
    for (;;) {
        const DWORD count = m_SendQueue.IsEmpty() ? 3 : 4;
        const DWORD result = WaitForMultipleObjects(count, waits, FALSE, kProbeMs);
        if (result == WAIT_OBJECT_0) {
            if (IsConnected()) {
                WaitUntil(kDrainWaitMs, [this] { return !IsOwnBufferFull() || !IsPeerAlive(); });
            }
            break;
        }
        if (result == WAIT_OBJECT_0 + 1) {
            failed = !ReadPeerBuffer() || !FlushSendQueue();
        } else if (result == WAIT_OBJECT_0 + 2 || result == WAIT_OBJECT_0 + 3) {
            failed = !FlushSendQueue();
        } else if (result == WAIT_TIMEOUT) {
            if (IsConnected()) {
                ProbePeer();
            }
            failed = !FlushSendQueue();
        } else {
            failed = true;
        }
        if (failed) {
            OnWorkerError();
            break;
        }
    }
    if (holdsAlive) {
        ReleaseMutex(OwnAlive());
    }
    m_bWorkerRunning = false;
}

bool CIpcChannel::ReadPeerBuffer() {
    bool abandoned = false;
    if (!LockBuffer(PeerBufMutex(), &abandoned)) {
        return false;
    }
    BYTE batch[IPC_MAX_BATCH];
    const int length = TakeBatch(PeerBuffer(), batch);
    ReleaseMutex(PeerBufMutex());
    if (abandoned) {
        OnPeerGone(); // it died while writing: what it left is not read
        return true;
    }
    if (length < 0) {
        return true; // a wake-up left from an earlier peer: nothing to read
    }
    SetEvent(OwnReadEvent());
    bool valid = true;
    const BatchWalk walk =
        WalkBatch(batch, static_cast<std::size_t>(length), [&](BYTE command, const BYTE* payload, WORD size) {
            bool stop = false;
            valid = DispatchPacket(command, payload, size, &stop);
            return valid && !stop;
        });
    return valid && walk != BatchWalk::Broken;
}

bool CIpcChannel::DispatchPacket(BYTE command, const BYTE* payload, WORD length, bool* stop) {
    if (command <= IPC_CMD_LAST_DATA) {
        tagIPC_PACKAGE package;
        package.dwTick = GetTickCount();
        package.cbCommand = command;
        package.Payload.assign(payload, payload + length);
        m_ReceiveQueue.Push(std::move(package));
        Notify(IPC_NOTIFY_DATA);
        return true;
    }
    if (command == IPC_CMD_CLOSE) {
        OnPeerClosed();
        *stop = true;
        return true;
    }
    if (command != IPC_CMD_CONNECT || !IsServer()) {
        return false;
    }
    {
        std::lock_guard lock(m_StateLock);
        if (m_nState == STATE_CONNECTED) {
            *stop = true; // a second frame: the connected one is kept, the rest of its batch dropped
            return true;
        }
        m_nState = STATE_CONNECTED;
        SetConnectCount(GetConnectCount() + 1);
        SetEvent(m_hConnect);
    }
    SetEvent(OwnReadEvent());
    Notify(IPC_NOTIFY_CONNECTED);
    return true;
}

bool CIpcChannel::FlushSendQueue() {
    if (m_SendQueue.IsEmpty()) {
        return true;
    }
    if (!IsConnected()) {
        m_SendQueue.Clear(); // nobody to send to; a later peer must not get these
        return true;
    }
    if (!LockBuffer(OwnBufMutex())) {
        return false;
    }
    tagIPCBuffer& buffer = OwnBuffer();
    BYTE batch[IPC_MAX_BATCH];
    bool written = true;
    bool signal = false;
    if (IsBufferFull(buffer)) {
        // The peer has not read yet: the packets go behind its batch, without a new signal.
        const std::size_t length = m_SendQueue.PackBatch(buffer.wLength, batch);
        written = length == 0 || AppendBatch(buffer, batch, length);
    } else {
        const std::size_t length = m_SendQueue.PackBatch(0, batch);
        written = length == 0 || WriteBatch(buffer, batch, length);
        signal = length > 0;
    }
    ReleaseMutex(OwnBufMutex());
    if (signal) {
        SetEvent(OwnWriteEvent());
    }
    return written;
}

bool CIpcChannel::IsPeerAlive() const {
    const DWORD result = WaitForSingleObject(PeerAlive(), 0);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
        ReleaseMutex(PeerAlive()); // its worker does not hold it: the peer is gone
        return false;
    }
    return true;
}

void CIpcChannel::ProbePeer() {
    if (!IsPeerAlive()) {
        OnPeerGone();
    }
}

void CIpcChannel::OnPeerClosed() {
    bool wasConnected;
    {
        std::lock_guard lock(m_StateLock);
        wasConnected = m_nState != STATE_NOT_CONNECTED;
        m_nState = STATE_NOT_CONNECTED;
        if (IsServer()) {
            ResetEvent(m_hConnect);
            SetConnectCount(0);
            ResetServerEvents();
        }
    }
    m_SendQueue.Clear();
    if (wasConnected) {
        Notify(IPC_NOTIFY_CLOSED);
    }
}

void CIpcChannel::OnPeerGone() {
    if (LockBuffer(OwnBufMutex())) {
        ClearBuffer(OwnBuffer()); // what the dead peer did not take goes to nobody
        ReleaseMutex(OwnBufMutex());
    }
    OnPeerClosed();
}

void CIpcChannel::OnWorkerError() {
    bool wasConnected;
    {
        std::lock_guard lock(m_StateLock);
        wasConnected = m_nState == STATE_CONNECTED;
        m_nState = STATE_NOT_CONNECTED;
        if (IsServer()) {
            ResetEvent(m_hConnect);
            SetConnectCount(0);
        }
    }
    m_SendQueue.Clear();
    if (wasConnected) {
        WriteControl(IPC_CMD_CLOSE);
    }
    Notify(IPC_NOTIFY_CLOSED);
}

void CIpcChannel::ResetServerEvents() {
    for (HANDLE event : m_hEvents) {
        ResetEvent(event);
    }
}

// Only the server writes the count, but a client (of another process) reads it without a lock
// while it looks for a free channel. The field is unaligned, so it is moved byte by byte, each byte
// atomically; the count only moves between 0 and 1, so a reader never sees a torn value.
void CIpcChannel::SetConnectCount(DWORD count) {
    BYTE* field = reinterpret_cast<BYTE*>(m_pShare) + offsetof(tagIPCShareMemory, dwConnectCount);
    for (std::size_t i = 0; i < sizeof(count); ++i) {
        __atomic_store_n(field + i, static_cast<BYTE>(count >> (8 * i)), __ATOMIC_RELEASE);
    }
}

DWORD CIpcChannel::GetConnectCount() const {
    const BYTE* field = reinterpret_cast<const BYTE*>(m_pShare) + offsetof(tagIPCShareMemory, dwConnectCount);
    DWORD count = 0;
    for (std::size_t i = 0; i < sizeof(count); ++i) {
        count |= static_cast<DWORD>(__atomic_load_n(field + i, __ATOMIC_ACQUIRE)) << (8 * i);
    }
    return count;
}

void CIpcChannel::Notify(LPARAM code) const {
    if (m_hOwner != nullptr) {
        PostMessage(m_hOwner, WM_IPC_NOTIFY, 0, code);
    }
}

DWORD CIpcChannel::GetClientProcess() const {
    return IsServer() ? platform::SynchMutex::OwnerProcess(std::string(m_szName) +
                                                           kMutexSuffixes[MUTEX_CLIENT_ALIVE])
                      : 0;
}

} // namespace platform::ipc
