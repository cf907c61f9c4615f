#pragma once
// Names each case of a parameterised GoogleTest suite after its parameter's `name` member, so that
// ctest names stay the same from build to build:
//     INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::Values(Case{"Empty", ...}, ...), Testing::ByName());
// (A lambda there whose parameter is called `info` shadows the macro's own and trips -Wshadow.)
#include <gtest/gtest.h>

#include <string>

namespace Testing {

struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& param) const {
        return std::string(param.param.name);
    }
};

}  // namespace Testing
