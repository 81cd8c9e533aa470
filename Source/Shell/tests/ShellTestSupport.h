// What the shell's tests share: a temporary user folder, the shell's services installed over a
// fresh shell state, and the recording null device standing for the display.
#pragma once

#include "LogCapture.h"

#include "Core/ModelHooks.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Os/Clock.h"
#include "Shell/DisplayDevice.h"
#include "Shell/FrameDriver.h"
#include "Shell/ShellInput.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/MWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class ShellTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 64, kHeight = 48;

    void SetUp() override {
        const char* previous = std::getenv("HALVANE_USER_DIR");
        m_previousUserDir = previous != nullptr ? previous : "";
        m_hadUserDir = previous != nullptr;
        setenv("HALVANE_USER_DIR", m_user.Path().c_str(), 1);
        ResetShellState();
        ClearShellMessages();
        GetFrameCounters() = FrameCounters{};
        InstallShellServices();
    }
    void TearDown() override {
        StopShellWorkers();
        ShellEvents().CloseAll();
        GetDesktopWindow()->SetEventCallback(nullptr);
        ClearShellMessages();
        ResetShellState();
        RemoveShellServices();
        os::testing::SetFakeClock(nullptr);
        if (m_hadUserDir) {
            setenv("HALVANE_USER_DIR", m_previousUserDir.c_str(), 1);
        } else {
            unsetenv("HALVANE_USER_DIR");
        }
    }

    // A null device of the test's size adopted as the display.
    gfx::NullDevice* MakeDevice() {
        gfx::PresentParams params;
        params.backBufferWidth = kWidth;
        params.backBufferHeight = kHeight;
        gfx::NullDevice* device = nullptr;
        EXPECT_EQ(gfx::NullDevice::Create(params, &device), gfx::kOk);
        EXPECT_EQ(AdoptDevice(device, kWidth, kHeight), gfx::kOk);
        device->Release(); // the shell holds its own reference
        return device;
    }

    const std::string& UserFolder() const { return m_user.Path(); }
    std::string UserFile(const std::string& name) const { return m_user.File(name); }

    TempFolder m_user;
    LogCapture m_log;

private:
    std::string m_previousUserDir;
    bool m_hadUserDir = false;
};
