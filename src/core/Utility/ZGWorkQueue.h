#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Runs jobs on threads of its own, oldest job first. Jobs and their results pass
// between threads only through a standard mutex and futures, so the hand-over is
// ordered for every tool that checks threads (Qt's pools order theirs inside QtCore,
// where such tools cannot see it).
class ZGWorkQueue
{
public:
    explicit ZGWorkQueue(int threads);
    // Drops the jobs not started and waits for the ones running.
    ~ZGWorkQueue();
    ZGWorkQueue(const ZGWorkQueue &) = delete;
    ZGWorkQueue &operator=(const ZGWorkQueue &) = delete;

    int threadCount() const { return int(m_threads.size()); }

    void start(std::function<void()> job);
    // Queues a job and answers its result; a job dropped before it ran leaves a
    // broken promise, so ask only for results of jobs the queue still holds.
    template<typename Job>
    auto run(Job job) -> std::future<decltype(job())>
    {
        using Result = decltype(job());
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        start([task] { (*task)(); });
        return result;
    }
    // Drops the jobs not started.
    void clear();

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
