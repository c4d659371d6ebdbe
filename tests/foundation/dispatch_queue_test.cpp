#include "foundation/dispatch_queue.h"

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Waits for a future without hanging the suite when a job never runs.
template <class T>
bool arrives(std::future<T>& f, std::chrono::milliseconds limit = 5000ms) {
    return f.wait_for(limit) == std::future_status::ready;
}

}  // namespace

TEST(DispatchMain, RunsInlineWithoutPosterAlsoFromWorker) {
    ASSERT_FALSE(ns::main_queue_poster());
    auto main = dispatch_get_main_queue();
    EXPECT_EQ(main.get(), dispatch_get_main_queue().get());
    EXPECT_TRUE(main->is_main);

    bool ran = false;
    dispatch_async(main, [&] { ran = true; });
    EXPECT_TRUE(ran);

    std::thread::id ran_on;
    std::thread t([&] { dispatch_async(main, [&] { ran_on = std::this_thread::get_id(); }); });
    auto worker_id = t.get_id();
    t.join();
    EXPECT_EQ(ran_on, worker_id);
}

TEST(DispatchMain, PosterReceivesJobsInOrderAndIsPumpedByHand) {
    std::vector<std::function<void()>> pending;
    ns::set_main_queue_poster([&](std::function<void()> job) { pending.push_back(std::move(job)); });
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) dispatch_async(dispatch_get_main_queue(), [&, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    for (auto& job : pending) job();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    ns::set_main_queue_poster({});
}

TEST(DispatchQueues, EmptyHandleAndEmptyJobAreIgnored) {
    std::atomic<bool> ran{false};
    dispatch_async(nullptr, [&] { ran = true; });
    // An empty job never reaches the main loop's poster.
    std::vector<std::function<void()>> posted;
    ns::set_main_queue_poster([&](std::function<void()> job) { posted.push_back(std::move(job)); });
    dispatch_async(dispatch_get_main_queue(), {});
    EXPECT_TRUE(posted.empty());
    ns::set_main_queue_poster({});
    // A serial and a concurrent queue skip it and run the next job.
    for (auto queue : {dispatch_queue_create("x", nullptr), dispatch_get_global_queue(25, 0)}) {
        dispatch_async(queue, {});
        std::promise<void> next;
        dispatch_async(queue, [&] { next.set_value(); });
        auto f = next.get_future();
        EXPECT_TRUE(arrives(f));
    }
    EXPECT_FALSE(ran);
}

TEST(DispatchQueues, CreateGivesDistinctQueuesWithTheirOwnThreads) {
    auto a = dispatch_queue_create("com.quorvel.document-open", nullptr);
    auto b = dispatch_queue_create("com.quorvel.recovery-io", nullptr);
    ASSERT_NE(a.get(), b.get());
    std::promise<std::thread::id> pa, pb;
    dispatch_async(a, [&] { pa.set_value(std::this_thread::get_id()); });
    dispatch_async(b, [&] { pb.set_value(std::this_thread::get_id()); });
    auto fa = pa.get_future(), fb = pb.get_future();
    ASSERT_TRUE(arrives(fa) && arrives(fb));
    auto ta = fa.get(), tb = fb.get();
    EXPECT_NE(ta, tb);
    EXPECT_NE(ta, std::this_thread::get_id());

    auto made = dispatch_queue_make();
    EXPECT_FALSE(made->is_main || made->is_concurrent || made->worker.joinable());
}

TEST(DispatchSerial, KeepsPerProducerOrderAndNeverOverlaps) {
    constexpr int kProducers = 4, kJobs = 200;
    auto q = dispatch_queue_create("serial", nullptr);
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::vector<int>> seen(kProducers);  // only touched by the queue's jobs
    std::latch done(kProducers * kJobs);
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kJobs; ++i) {
                dispatch_async(q, [&, p, i] {
                    if (running.fetch_add(1) != 0) overlapped = true;
                    seen[p].push_back(i);
                    running.fetch_sub(1);
                    done.count_down();
                });
            }
        });
    }
    for (auto& t : producers) t.join();
    done.wait();
    EXPECT_FALSE(overlapped);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(kJobs));
        for (int i = 0; i < kJobs; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
}

TEST(DispatchSerial, PostingFromAJobDoesNotWaitForIt) {
    auto q = dispatch_queue_create("nested", nullptr);
    std::promise<void> inner;
    dispatch_async(q, [&] { dispatch_async(q, [&] { inner.set_value(); }); });
    auto f = inner.get_future();
    EXPECT_TRUE(arrives(f));
}

