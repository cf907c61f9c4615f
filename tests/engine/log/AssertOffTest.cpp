// SARVO_ASSERT switched off, as a release build has it: neither the condition nor the message is
// evaluated, and a false condition goes unnoticed. This file switches it off for itself; nothing
// else it includes uses the macro.
#ifndef SARVO_ASSERTS
#define SARVO_ASSERTS 0
#endif
#include "engine/log/Assert.h"

#include <gtest/gtest.h>

namespace {

static_assert(!SARVO_ASSERTS);

TEST(AssertOffTest, NeitherTheConditionNorTheMessageIsEvaluated) {
    int evaluated = 0, formatted = 0;
    auto expensive = [&] { return ++formatted; };
    SARVO_ASSERT(++evaluated == 100, "{}", expensive());
    SARVO_ASSERT(false, "never {}", expensive());
    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(formatted, 0);
}

}  // namespace
