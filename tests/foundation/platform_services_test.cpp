// Platform services headless: main-queue order across threads and nested loops on the GLib
// main context, the model log sink, and the installed hooks.
#include "foundation/platform_services.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/canvas_log.h"
#include "foundation/dispatch_queue.h"
#include "foundation/image_codec_hooks.h"
#include "foundation/ns_log.h"
#include "foundation/perf_probe.h"
#include "platform/main_context.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// Records events from any thread, in the order they happen.
struct Journal {
    std::mutex lock;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void add(const std::string& e) {
        std::lock_guard<std::mutex> g(lock);
        events.push_back(e);
        threads.push_back(std::this_thread::get_id());
    }
    std::size_t size() {
        std::lock_guard<std::mutex> g(lock);
        return events.size();
    }
};

void pump_until(const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) platform::main_context_iteration(false);
}

class PlatformServices : public ::testing::Test {
protected:
    void SetUp() override { install_platform_services(); }
};

TEST_F(PlatformServices, WorkerJobsRunOnTheMainThreadInPostingOrder) {
    Journal j;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i)
            dispatch_async(dispatch_get_main_queue(), [&j, i] { j.add("job " + std::to_string(i)); });
    });
    worker.join();
    EXPECT_EQ(j.size(), 0u);  // nothing runs until the main context is pumped
    EXPECT_TRUE(platform::main_context_iteration(false));
    EXPECT_EQ(j.events, (std::vector<std::string>{"job 1", "job 2", "job 3"}));
    for (std::thread::id id : j.threads) EXPECT_EQ(id, std::this_thread::get_id());
    // The other two wake-ups find the list empty.
    pump_until([] { return !platform::main_context_iteration(false); });
    EXPECT_EQ(j.size(), 3u);
}

TEST_F(PlatformServices, JobsPostedDuringADrainOrANestedLoopKeepTheirOrder) {
    Journal j;
    std::atomic<bool> released{false};
    dispatch_async(dispatch_get_main_queue(), [&] {
        j.add("modal start");
        dispatch_async(dispatch_get_main_queue(), [&] { j.add("posted by the modal job"); });
        std::thread worker([&] {
            dispatch_async(dispatch_get_main_queue(), [&] { j.add("worker 1"); });
            dispatch_async(dispatch_get_main_queue(), [&] {
                j.add("worker 2");
                released = true;
            });
        });
        worker.join();
        // A modal dialog's nested loop: the next waiting jobs run inside it.
        pump_until([&] { return released.load(); });
        j.add("modal end");
    });
    dispatch_async(dispatch_get_main_queue(), [&] { j.add("queued before the modal ran"); });
    pump_until([&] { return j.size() == 6; });
    EXPECT_EQ(j.events, (std::vector<std::string>{"modal start", "queued before the modal ran",
                                                  "posted by the modal job", "worker 1",
                                                  "worker 2", "modal end"}));
    for (std::thread::id id : j.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(PlatformServices, AThrowingJobDoesNotStrandTheJobsBehindIt) {
    pump_until([] { return !platform::main_context_iteration(false); });
    Journal j;
    post_to_main_window([] { throw std::runtime_error("broken job"); });
    post_to_main_window([&] { j.add("after"); });
    // The exception stops at the main loop's edge; the next job still runs.
    pump_until([&] { return j.size() == 1; });
    EXPECT_EQ(j.events, std::vector<std::string>{"after"});
}

TEST_F(PlatformServices, EmptyJobsWakeNothing) {
    pump_until([] { return !platform::main_context_iteration(false); });
    post_to_main_window(std::function<void()>());
    EXPECT_FALSE(platform::main_context_iteration(false));
}

TEST_F(PlatformServices, LogLinesReachTheCanvasLogOnTheMainThread) {
    const std::string before = qvwin::canvas_log_text();
    std::thread([] { ns::NSLog("hello from a worker"); }).join();
    EXPECT_EQ(qvwin::canvas_log_text(), before);
    pump_until([&] { return qvwin::canvas_log_text() != before; });
    EXPECT_EQ(qvwin::canvas_log_text(), before + "[model] hello from a worker\n");
    ns::NSLog("hello from main");
    EXPECT_EQ(qvwin::canvas_log_text(),
              before + "[model] hello from a worker\n[model] hello from main\n");
    const std::string file = test::read_file(std::string(std::getenv("XDG_DATA_HOME")) +
                                             "/Quorvel/canvas.log");
    EXPECT_NE(file.find("  [model] hello from main\r\n"), std::string::npos);
    EXPECT_EQ(file.size() > 21 ? file[4] : ' ', '-');  // "YYYY-MM-DD hh:mm:ss  " stamp
}

TEST_F(PlatformServices, WorkersLoggingWithoutAPosterDoNotRace) {
    // Without a poster, worker lines are written to the canvas log directly and concurrently.
    ns::MainQueuePoster saved = ns::main_queue_poster();
    ns::set_main_queue_poster(nullptr);
    const std::size_t before = qvwin::canvas_log_text().size();
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([] {
            for (int i = 0; i < 50; ++i) ns::NSLog("line");
        });
    for (std::thread& w : workers) w.join();
    ns::set_main_queue_poster(saved);
    const std::string text = qvwin::canvas_log_text().substr(before);
    std::size_t lines = 0;
    for (std::size_t at = text.find("[model] line\n"); at != std::string::npos;
         at = text.find("[model] line\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 200u);
    EXPECT_EQ(text.size(), 200u * 13);
}

TEST_F(PlatformServices, InstallsEveryHookOnceOnly) {
    const ovraqv::ImageCodecHooks hooks = ovraqv::image_codec_hooks();
    EXPECT_TRUE(hooks.decode && hooks.read_info && hooks.encode && hooks.read_file_info);
    EXPECT_TRUE(ovraqv::register_font_file_hook() && ovraqv::unregister_font_file_hook());
    EXPECT_TRUE(ovraqv::system_font_lookup_hook());
    EXPECT_GT(perf::memory_megabytes(), 0.5);
    EXPECT_EQ(ns::process_identifier(), static_cast<int>(::getpid()));

    // A second call changes nothing, not even a hook replaced since.
    ns::set_log_hook(nullptr);
    install_platform_services();
    EXPECT_FALSE(ns::log_hook());
}

}  // namespace
}  // namespace qv
