// Save list times.
#include "Screens/FrontEnd/SaveTimeText.h"

#include "Foundation/FormatString.h"
#include "Platform/Os/Paths.h"
#include "Saves/SaveGameManager.h"

#include <sys/stat.h>

#include <ctime>

std::string FormatSaveTimeText(const SaveTime& time, const char* label) {
    if (time.year == 0) {
        return {};
    }
    return FormatText("%s: %04d-%02d-%02d %02d:%02d", label != nullptr ? label : "", time.year, time.month, time.day,
                      time.hour, time.minute);
}

std::string FormatFileTimeText(const std::string& path, const char* label) {
    struct stat info {};
    if (path.empty() || ::stat(os::ResolvePath(path).c_str(), &info) != 0) {
        return {};
    }
    std::tm local{};
    const std::time_t when = info.st_mtim.tv_sec;
    localtime_r(&when, &local);
    SaveTime time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    return FormatSaveTimeText(time, label);
}
