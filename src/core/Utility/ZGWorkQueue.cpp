/*
 * Runs queued jobs oldest first on the threads made in the constructor, each looping in work(). A
 * thread waits on the condition variable, takes the front job under the mutex and runs it after
 * unlocking, so jobs on different threads overlap. The destructor sets the stop flag before
 * joining the threads.
 */
#include "ZGWorkQueue.h"

#include <algorithm>

ZGWorkQueue::ZGWorkQueue(int threads)
{
    threads = std::max(threads, 1);
    m_threads.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

ZGWorkQueue::~ZGWorkQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.clear();
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void ZGWorkQueue::start(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void ZGWorkQueue::clear()
{
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(m_mutex);
        dropped.swap(m_jobs);
    }
}

void ZGWorkQueue::work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Being woken with nothing queued means stopping was set, so the thread ends.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}
