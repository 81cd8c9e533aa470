// A civilization's colour as the text colour of a list row: the empire screens' rows are dark, so
// a dark civilization colour is lifted halfway to white to stay readable; a light one is kept.
#pragma once

#include <cstdint>

// The colour (0xAARRGGBB; alpha ignored) as opaque row text.
uint32_t ReadableRowColour(uint32_t colour);
