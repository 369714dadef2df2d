// The entry of the window test programs, which the window tests and the soak share.
#pragma once

#include <windows.h>

// Runs the program's tests after checking the code page, with a watch that ends the program,
// naming the test, when a test crashes or runs 30 s without progress: all of them, or a shard's
// share (test_shard.h). The program's own arguments, what GoogleTest leaves of them, go to
// readArguments first; false from it, or a shard that cannot be, ends the program with 2.
int runWindowTests(int argc, char** argv, bool (*readArguments)(int, char**) = nullptr);

// A long test's sign that it is not stuck: the watch's 30 s start again.
void testMadeProgress();
