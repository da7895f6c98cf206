#pragma once

#include <functional>

// Whether a render may spread its rows over the thread pool.
enum class ZGRenderThreads { All, One };

// Splits 0..count into bands of at least minBand items and runs work(begin, end)
// on each: on a process-wide set of worker threads (the calling thread joins in, so
// it is safe from a worker thread too) or, with ZGRenderThreads::One, in order on
// this thread.
void ZGForEachBand(int count, int minBand, ZGRenderThreads threads,
                   const std::function<void(int begin, int end)> &work);
