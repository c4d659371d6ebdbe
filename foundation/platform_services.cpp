// Platform services: the main-queue job list on the GLib main context, the model log sink and
// the installation of every service hook.
#include "foundation/platform_services.h"

#include <deque>
#include <mutex>
#include <string>

#include "foundation/canvas_log.h"
#include "foundation/dispatch_queue.h"
#include "foundation/font_file_services.h"
#include "foundation/image_codec.h"
#include "foundation/image_codec_hooks.h"
#include "foundation/image_facts.h"
#include "foundation/ns_log.h"
#include "foundation/perf_probe.h"
#include "platform/main_context.h"
#include "platform/process_info.h"

namespace qv {
namespace {

// Created at first use and never destroyed: jobs may be posted while the process exits.
struct MainQueue {
    std::mutex lock;  // held only while one job is appended or taken out
    std::deque<std::function<void()>> jobs;
    bool wakeable = false;  // set once on the UI thread during installation
};

MainQueue& main_queue() {
    static auto* q = new MainQueue;
    return *q;
}

bool g_installed = false;  // the UI thread alone installs

// Copies each model log line to the debugger channel at once and to the canvas log on the UI
// thread. Without a way to reach the UI thread the line is written directly; the canvas log
// serialises such writers with its own lock.
void log_sink(const std::string& line) {
    platform::debugger_output("[Quorvel model] " + line + "\n");
    const std::string entry = "[model] " + line;
    if (ns::is_main_thread() || !ns::main_queue_poster()) {
        qvwin::canvas_log(entry);
        return;
    }
    dispatch_async(dispatch_get_main_queue(), [entry] { qvwin::canvas_log(entry); });
}

}  // namespace

void post_to_main_window(std::function<void()> job) {
    if (!job) return;
    MainQueue& q = main_queue();
    {
        std::lock_guard<std::mutex> guard(q.lock);
        q.jobs.push_back(std::move(job));
    }
    // One wake-up per job; whichever arrives first runs everything waiting. A job whose
    // wake-up is lost still runs at the next drain.
    if (q.wakeable) (void)platform::main_context_wake();
}

void drain_main_queue() {
    MainQueue& q = main_queue();
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard<std::mutex> guard(q.lock);
            if (q.jobs.empty()) return;
            job = std::move(q.jobs.front());
            q.jobs.pop_front();
        }
        job();
    }
}

double process_private_megabytes() { return platform::process_private_bytes() / 1048576.0; }

void install_platform_services() {
    if (g_installed) return;
    g_installed = true;
    ns::set_main_thread();
    ns::set_system_info(platform::process_id());
    main_queue().wakeable = platform::main_context_install(drain_main_queue);
    if (main_queue().wakeable) ns::set_main_queue_poster(post_to_main_window);
    ns::set_log_hook(log_sink);
    ovraqv::ImageCodecHooks images;
    images.decode = decode_image;
    images.read_info = image_info_from_bytes;
    images.encode = encode_image;
    images.read_file_info = image_info_from_file;
    ovraqv::set_image_codec_hooks(images);
    ovraqv::set_font_file_hooks(register_document_font, unregister_document_font);
    ovraqv::set_system_font_lookup(system_font_file);
    perf::set_memory_probe(process_private_megabytes);
}

}  // namespace qv
