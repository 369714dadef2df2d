// Whatever reaches the window, in whatever order: nothing may crash, wedge or leak, the board
// stays sound, and afterwards the user can still go back and play. (tools/soak.sh runs the same
// storm for hundreds of thousands of steps.)
#include <windows.h>

#include <gtest/gtest.h>

#include "control_strip.h"
#include "message_storm.h"
#include "test_entry.h"

namespace {

class ShortStormTest : public MessageStormTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ShortStormTest, RandomMessagesLeaveAPlayableGame) {
    std::mt19937 storm(GetParam());
    paint();
    // The first information box of the process loads the platform's own icon and font for good.
    watchInformationBox(window, [&] { press(infoControl); });
    const int gdiObjects = countGdiObjects();
    StormCounts counts;
    // A leak stops the storm early: run on, it would leave the process no GDI objects for the
    // tests after it.
    int leaked = 0;
    const InformationBox boxes = watchInformationBox(window, [&] {
        while (counts.steps < 1500 && counts.soundnessBreaks == 0 && leaked < 1000) {
            stormStep(storm, counts);
            if (counts.steps % 100 == 0) {
                leaked = countGdiObjects() - gdiObjects;
                // On a busy machine the storm's steps take their time: the entry's watch counts
                // from the last hundred, and still ends a step that never returns.
                testMadeProgress();
            }
        }
    });
    ASSERT_LT(leaked, 1000) << "GDI objects leaked by step " << counts.steps;
    EXPECT_EQ(counts.soundnessBreaks, 0);
    EXPECT_GT(boxes.count, 0) << "the storm reached the information boxes";
    EXPECT_GT(counts.stepsInGame, 100) << "the storm played games";
    EXPECT_GT(counts.stepsAfterAnEnd, 0) << "and finished some";
    RecordProperty("boxes", boxes.count);
    RecordProperty("stepsInGame", counts.stepsInGame);
    RecordProperty("stepsAfterAnEnd", counts.stepsAfterAnEnd);

    walkBackAndPlay();
    EXPECT_EQ(countGdiObjects(), gdiObjects) << "no region or brush leaked";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShortStormTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
