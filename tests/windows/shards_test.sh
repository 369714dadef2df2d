#!/usr/bin/env bash
# The window tests' shards (TROVEL_TEST_SHARD=K/N) against the program's own list of its cases:
# for a run without a seed and for three seeds, the three shares together are every case once,
# none of them empty, the split moves with the seed, and a seed GoogleTest takes as another splits
# as that one; a shard that cannot be is refused by name. The run's own seed is left out.
#   tests/windows/shards_test.sh WINE_RUN WINDOW_TESTS_EXE
set -uo pipefail
wine_run=${1:?usage: shards_test.sh WINE_RUN WINDOW_TESTS_EXE}
program=${2:?usage: shards_test.sh WINE_RUN WINDOW_TESTS_EXE}
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# The cases the program would run, one "Suite.Case" a line, in its own order.
#   cases [NAME=VALUE...]
cases() {
    env -u GTEST_RANDOM_SEED "$@" "$wine_run" "$program" --gtest_list_tests | tr -d '\r' | awk '
        /^[^ ].*\.$/ { suite = $0; next }
        /^  / { sub(/^  /, ""); sub(/  #.*$/, ""); print suite $0 }'
}
all=$(cases | sort)
[[ $(wc -l <<<"$all") -gt 100 ]] || fail "the whole program lists only: $all"
declare -A shares
# The seeds as GoogleTest takes them: none is 1 for a shard, 100000 is 1 again.
for seed in "" 4242 77 100000; do
    together=""
    for shard in 1 2 3; do
        share=$(cases ${seed:+GTEST_RANDOM_SEED=$seed} TROVEL_TEST_SHARD=$shard/3 | sort)
        [[ -n $share ]] || fail "seed '${seed}': shard $shard/3 has no case"
        together+=$share$'\n'
        shares[$seed/$shard]=$share
    done
    duplicated=$(sort <<<"${together%$'\n'}" | uniq -d)
    [[ -z $duplicated ]] || fail "seed '${seed}': cases in two shards: $duplicated"
    [[ $(sort -u <<<"${together%$'\n'}") == "$all" ]] ||
        fail "seed '${seed}': the shards together are not every case: $(diff <(echo "$all") \
             <(sort -u <<<"${together%$'\n'}") | tr '\n' ' ')"
done
[[ ${shares[4242/1]} != "${shares[/1]}" && ${shares[77/1]} != "${shares[4242/1]}" ]] ||
    fail "the first shard has the same cases whatever the seed"
[[ ${shares[100000/1]} == "${shares[/1]}" ]] ||
    fail "the seed 100000, which GoogleTest takes as 1, splits otherwise than no seed (1)"

# Shards that cannot be: the program ends with 2 and says why, before any case.
refused() {
    local expected=$1 output status
    shift
    output=$(env -u GTEST_RANDOM_SEED "$@" "$wine_run" "$program" 2>/dev/null | tr -d '\r')
    status=$?
    [[ $status -eq 2 && $output == "$expected" ]] ||
        fail "$*: exit $status, said '$output'"
}
for shard in 4/3 0/3 3 x/3 1/3x; do
    refused "TROVEL_TEST_SHARD is '$shard'; it takes K/N, the K-th of N shares of the cases" \
        TROVEL_TEST_SHARD=$shard
done
refused "TROVEL_TEST_SHARD=1/3 runs the cases of its share; leave out --gtest_filter" \
    TROVEL_TEST_SHARD=1/3 GTEST_FILTER='Seeds*'

echo "$failures failures"
[[ $failures -eq 0 ]]
