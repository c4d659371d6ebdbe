// The per-thread layout contexts: every guard restores what it found, nested guards see their
// own values, and the document memo map is kept for the document already current.
#include "text/layout/layout_contexts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/idml/model/model_test_package.h"
#include "text/story/style_memo.h"

namespace fx = qv::test::modelfx;
using namespace idml::proxy;

TEST(LayoutContexts, DocumentMemoScopeKeepsTheCurrentDocumentsMap) {
    fx::Doc a;
    fx::Doc b;
    EXPECT_EQ(current_document_memo(*a.model), nullptr);
    {
        const DocumentMemoScope outer(*a.model);
        DocumentMemo* map = current_document_memo(*a.model);
        ASSERT_NE(map, nullptr);
        {
            const DocumentMemoScope same(*a.model);
            EXPECT_EQ(current_document_memo(*a.model), map);
        }
        EXPECT_EQ(current_document_memo(*a.model), map);
        {
            const DocumentMemoScope other(*b.model);
            EXPECT_EQ(current_document_memo(*a.model), nullptr);
            EXPECT_NE(current_document_memo(*b.model), nullptr);
        }
        EXPECT_EQ(current_document_memo(*a.model), map);
        EXPECT_EQ(current_document_memo(*b.model), nullptr);
    }
    EXPECT_EQ(current_document_memo(*a.model), nullptr);
}

TEST(LayoutContexts, GuardsNestAndRestoreOnEveryWayOut) {
    StoryLayout previous;
    StoryLayout provisional;
    provisional.composed = provisional.resumed = provisional.tail_on_worker = true;
    StyleMemo memo;
    try {
        const ResumeScope resume(&previous, nullptr, &previous, true, true);
        EXPECT_EQ(current_resume_context().previous, &previous);
        EXPECT_TRUE(current_resume_context().allow_reuse);
        // Not provisional: no in-place target.
        EXPECT_EQ(current_resume_context().in_place, nullptr);
        EXPECT_FALSE(current_resume_context().allow_in_place);
        {
            const ResumeScope inner(&provisional, nullptr, &provisional, false, true);
            EXPECT_EQ(current_resume_context().in_place, &provisional);
            EXPECT_TRUE(current_resume_context().allow_in_place);
            EXPECT_FALSE(current_resume_context().allow_reuse);
        }
        EXPECT_EQ(current_resume_context().previous, &previous);
        const ReuseGateScope gate(true);
        const RestyleHandoffScope handoff;
        const TailContextScope tail(3, nullptr);
        StyleMemo* before = swap_style_memo(&memo);
        EXPECT_EQ(designated_style_memo(), &memo);
        restore_style_memo(before);
        EXPECT_TRUE(reuse_gate_open());
        ASSERT_NE(current_tail_context(), nullptr);
        EXPECT_EQ(current_tail_context()->threshold, 3);
        EXPECT_EQ(current_restyle_handoff(), &const_cast<RestyleHandoffScope&>(handoff).slot());
        throw std::runtime_error("out of a pass");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(current_resume_context().previous, nullptr);
    EXPECT_FALSE(reuse_gate_open());
    EXPECT_EQ(current_restyle_handoff(), nullptr);
    EXPECT_EQ(current_tail_context(), nullptr);
    EXPECT_EQ(designated_style_memo(), nullptr);
    // Without a previous layout nothing else is kept.
    const ResumeScope none(nullptr, nullptr, &provisional, true, true);
    EXPECT_FALSE(current_resume_context().allow_reuse);
    EXPECT_EQ(current_resume_context().in_place, nullptr);
}
