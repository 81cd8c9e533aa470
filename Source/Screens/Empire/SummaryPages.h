// What the end-of-game summary's pages share: the plain mouse kinds and clicks they swallow.
#pragma once

#include <cstdint>

// 1 for mouse moves, left and right clicks and button clicks; 0 for other kinds.
int32_t SummaryPageSwallows(uint32_t code);
