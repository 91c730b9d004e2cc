/*
 * Carries out Win32 file operations on Linux paths and provides the whole-file read, atomic write
 * and folder lock for settings stores. The Win32 calls resolve their paths first, then work
 * through system calls and report failures as a last error. Copying, and moving between file
 * systems, go through ReadWholeFile and then either WriteFileAtomically or an exclusive create. A
 * read-modify-write should hold a FolderLock, and pass its Check, from before the read until after
 * the write, because the atomic write alone does not stop two writers from losing each other's
 * changes.
 */
#include "platform/sys/FileOps.h"

#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/sys/CreationModes.h"
#include "platform/sys/Path.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Must directly follow the failed call, before anything else can change errno.
BOOL FailErrno() {
    return Fail(platform::ErrorFromErrno(errno));
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".", so the result can always be opened
// as a folder path.
std::string FolderOf(const std::string& linuxPath) {
    std::size_t slash = linuxPath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : linuxPath.substr(0, slash);
}

// Writes all of `data` to `fd`, resuming after interruptions and short writes.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A closed file descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now, reporting a failure (a delayed write error shows here).
    bool Close() {
        int fd = m_fd;
        // Cleared before closing, so the destructor cannot close the same number again after
        // another thread has been given it.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool IsFolder(const std::string& linuxPath) {
    struct stat st;
    // Follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(linuxPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& linuxPath) {
    struct stat st;
    // Does not follow links, so a dangling link still exists and can be renamed.
    return ::lstat(linuxPath.c_str(), &st) == 0;
}

std::uint64_t MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345678901 ns give 12345 ms; the fraction of a millisecond is dropped.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

// Creates a new file beside `linuxPath` under a name of its own, with the mode a new file there gets
// (the umask applied by `open`, which is thread-safe where reading the umask is not); its name goes
// to `temp`. -1 with errno set when it cannot.
int CreateTemporaryBeside(const std::string& linuxPath, std::string& temp) {
    // Shared by all threads. With the process id it keeps names apart: process 4711 writing
    // "a.ini" tries "a.ini.4711-0", then "a.ini.4711-1".
    static std::atomic<unsigned> counter{0};
    const mode_t mode = platform::FileCreationMode(linuxPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%d-%u", static_cast<int>(::getpid()), counter++);
        temp = linuxPath + suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name already taken is worth another try; any other error goes straight back.
        // After 100 taken names errno is still EEXIST.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Copies a file into a new temporary file beside `target` and renames it over `target` unless
// `noReplace`, in which case the copy is linked to `target` only when nothing is there.
BOOL CopyLinuxFile(const std::string& source, const std::string& target, bool noReplace) {
    std::string content;
    if (!platform::ReadWholeFile(source, content)) {
        return FALSE;
    }
    if (!noReplace) {
        return platform::WriteFileAtomically(target, content);
    }
    // O_EXCL joins the check for an existing target and its creation into one step. It also means
    // that the unlink below removes only a file created here.
    Fd out(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, platform::FileCreationMode(target)));
    if (out.get() < 0) {
        return errno == EEXIST ? Fail(ERROR_FILE_EXISTS) : FailErrno();
    }
    if (!WriteAll(out.get(), content.data(), content.size()) || !out.Close()) {
        // Kept because unlink may overwrite errno.
        int err = errno;
        ::unlink(target.c_str());
        return Fail(platform::ErrorFromErrno(err));
    }
    return TRUE;
}

} // namespace

DWORD GetFileAttributesA(LPCSTR path) {
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string linuxPath = platform::ResolvePath(path);
    struct stat st;
    if (::stat(linuxPath.c_str(), &st) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : platform::ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string_view name(linuxPath);
    // Without this "/a/.b/" would yield an empty name and miss the hidden flag. A lone "/" stays,
    // and becomes an empty name below.
    while (name.size() > 1 && name.back() == '/') {
        name.remove_suffix(1);
    }
    // With no slash, npos + 1 wraps to 0 and the whole name is kept.
    name = name.substr(name.rfind('/') + 1);
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!S_ISDIR(st.st_mode) && ::access(linuxPath.c_str(), W_OK) != 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    if (name.size() > 1 && name.front() == '.' && name != "..") {
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    // NORMAL is only valid alone, so it stands in when no other attribute applies.
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL PathFileExistsA(LPCSTR path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
    if (existing == nullptr || target == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::string source = platform::ResolvePath(existing);
    if (IsFolder(source)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    return CopyLinuxFile(source, platform::ResolvePath(target), failIfExists != FALSE);
}

BOOL DeleteFileA(LPCSTR path) {
    if (path == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::string linuxPath = platform::ResolvePath(path);
    if (IsFolder(linuxPath)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (::unlink(linuxPath.c_str()) != 0) {
        return FailErrno();
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
    if (existing == nullptr || target == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::string source = platform::ResolvePath(existing);
    std::string destination = platform::ResolvePath(target);
    if (!Exists(source)) {
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    // The kernel then refuses an existing target within the rename itself, leaving no gap between
    // check and move.
    unsigned renameFlags = replace ? 0 : RENAME_NOREPLACE;
    if (destination == source) {
        // The same file named in another case: a rename to that case, as on Windows.
        std::string_view given(target);
        std::size_t sep = given.find_last_of("\\/");
        destination = FolderOf(destination) + "/" +
                      platform::GbkToUtf8(given.substr(sep == std::string_view::npos ? 0 : sep + 1));
        // Source and destination may now be the very same name; a plain rename accepts that, while
        // RENAME_NOREPLACE would report an existing target.
        renameFlags = 0;
    }
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), renameFlags) == 0) {
        return TRUE;
    }
    if (errno == EEXIST) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    // Only a move between file systems (EXDEV), with copying allowed and a source that is not a
    // folder, goes on to the copy.
    if (errno != EXDEV || (flags & MOVEFILE_COPY_ALLOWED) == 0 || IsFolder(source)) {
        return FailErrno();
    }
    if (!CopyLinuxFile(source, destination, !replace)) {
        return FALSE;
    }
    // The source goes only after a complete copy. If removing it fails, both files remain and the
    // move reports failure.
    if (::unlink(source.c_str()) != 0) {
        return FailErrno();
    }
    return TRUE;
}

BOOL MoveFileA(LPCSTR existing, LPCSTR target) {
    return MoveFileExA(existing, target, MOVEFILE_COPY_ALLOWED);
}

namespace platform {

// After a read error `content` holds the part read so far, so callers must test the result before
// using it.
BOOL ReadWholeFile(const std::string& linuxPath, std::string& content) {
    content.clear();
    Fd in(::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        return FailErrno();
    }
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(in.get(), buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FailErrno();
        }
        if (got == 0) {
            return TRUE;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

BOOL WriteFileAtomically(const std::string& linuxPath, std::string_view content) {
    std::string folder = FolderOf(linuxPath);
    if (!IsFolder(folder) && !CreateFolders(folder)) {
        return FALSE;
    }
    std::string temp;
    Fd out(CreateTemporaryBeside(linuxPath, temp));
    if (out.get() < 0) {
        return FailErrno();
    }
    // An existing file keeps its mode; a new one has the mode `open` gave the temporary file.
    struct stat st;
    // A failed stat means there is no old file whose mode to keep. The mask drops the file type:
    // 0100644 becomes 0644. The fsync comes before the rename so that a crash does not put a name
    // in place whose data never reached the disk.
    bool ok = (::stat(linuxPath.c_str(), &st) != 0 || ::fchmod(out.get(), st.st_mode & 07777) == 0) &&
              WriteAll(out.get(), content.data(), content.size()) && ::fsync(out.get()) == 0;
    // Close stands first so that it runs even after an earlier failure.
    ok = out.Close() && ok;
    if (!ok || ::rename(temp.c_str(), linuxPath.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(ErrorFromErrno(err));
    }
    return TRUE;
}

BOOL CreateFolders(const std::string& linuxPath) {
    std::string path = linuxPath;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (path.empty()) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    // For "/a/b/c" this makes "/a", "/a/b" and "/a/b/c". Searching from 1 skips the root slash,
    // and the last round, with npos, takes the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), FolderCreationMode(prefix)) != 0 && errno != EEXIST) {
            return FailErrno();
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    NarrowUserDataFolder(path);
    // EEXIST is also what mkdir gives for a plain file of that name, so the result is checked
    // here.
    return IsFolder(path) ? TRUE : Fail(ERROR_PATH_NOT_FOUND);
}

FolderLock::FolderLock(const std::string& linuxFilePath, DWORD timeoutMs) : m_fd(-1), m_bTimedOut(false) {
    std::string folder = FolderOf(linuxFilePath);
    if (!IsFolder(folder)) {
        CreateFolders(folder);
    }
    // The folder is locked rather than the file, since WriteFileAtomically puts a new file in its
    // place and a lock on the old one would no longer exclude anybody. Each FolderLock opens its
    // own descriptor, so flock also excludes threads of one process; a second lock on the same
    // folder within one thread would wait until it times out.
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    // Polled rather than blocking, so that a holder that hangs cannot hang every settings write.
    const std::uint64_t deadline = MonotonicMs() + timeoutMs;
    timespec pause{0, 1000000};
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return; // no lock to be had here: the write that follows reports what is wrong
        }
        // Tested after an attempt, so a timeout of 0 still tries once.
        if (MonotonicMs() >= deadline) {
            ::close(m_fd);
            m_fd = -1;
            m_bTimedOut = true;
            return;
        }
        ::nanosleep(&pause, nullptr);
        // Waits grow 1, 2, 4, 8, 16 and then stay at 20 ms.
        pause.tv_nsec = std::min<long>(pause.tv_nsec * 2, 20000000);
    }
}

// TRUE does not prove that a lock is held: it is also returned when the folder could not be opened
// or locked.
BOOL FolderLock::Check() const {
    return m_bTimedOut ? Fail(ERROR_SHARING_VIOLATION) : TRUE;
}

FolderLock::~FolderLock() {
    // Closing the descriptor is what releases the lock.
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

} // namespace platform
