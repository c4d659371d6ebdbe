// Named canvas actions: mapped to menu commands, refused with a beep, or handled on their own.

#include "foundation/menu_actions.h"

#include <gtest/gtest.h>

#include "platform/beep.h"
#include "tests/foundation/menu_fakes.h"

namespace qv {
namespace {

struct Case {
    const char* action;
    const char* argument;
    const char* enabled;  // the one enabled command key, "" for none
    bool result;
    const char* ran;      // the key run, "" for none
    bool beeps;
};

TEST(MenuActions, MapActionNamesToCommands) {
    const Case cases[] = {
        {"x_ungroup", "", "ungroup", true, "ungroup", false},
        {"x_ungroup", "", "", false, "", true},
        {"x_fit_spread", "", "fit-spread", true, "fit-spread", false},
        {"x_set_display_performance:", "fast", "set-display-performance:fast", true,
         "set-display-performance:fast", false},
        // An argument that makes no key falls back to the bare command.
        {"x_paste:", "extra_bits", "paste", true, "paste", false},
        {"x_paste:", "extra_bits", "", false, "", true},
    };
    for (const Case& c : cases) {
        test::FakeRouter router;
        if (*c.enabled) router.enabled = {c.enabled};
        int beeps = platform::beep_count();
        EXPECT_EQ(perform_action(1, c.action, c.argument), c.result) << c.action;
        EXPECT_EQ(router.ran.empty() ? "" : router.ran[0], std::string(c.ran)) << c.action;
        EXPECT_EQ(platform::beep_count() - beeps, c.beeps ? 1 : 0) << c.action;
        EXPECT_TRUE(router.alerts.empty()) << c.action;
    }
}

TEST(MenuActions, StepsSpreadsOnlyWithADocumentView) {
    struct View : DocView {
        std::string steps;
        void next_spread() override { steps += "+"; }
        void previous_spread() override { steps += "-"; }
    } view;
    test::FakeRouter router;
    int beeps = platform::beep_count();
    EXPECT_FALSE(perform_action(1, "x_prev_spread", ""));
    EXPECT_EQ(platform::beep_count() - beeps, 1);
    router.view = &view;
    EXPECT_TRUE(perform_action(1, "x_prev_spread", ""));
    EXPECT_TRUE(perform_action(1, "x_next_spread", ""));
    EXPECT_EQ(view.steps, "-+");
    EXPECT_EQ(router.redraws, 2);
}

TEST(MenuActions, UnknownActionsShowTheNotAvailableAlert) {
    test::FakeRouter router;
    EXPECT_FALSE(perform_action(1, "x_make_coffee", ""));
    ASSERT_EQ(router.alerts.size(), 1u);
    EXPECT_EQ(router.alerts[0], "Quorvel: This command is not available in Quorvel for Linux.");
}

TEST(MenuActions, TextActionsWithoutMenuRows) {
    test::FakeRouter router;
    test::FakeCanvas canvas;
    struct TextCase {
        const char* action;
        const char* argument;
        int answer;
        const char* call;  // the service call made, "" for none
    };
    auto run = [&](const TextCase& c) {
        canvas.calls.clear();
        int beeps = platform::beep_count();
        EXPECT_EQ(perform_text_action(1, c.action, c.argument), c.answer) << c.action;
        EXPECT_EQ(canvas.calls.empty() ? "" : canvas.calls.back(), std::string(c.call))
            << c.action;
        EXPECT_EQ(platform::beep_count() - beeps, c.answer == 0 ? 1 : 0) << c.action;
    };
    run({"x_go_back_page", "", 0, ""});  // no history to go to: not even tried
    canvas.can_go = true;
    run({"x_go_back_page", "", 0, "back"});
    canvas.go_works = true;
    run({"x_go_forward_page", "", 1, "forward"});
    run({"x_object_join", "", 0, "join"});
    canvas.join_works = true;
    run({"x_object_join", "", 1, "join"});
    run({"x_select_story_frame:", "", 0, ""});
    run({"x_select_story_frame:", "u12", 0, "select u12"});
    canvas.select_works = true;
    run({"x_select_story_frame:", "u12", 1, "select u12"});
    run({"x_redefine_text_style:", "", 0, ""});
    canvas.redefine_answer = 2;
    run({"x_redefine_text_style:", "Body", 1, "redefine Body"});
    run({"x_select_story_frame", "u12", -1, ""});  // names compare exactly
    // Through perform_action, a refused text action answers false without an alert.
    canvas.join_works = false;
    EXPECT_FALSE(perform_action(1, "x_object_join", ""));
    EXPECT_TRUE(router.alerts.empty());
}

}  // namespace
}  // namespace qv
