#include "foundation/dispatch_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace {

std::uint64_t steady_now_ns() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

// Runs the jobs of one serial queue. It holds its own share of the state, never the queue:
// the last handle may be released by one of these very jobs, which destroys the queue object
// while this loop still has jobs to finish.
void dispatch_serial_worker(std::shared_ptr<dispatch_serial_state> state) noexcept {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(state->mutex);
            state->wakeup.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
            if (state->jobs.empty()) return;
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
        }
        if (job) job();
        // Destroying the job may release the queue's last handle; that is fine here.
        job = nullptr;
    }
}

std::mutex& main_thread_mutex() {
    static std::mutex m;
    return m;
}
std::thread::id& main_thread_id() {
    static std::thread::id id;  // default id: no thread recorded
    return id;
}

std::atomic<int> g_process_id{0};

}  // namespace

dispatch_queue_s::~dispatch_queue_s() {
    if (!worker.joinable()) return;
    {
        std::lock_guard lock(state->mutex);
        state->stopping = true;
    }
    state->wakeup.notify_all();
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach();  // released by one of our own jobs: the worker drains and ends alone
    else
        worker.join();    // every queued job runs before the release returns
}

dispatch_queue_t dispatch_queue_make() { return std::make_shared<dispatch_queue_s>(); }

dispatch_queue_t dispatch_get_main_queue() {
    static const dispatch_queue_t main = [] {
        auto q = dispatch_queue_make();
        q->is_main = true;
        return q;
    }();
    return main;
}

dispatch_queue_t dispatch_get_global_queue(std::int64_t, unsigned long) {
    static const dispatch_queue_t global = [] {
        auto q = dispatch_queue_make();
        q->is_concurrent = true;
        return q;
    }();
    return global;
}

dispatch_queue_t dispatch_queue_create(const char*, const void*) {
    auto q = dispatch_queue_make();
    q->worker = std::thread(dispatch_serial_worker, q->state);
    return q;
}

void dispatch_async(const dispatch_queue_t& queue, std::function<void()> job) {
    if (!queue || !job) return;
    if (queue->is_main) {
        auto& poster = ns::main_queue_poster();
        if (poster)
            poster(std::function<void()>(std::move(job)));
        else
            job();
        return;
    }
    if (queue->is_concurrent) {
        auto owned = std::make_unique<std::function<void()>>(std::move(job));
        // If the thread cannot start, the lambda (and with it the job) is destroyed here.
        std::thread([owned = std::move(owned)]() mutable noexcept {
            (*owned)();
            owned.reset();
        }).detach();
        return;
    }
    auto& state = *queue->state;
    {
        std::lock_guard lock(state.mutex);
        state.jobs.push_back(std::move(job));
    }
    state.wakeup.notify_one();
}

void dispatch_after(std::uint64_t deadline, const dispatch_queue_t& queue,
                    std::function<void()> job) {
    struct Record {
        std::uint64_t deadline;
        dispatch_queue_t queue;  // keeps the queue alive while the job waits
        std::function<void()> job;
    };
    auto record = std::make_unique<Record>(Record{deadline, queue, std::move(job)});
    std::thread([record = std::move(record)]() mutable noexcept {
        constexpr std::uint64_t kDayNs = 86'400ull * 1'000'000'000ull;
        for (std::uint64_t now = steady_now_ns(); now < record->deadline;
             now = steady_now_ns()) {
            std::uint64_t step = std::min(record->deadline - now, kDayNs);
            std::uint64_t ms = (step + 999'999) / 1'000'000;  // round up to whole milliseconds
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        dispatch_async(record->queue, std::move(record->job));
        record.reset();
    }).detach();
}

std::uint64_t dispatch_time(std::uint64_t base, std::int64_t delta) {
    std::uint64_t now = steady_now_ns();
    return (base == 0 ? now : base) + static_cast<std::uint64_t>(delta);
}

namespace ns {

MainQueuePoster& main_queue_poster() {
    static MainQueuePoster poster;
    return poster;
}

void set_main_queue_poster(MainQueuePoster poster) { main_queue_poster() = std::move(poster); }

void set_main_thread() {
    std::lock_guard lock(main_thread_mutex());
    main_thread_id() = std::this_thread::get_id();
}

bool is_main_thread() {
    std::thread::id recorded;
    {
        std::lock_guard lock(main_thread_mutex());
        recorded = main_thread_id();
    }
    return recorded == std::thread::id() || recorded == std::this_thread::get_id();
}

unsigned processor_count() { return std::max(1u, std::thread::hardware_concurrency()); }

double monotonic_seconds() { return static_cast<double>(steady_now_ns()) / 1e9; }

void set_system_info(int process_id) { g_process_id.exchange(process_id); }

int process_identifier() { return g_process_id.load(); }

}  // namespace ns
