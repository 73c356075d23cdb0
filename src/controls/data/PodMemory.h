#pragma once

#include <cstddef>

// Blocks for stores filled by the million (a data set's rows), taken from the system
// directly once they are large. Fresh memory is paid for at its first touch, one fault
// per page, and on a virtual machine a fault costs as much as copying the page many
// times over. So:
// - a block given back is kept for the next one (up to cacheLimit() bytes in all), so
//   reading a list again writes into pages already touched instead of fresh ones;
// - a block asks for 2 MiB pages where the system gives them (one fault instead of 512)
//   and starts on a 2 MiB boundary so each of its whole large pages can be one;
// - a block grows into a kept block or by moving its pages, never page by page copying.
namespace PodMemory {

struct Block
{
    void *data = nullptr;
    std::size_t bytes = 0; // what the block really holds: at least what was asked for
};

// Blocks at least this large come from here; smaller ones from malloc.
std::size_t mapFrom();
// At most this many bytes of given-back blocks are kept.
std::size_t cacheLimit();

// A block of at least `bytes` (a kept one of `least` bytes and more will do, if smaller);
// {} when the system refuses.
Block take(std::size_t bytes, std::size_t least = 0);
// `block` made `bytes` large (or, growing, into a kept block of `least` bytes and more),
// its first `used` bytes kept; {} (and `block` untouched) when the system refuses.
// Smaller `bytes` gives the tail back.
Block resize(Block block, std::size_t used, std::size_t bytes, std::size_t least = 0);
void giveBack(Block block);

// Bytes in blocks taken and not given back, for the memory measures beside malloc's figures.
std::size_t bytesInUse();
// Bytes of given-back blocks kept for reuse.
std::size_t bytesKept();

} // namespace PodMemory
