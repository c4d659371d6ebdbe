// Wake-ups of the main-queue drain through idle sources on the GLib main context.
#include "platform/main_context.h"

#include <glib.h>

#include <atomic>
#include <exception>
#include <string>

#include "platform/process_info.h"

namespace platform {
namespace {

// Set once on the UI thread before other threads post; read from any thread afterwards.
std::atomic<GMainContext*> g_context{nullptr};
std::atomic<DrainFn> g_drain{nullptr};

// Exceptions must not unwind through GLib's dispatch: a job that throws is reported. The jobs
// queued behind it still run, as every job brought its own wake-up.
gboolean run_drain(gpointer) {
    DrainFn drain = g_drain.load();
    if (!drain) return G_SOURCE_REMOVE;
    try {
        drain();
    } catch (const std::exception& e) {
        debugger_output(std::string("[Quorvel] a main-queue job failed: ") + e.what() + "\n");
    } catch (...) {
        debugger_output("[Quorvel] a main-queue job failed\n");
    }
    return G_SOURCE_REMOVE;
}

}  // namespace

bool main_context_install(DrainFn drain) {
    GMainContext* context = g_main_context_ref_thread_default();
    if (!context) return false;
    GMainContext* expected = nullptr;
    if (!g_context.compare_exchange_strong(expected, context)) g_main_context_unref(context);
    g_drain.store(drain);
    return true;
}

bool main_context_wake() {
    GMainContext* context = g_context.load();
    if (!context || !g_drain.load()) return false;
    GSource* source = g_idle_source_new();
    // Posted work runs at the priority of ordinary events, ahead of idle-time redraws.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, run_drain, nullptr, nullptr);
    g_source_attach(source, context);
    g_source_unref(source);
    return true;
}

bool main_context_iteration(bool may_block) {
    GMainContext* context = g_context.load();
    return g_main_context_iteration(context, may_block ? TRUE : FALSE) != FALSE;
}

}  // namespace platform
