// One way to name the cases of a table of rows that carry a `name`: the name in the test's own name
// (CaseName) and in GoogleTest's report of a failed case (operator<<), instead of the row's bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// In the anonymous namespace of the test file that includes it, where its rows are declared, so
// that GoogleTest finds it beside them.
namespace {

template <typename Row>
auto operator<<(std::ostream& out, const Row& row) -> decltype(out << row.name) {
    return out << row.name;
}

struct CaseName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

}  // namespace
