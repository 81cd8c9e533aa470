// Pictures the front end's screens put in place over their layouts' own looks.
#pragma once

#include <cstdint>

class classEditFieldWin;

// Shows the picture when the file can be found; otherwise the control keeps the look its layout
// gave it (a backdrop named under another install's folder falls back to the layout's own).
void SetPictureIfFound(classEditFieldWin& screen, uint32_t control, const char* file);
