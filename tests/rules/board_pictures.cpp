// Boards as pictures, almost full boards, and the count of pieces.
#include "board_pictures.h"

void loadBoard(const BoardPicture& picture) {
    for (int row = 0; row < boardRows; ++row) {
        const char* line = picture[boardRows - 1 - row];
        for (int column = 0; column < boardColumns; ++column) {
            const char square = line[column];
            gameState.cells[cellIndex(column, row)].owner = square == '.' ? 0 : square - '0';
        }
    }
}

std::string pictureOfBoard() {
    std::string rows;
    for (int row = boardRows - 1; row >= 0; --row) {
        rows += row == boardRows - 1 ? "" : "/";
        for (int column = 0; column < boardColumns; ++column) {
            const int owner = gameState.cells[cellIndex(column, row)].owner;
            rows += owner == 0 ? '.' : static_cast<char>('0' + owner);
        }
    }
    return rows;
}

std::string drawn(const BoardPicture& picture) {
    std::string rows;
    for (const char* row : picture) {
        rows += (rows.empty() ? "" : "/") + std::string(row);
    }
    return rows;
}

void loadAlmostFullBoard(int openSquares, int topRowLineOf) {
    // Pairs of columns alternate owners row by row: a full board of this has no line.
    for (int column = 0; column < boardColumns; ++column) {
        for (int row = 0; row < boardRows; ++row) {
            const bool open = column == 9 && row >= boardRows - openSquares;
            gameState.cells[cellIndex(column, row)].owner = open ? 0 : (column / 2 + row) % 2 + 1;
        }
    }
    if (topRowLineOf != noLine) {
        for (int column = 5; column <= 8; ++column) {
            gameState.cells[cellIndex(column, 9)].owner = topRowLineOf;
        }
        // Someone else's piece ends the four on the left.
        gameState.cells[cellIndex(4, 9)].owner = topRowLineOf == 1 ? 2 : 1;
    }
}

std::string firstGap() {
    for (int column = 0; column < boardColumns; ++column) {
        for (int row = 1; row < boardRows; ++row) {
            if (gameState.cells[cellIndex(column, row)].owner != 0 &&
                gameState.cells[cellIndex(column, row - 1)].owner == 0) {
                return "column " + std::to_string(column) + " row " + std::to_string(row);
            }
        }
    }
    return "";
}

int piecesOnBoard() {
    int pieces = 0;
    for (const Cell& cell : gameState.cells) {
        pieces += cell.owner != 0;
    }
    return pieces;
}
