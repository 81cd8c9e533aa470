// The status codes of the map editor's document: 0 success, every failure negative.
#pragma once

#include <cstdint>

constexpr int32_t kMapOk = 0;
// The literal does not fit a signed 32-bit integer, so the cast turns its set top bit into the
// sign: 0x80070057 becomes -2147024809. A test for "below zero" therefore catches every failure
// here.
constexpr int32_t E_MAP_INVALIDARG = static_cast<int32_t>(0x80070057u);
constexpr int32_t E_MAP_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_MAP_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);

// From here on the codes say which placement rule refused, so a caller can tell them apart. No
// constant uses 0x80FF0009, so do not index a table by the low digits.
constexpr int32_t E_MAP_STAR_FULL = static_cast<int32_t>(0x80FF0000u);
constexpr int32_t E_MAP_STAR_TOO_CLOSE = static_cast<int32_t>(0x80FF0001u);
constexpr int32_t E_MAP_NEAR_EDGE = static_cast<int32_t>(0x80FF0002u);
constexpr int32_t E_MAP_NO_STAR = static_cast<int32_t>(0x80FF0003u);
constexpr int32_t E_MAP_NO_MAP = static_cast<int32_t>(0x80FF0004u);
constexpr int32_t E_MAP_TILE_TAKEN = static_cast<int32_t>(0x80FF0005u);
constexpr int32_t E_MAP_TOO_MANY_PLANETS = static_cast<int32_t>(0x80FF0006u);
constexpr int32_t E_MAP_TOO_MANY_STARS = static_cast<int32_t>(0x80FF0007u);
constexpr int32_t E_MAP_TOO_MANY_RESOURCES = static_cast<int32_t>(0x80FF0008u);
constexpr int32_t E_MAP_TOO_MANY_ASTEROID_FIELDS = static_cast<int32_t>(0x80FF000Au);
constexpr int32_t E_MAP_PLANET_ADJACENT = static_cast<int32_t>(0x80FF000Bu);
constexpr int32_t E_MAP_TOO_MANY_CRYSTALS = static_cast<int32_t>(0x80FF000Cu);
