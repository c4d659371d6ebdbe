#pragma once
// What the menu actions and font menus need of the canvas view, the character palettes and the
// fonts UI: spread stepping, page history, path join, story-frame selection, text-style
// redefinition and the font-menu entries. Those layers install their services at start-up;
// until then each answers as "not available".

#include <string>
#include <vector>

namespace qv {

// The part of a window's document view that menu actions drive. Implemented by the view.
class DocView {
public:
    virtual ~DocView() = default;
    virtual void next_spread() = 0;
    virtual void previous_spread() = 0;
};

enum class PageHistoryDirection { back, forward };

namespace fontmenu {

// One font-menu entry with a command id the command router understands (0 for none).
struct Item {
    std::string title;
    int command = 0;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    std::vector<Item> children;
};

}  // namespace fontmenu

// Implemented by the canvas host (and by fakes in tests). Lives on the UI thread.
class CanvasServices {
public:
    virtual ~CanvasServices() = default;
    virtual bool page_history_can_go(int window, PageHistoryDirection direction) = 0;
    virtual bool page_history_go(int window, PageHistoryDirection direction) = 0;
    virtual bool canvas_object_join(int window) = 0;
    virtual bool select_story_frame(int window, const std::string& story) = 0;
    virtual int redefine_text_style(int window, const std::string& style) = 0;
    virtual std::vector<fontmenu::Item> all_fonts_items(int window) = 0;
    virtual std::vector<fontmenu::Item> inline_font_items(int window) = 0;
};

// Installs the services (not owned; null removes them).
void set_canvas_services(CanvasServices* services);

bool page_history_can_go(int window, PageHistoryDirection direction);
bool page_history_go(int window, PageHistoryDirection direction);
bool canvas_object_join(int window);
bool select_story_frame(int window, const std::string& story);

namespace textpal {
int redefine_text_style(int window, const std::string& style);
}

namespace fontmenu {
std::vector<Item> all_fonts_items(int window);
std::vector<Item> inline_font_items(int window);
}  // namespace fontmenu

}  // namespace qv
