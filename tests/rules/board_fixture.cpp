// The rules tests' fixture.
#include "board_fixture.h"

#include "random_source.h"

void RulesTest::SetUp() {
    gameState = GameState{};
    seedRandom(1);
}
