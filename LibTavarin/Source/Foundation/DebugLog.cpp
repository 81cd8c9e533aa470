// Debug log writers. Every line, assertion lines included, is written under the one log mutex.
#include "Foundation/DebugLog.h"

#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/Paths.h"
#include "Platform/Os/Sync.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Both live for the whole process and are never destroyed, so that objects torn down at exit
// (the memory pools with their leak reports) can still log. The mutex is the platform's own
// rather than a MutexSem, whose failure report would have to log through it.
os::RecursiveMutex& LogMutex() {
    static os::RecursiveMutex* mutex = new os::RecursiveMutex();
    return *mutex;
}

std::string& DebugFileName() {
    static std::string* name = new std::string("debug.err");
    return *name;
}

class LogLock {
public:
    LogLock() { LogMutex().Lock(); }
    ~LogLock() { LogMutex().Unlock(); }
};

// The open log file, kept between lines: opening and closing the file for every line cost more
// than the line itself in a busy turn. Each line is flushed at once, so a line written is in the
// file even when the program dies right after. A log file removed behind our back (its link count
// dropped to 0) is opened anew, so the lines reach the name the log is set to.
struct OpenLog {
    FILE* file = nullptr;
};

OpenLog& CurrentLog() {
    static OpenLog* log = new OpenLog();
    return *log;
}

void CloseLog() {
    OpenLog& log = CurrentLog();
    if (log.file != nullptr) {
        std::fclose(log.file);
        log.file = nullptr;
    }
}

FILE* LogFile() {
    OpenLog& log = CurrentLog();
    if (log.file != nullptr && os::IsOpenFileRemoved(log.file)) {
        CloseLog();
    }
    if (log.file == nullptr) {
        log.file = os::OpenFile(DebugFileName(), "ae"); // not inherited by programs started later
    }
    return log.file;
}

void AppendLine(const char* prefix, const char* text) {
    FILE* file = LogFile();
    if (file == nullptr) {
        return;
    }
    if (prefix != nullptr) {
        std::fputs(prefix, file);
    }
    std::fputs(text, file);
    std::fputc('\n', file);
    if (std::fflush(file) != 0) {
        CloseLog();
    }
}

std::vector<char> FormatArgs(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        length = 0;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size(), format, args);
    }
    return text;
}

void WriteFormatted(const char* prefix, const char* format, va_list args) {
    std::vector<char> text = FormatArgs(format, args);
    LogLock lock;
    AppendLine(prefix, text.data());
}

// Made before the main code runs, so that no later failure injection of a test hits it.
[[maybe_unused]] const bool g_logMutexMade = (LogMutex(), DebugFileName(), true);

} // namespace

std::string GetDebugFile() {
    LogLock lock;
    return DebugFileName();
}

void SetDebugFile(const char* name) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    LogLock lock;
    if (DebugFileName() != name) {
        CloseLog();
        DebugFileName() = name;
    }
}

void DebugMessage(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    WriteFormatted("Debug Message:  ", format, args);
    va_end(args);
}

void DebugError(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    WriteFormatted("Debug Error:  ", format, args);
    va_end(args);
}

void RawDebugMessage(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    WriteFormatted(nullptr, format, args);
    va_end(args);
}

void EchoDebugMessage(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vector<char> text = FormatArgs(format, args);
    va_end(args);
    if (text[0] == '\0') {
        return;
    }
    LogLock lock;
    AppendLine("Debug Message:  ", text.data());
}

void _AssertMsg(const char* sourceFile, uint32_t line) {
    char text[600];
    std::snprintf(text, sizeof text, "ASSERT ERROR in file %s at line %lu.", sourceFile ? sourceFile : "",
                  static_cast<unsigned long>(line));
    LogLock lock;
    AppendLine(nullptr, text);
}

void _RunMark(const char* sourceFile, uint32_t line) {
    char text[600];
    std::snprintf(text, sizeof text, "Run mark in file %s at line %lu.", sourceFile ? sourceFile : "",
                  static_cast<unsigned long>(line));
    LogLock lock;
    AppendLine(nullptr, text);
}

int SaveState(const char* path, void* /*unused*/) {
    std::string target = path ? path : "";
    os::DebugOutput("SaveState:" + target + "\n");
    os::DebugOutput("SaveState\n");
    FILE* out = target.empty() ? nullptr : os::OpenFile(target, "a+");
    os::DebugOutput("SaveState: fopen called \n");
    if (out == nullptr) {
        return 1;
    }
    os::DebugOutput("SaveState: file opened \n");
    std::fputs("Debug.err info follows\n", out);
    {
        LogLock lock;
        if (CurrentLog().file != nullptr) {
            std::fflush(CurrentLog().file);
        }
        if (FILE* log = os::OpenFile(DebugFileName(), "rb")) {
            char block[4096];
            size_t n;
            while ((n = std::fread(block, 1, sizeof block, log)) > 0) {
                std::fwrite(block, 1, n, out);
            }
            std::fclose(log);
        }
    }
    std::fclose(out);
    return 1;
}
