// The single-instance lock: an exclusive advisory lock on a file, held for the life of the object
// (or the process). A second holder of the same path is refused while the first lives; the system
// lets the lock go when the process ends, however it ends.
#pragma once

#include <string>
#include <string_view>

namespace os {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the file when missing and takes the lock; false when another holder has it or the
    // file cannot be opened.
    bool Acquire(std::string_view path);
    void Release();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace os
