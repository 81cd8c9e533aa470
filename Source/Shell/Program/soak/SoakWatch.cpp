// The soak's watch over the program's frames and its last words.
#include "SoakWatch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define HALVANE_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVANE_SOAK_SANITIZED 1
#endif
#endif

#ifdef HALVANE_SOAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The line printed when the process dies: kept ready in a fixed buffer, as a dying process (a
// signal handler, the sanitizer's report) should not allocate.
char g_soakLastWords[8192] = "[ soak ] died before the game began\n";
std::atomic<bool> g_soakSpoken{false};

void SpeakLastWords() {
    if (g_soakSpoken.exchange(true)) {
        return;
    }
    const ssize_t written = write(STDERR_FILENO, g_soakLastWords, std::strlen(g_soakLastWords));
    (void)written;
}

void OnSoakCrashSignal(int signal) {
    SpeakLastWords();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int64_t SoakNowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SoakWatch::SoakWatch(int32_t frameSeconds, std::string replay)
    : m_frameLimit(frameSeconds), m_replay(std::move(replay)), m_lastBeat(SoakNowSeconds()) {
    SetPlace(0, 0, "starting the program");
#ifdef HALVANE_SOAK_SANITIZED
    __sanitizer_set_death_callback(&SpeakLastWords);
#endif
    // The sanitizer reports bad accesses itself (and then calls back); an abort or an illegal
    // instruction still says where the game stood.
    std::signal(SIGABRT, &OnSoakCrashSignal);
    std::signal(SIGILL, &OnSoakCrashSignal);
    m_thread = std::thread([this] { Watch(); });
}

SoakWatch::~SoakWatch() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGILL, SIG_DFL);
#ifdef HALVANE_SOAK_SANITIZED
    __sanitizer_set_death_callback(nullptr);
#endif
}

void SoakWatch::Beat() {
    m_lastBeat.store(SoakNowSeconds(), std::memory_order_relaxed);
}

void SoakWatch::SetPlace(int32_t turn, int64_t action, const std::string& step) {
    std::lock_guard<std::mutex> lock(m_lock);
    std::snprintf(g_soakLastWords, sizeof g_soakLastWords,
                  "[ soak ] the process died on turn %d at action %lld: %s\n[ soak ] replay: %s\n", turn,
                  static_cast<long long>(action), step.c_str(), m_replay.c_str());
}

void SoakWatch::SetTurnState(const std::string& state) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_turnState = state;
}

std::string SoakWatch::LastWords() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return g_soakLastWords;
}

void SoakWatch::Watch() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop) {
        m_wake.wait_for(lock, std::chrono::seconds(1));
        const int64_t quiet = SoakNowSeconds() - m_lastBeat.load(std::memory_order_relaxed);
        if (m_stop || quiet <= m_frameLimit.count()) {
            continue;
        }
        // The main thread is stuck inside a frame: nothing of the game can be read safely any more,
        // so what is printed is what the main thread last wrote down.
        std::fprintf(stderr, "[ soak ] STALL: no frame has ended for %lld seconds\n[ soak ] last turn state: %s\n",
                     static_cast<long long>(quiet), m_turnState.c_str());
        std::fputs(g_soakLastWords, stderr);
        std::fflush(stderr);
        g_soakSpoken = true;
        std::_Exit(3);
    }
}