TEST(DispatchSerial, ReleasingLastHandleRunsQueuedJobsFirst) {
    auto q = dispatch_queue_create("release", nullptr);
    std::latch gate(1);
    std::atomic<int> ran{0};
    dispatch_async(q, [&] { gate.wait(); });  // holds the worker so the next three stay queued
    for (int i = 0; i < 3; ++i)
        dispatch_async(q, [&] {
            std::this_thread::sleep_for(2ms);
            ++ran;
        });
    gate.count_down();
    q.reset();  // joins the worker
    EXPECT_EQ(ran.load(), 3);
}

// The worker must not touch the queue object after one of its jobs dropped the last handle:
// later jobs still run and the worker ends cleanly.
TEST(DispatchSerial, JobReleasingItsOwnQueueLetsTheRestRun) {
    auto holder = std::make_shared<dispatch_queue_t>(dispatch_queue_create("self", nullptr));
    std::weak_ptr<dispatch_queue_s> watch = *holder;
    std::latch gate(1);
    std::promise<int> after;
    std::atomic<int> ran{0};
    dispatch_async(*holder, [&, holder] {
        gate.wait();
        holder->reset();  // last handle released on the worker itself
    });
    for (int i = 0; i < 2; ++i)
        dispatch_async(*holder, [&, i] {
            if (++ran == 2) after.set_value(i);
        });
    // The posting handle goes away with the caller's copy of holder; only the job keeps one.
    holder.reset();
    gate.count_down();
    auto f = after.get_future();
    ASSERT_TRUE(arrives(f));
    EXPECT_EQ(f.get(), 1);
    EXPECT_TRUE(watch.expired());
}

TEST(DispatchGlobal, RunsEachJobOnItsOwnThreadAndDestroysIt) {
    auto g = dispatch_get_global_queue(25, 0);
    EXPECT_EQ(g.get(), dispatch_get_global_queue(0, 0).get());
    EXPECT_TRUE(g->is_concurrent);
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    std::promise<std::thread::id> ran;
    dispatch_async(g, [&ran, token] { ran.set_value(std::this_thread::get_id()); });
    token.reset();
    auto f = ran.get_future();
    ASSERT_TRUE(arrives(f));
    EXPECT_NE(f.get(), std::this_thread::get_id());
    for (int i = 0; i < 500 && !watch.expired(); ++i) std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(watch.expired());  // the job and what it captured are gone after running
}

TEST(DispatchAfter, WaitsForTheDeadlineAndPastDeadlinesPostAtOnce) {
    auto q = dispatch_queue_create("after", nullptr);
    auto start = std::chrono::steady_clock::now();
    std::promise<std::chrono::steady_clock::time_point> late, early;
    dispatch_after(dispatch_time(0, 20'000'000), q,
                   [&] { late.set_value(std::chrono::steady_clock::now()); });
    dispatch_after(dispatch_time(0, -1'000'000'000), q,
                   [&] { early.set_value(std::chrono::steady_clock::now()); });
    auto fl = late.get_future(), fe = early.get_future();
    ASSERT_TRUE(arrives(fl) && arrives(fe));
    EXPECT_GE(fl.get() - start, 20ms);
    EXPECT_LT(fe.get() - start, 1000ms);
}

TEST(DispatchAfter, DelayedJobKeepsItsQueueAliveUntilPosted) {
    auto q = dispatch_queue_create("kept", nullptr);
    std::weak_ptr<dispatch_queue_s> watch = q;
    std::promise<bool> ran;
    dispatch_after(dispatch_time(0, 30'000'000), q, [&] { ran.set_value(true); });
    q.reset();
    EXPECT_FALSE(watch.expired());
    auto f = ran.get_future();
    ASSERT_TRUE(arrives(f));
    for (int i = 0; i < 500 && !watch.expired(); ++i) std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(watch.expired());
}

TEST(DispatchTime, AddsDeltaToBaseOrToNow) {
    EXPECT_EQ(dispatch_time(1000, 500), 1500u);
    EXPECT_EQ(dispatch_time(1000, -400), 600u);
    auto before = dispatch_time(0, 0);
    EXPECT_GE(dispatch_time(0, 750'000'000), before + 750'000'000);
}

TEST(DispatchProcess, MainThreadProcessorsClockAndProcessId) {
    bool other_before = false, other_after = true;
    std::thread([&] { other_before = ns::is_main_thread(); }).join();
    EXPECT_TRUE(other_before);  // nothing recorded yet: every thread counts as main
    ns::set_main_thread();
    EXPECT_TRUE(ns::is_main_thread());
    std::thread([&] { other_after = ns::is_main_thread(); }).join();
    EXPECT_FALSE(other_after);

    EXPECT_GE(ns::processor_count(), 1u);
    double a = ns::monotonic_seconds();
    EXPECT_GE(ns::monotonic_seconds(), a);

    EXPECT_EQ(ns::process_identifier(), 0);
    ns::set_system_info(4242);
    EXPECT_EQ(ns::process_identifier(), 4242);
}
