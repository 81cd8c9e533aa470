// The single-instance lock: one holder at a time, free again once released.
#include "Platform/Os/InstanceLock.h"

#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

// Both locks live in one process, so the refusal must hold between two objects here, not just
// between two programs.
TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    testutil::TempDir dir;
    std::string path = dir / "instance.lock";
    os::InstanceLock first;
    ASSERT_TRUE(first.Acquire(path));
    os::InstanceLock second;
    EXPECT_FALSE(second.Acquire(path));
    EXPECT_FALSE(second.Held());
    // The release must free the path while first itself still exists.
    first.Release();
    EXPECT_TRUE(second.Acquire(path));
}

TEST(InstanceLock, AFolderThatCannotHoldTheFileIsRefused) {
    testutil::TempDir dir;
    os::InstanceLock lock;
    // Acquire reports the missing parent folder as false.
    EXPECT_FALSE(lock.Acquire(dir / "missing/folder/instance.lock"));
}
