// Measurements made in a child process of their own (the first of something in a process, a
// program's start), handed back to the benchmark as a few figures through a pipe.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <ctime>

namespace benchsupport {

// A clock's reading in milliseconds.
inline double ClockMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The process's page faults so far: on a virtual machine each first touch of a page costs
// microseconds, so the count tells fresh memory apart from reused.
inline double PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// Writes the figures to the pipe: true when all went.
template <size_t N> bool WriteFigures(int pipeFd, const double (&figures)[N]) {
    return write(pipeFd, figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
}

// start(writeFd) makes the child, which writes its figures to writeFd (WriteFigures), and answers
// its process id (or -1). True when the child wrote all figures and ended with status 0.
template <class Start, size_t N> bool RunChildForFigures(Start&& start, double (&figures)[N]) {
    int ends[2];
    if (pipe(ends) != 0) {
        return false;
    }
    const pid_t child = start(ends[1]);
    close(ends[1]);
    const bool received = child > 0 && read(ends[0], figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    close(ends[0]);
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace benchsupport
