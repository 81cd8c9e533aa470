// What one soak game is played with, read from the environment (so that a failure's replay line
// can be pasted into a shell), and the soak's own random generator: the random human's choices
// never draw from the game's streams, so the game under test plays as it would for a player.
#pragma once

#include <cstdint>
#include <string>

struct SoakSettings {
    // The game's seed (the program's SEED) and the random human's.
    uint64_t seed = 1;
    // The galaxy size (the setup page's spinner index); -1 chooses one from the seed among
    // 0..largestSize.
    int32_t galaxySize = -1;
    int32_t largestSize = 2;
    // End Turns played.
    int32_t turns = 20;
    // The most random actions between two End Turns.
    int32_t actionsPerTurn = 12;
    // Wall-clock seconds an End Turn may take until the next turn is the player's, and a single
    // frame may take before the watch ends the program (a frame that never returns).
    int32_t turnSeconds = 300;
    int32_t frameSeconds = 180;
    // Each action printed as it is done.
    bool trace = false;
    // How the player ends the program after the game (one of SoakEndings); empty chooses one from
    // the seed.
    std::string ending;

    // The settings of HALVANE_SOAK_SEED, _SIZE, _LARGEST_SIZE, _TURNS, _ACTIONS, _TURN_SECONDS,
    // _FRAME_SECONDS, _TRACE and _ENDING; the size and the ending are then chosen when not given.
    static SoakSettings FromEnvironment();
    // The command that plays this game again from the build folder.
    std::string ReplayCommand() const;
};

// The ways a player ends the program, by their names for HALVANE_SOAK_ENDING: the game menu's Main
// Menu and the title's Quit; the game menu's Quit; the window's close; the game menu's Retire, the
// end summary and the title's Quit; a second game from the title after the first, then the game
// menu's Quit.
inline constexpr const char* kSoakEndings[] = {"title", "menu", "window", "retire", "second-game"};

// SplitMix64: small, fast and the same on every machine.
class SoakRandom {
public:
    explicit SoakRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // 0 to bound - 1 (0 for a bound of 0 or less).
    int32_t Below(int32_t bound);
    // True with the chance given in percent.
    bool Percent(int32_t percent) { return Below(100) < percent; }

private:
    uint64_t m_state;
};
