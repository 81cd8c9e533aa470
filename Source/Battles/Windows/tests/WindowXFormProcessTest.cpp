// The window move and tint process on a plain window: hidden above y = 24 on its way in, shown from
// there, its tint packed per component, its end position kept when it is stopped early.
#include "Battles/Windows/WindowXFormProcess.h"

#include "Window/MWin.h"

#include <gtest/gtest.h>

TEST(WindowXFormProcessTest, AWindowMovingInFromAboveStaysHiddenUntilItsTopReaches24) {
    MWin screen(nullptr);
    auto* icon = new MWin(&screen);
    icon->Show();
    CProcessManager manager;
    auto* process = new CWindowXFormProcess(icon);
    process->SetMove(10.0f, -100.0f, 10.0f, 40.0f, 1400.0f);
    manager.Attach(ProcessPtr(process));
    std::vector<std::pair<int16_t, bool>> seen;
    for (int32_t t = 0; t < 2000 && manager.GetProcessCount() != 0; t += 100) {
        manager.UpdateProcesses(100);
        seen.emplace_back(icon->GetY(), icon->IsHiddenInTree() != 0);
    }
    ASSERT_FALSE(seen.empty());
    for (const auto& [y, hidden] : seen) {
        EXPECT_EQ(hidden, y < 24) << y;
    }
    EXPECT_EQ(seen.back().first, 40);
    EXPECT_FALSE(seen.back().second);
    EXPECT_EQ(manager.GetProcessCount(), 0u) << "done once both animations have run";
    screen.DeleteChildren();
}

TEST(WindowXFormProcessTest, TheTintIsPackedAlphaFirstAndAStoppedMoveEndsAtItsGoal) {
    EXPECT_EQ(CWindowXFormProcess::PackTint({1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF8000u);
    EXPECT_EQ(CWindowXFormProcess::PackTint({2.0f, -1.0f, 0.25f, 0.0f}), 0x00FF0040u) << "components clamped";
    MWin screen(nullptr);
    auto* icon = new MWin(&screen);
    icon->Show();
    CProcessManager manager;
    auto* process = new CWindowXFormProcess(icon);
    process->SetMove(0.0f, 100.0f, 200.0f, 100.0f, 0.0f);
    process->SetColorChange({1, 1, 1, 0}, {1, 1, 1, 1}, 1000.0f);
    ProcessPtr held(process);
    manager.Attach(held);
    manager.UpdateProcesses(500);
    EXPECT_EQ(icon->GetX(), 200) << "a duration of 0 is one millisecond";
    EXPECT_EQ(icon->GetTintColor() >> 24, 128u);
    // Hidden by someone else, the process ends.
    screen.Hide(0);
    manager.UpdateProcesses(100);
    EXPECT_TRUE(process->IsDead());
    // Without a window it ends at once.
    CWindowXFormProcess orphan(nullptr);
    orphan.OnUpdate(10);
    EXPECT_TRUE(orphan.IsDead());
    manager.DeleteAllProcesses(true);
    screen.DeleteChildren();
}
