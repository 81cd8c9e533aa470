// The soak's own clock and its last words. A thread of the soak's own watches the program's frames:
// when one has not ended within the limit (a main thread stuck in a wait or a loop), it prints
// where the game stood and the line that replays it, and ends the process. A sanitizer's report
// or a crash prints the same place and line before the process dies.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class SoakWatch {
public:
    // Starts the watching thread and takes the sanitizers' and the crash signals' last word.
    SoakWatch(int32_t frameSeconds, std::string replay);
    ~SoakWatch();
    SoakWatch(const SoakWatch&) = delete;
    SoakWatch& operator=(const SoakWatch&) = delete;

    // A frame of the program has ended.
    void Beat();
    // Where the game stands (turn, action, step), printed with the replay line if the process dies.
    void SetPlace(int32_t turn, int64_t action, const std::string& step);
    // What the model's turn flags were last read as on the main thread (phase, requests, popups).
    void SetTurnState(const std::string& state);
    // The line that names the game's place and its replay.
    std::string LastWords() const;

private:
    void Watch();

    const std::chrono::seconds m_frameLimit;
    const std::string m_replay;
    std::atomic<int64_t> m_lastBeat;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::string m_turnState;
    std::thread m_thread;
};
