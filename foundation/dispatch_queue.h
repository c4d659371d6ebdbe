#pragma once
// Dispatch queues: the one way work moves between threads (main queue, global queue, serial
// queues, delayed jobs), plus the main-thread record, the process id and the steady clock.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// What a serial queue's worker needs for as long as it runs. The queue and its worker share it,
// so a worker whose own job released the queue's last handle can still finish safely.
struct dispatch_serial_state {
    std::mutex mutex;                             // guards jobs and stopping
    std::condition_variable wakeup;               // a job was added or the queue stops
    std::deque<std::function<void()>> jobs;       // waiting jobs, oldest first
    bool stopping = false;                        // set once, when the last handle goes
};

// A queue. Always held through std::shared_ptr (dispatch_queue_t); releasing the last handle of
// a serial queue stops its worker after the queued jobs have run. Any thread may post.
struct dispatch_queue_s {
    bool is_main = false;        // the main queue
    bool is_concurrent = false;  // the global queue
    std::shared_ptr<dispatch_serial_state> state = std::make_shared<dispatch_serial_state>();
    std::thread worker;          // the serial queue's thread; empty for main and global

    dispatch_queue_s() = default;
    dispatch_queue_s(const dispatch_queue_s&) = delete;
    dispatch_queue_s& operator=(const dispatch_queue_s&) = delete;
    ~dispatch_queue_s();
};

using dispatch_queue_t = std::shared_ptr<dispatch_queue_s>;

// The process-wide main queue (one object; every call returns a new handle to it).
[[nodiscard]] dispatch_queue_t dispatch_get_main_queue();
// The process-wide global queue; both arguments are ignored.
[[nodiscard]] dispatch_queue_t dispatch_get_global_queue(std::int64_t priority, unsigned long flags);
// A new serial queue with its own running worker thread. The label and attributes are unused.
// Throws std::system_error when the thread cannot be started.
[[nodiscard]] dispatch_queue_t dispatch_queue_create(const char* label, const void* attributes);
// A new queue with no flags and no thread.
[[nodiscard]] dispatch_queue_t dispatch_queue_make();

// Posts a job. Empty handles and empty jobs are ignored. On the main queue the job goes to the
// installed poster, or runs at once on the calling thread when none is installed.
void dispatch_async(const dispatch_queue_t& queue, std::function<void()> job);
// Posts the job to the queue once the steady-clock deadline (nanoseconds) has passed. The queue
// stays alive until then. Cannot be cancelled.
void dispatch_after(std::uint64_t deadline, const dispatch_queue_t& queue, std::function<void()> job);
// base + delta nanoseconds on the steady clock; a base of 0 means now.
[[nodiscard]] std::uint64_t dispatch_time(std::uint64_t base, std::int64_t delta);

namespace ns {

using MainQueuePoster = std::function<void(std::function<void()>)>;

// Installed once at start-up, before other threads post to the main queue; takes no lock.
void set_main_queue_poster(MainQueuePoster poster);
MainQueuePoster& main_queue_poster();

void set_main_thread();
// True when no main thread is recorded yet, or when called on the recorded one.
[[nodiscard]] bool is_main_thread();

[[nodiscard]] unsigned processor_count();
[[nodiscard]] double monotonic_seconds();

void set_system_info(int process_id);
[[nodiscard]] int process_identifier();

}  // namespace ns
