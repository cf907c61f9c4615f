// SARVO_ASSERT switched on (every build but a release one): a false condition logs where and why
// and aborts, also while a test's log capture keeps the console quiet; a true one evaluates its
// condition once and its message never.
#include "engine/log/Assert.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#if SARVO_ASSERTS

TEST(AssertDeathTest, AFalseConditionLogsFileLineConditionAndMessageThenAborts) {
    const std::string where = "AssertTest\\.cpp:" + std::to_string(__LINE__ + 1);
    EXPECT_DEATH(SARVO_ASSERT(2 + 2 == 5, "{} slots of {}", 3, "seven"),
                 "\\[exception\\] Assertion failed at .*" + where + ": 2 \\+ 2 == 5: 3 slots of seven");
}

TEST(AssertDeathTest, ALogCaptureDoesNotHideTheFailure) {
    EXPECT_DEATH(
        {
            Engine::LogCapture capture;
            SARVO_ASSERT(capture.Entries().size() == 99, "captured {}", capture.Entries().size());
        },
        "Assertion failed at .*capture\\.Entries\\(\\)\\.size\\(\\) == 99: captured 0");
}

TEST(AssertTest, AHoldingConditionIsEvaluatedOnceAndItsMessageNever) {
    int evaluated = 0, formatted = 0;
    auto expensive = [&] { return ++formatted; };
    SARVO_ASSERT(++evaluated == 1, "{}", expensive());
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(formatted, 0);
}

#else

TEST(AssertTest, SwitchedOffInThisBuild) { GTEST_SKIP() << "SARVO_ASSERTS is 0 in a release build"; }

#endif

}  // namespace
