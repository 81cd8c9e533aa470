// The time a save list shows for a file: "<label>: YYYY-MM-DD HH:MM" in local time. Seconds and
// milliseconds are left out: the list is read by people, and a long stamp was cut to its clock part.
#pragma once

#include <string>

struct SaveTime;

std::string FormatSaveTimeText(const SaveTime& time, const char* label);
// The file's last change; empty when it cannot be read.
std::string FormatFileTimeText(const std::string& path, const char* label);
