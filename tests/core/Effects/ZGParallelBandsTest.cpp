/*
 * Tests ZGForEachBand, which splits the range 0 to count into bands and hands each band to a
 * callback. The tests check three things: every index is covered exactly once for several counts,
 * band sizes and both thread settings; the single-thread setting runs on the caller in ascending
 * order; and calls nested inside a band still finish.
 */
#include "Effects/ZGParallelBands.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// How often each index was visited.
std::vector<int> visits(int count, int minBand, ZGRenderThreads threads)
{
    // The counters are atomic because bands may run at once on several threads. A negative count
    // becomes an empty vector rather than a huge size_t.
    std::vector<std::atomic<int>> seen(size_t(std::max(count, 0)));
    ZGForEachBand(count, minBand, threads, [&seen](int begin, int end) {
        for (int i = begin; i < end; ++i)
            ++seen[size_t(i)];
    });
    // Each atomic converts to a plain int as the range is copied into the returned vector.
    return {seen.begin(), seen.end()};
}

} // namespace

TEST(ZGParallelBands, EveryIndexIsWorkedOnOnce)
{
    struct Case
    {
        int count;
        int minBand;
    };
    for (const Case c : {Case{0, 1}, Case{1, 8}, Case{7, 1}, Case{1000, 8}, Case{4099, 3}}) {
        for (const ZGRenderThreads threads : {ZGRenderThreads::All, ZGRenderThreads::One}) {
            const std::vector<int> seen = visits(c.count, c.minBand, threads);
            // The vector has exactly count entries, so the number of ones equals count only if no
            // index was missed or visited twice.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), c.count) << c.count << " items, bands of " << c.minBand;
        }
    }
}

TEST(ZGParallelBands, OneThreadWorksInOrderOnTheCaller)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> begins;
    ZGForEachBand(100, 1, ZGRenderThreads::One, [&](int begin, int) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        begins.push_back(begin);
    });
    EXPECT_TRUE(std::is_sorted(begins.begin(), begins.end()));
}

// A band that itself renders in bands (an effect drawn from a worker) finishes even
// when every worker is already busy with the outer bands.
TEST(ZGParallelBands, BandsStartedFromABandFinish)
{
    std::atomic<int> inner{0};
    // Each of the 64 outer indices starts an inner run of 50 indices, so all inner runs must add
    // up to 64 * 50 = 3200.
    ZGForEachBand(64, 1, ZGRenderThreads::All, [&inner](int begin, int end) {
        for (int i = begin; i < end; ++i)
            ZGForEachBand(50, 1, ZGRenderThreads::All, [&inner](int b, int e) { inner += e - b; });
    });
    EXPECT_EQ(inner, 64 * 50);
}
