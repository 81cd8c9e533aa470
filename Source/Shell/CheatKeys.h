// The cheat keys of the galaxy map: commands of the key map "CheatKeys" that change the game
// directly. They act only with the cheat keys on, outside ranked and tournament games and while
// the galaxy map view shows.
#pragma once

#include <cstdint>

class MWin;

// The commands by their key map numbers.
enum CheatCommand : uint32_t {
    kCheatMoveShip = 0x100,
    kCheatMoney = 0x300,
    kCheatHealShip = 0x500,
    kCheatResearch = 0x600,
    kCheatAllTechs = 0x700,
    kCheatVeteranShip = 0x800,
    kCheatBattleship = 0x900,
    kCheatStarbase = 0x1000,
    kCheatFlagOnly = 0x2000,
    kCheatNewCivilization = 0x3000,
    kCheatDamageShip = 0x4000,
    kCheatAnomaly = 0x8000,
    kCheatPlanetQuality = 0x10000,
    kCheatQualityEverywhere = 0x20000,
    kCheatSurrender = 0x30000,
    kCheatTakeOver = 0x40000,
    kCheatToggleAiTest = 0x50000,
    kCheatPlayAsOther = 0x60000,
    kCheatEspionage = 0x80000,
    kCheatRefreshShip = 0x90000,
    kCheatComputerOnly = 0x200000,
    kCheatTrade = 0x300000,
    kCheatWin = 0x600000,
    kCheatLose = 0x700000,
    kCheatDumpTurnLog = 0x800000,
    kCheatElection = 0x900000,
    kCheatCompleteTruckJob = 0x1000000,
    kCheatTerrorStar = 0x4000000,
    kCheatNothing = 0x4060000,
    kCheatAddAgent = 0x5000000,
    kCheatMegaEvent = 0x6000000,
    kCheatResourceDump = 0x90000000,
};

constexpr int32_t kCheatMoneyAmount = 10000;
// What the veteran cheat adds to a ship's bonuses, and the damage the damage cheat does.
constexpr int32_t kCheatHitPointBonus = 5, kCheatAttackBonus = 5, kCheatDefenseBonus = 5, kCheatSpeedBonus = 2;
constexpr int32_t kCheatDamage = 5;
constexpr int32_t kMaxPlanetQuality = 36;

// The key callback; the key map manager ignores its result.
int32_t CheatKeyHandler(MWin* window, int32_t command, intptr_t pressed);
