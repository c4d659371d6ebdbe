#pragma once
// What a caller of the story layout hands in to follow a layout as it happens: told when a
// frame's last cell is composed, so that a long story can be shown frame by frame. Installed in
// a thread-local slot for one layout call; the layout code reads it there.

#include <functional>
#include <string>

namespace idml::proxy {

// Borrowed for the call that installs it. The callbacks may be called on any layout thread.
struct LayoutSink {
    // The Self of a frame whose last cell has just been composed.
    std::function<void(const std::string& frame_self)> frame_done;
};

// The sink of the layout call running on this thread; null outside one.
[[nodiscard]] const LayoutSink* current_layout_sink();

// Installs a sink for one call and restores the previous one on every way out.
class LayoutSinkScope {
public:
    explicit LayoutSinkScope(const LayoutSink* sink);
    ~LayoutSinkScope();
    LayoutSinkScope(const LayoutSinkScope&) = delete;
    LayoutSinkScope& operator=(const LayoutSinkScope&) = delete;

private:
    const LayoutSink* previous_;
};

}  // namespace idml::proxy
