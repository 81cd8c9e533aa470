// Debugger output and message box with installable presenters.
#include "Platform/Os/DebugOutput.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace os {
namespace {
// Sends debug text to an installed sink or standard error, and messages to an installed presenter
// or, lacking one, to the debug text. One mutex guards both functions; all three are
// function-local statics, so they exist at first use even during static initialisation.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}
std::function<void(std::string_view, std::string_view, MessageBoxIcon)>& Presenter() {
    static std::function<void(std::string_view, std::string_view, MessageBoxIcon)> presenter;
    return presenter;
}
} // namespace

void DebugOutput(std::string_view text) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink()) {
        // Runs under the lock, so a sink must not call back into these functions: the mutex is not
        // recursive.
        Sink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void SetDebugOutputSink(std::function<void(std::string_view)> sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}

void ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon) {
    std::function<void(std::string_view, std::string_view, MessageBoxIcon)> presenter;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        // Copied so that the presenter runs unlocked and may itself write debug output.
        presenter = Presenter();
    }
    if (presenter) {
        presenter(text, caption, icon);
        return;
    }
    DebugOutput(std::string(caption) + ": " + std::string(text) + "\n");
}

void SetMessageBoxPresenter(std::function<void(std::string_view, std::string_view, MessageBoxIcon)> presenter) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    Presenter() = std::move(presenter);
}

} // namespace os
