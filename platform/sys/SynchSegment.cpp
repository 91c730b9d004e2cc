/*
 * Keeps a kernel object in a mapped file: one header page, then the object's data. Create and Open
 * both go through Lookup, which asks this process's table of open segments, then tries the file,
 * and creates a new one only when none is found. Creation builds the object under a temporary name
 * and links it into place; the destructor takes this process off the holder list and unlinks the
 * file when no live holder remains. Where both locks are needed, g_openLock is taken before the
 * header's guard.
 */
#include "platform/sys/SynchSegment.h"

#include "platform/base/Format.h"
#include "platform/base/LastError.h"
#include "platform/sys/SynchObjectName.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::synch {
namespace {

constexpr std::uint32_t kMagic = 0x5A424F31; // "ZBO1"
// One entry serves a whole process, so this many processes can hold an object at once. At 16 bytes
// an entry the table takes 2048 of the header's 4096 bytes.
constexpr std::size_t kMaxHolders = 128;
constexpr const char* kFolder = "/dev/shm/";
// A named object that keeps vanishing under us while we open it is given up after this many tries.
constexpr int kMaxAttempts = 32;

// A pid of 0 marks a free entry. The count is the number of segments the process has registered;
// at 0 the entry is freed.
struct Holder {
    std::int32_t pid;
    std::uint32_t count;
    std::uint64_t startTime;
};

// Rounds up to whole pages: with pages of 4096 bytes, 1 gives 4096, 4096 stays, 4097 gives 8192,
// and 0 stays 0.
std::uint64_t RoundToPage(std::uint64_t size) {
    const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

// The start time of a process (clock ticks since boot), which tells a process from a later one
// that got the same id; nothing when the process is gone or is a zombie.
std::optional<std::uint64_t> ProcessStartTime(pid_t pid) {
    std::ifstream in(FormatString("/proc/%d/stat", static_cast<int>(pid)));
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    // The command name before this parenthesis may itself hold spaces and ')'. Searching from the
    // end finds the one that closes it, so the field count below stays right.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(close + 1));
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X" || state == "x") {
        return std::nullopt;
    }
    // After the state come fields 4 to 21; the start time is field 22.
    std::string skip;
    for (int i = 4; i < 22; ++i) {
        fields >> skip;
    }
    std::uint64_t start = 0;
    if (!(fields >> start)) {
        return std::nullopt;
    }
    return start;
}

struct Self {
    pid_t pid;
    std::uint64_t startTime;
};

// The start time is read again only when the process id has changed since the last call, so a
// forked child registers under its own identity.
Self CurrentProcess() {
    static std::mutex lock;
    static Self self{0, 0};
    std::lock_guard guard(lock);
    pid_t pid = ::getpid(); // a forked child is another holder
    if (self.pid != pid) {
        self = Self{pid, ProcessStartTime(pid).value_or(0)};
    }
    return self;
}

// True when the caller now holds the mutex, also after its last owner died. Without
// pthread_mutex_consistent the next unlock would make the mutex unusable for good. On false
// nothing is held, so the caller must not unlock.
bool LockRobust(pthread_mutex_t* mutex) {
    int rc = pthread_mutex_lock(mutex);
    if (rc == EOWNERDEAD) {
        // A holder died inside the few instructions it holds this lock for; the header stays valid.
        pthread_mutex_consistent(mutex);
        return true;
    }
    return rc == 0;
}

// Process-shared because several processes map the memory it lives in; robust so that an owner's
// death is reported to the next locker instead of blocking it forever.
void InitRobustMutex(pthread_mutex_t* mutex, bool recursive) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    if (recursive) {
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    }
    pthread_mutex_init(mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

// The segments this process has open, by file, so that opening a name twice shares one holder entry.
std::mutex g_openLock;
// The map is not freed, so a segment destroyed while the process exits still finds it. Its weak
// pointers keep no object open.
std::map<std::string, std::weak_ptr<SynchSegment>>& OpenSegments() {
    static auto* segments = new std::map<std::string, std::weak_ptr<SynchSegment>>;
    return *segments;
}

} // namespace

// The first page of the file, so its layout must be the same in all processes that share it.
// Magic, kind, size and name are written before the file gets its name and then stay fixed, which
// lets them be read without the guard; dead and the holders of a visible file change only under
// it.
struct SynchSegment::Header {
    std::uint32_t magic;
    std::uint32_t kind;
    std::uint64_t dataSize;
    pthread_mutex_t guard;
    std::uint32_t dead; // the file was unlinked; whoever still opened it must look again
    std::uint32_t nameLength;
    char name[kMaxObjectName];
    Holder holders[kMaxHolders];

