#include "text/composer/prep_pool.h"

#include <thread>

namespace svgscene {

namespace {

void start_detached(std::function<void()> body) { std::thread(std::move(body)).detach(); }

}  // namespace

PrepPool& prep_worker_pool() {
    // Deliberately leaked: a static pool would be destroyed at exit while its detached threads
    // still wait on its condition, and that destruction waits for them for ever.
    static PrepPool* const pool = [] {
        auto* p = new PrepPool;
        p->start_thread = start_detached;
        return p;
    }();
    return *pool;
}

bool prep_pool_submit(PrepPool& pool, PrepJob job, PrepJob completion) {
    std::unique_lock lock(pool.mutex);
    pool.queue.emplace_back(std::move(job), std::move(completion));
    if (pool.idle < pool.queue.size()) {
        try {
            pool.start_thread([&pool] { prep_pool_worker(pool); });
            ++pool.threads;
            ++pool.idle;
        } catch (...) {
            if (pool.idle < pool.queue.size()) {
                pool.queue.pop_back();
                return false;
            }
        }
    }
    pool.wake.notify_one();
    return true;
}

void prep_pool_worker(PrepPool& pool) {
    std::unique_lock lock(pool.mutex);
    for (;;) {
        pool.wake.wait(lock, [&pool] { return !pool.queue.empty(); });
        std::pair<PrepJob, PrepJob> pair = std::move(pool.queue.front());
        pool.queue.pop_front();
        --pool.idle;
        lock.unlock();
        try {
            if (pair.first) pair.first();
        } catch (...) {
            // The job's own handler settles its work; nothing may end this thread.
        }
        lock.lock();
        ++pool.idle;
        try {
            if (pair.second) pair.second();
        } catch (...) {
        }
        pair = {};
    }
}

}  // namespace svgscene
