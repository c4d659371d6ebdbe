// The preparation pool and the helper counts: jobs run on detached pool threads, a
// throwing job still completes, a refused thread start gives the job back, and the start-up
// helper count from the environment and the machine.
#include "text/composer/prep_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "text/composer/compose_helpers.h"

namespace {

struct Latch {
    std::mutex m;
    std::condition_variable cv;
    int count = 0;
    void add() {
        std::lock_guard lock(m);
        ++count;
        cv.notify_all();
    }
    void wait_for(int n) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return count >= n; });
    }
};

}  // namespace

TEST(PrepPool, JobsRunAndThrowingJobsStillComplete) {
    svgscene::PrepPool& pool = svgscene::prep_worker_pool();
    EXPECT_EQ(&pool, &svgscene::prep_worker_pool()) << "one pool per process";
    Latch done;
    std::atomic<int> ran{0};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(svgscene::prep_pool_submit(
            pool,
            [&ran, i] {
                ran.fetch_add(1);
                if (i % 2 == 0) throw std::runtime_error("measuring failed");
            },
            [&done] { done.add(); }));
    }
    done.wait_for(6);
    EXPECT_EQ(ran.load(), 6);
    // The threads survived the throws and take further work.
    ASSERT_TRUE(svgscene::prep_pool_submit(pool, [&ran] { ran.fetch_add(1); }, [&done] { done.add(); }));
    done.wait_for(7);
    EXPECT_EQ(ran.load(), 7);
}

TEST(PrepPool, RefusedThreadGivesTheJobBack) {
    // A private pool whose threads cannot be started (so none waits on it when it goes).
    svgscene::PrepPool refusing;
    svgscene::PrepPool* pool = &refusing;
    pool->start_thread = [](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    EXPECT_FALSE(svgscene::prep_pool_submit(*pool, [] {}, {}));
    EXPECT_TRUE(pool->queue.empty());
    EXPECT_EQ(pool->threads, 0u);
}

TEST(ComposeHelpers, StartupCountFromEnvironmentAndMachine) {
    const struct {
        const char* variable;
        unsigned hardware;
        std::uint32_t count;
    } cases[] = {
        {nullptr, 8, 6}, {nullptr, 2, 2},  {nullptr, 3, 2},  {nullptr, 4, 2},
        {nullptr, 5, 3}, {nullptr, 32, 8}, {nullptr, 0, 2},  {"0", 8, 0},
        {"3", 8, 3},     {"-4", 8, 0},     {"many", 8, 0},   {"12", 2, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(svgscene::startup_compose_helper_count(c.variable, c.hardware), c.count)
            << (c.variable ? c.variable : "(unset)") << " " << c.hardware;
    }
    const std::uint32_t before = svgscene::compose_helper_count();
    svgscene::set_compose_helper_count(5);
    EXPECT_EQ(svgscene::compose_helper_count(), 5u);
    svgscene::set_compose_helper_count(before);
    {
        const auto running = svgscene::compositions_in_progress().load();
        {
            svgscene::RunningComposition one;
            EXPECT_EQ(svgscene::compositions_in_progress().load(), running + 1);
        }
        EXPECT_EQ(svgscene::compositions_in_progress().load(), running);
    }
}