    // Drops the entries of processes that have died; true when a live holder remains.
    bool PruneHolders() {
        bool live = false;
        for (Holder& holder : holders) {
            if (holder.pid == 0) {
                continue;
            }
            auto start = ProcessStartTime(holder.pid);
            // A different start time means the id now belongs to a later process and the holder
            // itself is gone.
            if (!start || *start != holder.startTime) {
                holder = Holder{};
            } else {
                live = true;
            }
        }
        return live;
    }

    // Counts a further open in the entry this process already has, else takes the first free one.
    // The scan runs on past a free entry because the process's own may come later. False when the
    // table is full.
    bool AddHolder(const Self& self) {
        Holder* free = nullptr;
        for (Holder& holder : holders) {
            if (holder.pid == self.pid && holder.startTime == self.startTime) {
                ++holder.count;
                return true;
            }
            if (holder.pid == 0 && free == nullptr) {
                free = &holder;
            }
        }
        if (free == nullptr) {
            return false;
        }
        *free = Holder{self.pid, 1, self.startTime};
        return true;
    }

    void RemoveHolder(const Self& self) {
        for (Holder& holder : holders) {
            // The count drops only in the matching entry, as the tests before it short-circuit: 2
            // becomes 1 and the entry stays, 1 becomes 0 and it is cleared.
            if (holder.pid == self.pid && holder.startTime == self.startTime && --holder.count == 0) {
                holder = Holder{};
            }
        }
    }
};

// Takes over the descriptor and the mapping. With 4096-byte pages, 40 bytes of data give a length
// of 8192 and a data pointer of base + 4096; when only the header is mapped, the length is 4096
// and the pointer null.
SynchSegment::SynchSegment(int fd, void* base, std::size_t length, std::uint64_t dataSize, std::string path)
    : m_fd(fd), m_base(base), m_length(length),
      m_data(length > kDataOffset ? static_cast<char*>(base) + kDataOffset : nullptr), m_dataSize(dataSize),
      m_path(std::move(path)) {
    static_assert(sizeof(Header) <= kDataOffset, "the header fits in the first page");
}

SynchSegment::~SynchSegment() {
    if (m_pins.load() > 0) {
        // A thread of this process still owns a mutex in here: keep the memory and the holder entry
        // (the object stays alive for the others until this process ends, as an abandoned mutex).
        return;
    }
    if (!m_path.empty()) {
        std::lock_guard lock(g_openLock);
        auto it = OpenSegments().find(m_path);
        // Another thread may have opened the name again and put its new segment here, so a live
        // entry must stay. That reopening also raised the holder count, so the removal below
        // leaves the process registered.
        if (it != OpenSegments().end() && it->second.expired()) {
            OpenSegments().erase(it);
        }
        if (LockRobust(&header()->guard)) {
            header()->RemoveHolder(CurrentProcess());
            // The flag and the unlink happen under the guard: a process that opened the file
            // earlier and waits for the guard then sees the flag and looks again, rather than
            // joining an object without a name.
            if (!header()->PruneHolders()) {
                header()->dead = 1;
                ::unlink(m_path.c_str());
            }
            pthread_mutex_unlock(&header()->guard);
        }
    }
    ::munmap(m_base, m_length);
    ::close(m_fd);
}

SynchSegment::Result SynchSegment::Create(std::string_view name, Kind kind, std::uint64_t dataSize,
                                          const Initialiser& init) {
    return Lookup(name, kind, true, dataSize, init);
}

SynchSegment::Result SynchSegment::Open(std::string_view name, Kind kind) {
    return Lookup(name, kind, false, 0, nullptr);
}

// For a named object g_openLock is held from the table lookup to the return, so two threads of
// this process cannot both open the file and miss each other's segment. An existing object keeps
// its own size; dataSize and init count only for a new one.
SynchSegment::Result SynchSegment::Lookup(std::string_view name, Kind kind, bool create,
                                          std::uint64_t dataSize, const Initialiser& init) {
    if (name.empty()) {
        if (!create) {
            return Result{nullptr, false, ERROR_INVALID_PARAMETER};
        }
        bool retry = false;
        return CreateNew("", name, kind, dataSize, init, retry);
    }
    auto fileName = SharedFileName(name);
    if (!fileName) {
        return Result{nullptr, false, ERROR_FILENAME_EXCED_RANGE};
    }
    std::string path = kFolder + *fileName;
    // The path comes from the full name, but the header stores the name without its prefix, so the
    // comparisons need the stripped form.
    name = StripNamespace(name);
    static std::once_flag swept;
    std::call_once(swept, SweepAbandoned);
    std::lock_guard lock(g_openLock);
    if (auto known = OpenSegments()[path].lock()) {
        const Header* h = known->header();
        if (h->kind != static_cast<std::uint32_t>(kind) || std::string_view(h->name, h->nameLength) != name) {
            return Result{nullptr, false, ERROR_INVALID_HANDLE};
        }
        return Result{known, true, 0};
    }
    // Another try is due when the file was dead or abandoned, or when another process linked the
    // name between our failed open and our link. Other results end the loop.
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        bool retry = false;
        Result result = OpenExisting(path, name, kind, retry);
        // Only a missing file leads to creation; one that is there but refused keeps its error and
        // is not replaced.
        if (!retry && !result.segment && result.error == ERROR_FILE_NOT_FOUND && create) {
            result = CreateNew(path, name, kind, dataSize, init, retry);
        }
        if (!retry) {
            if (result.segment) {
                OpenSegments()[path] = result.segment;
            }
            return result;
        }
    }
    return Result{nullptr, false, ERROR_ACCESS_DENIED};
}

