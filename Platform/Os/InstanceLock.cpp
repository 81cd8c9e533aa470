// The single-instance lock over flock(2).
#include "Platform/Os/InstanceLock.h"

#include "Platform/Os/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os {

InstanceLock::~InstanceLock() {
    Release();
}

bool InstanceLock::Acquire(std::string_view path) {
    Release();
    std::string resolved = ResolvePath(path);
    int fd = ::open(resolved.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // Each open file description locks on its own, so a second object of this process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::Release() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace os
