// The title screen's lines, top to bottom: the title, quitting, the copyright box. A list of
// literals, so that the title screen and the start-up benchmark's fair floor, which draws the
// same lines, each build their own table from the same texts.
#pragma once

#define TROVEL_TITLE_LINES "ぴ : ぴるてな", "\\e : えんい～", "? : 著作権情報"