void SynchSegment::SweepAbandoned() {
    // The last dot matters: "zb.1000." does not match the files of user 10001.
    std::string prefix = FormatString("zb.%u.", static_cast<unsigned>(::getuid()));
    DIR* folder = ::opendir(kFolder);
    if (folder == nullptr) {
        return;
    }
    while (dirent* entry = ::readdir(folder)) {
        std::string_view file = entry->d_name;
        if (file.substr(0, prefix.size()) != prefix) {
            continue;
        }
        std::string path = kFolder + std::string(file);
        // A file being created is named "<name>.tmp.<pid>.<n>": stale when its creator is gone.
        std::size_t tmp = file.find(".tmp.");
        if (tmp != std::string_view::npos) {
            // The id follows the five characters of ".tmp." and atoi stops at the next dot, so
            // ".tmp.812.3" gives 812.
            int pid = std::atoi(std::string(file.substr(tmp + 5)).c_str());
            if (pid > 0 && !ProcessStartTime(pid)) {
                ::unlink(path.c_str());
            }
            // The header of a temporary file may be half written, so it is not examined.
            continue;
        }
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            static_cast<std::uint64_t>(st.st_size) >= kDataOffset) {
            void* page = ::mmap(nullptr, kDataOffset, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (page != MAP_FAILED) {
                auto* h = static_cast<Header*>(page);
                if (h->magic == kMagic && LockRobust(&h->guard)) {
                    // Whoever marks a file dead unlinks it too, and the path may by now name a
                    // newer object, which a second unlink would remove.
                    if (!h->dead && !h->PruneHolders()) {
                        h->dead = 1;
                        ::unlink(path.c_str());
                    }
                    pthread_mutex_unlock(&h->guard);
                }
                ::munmap(page, kDataOffset);
            }
        }
        ::close(fd);
    }
    ::closedir(folder);
}

