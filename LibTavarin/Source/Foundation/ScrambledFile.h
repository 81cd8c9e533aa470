// Scenario files that are shipped scrambled so that their text cannot be read or edited
// casually: three header bytes 0x00 0x0B 0x0F, then the plain content with every byte
// complemented. A scrambled file is written out plain to a temporary file and loaded from there.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// True when the file opens and starts with the three header bytes.
bool IsScrambledFile(std::string_view path);
// Writes the plain content of a scrambled source to the target. The target is replaced only
// once the whole content was written; on any failure (not scrambled, unreadable, a short copy)
// the answer is false and the target is left as it was.
bool DescrambleFile(std::string_view source, std::string_view target);
// Copies from the source's position to its end into the target, every byte complemented;
// true when every byte was read and written.
bool CopyComplemented(FILE* source, FILE* target);
// A new, empty temporary file of a name no other has (in the system's temporary folder), for
// the plain copy of a scrambled scenario; empty when none could be made. The caller deletes it.
std::string GetScrambleTempPath();
