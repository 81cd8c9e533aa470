// A write killed part-way: a child process writes again and again and is killed at several moments
// of a write, as a power cut or a killed program would stop it; the test looks at what each kill
// left.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Runs write over and over in a child process killed after each delay (microseconds, from the
// start of the writes), then calls check with the delay.
inline void KillRepeatedWrites(const std::function<void()>& write, const std::function<void(int32_t)>& check,
                               const std::vector<int32_t>& delays = {0, 2000, 15000, 60000}) {
    for (int32_t delay : delays) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                write();
            }
        }
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        check(delay);
    }
}
