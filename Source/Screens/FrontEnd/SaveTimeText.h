// The time a save list shows for a file: "<label>: YYYY-MM-DD HH:MM" in local time. Seconds and
// milliseconds are left out of the saved games' list (a long stamp was cut to its clock part); the
// race list shows them.
#pragma once

#include <string>

struct SaveTime;

std::string FormatSaveTimeText(const SaveTime& time, const char* label);
// The file's last change; empty when it cannot be read.
std::string FormatFileTimeText(const std::string& path, const char* label);
// The same to the second and millisecond, "<label>: YYYY-MM-DD HH:MM:SS:ms" (the race list).
std::string FormatFileTimeToTheMillisecond(const std::string& path, const char* label);
