// Boards written as pictures or made almost full, and the pieces on the board: for the tests of
// the rules and of the window, and for the feel benchmark.
#pragma once

#include "game_state.h"

// A board picture: ten strings, the top row (row 9) first; '.' is empty, '1' to '4' a piece.
using BoardPicture = const char* [boardRows];

// Puts the picture on the board; does not touch lastMove or the turn.
void loadBoard(const BoardPicture& picture);

// A board without a line, full but for the top one or two squares of column 9, so that a move
// there has only one square to take. The top square (column 9, row 9) completes a line across the
// top row, columns 5 to 9, for the player topRowLineOf; with noLine it fills the board without one.
// Does not touch lastMove or the turn.
constexpr int noLine = 0;
void loadAlmostFullBoard(int openSquares, int topRowLineOf);

// The squares that hold a piece.
int piecesOnBoard();
