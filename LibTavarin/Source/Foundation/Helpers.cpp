// Text, file-name, time, rounding and random helpers.
#include "Foundation/Helpers.h"

#include "Foundation/RuntimeRandom.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/time.h>
#include <utility>

namespace {
// Gathers independent helpers for clock times, text cleanup, name checks, hashing, rounding and
// random picks. The name checks stack up: IsSafeDataPath splits a path, IsPlainFileName splits
// each part at its extension, and the two below look at single characters, so a change to the
// refused characters reaches them all. Reals become integers through ClampToInt32, which gives NaN
// and out-of-range values a defined result. Each random helper takes one RuntimeRand value per
// call.
bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

int32_t ClampToInt32(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}
} // namespace

SystemTime GetLocalSystemTime() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    tm local{};
    ::localtime_r(&seconds, &local);
    SystemTime t;
    t.year = static_cast<uint16_t>(local.tm_year + 1900);
    t.month = static_cast<uint16_t>(local.tm_mon + 1);
    t.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
    t.day = static_cast<uint16_t>(local.tm_mday);
    t.hour = static_cast<uint16_t>(local.tm_hour);
    t.minute = static_cast<uint16_t>(local.tm_min);
    t.second = static_cast<uint16_t>(local.tm_sec);
    t.milliseconds = static_cast<uint16_t>(now.tv_usec / 1000);
    return t;
}

void NormalizeTextWhitespace(const char* source, char* target, int32_t n) {
    if (target == nullptr) {
        return;
    }
    if (source == nullptr || n <= 0) {
        target[0] = '\0';
        return;
    }
    int32_t w = 0;
    // Where the target ends once the blanks and tabs written last are dropped.
    int32_t afterLastNonBlank = 0;
    // The first character is handled outside the loop so that target[w - 1] and source[i - 1]
    // exist in each pass. From here w never runs ahead of i, as a step writes no more than it
    // reads, which is why n + 1 characters suffice.
    target[w++] = source[0];
    if (source[0] == '\0') {
        return;
    }
    if (!IsBlankOrTab(source[0])) {
        afterLastNonBlank = w;
    }
    int32_t i = 1;
    while (i < n && source[i] != '\0') {
        char c = source[i];
        if (c == '\\' && i + 1 < n && source[i + 1] != '\0') {
            if (target[w - 1] == ' ') {
                --w;
            }
            char next = source[i + 1];
            if (next == 'n' || next == 'r') {
                target[w++] = next == 'n' ? '\n' : '\r';
                afterLastNonBlank = w;
                i += 2;
                while (i < n && IsBlankOrTab(source[i])) {
                    ++i;
                }
            } else if (next == 't') {
                target[w++] = '\t';
                i += 2;
            } else {
                target[w++] = '\\';
                afterLastNonBlank = w;
                ++i;
            }
        } else if (c == ' ') {
            int32_t run = 0;
            while (i + run < n && IsBlankOrTab(source[i + run])) {
                ++run;
            }
            target[w++] = run >= 3 ? '\t' : ' ';
            i += run;
        } else if (c == '\n') {
            if (IsBlankOrTab(source[i - 1])) {
                // Goes back over the blanks and tabs already written: "ab", a blank, a tab and a
                // line feed leave "ab" and the line feed.
                w = afterLastNonBlank;
            }
            target[w++] = '\n';
            afterLastNonBlank = w;
            ++i;
            while (i < n && IsBlankOrTab(source[i])) {
                ++i;
            }
        } else {
            target[w++] = c;
            if (c != '\t') {
                afterLastNonBlank = w;
            }
            ++i;
        }
    }
    if (w <= n) {
        target[w] = '\0';
    }
}

// Compares the part cut off by truncation, scaled by ten: 2.5 gives 25 - 20 = 5 and so 3, while
// 2.4 gives 4 and stays 2. The largest integer returns early because i + 1 would overflow.
int32_t RoundHalfUp(double x) {
    int32_t i = ClampToInt32(x);
    if (std::isnan(x) || i == std::numeric_limits<int32_t>::max()) {
        return i;
    }
    return (10.0 * x - 10.0 * static_cast<double>(i) >= 5.0) ? i + 1 : i;
}

// The result is in the unit of the field that differed, so only its sign is comparable: 1 January
// 2024 against 31 December 2023 gives 1.
int32_t CompareSystemTimes(const SystemTime& a, const SystemTime& b) {
    const uint16_t SystemTime::*fields[] = {&SystemTime::year, &SystemTime::month, &SystemTime::day, &SystemTime::hour,
                                            &SystemTime::minute};
    for (auto field : fields) {
        if (a.*field != b.*field) {
            return static_cast<int32_t>(a.*field) - static_cast<int32_t>(b.*field);
        }
    }
    return static_cast<int32_t>(a.second) - static_cast<int32_t>(b.second);
}

