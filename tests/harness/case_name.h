// Names for the cases of parameterised tests: gtest takes letters, digits
// and underscores only, and ctest shows the name, never the parameter's
// bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace harness {

// `text` as a test name: each run of other characters becomes one
// underscore, none at either end; "unnamed" when nothing is left.
std::string test_name(std::string_view text);

// The name generator for cases that carry their name in `name`:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Values(...), harness::CaseName());
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return test_name(info.param.name);
    }
};

}  // namespace harness
