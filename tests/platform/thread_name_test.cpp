// Thread names: what is set reads back whole on the same thread, even past the kernel's
// 15 bytes; other threads' ids and bad arguments give the documented answers.

#include "platform/thread_name.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <thread>

namespace qv {
namespace {

std::string read_name(std::size_t size = 64) {
    std::string buffer(size, 'x');
    EXPECT_EQ(get_thread_name(current_thread_id(), buffer.data(), size), 0);
    return std::string(buffer.c_str());
}

// Each case runs on a fresh thread, so names never leak between cases or into the test runner.
template <class F>
void on_fresh_thread(F f) {
    std::thread t(f);
    t.join();
}

TEST(ThreadName, LongNamesRoundTripWhileTheKernelKeepsAPrefix) {
    on_fresh_thread([] {
        for (const char* name : {"com.quorvel.paragraph-prep", "com.quorvel.story-tail",
                                 "com.quorvel.story-layout", "short", "naïve-wörker-ünïcode"}) {
            ASSERT_EQ(set_thread_name(name), 0) << name;
            EXPECT_EQ(read_name(), name);
            char kernel[32] = {};
            ASSERT_EQ(pthread_getname_np(pthread_self(), kernel, sizeof kernel), 0);
            const std::string k(kernel);
            EXPECT_LE(k.size(), 15u);
            EXPECT_EQ(std::string(name).rfind(k, 0), 0u) << "kernel name is a prefix";
        }
        // "com.quorvel.paragraph-prep" is 26 bytes: the kernel keeps "com.quorvel.par".
        ASSERT_EQ(set_thread_name("com.quorvel.paragraph-prep"), 0);
        char kernel[32] = {};
        ASSERT_EQ(pthread_getname_np(pthread_self(), kernel, sizeof kernel), 0);
        EXPECT_STREQ(kernel, "com.quorvel.par");
    });
}

TEST(ThreadName, KernelPrefixNeverSplitsACharacter) {
    on_fresh_thread([] {
        // 14 ASCII bytes, then a two-byte letter straddling the 15-byte limit.
        ASSERT_EQ(set_thread_name("abcdefghijklmnö-tail"), 0);
        char kernel[32] = {};
        ASSERT_EQ(pthread_getname_np(pthread_self(), kernel, sizeof kernel), 0);
        EXPECT_STREQ(kernel, "abcdefghijklmn");
        EXPECT_EQ(read_name(), "abcdefghijklmnö-tail");
    });
}

TEST(ThreadName, ArgumentsAndOtherThreads) {
    on_fresh_thread([] {
        ASSERT_EQ(set_thread_name("com.quorvel.story-tail"), 0);
        EXPECT_EQ(set_thread_name(nullptr), 22);
        EXPECT_EQ(read_name(), "com.quorvel.story-tail") << "a null name changes nothing";

        char one[1] = {'x'};
        EXPECT_EQ(get_thread_name(current_thread_id(), one, 1), 0);
        EXPECT_EQ(one[0], '\0');
        EXPECT_EQ(get_thread_name(current_thread_id(), nullptr, 64), 22);
        char untouched[4] = {'a', 'b', 'c', '\0'};
        EXPECT_EQ(get_thread_name(current_thread_id(), untouched, 0), 22);
        EXPECT_STREQ(untouched, "abc");

        EXPECT_EQ(read_name(8), "com.quo") << "cut to size - 1 bytes";

        char other[64] = {'x'};
        EXPECT_EQ(get_thread_name(current_thread_id() + 1, other, sizeof other), 0);
        EXPECT_STREQ(other, "");

        EXPECT_EQ(set_thread_name(""), 0);
        EXPECT_EQ(read_name(), "");
    });
}

TEST(ThreadName, AThreadNeverNamedReadsEmpty) {
    on_fresh_thread([] { EXPECT_EQ(read_name(), ""); });
}

TEST(ThreadName, SaveSetRestoreAsTheStoryTailJobDoes) {
    on_fresh_thread([] {
        ASSERT_EQ(set_thread_name("com.quorvel.story-layout"), 0);
        char saved[64];
        ASSERT_EQ(get_thread_name(current_thread_id(), saved, sizeof saved), 0);
        ASSERT_EQ(set_thread_name("com.quorvel.story-tail"), 0);
        EXPECT_EQ(read_name(), "com.quorvel.story-tail");
        ASSERT_EQ(set_thread_name(saved), 0);
        EXPECT_EQ(read_name(), "com.quorvel.story-layout");
    });
}

}  // namespace
}  // namespace qv
