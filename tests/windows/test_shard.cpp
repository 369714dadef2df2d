// The window tests' share of their cases (test_shard.h).
#include "test_shard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// FNV-1a of a name, started from the seed.
unsigned hashOf(const std::string& name, unsigned seed) {
    unsigned hash = 2166136261u ^ seed;
    for (const unsigned char character : name) {
        hash = (hash ^ character) * 16777619u;
    }
    return hash;
}

}  // namespace

bool keepThisShardsCases() {
    const char* shard = std::getenv("TROVEL_TEST_SHARD");
    if (!shard) {
        return true;
    }
    unsigned number = 0;
    unsigned shares = 0;
    char after = 0;
    if (std::sscanf(shard, "%u/%u%c", &number, &shares, &after) != 2 || number < 1 ||
        number > shares) {
        std::printf("TROVEL_TEST_SHARD is '%s'; it takes K/N, the K-th of N shares of the cases\n",
                    shard);
        return false;
    }
    if (GTEST_FLAG_GET(filter) != "*") {
        std::printf("TROVEL_TEST_SHARD=%s runs the cases of its share; leave out --gtest_filter\n",
                    shard);
        return false;
    }
    // The seed GoogleTest shuffles by, as it takes it from the flag (1 to 99999); without one,
    // 1, for the shuffle too: the shards of a run agree on the split only with one seed between
    // them, and the order printed is then the one that replays the split.
    if (GTEST_FLAG_GET(random_seed) == 0) {
        GTEST_FLAG_SET(random_seed, 1);
    }
    const unsigned seed = (static_cast<unsigned>(GTEST_FLAG_GET(random_seed)) - 1u) % 99999u + 1u;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    // A suite's cases are dealt to the shares in turn, in an order the seed shuffles, from a share
    // the seed picks: the cases of a suite, which often take alike long (the storms), spread over
    // every share, and which cases share a process changes with the seed.
    std::string filter;
    int kept = 0;
    for (int suiteIndex = 0; suiteIndex < unit.total_test_suite_count(); ++suiteIndex) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(suiteIndex);
        std::vector<std::pair<unsigned, std::string>> dealt;
        for (int caseIndex = 0; caseIndex < suite.total_test_count(); ++caseIndex) {
            const std::string name =
                std::string(suite.name()) + "." + suite.GetTestInfo(caseIndex)->name();
            dealt.emplace_back(hashOf(name, seed), name);
        }
        std::sort(dealt.begin(), dealt.end());
        const unsigned first = hashOf(suite.name(), seed) % shares;
        for (std::size_t place = 0; place < dealt.size(); ++place) {
            if ((first + place) % shares == number - 1) {
                filter += (filter.empty() ? "" : ":") + dealt[place].second;
                ++kept;
            }
        }
    }
    GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
    std::printf("Share %u of %u of the cases, split by the seed %u: %d cases\n", number, shares,
                seed, kept);
    return true;
}
