#pragma once
// The process-wide pool of threads that run paragraph-preparation jobs. Threads are started
// when queued jobs outnumber idle threads, detached, and live for the rest of the process; so
// does the pool itself, which is never destroyed (its threads wait on it until the process ends).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace svgscene {

using PrepJob = std::function<void()>;

struct PrepPool {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<PrepJob, PrepJob>> queue;  // (job, completion)
    std::size_t threads = 0;
    std::size_t idle = 0;
    // Starts one detached thread running `body`; throws when the system refuses (tests replace
    // it to refuse).
    std::function<void(std::function<void()>)> start_thread;
};

// The process's pool, created on first use and never destroyed.
[[nodiscard]] PrepPool& prep_worker_pool();

// Queues a job and its completion (run afterwards with the pool's mutex held; it may be empty).
// False, with nothing queued, only when a thread was needed and could not be started.
bool prep_pool_submit(PrepPool& pool, PrepJob job, PrepJob completion);

// The loop of one pool thread: never returns. A job that throws is ended there; its completion
// runs all the same.
[[noreturn]] void prep_pool_worker(PrepPool& pool);

}  // namespace svgscene
