// Small free helpers for texts, file names, calendar times, rounding and random numbers that
// many subsystems call.
#pragma once

#include <cstdint>
#include <string>

// A calendar time as the operating system reports it.
struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// The local calendar time now.
SystemTime GetLocalSystemTime();

// Prepares a text read from a data file for display: the escapes \n, \r and \t become their
// characters, runs of blanks shrink (two to one blank, three or more to one tab), blanks before a
// line break are dropped. Reads at most n characters of source (stopping at a zero byte); the
// target must hold n + 1 characters. The first character is copied as it stands.
void NormalizeTextWhitespace(const char* source, char* target, int32_t n);

// Halves round up; negative values are truncated (-2.5 gives -2).
int32_t RoundHalfUp(double x);

// The difference a - b of the first of year, month, day, hour, minute that differ, else of the
// seconds. Day of week and milliseconds are ignored.
int32_t CompareSystemTimes(const SystemTime& a, const SystemTime& b);

// Tab, line feed, carriage return, blank or zero.
bool IsBlankChar(char c);
// One of ! " % ' ) , . : ; ? ] }
bool IsClosingPunctuation(char c);
// False for control codes and for " % , . / : < > ? \ | (the code taken modulo 256).
bool IsValidFileNameChar(int32_t c);
// False for a null or empty name or one holding a refused character (a full stop included).
bool IsValidFileName(const char* name);
// One name with at most one extension, each a valid file name: no folder, drive, parent step or
// refused character. Pictures and movies named by data are opened only under such names, inside
// the game's own folders.
bool IsPlainFileName(const std::string& name);
// A relative path that stays inside the game's folders: every part a plain file name, no drive,
// root or empty part ("Gfx\Race\RaceLogo00.png" passes, "..\x.png" and "C:\x.png" do not).
bool IsSafeDataPath(const std::string& path);

// h = (toupper(c) + 32 h) mod 33554393 over the first length characters, each taken as a signed
// byte; a negative length hashes up to the terminating zero.
uint32_t HashTextNoCase(const char* text, int32_t length);

// a - a*c/100 <= b <= a + a*c/100 in integer arithmetic.
bool IsWithinPercent(int32_t a, int32_t b, int32_t c);

// lo + RuntimeRand() mod (hi - lo + 1) over the ordered pair; when a == b the range is a to a + 1.
int32_t RandomIntBetween(int32_t a, int32_t b);
// A whole number from a truncated to b rounded up (ordered, widened by one when equal), drawn
// with RuntimeRand, and never above b.
float RandomFloatBetween(float a, float b);

// a to the power b, truncated toward zero (clamped to the 32-bit range).
int32_t PowFloat(float a, float b);

// Whether a character code can be shown: below 32 and from 256 on never; the rest as the text
// code page (Windows-1252) defines them.
bool IsPrintableChar(uint16_t c);

// Assigns the text, or clears the target for a null text.
void AssignStringOrClear(std::string& target, const char* text);
