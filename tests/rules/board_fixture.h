// A fresh game record for every rules test, and the board pictures every test can draw.
#pragma once

#include <gtest/gtest.h>

#include "board_pictures.h"

class RulesTest : public ::testing::Test {
protected:
    // The record as the program builds it, then a known course of random draws.
    void SetUp() override;
};