// Joins the object at this path if it is alive. retry is set when the file was dead or had no live
// holder. On success the segment owns the descriptor and the mapping; on failure both are released
// here.
SynchSegment::Result SynchSegment::OpenExisting(const std::string& path, std::string_view name, Kind kind,
                                                bool& retry) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return Result{nullptr, false, errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno)};
    }
    struct stat st {};
    // Only a file of our own that nobody else may touch is one of our objects.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0 || static_cast<std::uint64_t>(st.st_size) < kDataOffset) {
        ::close(fd);
        return Result{nullptr, false, ERROR_ACCESS_DENIED};
    }
    // The header page is mapped on its own first, because the length of the full mapping depends
    // on the size stored in it.
    void* headerPage = ::mmap(nullptr, kDataOffset, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (headerPage == MAP_FAILED) {
        ::close(fd);
        return Result{nullptr, false, ErrorFromErrno(errno)};
    }
    auto* h = static_cast<Header*>(headerPage);
    auto fail = [&](DWORD error) {
        ::munmap(headerPage, kDataOffset);
        ::close(fd);
        return Result{nullptr, false, error};
    };
    // These bounds keep later reads inside the name array and the file: a file of 8192 bytes may
    // claim at most 4096 of data. The subtraction cannot wrap, as the file size was checked
    // against kDataOffset above.
    if (h->magic != kMagic || h->nameLength > kMaxObjectName ||
        h->dataSize > static_cast<std::uint64_t>(st.st_size) - kDataOffset) {
        return fail(ERROR_INVALID_HANDLE);
    }
    // The size never changes after creation: map the whole object before taking a holder entry.
    std::uint64_t dataSize = h->dataSize;
    std::size_t length = kDataOffset + (kind == Kind::Mapping ? 0 : RoundToPage(dataSize));
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::munmap(headerPage, kDataOffset);
    if (base == MAP_FAILED) {
        ::close(fd);
        return Result{nullptr, false, ErrorFromErrno(errno)};
    }
    h = static_cast<Header*>(base);
    auto failMapped = [&](DWORD error) {
        pthread_mutex_unlock(&h->guard);
        ::munmap(base, length);
        ::close(fd);
        return Result{nullptr, false, error};
    };
    // failMapped unlocks the guard, so it cannot serve here, where the lock was not obtained.
    if (!LockRobust(&h->guard)) {
        ::munmap(base, length);
        ::close(fd);
        return Result{nullptr, false, ERROR_INVALID_HANDLE};
    }
    if (h->dead) {
        retry = true;
        return failMapped(0);
    }
    if (!h->PruneHolders()) {
        // Everyone who had it open has died: the object is gone, as their handles would be.
        h->dead = 1;
        ::unlink(path.c_str());
        retry = true;
        return failMapped(0);
    }
    // Tested after the holders, so an abandoned object of another kind does not block the name.
    if (h->kind != static_cast<std::uint32_t>(kind) || std::string_view(h->name, h->nameLength) != name) {
        return failMapped(ERROR_INVALID_HANDLE);
    }
    // Dead entries were just dropped, so a full table means 128 live processes.
    if (!h->AddHolder(CurrentProcess())) {
        return failMapped(ERROR_TOO_MANY_OPEN_FILES);
    }
    pthread_mutex_unlock(&h->guard);
    return Result{std::shared_ptr<SynchSegment>(new SynchSegment(fd, base, length, dataSize, path)), true, 0};
}

SynchSegment::Result SynchSegment::CreateNew(const std::string& path, std::string_view name, Kind kind,
                                             std::uint64_t dataSize, const Initialiser& init, bool& retry) {
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd;
    if (path.empty()) {
        fd = ::memfd_create("zb-object", MFD_CLOEXEC);
    } else {
        // SweepAbandoned reads the process id back out of this name, so the two must agree on its
        // form.
        temporary =
            FormatString("%s.tmp.%d.%u", path.c_str(), static_cast<int>(::getpid()), counter.fetch_add(1));
        // OpenExisting refuses a file with any group or other permission, so the mode must grant
        // none.
        fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        return Result{nullptr, false, ErrorFromErrno(errno)};
    }
    auto fail = [&](DWORD error) {
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
        }
        ::close(fd);
        return Result{nullptr, false, error};
    };
    // With 4096-byte pages, 5000 bytes of data give 4096 + 8192 = 12288. The extended file reads
    // as zeros, so dead starts at 0 and the holder entries start free.
    const std::uint64_t fileSize = kDataOffset + RoundToPage(dataSize);
    if (::ftruncate(fd, static_cast<off_t>(fileSize)) != 0) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    std::size_t length = kind == Kind::Mapping ? kDataOffset : fileSize;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    auto* h = static_cast<Header*>(base);
    h->magic = kMagic;
    h->kind = static_cast<std::uint32_t>(kind);
    h->dataSize = dataSize;
    InitRobustMutex(&h->guard, false);
    h->nameLength = static_cast<std::uint32_t>(name.size());
    if (!name.empty()) {
        std::memcpy(h->name, name.data(), name.size());
    }
    if (!path.empty()) {
        // The entry must be there before the link: a process that found the name without a live
        // holder would take the object for abandoned and unlink it.
        h->AddHolder(CurrentProcess());
    }
    // The segment now owns the descriptor, so fail, which closes it, is not used below. The path
    // stays empty until the link succeeds: a failed creation would otherwise make the destructor
    // wait for g_openLock, which Lookup holds, and unlink the file that won the name.
    auto segment = std::shared_ptr<SynchSegment>(new SynchSegment(fd, base, length, dataSize, ""));
    if (init) {
        init(segment->m_data);
    }
    if (path.empty()) {
        return Result{segment, false, 0};
    }
    // The object appears under its name only now, complete; link() refuses when the name exists.
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        // Saved first because unlink may change errno.
        int err = errno;
        ::unlink(temporary.c_str());
        if (err == EEXIST) {
            retry = true;
            return Result{nullptr, false, 0};
        }
        return Result{nullptr, false, ErrorFromErrno(err)};
    }
    ::unlink(temporary.c_str());
    segment->m_path = path;
    return Result{segment, false, 0};
}

} // namespace platform::synch