bool IsBlankChar(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '\0';
}

bool IsClosingPunctuation(char c) {
    return c != '\0' && std::strchr("!\"%'),.:;?]}", c) != nullptr;
}

bool IsValidFileNameChar(int32_t c) {
    auto code = static_cast<uint8_t>(c & 0xFF);
    if (code < 32) {
        return false;
    }
    return std::strchr("\"%,./:<>?\\|", code) == nullptr;
}

bool IsValidFileName(const char* name) {
    if (name == nullptr || *name == '\0') {
        return false;
    }
    for (const char* p = name; *p != '\0'; ++p) {
        if (!IsValidFileNameChar(static_cast<unsigned char>(*p))) {
            return false;
        }
    }
    return true;
}

bool IsPlainFileName(const std::string& name) {
    // A zero byte inside the string would end the c_str checks early and leave the rest unread.
    if (name.empty() || name.find('\0') != std::string::npos) {
        return false;
    }
    // Splitting at the last full stop leaves earlier ones in the stem, where they are refused:
    // "a.b.png" and ".." fail, as do ".png" and "a." for an empty half.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return IsValidFileName(name.c_str());
    }
    return IsValidFileName(name.substr(0, dot).c_str()) && IsValidFileName(name.substr(dot + 1).c_str());
}

bool IsSafeDataPath(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = path.find_first_of("/\\", start);
        // Leading, trailing and doubled separators yield an empty part, which is refused; after a
        // trailing one start equals the size, which substr still allows.
        if (!IsPlainFileName(path.substr(start, end == std::string::npos ? std::string::npos : end - start))) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

uint32_t HashTextNoCase(const char* text, int32_t length) {
    if (text == nullptr) {
        return 0;
    }
    size_t count = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    uint32_t h = 0;
    for (size_t i = 0; i < count; ++i) {
        // signed char is spelled out because the sign of plain char varies by platform, and the
        // hash of bytes above 127 would vary with it.
        int32_t c = static_cast<signed char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            c -= 'a' - 'A';
        }
        // h stays below 33554393, so 32 * h fits in 32 bits. "ab" and "AB" both give 66 + 32 * 65
        // = 2146.
        h = (static_cast<uint32_t>(c) + 32u * h) % 33554393u;
    }
    return h;
}

bool IsWithinPercent(int32_t a, int32_t b, int32_t c) {
    int64_t margin = static_cast<int64_t>(a) * c / 100;
    return static_cast<int64_t>(a) - margin <= b && b <= static_cast<int64_t>(a) + margin;
}

int32_t RandomIntBetween(int32_t a, int32_t b) {
    int64_t lo = a < b ? a : b;
    int64_t hi = a < b ? b : a;
    if (a == b) {
        hi = static_cast<int64_t>(a) + 1;
    }
    int64_t r = RuntimeRand();
    // With a == b at the largest integer, hi lies one above the 32-bit range; the clamp brings
    // such a draw back.
    return ClampToInt32(lo + r % (hi - lo + 1));
}

float RandomFloatBetween(float a, float b) {
    int64_t lo = ClampToInt32(static_cast<double>(a));
    int64_t hi = ClampToInt32(std::ceil(static_cast<double>(b)));
    if (lo > hi) {
        std::swap(lo, hi);
    }
    if (lo == hi) {
        hi = lo + 1;
    }
    int64_t r = RuntimeRand();
    auto v = static_cast<float>(lo + r % (hi - lo + 1));
    // For 1.5 and 3.2 the draw is 1, 2, 3 or 4, and the 4 is cut to 3.2; the result can thus lie
    // below a.
    return v < b ? v : b;
}

int32_t PowFloat(float a, float b) {
    // A negative base with a fractional exponent gives NaN, which the clamp turns into 0.
    return ClampToInt32(std::pow(static_cast<double>(a), static_cast<double>(b)));
}

bool IsPrintableChar(uint16_t c) {
    if (c < 32 || c >= 256) {
        return false;
    }
    if (c < 127) {
        return true;
    }
    // 127 is the delete code; 0x80-0x9F hold the code page's extra letters and signs except for
    // five unassigned codes; 0xA0 on are all characters.
    switch (c) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return false;
    default:
        return true;
    }
}

void AssignStringOrClear(std::string& target, const char* text) {
    // Assigning a null pointer to a std::string is undefined, hence the separate case.
    if (text == nullptr) {
        target.clear();
    } else {
        target = text;
    }
}
