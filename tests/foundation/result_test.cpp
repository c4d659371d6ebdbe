#include "foundation/result.h"

#include <gtest/gtest.h>

TEST(Result, CarriesValueOrFailureWithOffset) {
    qv::Result<int> good(7);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);

    auto bad = qv::Result<int>::fail("broken", 12, "Stories/Story_u1.xml");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "broken");
    EXPECT_EQ(bad.failure().offset, 12);
    EXPECT_EQ(bad.failure().where, "Stories/Story_u1.xml");

    EXPECT_TRUE(qv::Status::success().ok());
    EXPECT_EQ(qv::Status::fail("no").error(), "no");
}
