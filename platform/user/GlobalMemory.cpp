/*
 * Keeps a table of live memory blocks, each found by a handle that equals the address of its
 * bytes. Allocation enters a block, locking and unlocking count its users, and freeing removes it.
 * Each function looks the handle up under one mutex before touching a block, so an unknown handle
 * is never dereferenced.
 */
#include "platform/user/GlobalMemory.h"

#include "platform/base/LastError.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// `size` is the size asked for, so a zero-sized block reports 0 although one byte is allocated.
struct Block {
    std::unique_ptr<unsigned char[]> data;
    SIZE_T size = 0;
    int locks = 0;
};

struct Blocks {
    std::mutex mutex;
    std::map<HGLOBAL, Block> live;
};

// Never destroyed, so blocks stay usable during exit.
Blocks& TheBlocks() {
    static Blocks* blocks = new Blocks;
    return *blocks;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    Block block;
    // A zero-sized block still gets an address of its own.
    block.data.reset(new (std::nothrow) unsigned char[bytes == 0 ? 1 : bytes]);
    if (!block.data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) {
        std::fill_n(block.data.get(), bytes == 0 ? 1 : bytes, 0);
    }
    block.size = bytes;
    const auto handle = static_cast<HGLOBAL>(block.data.get());
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    // Moving the block hands over the pointer and leaves the bytes in place, so the handle taken
    // above stays right.
    blocks.live.emplace(handle, std::move(block));
    return handle;
}

LPVOID GlobalLock(HGLOBAL memory) {
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    const auto it = blocks.live.find(memory);
    if (it == blocks.live.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++it->second.locks;
    return it->second.data.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    const auto it = blocks.live.find(memory);
    if (it == blocks.live.end() || it->second.locks == 0) {
        return FALSE;
    }
    // After two locks the first unlock gives TRUE and the second FALSE. FALSE also answers an
    // unknown or unlocked block.
    return --it->second.locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    // Erasing the entry releases the bytes, whatever the lock count.
    if (blocks.live.erase(memory) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL memory) {
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    const auto it = blocks.live.find(memory);
    return it == blocks.live.end() ? 0 : it->second.size;
}
