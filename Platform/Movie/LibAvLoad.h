// The libav libraries the movie layer decodes with are opened when the first movie is, not when the
// program starts: with the many libraries they bring in, loading them took a large share of a start
// that shows no movie (the title screen after NOINTRO, a program that never plays one).
#pragma once

#include <string>

namespace movie {

// Opens libavformat, libavcodec, libavutil, libswscale and libswresample (the major versions this
// layer was built against) and finds every libav function the layer calls. True when all are there;
// otherwise false with the reason in error. The first call decides; later calls (from any thread)
// give its answer.
bool LoadLibAv(std::string* error);

} // namespace movie
