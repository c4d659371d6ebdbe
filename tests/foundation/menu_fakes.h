#pragma once
// A fake command router and fake canvas services for the menu tests: commands are enabled,
// checked or retitled by key, runs and alerts are recorded.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/canvas_services.h"
#include "foundation/command_router.h"
#include "foundation/menu_table.h"

namespace qv::test {

class FakeRouter : public CommandRouter {
public:
    FakeRouter() { set_command_router(this); }
    ~FakeRouter() override { set_command_router(nullptr); }

    std::set<std::string> enabled, checked;
    std::map<std::string, std::string> titles;
    std::vector<std::string> ran;  // keys of the commands run
    std::vector<std::string> alerts;
    int redraws = 0;
    void* handle = nullptr;
    DocView* view = nullptr;

    void run_command(int, unsigned id) override { ran.push_back(command_key_for_id(int(id))); }
    bool command_enabled(int, unsigned id) override {
        return enabled.count(command_key_for_id(int(id))) > 0;
    }
    bool command_checked(int, unsigned id) override {
        return checked.count(command_key_for_id(int(id))) > 0;
    }
    std::string command_dynamic_title(int, unsigned id) override {
        auto it = titles.find(command_key_for_id(int(id)));
        return it == titles.end() ? std::string() : it->second;
    }
    void* window_handle(int) override { return handle; }
    DocView* doc_view_for_window(int) override { return view; }
    void redraw_window(int) override { ++redraws; }
    void show_alert(int, const std::string& title, const std::string& text, int) override {
        alerts.push_back(title + ": " + text);
    }
};

class FakeCanvas : public CanvasServices {
public:
    FakeCanvas() { set_canvas_services(this); }
    ~FakeCanvas() override { set_canvas_services(nullptr); }

    bool can_go = false, go_works = false, join_works = false, select_works = false;
    int redefine_answer = 0;
    std::vector<std::string> calls;
    std::vector<fontmenu::Item> all_fonts, inline_fonts;

    bool page_history_can_go(int, PageHistoryDirection) override { return can_go; }
    bool page_history_go(int, PageHistoryDirection d) override {
        calls.push_back(d == PageHistoryDirection::back ? "back" : "forward");
        return go_works;
    }
    bool canvas_object_join(int) override {
        calls.push_back("join");
        return join_works;
    }
    bool select_story_frame(int, const std::string& story) override {
        calls.push_back("select " + story);
        return select_works;
    }
    int redefine_text_style(int, const std::string& style) override {
        calls.push_back("redefine " + style);
        return redefine_answer;
    }
    std::vector<fontmenu::Item> all_fonts_items(int) override { return all_fonts; }
    std::vector<fontmenu::Item> inline_font_items(int) override { return inline_fonts; }
};

}  // namespace qv::test
