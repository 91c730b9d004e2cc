#pragma once
// The shared memory that holds one kernel object. A named object lives in a file of the
// shared-memory folder, created owner-only and fully set up under a temporary name before it
// appears under its own. Its header lists the processes that hold it open: the last one to close
// it removes the file, and a file whose holders have all died is taken for absent, so an object
// never outlives its users (as on the original platform) even when they crash; the first named
// object a process makes also clears away the files such crashes left behind. An unnamed object
// lives in an anonymous memory file of the same layout.

#include "platform/base/Types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::synch {

class SynchSegment {
public:
    enum class Kind : std::uint32_t { Mutex = 1, Event = 2, Mapping = 3 };

    // Where the object's own data begins in the file.
    static constexpr std::uint64_t kDataOffset = 4096;

    struct Result {
        std::shared_ptr<SynchSegment> segment; // null on failure
        bool existed = false;                  // a live object of that name was opened
        DWORD error = 0;                       // the Windows error when segment is null
    };
    using Initialiser = std::function<void(void* data)>;

    // Creates the object (an empty name: an unnamed one), or opens the live one of that name. The
    // initialiser sets up the data of a new object before any other process can see it. A file
    // mapping's data is not mapped here (its views map it); the other kinds' data is.
    static Result Create(std::string_view name, Kind kind, std::uint64_t dataSize, const Initialiser& init);
    // Opens the live object of that name and kind.
    static Result Open(std::string_view name, Kind kind);

    ~SynchSegment();
    SynchSegment(const SynchSegment&) = delete;
    SynchSegment& operator=(const SynchSegment&) = delete;

    void* Data() const { return m_data; }
    std::uint64_t DataSize() const { return m_dataSize; }
    int Fd() const { return m_fd; }

    // A mutex of this object is owned by a thread of this process: the memory must then stay
    // mapped (the thread's robust-lock list points into it), even when the last handle closes.
    void Pin() { m_pins.fetch_add(1); }
    void Unpin() { m_pins.fetch_sub(1); }

private:
    struct Header;
    SynchSegment(int fd, void* base, std::size_t length, std::uint64_t dataSize, std::string path);

    static Result OpenExisting(const std::string& path, std::string_view name, Kind kind, bool& retry);
    static Result CreateNew(const std::string& path, std::string_view name, Kind kind, std::uint64_t dataSize,
                            const Initialiser& init, bool& retry);
    static Result Lookup(std::string_view name, Kind kind, bool create, std::uint64_t dataSize,
                         const Initialiser& init);
    // Removes the files of this user's objects whose holders have all died.
    static void SweepAbandoned();
    Header* header() const { return static_cast<Header*>(m_base); }

    int m_fd;
    void* m_base;
    std::size_t m_length;
    void* m_data;
    std::uint64_t m_dataSize;
    std::string m_path; // empty for an unnamed object
    std::atomic<int> m_pins{0};
};

} // namespace platform::synch
