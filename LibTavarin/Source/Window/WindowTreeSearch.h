// Whether a window still stands in a screen's window tree. A screen torn down with its parent
// loses its controls before its own destructor runs (the tree deletes the deepest windows first),
// so a destructor asks this before it touches a control it kept a pointer to.
#pragma once

class MWin;

// Compares pointers only: the window itself is never read, so a deleted one is safe to ask about.
bool HoldsWindow(MWin& root, const MWin* window);
