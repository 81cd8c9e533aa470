// Save list times.
#include "Screens/FrontEnd/SaveTimeText.h"

#include "Foundation/FormatString.h"
#include "Platform/Os/Paths.h"
#include "Saves/SaveGameManager.h"

#include <sys/stat.h>

#include <ctime>

// Turns a save's or a file's time into the labelled stamp a list row shows. A year of 0 counts as
// no time and gives an empty text, so a row never shows a label with zeros behind it; a file that
// cannot be read gives an empty text too. Both file variants take the last write through
// FileWriteTime and differ only in how much of it they print.
std::string FormatSaveTimeText(const SaveTime& time, const char* label) {
    if (time.year == 0) {
        return {};
    }
    return FormatText("%s: %04d-%02d-%02d %02d:%02d", label != nullptr ? label : "", time.year, time.month, time.day,
                      time.hour, time.minute);
}

namespace {

// The file's last write in local time; false when the file cannot be read.
bool FileWriteTime(const std::string& path, SaveTime& time) {
    struct stat info {};
    if (path.empty() || ::stat(os::ResolvePath(path).c_str(), &info) != 0) {
        return false;
    }
    std::tm local{};
    const std::time_t when = info.st_mtim.tv_sec;
    localtime_r(&when, &local);
    // The C library counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2
    // and is stored as 2024 and 3.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.millisecond = static_cast<int32_t>(info.st_mtim.tv_nsec / 1000000);
    return true;
}

} // namespace

std::string FormatFileTimeText(const std::string& path, const char* label) {
    SaveTime time;
    return FileWriteTime(path, time) ? FormatSaveTimeText(time, label) : std::string();
}

std::string FormatFileTimeToTheMillisecond(const std::string& path, const char* label) {
    SaveTime time;
    if (!FileWriteTime(path, time)) {
        return {};
    }
    return FormatText("%s: %04d-%02d-%02d %02d:%02d:%02d:%02d", label != nullptr ? label : "", time.year, time.month,
                      time.day, time.hour, time.minute, time.second, time.millisecond);
}
