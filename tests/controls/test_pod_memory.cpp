// The growable arrays the row stores are made of, and the large blocks under them:
// contents survive every move (malloc to a mapped block, growth into a kept block or by
// moving pages, a squeeze back to malloc, out of lent room), given-back blocks serve the
// next load, the keep stays within its limit, and nothing is left taken afterwards.
#include "controls/data/PodBuffer.h"
#include "controls/data/PodMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

// A value for position `i` that differs from its neighbours and from zero-filled pages.
std::uint32_t pattern(std::size_t i)
{
    return std::uint32_t(i * 2654435761u) ^ 0x5a5a5a5au;
}

struct GrowthCase
{
    const char *name;
    std::size_t values;    // appended one run at a time
    std::size_t run;       // values per append
    std::size_t keepAfter; // values left before the squeeze (0: all)
};

void PrintTo(const GrowthCase &c, std::ostream *os)
{
    *os << c.name;
}

class PodGrowth : public ::testing::TestWithParam<GrowthCase>
{
};

TEST_P(PodGrowth, EveryValueSurvivesEachMove)
{
    const GrowthCase &c = GetParam();
    const std::size_t inUse = PodMemory::bytesInUse();
    {
        PodBuffer<std::uint32_t> buffer;
        std::vector<std::uint32_t> run(c.run);
        for (std::size_t done = 0; done < c.values; done += c.run) {
            const std::size_t n = std::min(c.run, c.values - done);
            for (std::size_t i = 0; i < n; ++i)
                run[i] = pattern(done + i);
            buffer.append(run.data(), n);
        }
        ASSERT_EQ(buffer.size(), c.values);
        for (std::size_t i = 0; i < c.values; ++i)
            ASSERT_EQ(buffer[i], pattern(i)) << "after growing, at " << i;

        // Reserved for three times as many, then squeezed to what it holds.
        PodBuffer<std::uint32_t> kept;
        kept.reserve(c.values * 3);
        kept.append(buffer.data(), c.keepAfter ? c.keepAfter : c.values);
        kept.shrinkToFit();
        EXPECT_LT(kept.capacity(), c.values * 3);
        for (std::size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ(kept[i], pattern(i)) << "after the squeeze, at " << i;

        const PodBuffer<std::uint32_t> copy = kept;
        for (std::size_t i = 0; i < copy.size(); ++i)
            ASSERT_EQ(copy[i], pattern(i)) << "in the copy, at " << i;
    }
    EXPECT_EQ(PodMemory::bytesInUse(), inUse) << "every large block given back";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PodGrowth,
    ::testing::Values(GrowthCase{"StaysInMalloc", 3000, 7, 0},
                      GrowthCase{"CrossesIntoAMappedBlock", 40000, 13, 0},
                      GrowthCase{"GrowsPastLargePages", 3'000'000, 4099, 0},
                      GrowthCase{"OneHugeAppend", 2'500'000, 2'500'000, 0},
                      GrowthCase{"SqueezedBackIntoMalloc", 1'000'000, 1000, 100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PodLentRoom, OutgrowingLentRoomKeepsTheValuesAndLeavesTheRoomAlone)
{
    std::vector<std::uint32_t> room(1000, 0xdeadbeef);
    {
        PodBuffer<std::uint32_t> buffer;
        buffer.useLentRoom(room.data(), 100);
        for (std::size_t i = 0; i < 100; ++i)
            buffer.push_back(pattern(i));
        EXPECT_TRUE(buffer.inLentRoom());
        buffer.shrinkToFit(); // lent room is not the buffer's to give back
        EXPECT_TRUE(buffer.inLentRoom());
        for (std::size_t i = 100; i < 200'000; ++i)
            buffer.push_back(pattern(i));
        EXPECT_FALSE(buffer.inLentRoom());
        for (std::size_t i = 0; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], pattern(i)) << i;
    }
    // The buffer ended without freeing what it did not own.
    EXPECT_EQ(room[99], pattern(99));
    EXPECT_EQ(room[100], 0xdeadbeefu);
}

TEST(PodMemoryKeep, AGivenBackBlockServesTheNextLoadOfItsSize)
{
    // An unusual size, so no other kept block fits it better.
    const std::size_t bytes = (std::size_t(3) << 20) + 5 * 4096;
    const PodMemory::Block first = PodMemory::take(bytes);
    ASSERT_NE(first.data, nullptr);
    ASSERT_GE(first.bytes, bytes);
    static_cast<char *>(first.data)[first.bytes - 1] = 'x';
    PodMemory::giveBack(first);

    const PodMemory::Block again = PodMemory::take(bytes);
    EXPECT_EQ(again.data, first.data);
    EXPECT_EQ(static_cast<char *>(again.data)[again.bytes - 1], 'x') << "its pages were kept, not given to the system";
    PodMemory::giveBack(again);
}

TEST(PodMemoryKeep, TheKeepStaysWithinItsLimitAndOversizedBlocksGoToTheSystem)
{
    std::vector<PodMemory::Block> blocks;
    const std::size_t each = PodMemory::cacheLimit() / 5;
    for (int i = 0; i < 12; ++i)
        blocks.push_back(PodMemory::take(each));
    blocks.push_back(PodMemory::take(PodMemory::cacheLimit() + 4096));
    for (const PodMemory::Block &block : blocks) {
        ASSERT_NE(block.data, nullptr);
        PodMemory::giveBack(block);
        EXPECT_LE(PodMemory::bytesKept(), PodMemory::cacheLimit());
    }
    EXPECT_GE(PodMemory::bytesKept(), 4 * each) << "the newest blocks are kept";
}

TEST(PodMemoryKeep, GrowingMovesTheUsedBytesIntoTheLargerBlock)
{
    PodMemory::Block block = PodMemory::take(std::size_t(1) << 20);
    ASSERT_NE(block.data, nullptr);
    auto *values = static_cast<std::uint32_t *>(block.data);
    const std::size_t used = block.bytes / sizeof(std::uint32_t);
    for (std::size_t i = 0; i < used; ++i)
        values[i] = pattern(i);
    // A kept block larger than twice the old one is there to take.
    PodMemory::giveBack(PodMemory::take(std::size_t(5) << 20));
    block = PodMemory::resize(block, block.bytes, std::size_t(4) << 20, std::size_t(3) << 20);
    ASSERT_NE(block.data, nullptr);
    ASSERT_GE(block.bytes, std::size_t(3) << 20);
    values = static_cast<std::uint32_t *>(block.data);
    for (std::size_t i = 0; i < used; ++i)
        ASSERT_EQ(values[i], pattern(i)) << i;
    block = PodMemory::resize(block, block.bytes, std::size_t(16) << 20);
    ASSERT_GE(block.bytes, std::size_t(16) << 20);
    values = static_cast<std::uint32_t *>(block.data);
    for (std::size_t i = 0; i < used; ++i)
        ASSERT_EQ(values[i], pattern(i)) << i;
    PodMemory::giveBack(block);
}

} // namespace
