// The popup queue's per-frame step when nothing changes: a popup showing with 1,000 requests
// waiting behind it, and an empty queue.
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Window/EditFieldWin.h"
#include "Window/MWin.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void IdleUpdateWithThousandQueued(benchmark::State& state) {
    ResetShellState();
    auto* alert = new classEditFieldWin(GetDesktopWindow());
    alert->Hide(1);
    SetCreatedScreen("CAlertWnd", alert);
    PopupManager popups;
    for (int i = 0; i < 1000; ++i) {
        popups.Add(kPopupAlert, PopupRequest{});
    }
    popups.Update(); // the head shows from here on
    if (!popups.IsShowing()) {
        state.SkipWithError("the head did not show");
    }
    for (auto _ : state) {
        popups.Update();
        benchmark::DoNotOptimize(popups.Count());
    }
    popups.Clear(1);
    SetCreatedScreen("CAlertWnd", nullptr);
    GetDesktopWindow()->RemoveChild(alert);
    delete alert;
    ResetShellState();
}
BENCHMARK(IdleUpdateWithThousandQueued);

void IdleUpdateEmpty(benchmark::State& state) {
    ResetShellState();
    PopupManager popups;
    for (auto _ : state) {
        popups.Update();
        benchmark::DoNotOptimize(popups.Count());
    }
    ResetShellState();
}
BENCHMARK(IdleUpdateEmpty);

} // namespace
