// The debug log: one line per call appended to the debug file, flushed at once so that nothing is
// lost when the program dies. Assertions log and execution continues.
#pragma once

#include <cstdint>
#include <string>

std::string GetDebugFile();
// Sets the debug file name; a null or empty name is ignored.
void SetDebugFile(const char* name);

// Appends "Debug Message:  ", the formatted text and a line end.
void DebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends "Debug Error:  ", the formatted text and a line end.
void DebugError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends the formatted text and a line end with no prefix.
void RawDebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Like DebugMessage, but writes nothing when the formatted text is empty.
void EchoDebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "ASSERT ERROR in file %s at line %lu." for the source file that holds the assertion.
void _AssertMsg(const char* sourceFile, uint32_t line);
// "Run mark in file %s at line %lu."
void _RunMark(const char* sourceFile, uint32_t line);

// Copies the debug log into the file at path after a heading line; always answers 1.
int SaveState(const char* path, void* unused = nullptr);

// Logs an assertion line for the named source file when the condition fails; never stops.
#define QV_ASSERT(condition, sourceFile)                                                                               \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            _AssertMsg(sourceFile, static_cast<uint32_t>(__LINE__));                                                   \
        }                                                                                                              \
    } while (0)
