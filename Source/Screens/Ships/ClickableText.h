// A text control of a side panel that takes the mouse (a click on a name renames).
#pragma once

class classEditFieldWin;

// The layouts leave text controls transparent to the mouse: the control takes clicks, and the
// screen recomputes its own transparency.
void MakeTextClickable(classEditFieldWin& screen, const char* control);
