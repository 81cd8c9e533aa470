// The cheat keys of the galaxy map: commands of the key map "CheatKeys" that change the game
// directly. They act only with the cheat keys on, outside ranked and tournament games and while
// the galaxy map view shows.
#pragma once

#include <cstdint>

class MWin;

// The commands by their key map numbers.
enum CheatCommand : uint32_t {
    kCheatMoveShip = 0x100,
    kCheatCopyShip = 0x200,
    kCheatMoney = 0x300,
    kCheatReveal = 0x400,
    kCheatHealShip = 0x500,
    kCheatResearch = 0x600,
    kCheatAllTechs = 0x700,
    kCheatVeteranShip = 0x800,
    kCheatBattleship = 0x900,
    kCheatStarbase = 0x1000,
    kCheatFlagOnly = 0x2000,
    kCheatNewCivilization = 0x3000,
    kCheatDamageShip = 0x4000,
    kCheatFinishOwnBuilds = 0x5000,
    kCheatFinishAllBuilds = 0x6000,
    kCheatLandGrab = 0x7000,
    kCheatAnomaly = 0x8000,
    kCheatPlaceAnomalies = 0x9000,
    kCheatPlanetQuality = 0x10000,
    kCheatQualityEverywhere = 0x20000,
    kCheatSurrender = 0x30000,
    kCheatTakeOver = 0x40000,
    kCheatToggleAiTest = 0x50000,
    kCheatPlayAsOther = 0x60000,
    kCheatCouncilVotes = 0x70000,
    kCheatEspionage = 0x80000,
    kCheatRefreshShip = 0x90000,
    kCheatEveryTech = 0x100000,
    kCheatComputerOnly = 0x200000,
    kCheatTrade = 0x300000,
    kCheatShipReport = 0x400000,
    kCheatRandomEvents = 0x500000,
    kCheatWin = 0x600000,
    kCheatLose = 0x700000,
    kCheatDumpTurnLog = 0x800000,
    kCheatElection = 0x900000,
    kCheatAgentPlacement = 0xA00000,
    kCheatCompleteTruckJob = 0x1000000,
    kCheatSpy = 0x2000000,
    kCheatCameraTilt = 0x3000000,
    kCheatTerrorStar = 0x4000000,
    kCheatStealTech = 0x4050000,
    kCheatNothing = 0x4060000,
    kCheatTechTrade = 0x4070000,
    kCheatAddAgent = 0x5000000,
    kCheatMegaEvent = 0x6000000,
    kCheatSaveCustomMap = 0x7000000,
    kCheatOssenianShips = 0x8000000,
    kCheatResourceDump = 0x90000000,
};

constexpr int32_t kCheatMoneyAmount = 10000;
// What the veteran cheat adds to a ship's bonuses, and the damage the damage cheat does.
constexpr int32_t kCheatHitPointBonus = 5, kCheatAttackBonus = 5, kCheatDefenseBonus = 5, kCheatSpeedBonus = 2;
constexpr int32_t kCheatDamage = 5;
constexpr int32_t kMaxPlanetQuality = 36;
// The population a copied ship's planet is settled with, and that of a land grab's planets.
constexpr int32_t kCheatColonyPopulation = 250, kCheatLandGrabPopulation = 100;
// The council votes the votes cheat gives a civilization without any: 1000 to 20999.
constexpr int32_t kCheatMinVotes = 1000, kCheatVoteSpan = 20000;

// The key callback; the key map manager ignores its result.
int32_t CheatKeyHandler(MWin* window, int32_t command, intptr_t pressed);
