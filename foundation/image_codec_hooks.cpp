// Storage of the host's image and font service hooks.
#include "foundation/image_codec_hooks.h"

#include <atomic>
#include <mutex>

namespace ovraqv {
namespace {

// Created on first use and never freed, so hooks stay valid during static destruction.
struct ImageHookStore {
    std::mutex lock;
    ImageCodecHooks hooks;
};
ImageHookStore& image_store() {
    static auto* store = new ImageHookStore;
    return *store;
}

std::atomic<RegisterFontFileFn> g_register{nullptr};
std::atomic<UnregisterFontFileFn> g_unregister{nullptr};
std::atomic<SystemFontLookupFn> g_lookup{nullptr};

}  // namespace

void set_image_codec_hooks(const ImageCodecHooks& hooks) {
    ImageHookStore& s = image_store();
    std::lock_guard<std::mutex> guard(s.lock);
    s.hooks = hooks;
}

ImageCodecHooks image_codec_hooks() {
    ImageHookStore& s = image_store();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.hooks;
}

void set_font_file_hooks(RegisterFontFileFn register_fn, UnregisterFontFileFn unregister_fn) {
    g_register.exchange(register_fn);
    g_unregister.exchange(unregister_fn);
}

void set_system_font_lookup(SystemFontLookupFn lookup) { g_lookup.exchange(lookup); }

RegisterFontFileFn register_font_file_hook() { return g_register.load(); }
UnregisterFontFileFn unregister_font_file_hook() { return g_unregister.load(); }
SystemFontLookupFn system_font_lookup_hook() { return g_lookup.load(); }

}  // namespace ovraqv
