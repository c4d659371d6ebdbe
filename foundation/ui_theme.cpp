#include "foundation/ui_theme.h"

#include <atomic>

namespace qv::theme {
namespace {

std::atomic<bool (*)()> g_source{nullptr};

}  // namespace

bool is_dark() {
    auto source = g_source.load();
    return source && source();
}

void set_is_dark_source(bool (*source)()) { g_source.store(source); }

}  // namespace qv::theme
