// The shell's one state record.
#include "Shell/ShellState.h"

#include "Foundation/SoundManager.h"
#include "Foundation/TickCounter.h"
#include "Shell/PopupManager.h"
#include "Saves/SaveGameManager.h"
#include "Window/AnimatedCursor.h"
#include "Window/FontManager.h"
#include "Window/InputTranslator.h"
#include "Window/KeyMapManager.h"

namespace {
// Keeps the one state record in a function-local static, built on first use, and puts a new one in
// its place on reset.
std::unique_ptr<ShellState>& ShellRecord() {
    static std::unique_ptr<ShellState> record = std::make_unique<ShellState>();
    return record;
}
} // namespace

ShellState::ShellState() = default;
ShellState::~ShellState() = default;

ShellState& Shell() {
    return *ShellRecord();
}

void ResetShellState() {
    // The old record is destroyed here, so references taken from Shell() before the reset dangle.
    ShellRecord() = std::make_unique<ShellState>();
}
