#include "foundation/refusal_text.h"

#include <vector>

#include "foundation/ns_log.h"
#include "tests/foundation/catalogue_fixture.h"

namespace {

const std::string kDefault =
    "This document can\xE2\x80\x99t be changed that way. See the log for details.";

// Collects log lines for the life of the test.
class RefusalText : public qv::test::Localized {
protected:
    void SetUp() override {
        Localized::SetUp();
        ns::set_log_hook([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        ns::set_log_hook({});
        Localized::TearDown();
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(RefusalText, ClassifiesReasons) {
    struct Case {
        const char* reason;
        const char* shown;  // null: the fallback
    } cases[] = {
        {"", nullptr},
        {" \t\n", nullptr},
        {"idml:  the page range cannot be empty", "Choose pages to print, e.g. 1-4."},
        {"The Number Of Copies Must Be Between 1 and 9999", "Copies must be between 1 and 9999."},
        {"spread u1f2 declares no <section>",
         "No section to renumber. Add one in Numbering & Section Options."},
        {"skia:\tthe edit changed nothing ", "Nothing was changed."},
        {"the step 2 failed", nullptr},
        {"frame is locked", "Frame is locked."},
        {"nothing to do!", "Nothing to do!"},
        {"why?", "Why?"},
        {"\xC3\xBC" "ber alles", "\xC3\xBC" "ber alles."},
        {"value u12 is out of range", nullptr},
        {"the ufo has landed", "The ufo has landed."},
        {"use the pen", "Use the pen."},
        {"uFF", "UFF."},
        {"mail @Home", nullptr},
        {"mail @home", "Mail @home."},
        {"see Stories/", nullptr},
        {"idmlaux: missing", "Missing."},
    };
    for (const auto& c : cases) {
        lines.clear();
        std::string shown = qv::refusal_text(c.reason, "", "Apply Master");
        EXPECT_EQ(shown, c.shown ? c.shown : kDefault) << c.reason;
        EXPECT_EQ(lines.size(), !c.shown && *qv::clean_reason(c.reason).c_str() ? 1u : 0u) << c.reason;
    }
}

TEST_F(RefusalText, EveryKnownReasonGivesItsMessage) {
    for (const auto& row : qv::known_refusal_reasons) {
        std::string reason = std::string("idml: spread u1a ") + row.pattern + " here";
        EXPECT_EQ(qv::refusal_text(reason, "x", nullptr), row.message) << row.pattern;
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(RefusalText, LogsTheReasonAsPassedAndTheCommandName) {
    const std::string reason = "  idml: the step 2 failed";
    EXPECT_EQ(qv::refusal_text(reason, "The document refused the change.", "Apply Master"),
              "The document refused the change.");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "QUORVEL CO-2946: Apply Master was refused with an engine reason no user "
                        "can read \xE2\x80\x94   idml: the step 2 failed");
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        lines.clear();
        (void)qv::refusal_text("Resources/Styles.xml broke", "", name);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(": a command was refused"), std::string::npos);
    }
}

TEST_F(RefusalText, TranslatesWhatItShows) {
    qv::apply_ui_language("de");
    EXPECT_EQ(qv::refusal_text("frame is locked", "", nullptr), "Der Rahmen ist gesperrt.");
    EXPECT_EQ(qv::refusal_text("the page range cannot be empty", "", nullptr),
              "Wählen Sie die zu druckenden Seiten, z. B. 1-4.");
    EXPECT_EQ(qv::refusal_text_or("<x/>", "Nothing was changed.", nullptr),
              "Es wurde nichts geändert.");
    qv::apply_ui_language("en");
    EXPECT_EQ(qv::refusal_text_or("<x/>", nullptr, nullptr), kDefault);
    EXPECT_EQ(qv::refusal_text_or("<x/>", "", nullptr), kDefault);
}

TEST(RefusalReason, CleaningAndReadability) {
    EXPECT_EQ(qv::clean_reason("\n idml: \t x \t"), "x");
    EXPECT_EQ(qv::clean_reason("idml:\nx"), "\nx");  // after the prefix only spaces and tabs go
    EXPECT_EQ(qv::clean_reason("skia: idml: x"), "idml: x");  // one prefix at most
    struct Case {
        const char* text;
        bool unreadable;
    } cases[] = {
        {"a < b", true},         {"Self=u12", true},      {"idml:u5 gone", true},
        {"designmap broke", true}, {"x.xml", true},       {"Spreads/", true},
        {"\xC2\xA7 3", true},    {"The Step 4", true},    {"the steps", false},
        {"U1A2", true},          {"u1", false},           {"xu12", false},
        {"\xC3\xBCu12", false},  {"fine text", false},    {"@", false},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::reason_is_unreadable(c.text), c.unreadable) << c.text;
}
