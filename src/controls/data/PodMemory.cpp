/*
 * Hands out large memory blocks on Linux from anonymous mappings and keeps given-back ones for
 * reuse, so a store filled again writes into pages already faulted in. take looks for a kept block
 * through takeKept and otherwise maps a fresh one on a 2 MiB boundary. resize shrinks by unmapping
 * the tail, and grows into a kept block, in place, or by moving the pages. giveBack files a block
 * in the keep and evicts the oldest ones. The keep is shared under one mutex, and g_inUse counts
 * the bytes handed out.
 */
#include "PodMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace PodMemory {

#ifdef __linux__

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::atomic<std::size_t> g_inUse{0};

// Given-back blocks, the oldest first.
struct Kept
{
    std::mutex mutex;
    std::vector<Block> blocks;
    std::size_t bytes = 0;
};

Kept &kept()
{
    static Kept k;
    return k;
}

std::size_t pageRounded(std::size_t bytes)
{
    // The page size is read once; with 4 KiB pages, 5000 bytes round up to 8192.
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void adviseLargePages(void *data, std::size_t bytes)
{
    // The advice only helps a block that can hold a whole large page, and its result is ignored
    // because the block works with small pages too.
    if (bytes >= kLargePage)
        (void)madvise(data, bytes, MADV_HUGEPAGE);
}

// A fresh mapping of `bytes`, on a large-page boundary when it can hold a large page.
void *mapAligned(std::size_t bytes)
{
    // One large page more than asked leaves room to slide the start to a 2 MiB boundary; the
    // unused ends around it are unmapped below.
    const std::size_t extra = bytes >= kLargePage ? kLargePage : 0;
    void *raw = mmap(nullptr, bytes + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    if (!extra)
        return raw;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // A mapping at 0x...201000 aligns to 0x...400000: the head of 2 MiB less 4 KiB is unmapped,
    // and so is the 4 KiB left past aligned + bytes.
    const auto aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const std::size_t tail = start + bytes + extra - (aligned + bytes))
        munmap(reinterpret_cast<void *>(aligned + bytes), tail);
    return reinterpret_cast<void *>(aligned);
}

// The smallest kept block of `least` bytes to twice `bytes`, taken out of the keep.
Block takeKept(std::size_t bytes, std::size_t least)
{
    Kept &k = kept();
    std::lock_guard lock(k.mutex);
    auto best = k.blocks.end();
    for (auto it = k.blocks.begin(); it != k.blocks.end(); ++it) {
        // A block qualifies if it holds `least` and is at most twice `bytes`: asking 1 MiB, a 2
        // MiB block qualifies and a 3 MiB one is passed over. The smallest block that qualifies
        // wins.
        if (it->bytes >= least && it->bytes / 2 <= bytes && (best == k.blocks.end() || it->bytes < best->bytes))
            best = it;
    }
    if (best == k.blocks.end())
        return {};
    const Block block = *best;
    k.blocks.erase(best);
    k.bytes -= block.bytes;
    return block;
}

} // namespace

std::size_t mapFrom()
{
    return std::size_t(64) << 10;
}

std::size_t cacheLimit()
{
    return std::size_t(64) << 20;
}

Block take(std::size_t bytes, std::size_t least)
{
    bytes = pageRounded(bytes);
    // Without `least`, a kept block must hold all of `bytes`; a `least` above the page-rounded
    // size is capped at that size.
    Block block = takeKept(bytes, least ? std::min(least, bytes) : bytes);
    if (!block.data) {
        block.data = mapAligned(bytes);
        if (!block.data)
            return {};
        block.bytes = bytes;
        adviseLargePages(block.data, bytes);
    }
    g_inUse += block.bytes;
    return block;
}

Block resize(Block block, std::size_t used, std::size_t bytes, std::size_t least)
{
    bytes = pageRounded(bytes);
    if (bytes == block.bytes)
        return block;
    if (bytes < block.bytes) {
        // The tail goes back to the system; the head stays where it is.
        munmap(static_cast<char *>(block.data) + bytes, block.bytes - bytes);
        g_inUse -= block.bytes - bytes;
        block.bytes = bytes;
        return block;
    }
    // Into a kept block (pages already touched), else in place, else pages and all to
    // an aligned place of the new size.
    // A kept block at least twice as large keeps growth from copying more than it saves.
    Block grown = takeKept(bytes, least ? std::min(bytes, std::max(least, 2 * block.bytes)) : bytes);
    // Growing a 1 MiB block to 4 MiB with `least` 1.5 MiB accepts a kept block from 2 MiB to 8
    // MiB. The old block then goes to the keep, and giveBack takes its bytes off g_inUse.
    if (grown.data) {
        std::memcpy(grown.data, block.data, std::min(used, block.bytes));
        g_inUse += grown.bytes;
        giveBack(block);
        return grown;
    }
    // Flags 0 grow the mapping only where it lies, so block.data stays valid if this fails.
    void *moved = mremap(block.data, block.bytes, bytes, 0);
    if (moved == MAP_FAILED) {
        void *target = mapAligned(bytes);
        if (!target)
            return {};
        // MREMAP_FIXED moves the old pages over the aligned target and replaces its fresh pages,
        // so the contents move without a copy.
        moved = mremap(block.data, block.bytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (moved == MAP_FAILED) {
            munmap(target, bytes);
            return {};
        }
    }
    adviseLargePages(moved, bytes);
    g_inUse += bytes - block.bytes;
    return {moved, bytes};
}

void giveBack(Block block)
{
    if (!block.data)
        return;
    // The count drops even when the block is kept, because kept bytes are reported by bytesKept
    // instead.
    g_inUse -= block.bytes;
    std::vector<Block> released;
    {
        Kept &k = kept();
        std::lock_guard lock(k.mutex);
        // A block above the limit could never fit in the keep, so it goes straight back to the
        // system.
        if (block.bytes > cacheLimit()) {
            released.push_back(block);
        } else {
            // Oldest first: with 60 MiB kept under a 64 MiB limit, an 8 MiB block evicts old
            // blocks until at most 56 MiB remain.
            while (k.bytes + block.bytes > cacheLimit()) {
                released.push_back(k.blocks.front());
                k.bytes -= k.blocks.front().bytes;
                k.blocks.erase(k.blocks.begin());
            }
            k.blocks.push_back(block);
            k.bytes += block.bytes;
        }
    }
    // Blocks are unmapped after the lock is released, so other threads do not wait on these calls.
    for (const Block &b : released)
        munmap(b.data, b.bytes);
}

std::size_t bytesKept()
{
    Kept &k = kept();
    std::lock_guard lock(k.mutex);
    return k.bytes;
}

#else

// No size reaches this value, so every block comes from malloc and the functions below are never
// asked for one.
std::size_t mapFrom()
{
    return std::numeric_limits<std::size_t>::max();
}

std::size_t cacheLimit()
{
    return 0;
}

Block take(std::size_t, std::size_t)
{
    return {};
}

Block resize(Block, std::size_t, std::size_t, std::size_t)
{
    return {};
}

void giveBack(Block) {}

std::size_t bytesKept()
{
    return 0;
}

namespace {
std::atomic<std::size_t> g_inUse{0};
}

#endif

std::size_t bytesInUse()
{
    return g_inUse.load(std::memory_order_relaxed);
}

} // namespace PodMemory
