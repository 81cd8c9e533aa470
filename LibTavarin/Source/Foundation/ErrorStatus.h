// Result and status codes of the foundation objects.
#pragma once

#include <cstdint>

// Result of allocating operations (0 success, 1 failure) and type of the objects' status codes.
using ERRORSTATUS = uint16_t;

constexpr ERRORSTATUS kStatusOk = 0;
constexpr ERRORSTATUS kStatusFailed = 1;
// Creating an operating-system synchronisation object (or a thread) failed.
constexpr ERRORSTATUS kStatusSyncCreateFailed = 1008;
// An allocation failed.
constexpr ERRORSTATUS kStatusOutOfMemory = 1201;
// A read or a position went past the end of a byte buffer.
constexpr ERRORSTATUS kStatusBufferRange = 1202;
