// The window tests' share of their cases when they run in shards side by side.
#pragma once

// With TROVEL_TEST_SHARD=K/N (CTest sets it), keeps the K-th of N shares of the cases: each case
// goes to one share by its name and the run's seed (GTEST_RANDOM_SEED, as GoogleTest takes it;
// without one, 1, which the shard then also shuffles by), so that the N programs of a run run
// every case once, each suite's cases spread over the shares, and from one seed to another a case
// meets other cases in its process. Without the variable, every case. False, having said why,
// where the variable is not K/N or a --gtest_filter was given too. Call it after InitGoogleTest.
bool keepThisShardsCases();
