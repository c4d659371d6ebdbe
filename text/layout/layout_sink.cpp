#include "text/layout/layout_sink.h"

namespace idml::proxy {

namespace {
thread_local const LayoutSink* t_sink = nullptr;
}  // namespace

const LayoutSink* current_layout_sink() { return t_sink; }

LayoutSinkScope::LayoutSinkScope(const LayoutSink* sink) : previous_(t_sink) { t_sink = sink; }

LayoutSinkScope::~LayoutSinkScope() { t_sink = previous_; }

}  // namespace idml::proxy
