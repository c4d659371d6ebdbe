#include "foundation/canvas_services.h"

namespace qv {
namespace {

CanvasServices*& installed_services() {
    static CanvasServices* services = nullptr;
    return services;
}

}  // namespace

void set_canvas_services(CanvasServices* services) { installed_services() = services; }

bool page_history_can_go(int window, PageHistoryDirection direction) {
    auto* s = installed_services();
    return s && s->page_history_can_go(window, direction);
}

bool page_history_go(int window, PageHistoryDirection direction) {
    auto* s = installed_services();
    return s && s->page_history_go(window, direction);
}

bool canvas_object_join(int window) {
    auto* s = installed_services();
    return s && s->canvas_object_join(window);
}

bool select_story_frame(int window, const std::string& story) {
    auto* s = installed_services();
    return s && !story.empty() && s->select_story_frame(window, story);
}

int textpal::redefine_text_style(int window, const std::string& style) {
    auto* s = installed_services();
    return s ? s->redefine_text_style(window, style) : 0;
}

std::vector<fontmenu::Item> fontmenu::all_fonts_items(int window) {
    auto* s = installed_services();
    return s ? s->all_fonts_items(window) : std::vector<Item>();
}

std::vector<fontmenu::Item> fontmenu::inline_font_items(int window) {
    auto* s = installed_services();
    return s ? s->inline_font_items(window) : std::vector<Item>();
}

}  // namespace qv
