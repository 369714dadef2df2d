// The entry of the window test programs (the window tests and the soak): the code page every test
// needs, checked once, and a watch that ends the program at once, naming the test, when a test
// crashes or cannot finish, instead of leaving CTest to stop it at its limit for the whole program.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "test_entry.h"
#include "test_shard.h"
#include "window_fixture.h"

namespace {

// The longest test takes a few seconds here, and several times that under emulation on a busy
// machine; one that takes this long without a sign of progress is stuck.
constexpr DWORD testSecondsAllowed = 30;

class JapaneseCodePage : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(GetACP(), japaneseCodePage)
            << "The ANSI code page is " << GetACP()
            << ", not 932: the game's Shift-JIS texts would show as garbage. Under Wine, run with "
               "LC_ALL=ja_JP.UTF-8.";
    }
};

char runningTest[512];
std::atomic<DWORD> testStarted{0};
std::atomic<bool> testRunning{false};

// Says which test failed and how, and ends the program without running anything more of it: the
// failure may have left a box open or the window's thread stuck.
[[noreturn]] void endWithFailure(const char* how) {
    std::printf("\n[  FAILED  ] %s: %s; the test program ends here\n", runningTest, how);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 1);
    for (;;) {
    }
}

LONG WINAPI crashed(EXCEPTION_POINTERS* exception) {
    char how[96];
    wsprintfA(how, "crashed with exception 0x%08lX at %p",
              exception->ExceptionRecord->ExceptionCode,
              exception->ExceptionRecord->ExceptionAddress);
    endWithFailure(how);
}

void watchTheClock() {
    for (;;) {
        Sleep(250);
        if (testRunning && GetTickCount() - testStarted > testSecondsAllowed * 1000) {
            char how[64];
            wsprintfA(how, "still running after %lu s", testSecondsAllowed);
            endWithFailure(how);
        }
    }
}

class TestWatch : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        wsprintfA(runningTest, "%.250s.%.250s", test.test_suite_name(), test.name());
        testStarted = GetTickCount();
        testRunning = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override { testRunning = false; }
};

}  // namespace

void testMadeProgress() {
    testStarted = GetTickCount();
}

int runWindowTests(int argc, char** argv, bool (*readArguments)(int, char**)) {
    ::testing::InitGoogleTest(&argc, argv);
    if ((readArguments && !readArguments(argc, argv)) || !keepThisShardsCases()) {
        return 2;
    }
    ::testing::AddGlobalTestEnvironment(new JapaneseCodePage);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestWatch);
    lstrcpyA(runningTest, "(before the first test)");
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(crashed);
    std::thread(watchTheClock).detach();
    return RUN_ALL_TESTS();
}
