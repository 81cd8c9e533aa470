// What the main screen's popup windows share when they load their layout.
#pragma once

class classEditFieldWin;

// Sizes the window to the named back control, places it at the back's position and moves the back
// to the window's corner; nothing when the layout has no such control.
void FitWindowToBack(classEditFieldWin& window, const char* backName);
