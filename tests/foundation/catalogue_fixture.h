#pragma once
// Installs the small test catalogue (German, French, Japanese and Russian texts for a few dozen
// keys) once per test process, and puts the UI language back to English after each test.

#include <gtest/gtest.h>

#include "foundation/localization.h"
#include "foundation/message_catalogue.h"

namespace qv::test {

inline void install_test_catalogue() {
    static const bool installed = [] {
        auto cat = MessageCatalogue::load(QV_SOURCE_DIR "/tests/foundation/data/messages_fixture.tsv");
        if (!cat.ok()) return false;
        return install_message_catalogue(std::move(*cat)).ok();
    }();
    ASSERT_TRUE(installed);
}

class Localized : public ::testing::Test {
protected:
    void SetUp() override { install_test_catalogue(); }
    void TearDown() override { apply_ui_language("en"); }
};

}  // namespace qv::test
