// Boards written as pictures or made almost full, and the pieces on the board: for the tests of
// the rules and of the window, and for the feel benchmark.
#pragma once

#include <string>

#include "game_state.h"

// A board picture: ten strings, the top row (row 9) first; '.' is empty, '1' to '4' a piece.
using BoardPicture = const char* [boardRows];

// Puts the picture on the board; does not touch lastMove or the turn.
void loadBoard(const BoardPicture& picture);

// loadBoard's reverse: the board as a picture, its rows joined by '/', top row first; and a
// picture written the same way, for comparing the two whole.
std::string pictureOfBoard();
std::string drawn(const BoardPicture& picture);

// A board without a line, full but for the top one or two squares of column 9, so that a move
// there has only one square to take. The top square (column 9, row 9) completes a line across the
// top row, columns 5 to 9, for the player topRowLineOf; with noLine it fills the board without one.
// Does not touch lastMove or the turn.
constexpr int noLine = 0;
void loadAlmostFullBoard(int openSquares, int topRowLineOf);

// Where a piece stands over an empty square, the lowest first: "column c row r"; "" when pieces
// stack from the bottom without gaps.
std::string firstGap();

// The squares that hold a piece.
int piecesOnBoard();
