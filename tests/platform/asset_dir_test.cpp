// The asset folder: the environment wins, then <exe>/../share/quorvel, then the executable's own
// folder.

#include "platform/asset_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scoped_env.h"

namespace platform {
namespace {

TEST(AssetDir, EnvironmentWinsAndLosesTrailingSlashes) {
    qv::test::ScopedEnv env("QV_ASSET_DIR", "/opt/quorvel/assets//");
    EXPECT_EQ(asset_dir(), "/opt/quorvel/assets");
}

TEST(AssetDir, WithoutTheVariableUsesTheShareFolderOrTheExecutableFolder) {
    qv::test::ScopedEnv env("QV_ASSET_DIR", nullptr);
    const std::string exe_dir = executable_dir();
    ASSERT_FALSE(exe_dir.empty());
    EXPECT_TRUE(std::filesystem::exists(exe_dir + "/platform_tests"));
    const std::string share = exe_dir + "/../share/quorvel";
    if (std::filesystem::is_directory(share)) {
        EXPECT_EQ(asset_dir(), share);
    } else {
        EXPECT_EQ(asset_dir(), exe_dir);
    }
}

TEST(AssetDir, AnEmptyVariableCountsAsUnset) {
    qv::test::ScopedEnv env("QV_ASSET_DIR", "");
    EXPECT_FALSE(asset_dir().empty());
    EXPECT_NE(asset_dir(), "");
    qv::test::ScopedEnv unset("QV_ASSET_DIR", nullptr);
    const std::string fallback = asset_dir();
    qv::test::ScopedEnv empty_again("QV_ASSET_DIR", "");
    EXPECT_EQ(asset_dir(), fallback);
}

}  // namespace
}  // namespace platform
