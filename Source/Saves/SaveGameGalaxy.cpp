// The saved game's "Galaxy" section: the galaxy's own settings, counters, calendar, tables and
// registers, in their fixed order, and the reading of every older layout of them.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/GameModeInfo.h"
#include "Saves/SaveGameFormat.h"

#include <algorithm>
#include <set>

namespace {
// Bytes of one per-sector table (22 x 22 int32).
constexpr uint32_t kSectorTableBytes = kMaxSectors * kMaxSectors * 4;
// Texts of the section are kept in fields of this many characters.
constexpr size_t kTextCapacity = 260;
// Files before this version keep each integer set as a table of flags.
constexpr int32_t kVersionIntegerSets = 8;
// The flag tables of those files have room for this many members.
constexpr int32_t kOldSetFlags = 100;
// Files up to this version have no improvement registers.
constexpr int32_t kLastVersionWithoutRegisters = 3;
// Files up to this version name their special technologies by id only.
constexpr int32_t kLastVersionWithoutSpecialNames = 24;
// Files up to this version lack the crystal count and its neighbour.
constexpr int32_t kLastVersionWithoutCrystalCounts = 61;
// Files up to this version lack the tournament data checksum.
constexpr int32_t kLastVersionWithoutTournamentChecksum = 55;
// Files before this version lack the second end-of-game trigger.
constexpr int32_t kVersionSecondEndTrigger = 65;
// Files before this version hold a copy of the first three victory switches where the culture
// victory's state now stands, and end before the new-civilization counter.
constexpr int32_t kVersionCultureVictoryState = 74;
// The difficulty levels of a game (0-11).
constexpr int32_t kHighestDifficulty = 11;
constexpr uint32_t kGameOptionBytes = kGameOptionCount * 4;

void WriteSet(ImageWriter& out, const std::set<int32_t>& members) {
    out.Int(static_cast<int32_t>(members.size()));
    for (int32_t member : members) {
        out.Int(member);
    }
}

bool ReadSet(ImageReader& in, std::set<int32_t>& members, int32_t version) {
    members.clear();
    if (version >= kVersionIntegerSets) {
        uint32_t count = 0;
        if (!in.ReadCount(count, 4)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            members.insert(in.ReadInt());
        }
        return !in.Failed();
    }
    // Older files: a table of flags, each index whose flag is set is a member.
    int32_t flags[kOldSetFlags]{};
    const uint32_t width = in.Width();
    if (!in.ReadValues(flags, kOldSetFlags, width)) {
        return false;
    }
    for (int32_t i = 0; i < kOldSetFlags; ++i) {
        if (flags[i] != 0) {
            members.insert(i);
        }
    }
    return true;
}

// A register read by the galaxy's own reader from where the section reader stands.
void ReadRegister(const classGalaxy& galaxy, const uint8_t* block, uint32_t length, ImageReader& in,
                  std::map<std::string, ImprovementLocation>& map) {
    MemBuffer view(&GetMemPool(MemPool::UIGame));
    view.Attach(block, length, false);
    view.SetPosition(in.Position());
    galaxy.LoadImprovementLocations(view, map);
    in.Skip(view.GetPosition() - in.Position());
    view.Detach();
}

int32_t* SectorWords(int32_t (&table)[kMaxSectors][kMaxSectors]) {
    return &table[0][0];
}
} // namespace

int32_t classGalaxy::SaveGalaxySection(MemBuffer& buffer) {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Int(g_currentPlayer);
    out.Int(techCountCopy);
    out.Int(nextRallyPointId);
    out.Int(invalidDataFlag);
    out.Int(sectorsAcross);
    out.Int(worldSize);
    out.Int(tilesAcross);
    out.Int(starCount);
    out.Int(planetCount);
    out.Int(turn);
    out.Int(week);
    out.Int(year);
    out.Int(month);
    out.Int(setupLevel);
    out.Int(turnPhase);
    out.Int(resourceCount);
    out.Int(crystalCount);
    out.Int(nextCrystalId);
    out.Table(SectorWords(sectorDominantCiv), kMaxSectors * kMaxSectors);
    out.Bytes(SectorWords(sectorExplored), kSectorTableBytes);
    out.Int(0);
    out.Int(shipTypeCounters[2]);
    out.Int(static_cast<int32_t>(techs.size()));
    out.Int(techCount);
    out.Int(nextShipId);
    out.Int(nextObjectId);
    out.Int(fleetCounters[0]);
    out.Int(nextCivilizationId);
    out.Int(gameId);
    out.Int(turnProcessState);
    out.Table(upLaws.front().data(), upLaws.size() * upLaws.front().size());
    WriteSet(out, builtWonders);
    WriteSet(out, takenTradeGoods);
    out.Table(eventState.data(), eventState.size());
    out.Table(firstTimeEvents.data(), firstTimeEvents.size());
    out.Int(cultureLeadAnnounced);
    out.Int(galaxyFormat);
    out.Table(victorySwitches.data(), victorySwitches.size());
    out.Int(setupValue1);
    out.Int(setupValue7);
    out.Int(cultureWinCountdown);
    out.Int(cultureDefeatWarned);
    out.Table(abilityBonus.data(), abilityBonus.size());
    out.TextField(gameTimestamp);
    out.Int(galaxyModifier);
    out.Int(reportValue);
    SaveImprovementLocations(buffer, wondersByName);
    SaveImprovementLocations(buffer, tradeGoodsByName);
    out.Text(dataChecksumA);
    out.Text(dataChecksumB);
    out.Int(techRate);
    out.Int(disableRangeRules);
    out.Int(minorRacesEnabled);
    out.TextField(createdVersion);
    out.Int(difficultyLevel);
    out.Table(gameOptions.data(), gameOptions.size());
    out.TextField(modFolder);
    out.Int(modsActive);
    out.Int(IsLarkmoorGame() ? 1 : 0);
    out.Int(invalidDataLatch);
    out.Int(g_observedPlayer);
    out.Int(disableEspionage);
    out.Text(modName);
    out.Text(modDescription);
    // The terror star's end of the game, decided during the turn and ended at its end.
    out.Int(terrorStarLossFlag);
    out.Int(terrorStarWinFlag);
    // The number of the next new minor civilization's texts: counted from 1 again, a loaded game
    // would find the first new civilization's name taken and have no new civilization after it.
    out.Int(newCivilizationCounter);
    return static_cast<int32_t>(out.EndBlock(start));
}

int32_t classGalaxy::LoadGalaxySection(const uint8_t* block, uint32_t length, uint32_t* consumed, int32_t version) {
    ImageReader in(block, length);
    auto finish = [&](bool read) {
        if (consumed != nullptr) {
            *consumed = in.Position();
        }
        return read ? 1 : 0;
    };
    g_currentPlayer = in.ReadInt();
    techCountCopy = in.ReadInt();
    nextRallyPointId = in.ReadInt();
    invalidDataFlag = in.ReadInt();
    // The map's size comes from a file: only the sizes a map can have are taken.
    const int32_t sectors = in.ReadInt();
    if (sectors < 1 || sectors > kMaxSectors) {
        DebugError("Galaxy: %d sectors across is not a galaxy size; the section is not read.", sectors);
        return finish(false);
    }
    sectorsAcross = sectors;
    UpdateGalaxySizeBonus();
    worldSize = in.ReadInt();
    tilesAcross = in.ReadInt();
    if (tilesAcross != sectorsAcross * 15 || worldSize != tilesAcross * 100) {
        DebugError("Galaxy: the map widths disagree with %d sectors across; they are made from it.", sectorsAcross);
        tilesAcross = sectorsAcross * 15;
        worldSize = tilesAcross * 100;
    }
    starCount = std::clamp(in.ReadInt(), 0, kMaxStars);
    planetCount = std::clamp(in.ReadInt(), 0, kMaxPlanets);
    turn = in.ReadInt();
    week = in.ReadInt();
    year = in.ReadInt();
    month = in.ReadInt();
    setupLevel = in.ReadInt();
    turnPhase = in.ReadInt();
    resourceCount = std::clamp(in.ReadInt(), 0, kMaxResources);
    // Older files lack the crystal count and the counter beside it: both start at zero.
    if (version > kLastVersionWithoutCrystalCounts) {
        crystalCount = std::clamp(in.ReadInt(), 0, kMaxCrystals);
        nextCrystalId = in.ReadInt();
    }
    in.ReadTable(SectorWords(sectorDominantCiv), kMaxSectors * kMaxSectors);
    in.Bytes(SectorWords(sectorExplored), kSectorTableBytes);
    in.ReadInt();
    shipTypeCounters[2] = in.ReadInt();
    // The technology counts size every civilization's research table: they must be the number of
    // technologies the file's definitions hold.
    const int32_t definedTechs = in.ReadInt();
    const int32_t storedTechCount = in.ReadInt();
    const int32_t known = static_cast<int32_t>(techs.size());
    if (in.Failed() || definedTechs != known || storedTechCount != known || techCountCopy != known) {
        DebugError("Galaxy: technology counts %d, %d and %d disagree with the %d technologies defined.", definedTechs,
                   storedTechCount, techCountCopy, known);
        return finish(false);
    }
    techCount = storedTechCount;
    nextShipId = in.ReadInt();
    nextObjectId = in.ReadInt();
    fleetCounters[0] = in.ReadInt();
    // Older files numbered ships and fleets with the fleet counter and left the ship id at 0:
    // the next ship id starts past every id such a file can hold.
    nextShipId = std::max(nextShipId, fleetCounters[0]);
    nextCivilizationId = in.ReadInt();
    gameId = in.ReadInt();
    turnProcessState = in.ReadInt();
    in.ReadTable(upLaws.front().data(), upLaws.size() * upLaws.front().size());
    ReadSet(in, builtWonders, version);
    ReadSet(in, takenTradeGoods, version);
    in.ReadTable(eventState.data(), eventState.size());
    in.ReadTable(firstTimeEvents.data(), firstTimeEvents.size());
    const int32_t cultureLead = in.ReadInt();
    galaxyFormat = in.ReadInt();
    in.ReadTable(victorySwitches.data(), victorySwitches.size());
    setupValue1 = in.ReadInt();
    setupValue7 = in.ReadInt();
    const int32_t cultureCountdown = in.ReadInt();
    const int32_t cultureWarned = in.ReadInt();
    // Older files kept no culture victory state (their words here copy victory switches): the
    // announcement and the countdown start again.
    const bool cultureState = version >= kVersionCultureVictoryState;
    cultureLeadAnnounced = cultureState ? cultureLead : 0;
    // A count below zero, which no game makes, would be shown as a share past the whole.
    cultureWinCountdown = cultureState ? std::max(cultureCountdown, 0) : 0;
    cultureDefeatWarned = cultureState ? cultureWarned : 0;
    in.ReadTable(abilityBonus.data(), abilityBonus.size());
    in.TextField(gameTimestamp, kTextCapacity);
    galaxyModifier = in.ReadInt();
    reportValue = in.ReadInt();
    wondersByName.clear();
    tradeGoodsByName.clear();
    // The registers of galaxy-unique improvements came after the first versions.
    if (version > kLastVersionWithoutRegisters) {
        ReadRegister(*this, block, length, in, wondersByName);
        ReadRegister(*this, block, length, in, tradeGoodsByName);
    }
    in.Text(dataChecksumA);
    dataChecksumB.clear();
    // Older files have no tournament checksum: it stays empty.
    if (version > kLastVersionWithoutTournamentChecksum) {
        in.Text(dataChecksumB);
    }
    // The fields from here on came one by one: a section that ends early leaves their defaults.
    int32_t value = 0;
    techRate = in.TryInt(value) ? value : 2;
    disableRangeRules = in.TryInt(value) ? value : 0;
    minorRacesEnabled = in.TryInt(value) ? value : 1;
    std::fill(std::begin(createdVersion), std::end(createdVersion), '\0');
    if (in.Remaining() > 0) {
        in.TextField(createdVersion, kTextCapacity);
    }
    DebugMessage("Game started in version %s", createdVersion);
    difficultyLevel = in.TryInt(value) ? value : std::min(setupLevel / 10, kHighestDifficulty);
    difficultyLevel = std::clamp(difficultyLevel, 0, kHighestDifficulty);
    gameOptions.fill(0);
    gameOptions[2] = 1;
    uint32_t optionBytes = 0;
    if (in.TryInt(value)) {
        optionBytes = value > 0 ? static_cast<uint32_t>(value) : 0;
        if (optionBytes > kGameOptionBytes) {
            DebugMessage("WARNING: More game options found in saved game file than exist in game. Truncating the "
                         "options...");
        }
        in.ReadValues(gameOptions.data(), gameOptions.size(), optionBytes);
    }
    std::fill(std::begin(modFolder), std::end(modFolder), '\0');
    if (in.Remaining() > 0) {
        in.TextField(modFolder, kTextCapacity);
    }
    modsActive = in.TryInt(value) ? value : 0;
    if (in.TryInt(value) && value != 0) {
        CGameModeInfo* mode = GetGameModeInfo();
        if (mode != nullptr && mode->GetMode() != kGameModeRanked) {
            DebugMessage("Should be a larkmoor game, but is reporting that it isn't. Attempting to fix");
            mode->SetModeWithoutData(kGameModeRanked);
        }
    }
    invalidDataLatch = in.TryInt(value) ? value : 0;
    if (invalidDataLatch == 1 && invalidDataFlag == 0) {
        invalidDataFlag = 1;
    }
    g_observedPlayer = in.TryInt(value) ? value : g_observedPlayer;
    disableEspionage = in.TryInt(value) ? value : 0;
    modName.clear();
    modDescription.clear();
    if (in.Remaining() > 0) {
        in.Text(modName);
    }
    if (in.Remaining() > 0) {
        in.Text(modDescription);
    }
    if (modsActive) {
        if (!modName.empty()) {
            DebugMessage("Using mod %s", modName.c_str());
        }
        if (!modDescription.empty()) {
            DebugMessage("Mod description: %s", modDescription.c_str());
        }
    }
    terrorStarLossFlag = in.TryInt(value) ? value : 0;
    terrorStarWinFlag = 0;
    // Older files have no second trigger.
    if (version >= kVersionSecondEndTrigger && in.TryInt(value)) {
        terrorStarWinFlag = value;
    }
    // Older files lack the counter: the reader counts it again once the civilizations are in.
    newCivilizationCounter = 1;
    if (version >= kVersionCultureVictoryState && in.TryInt(value) && value >= 1) {
        newCivilizationCounter = value;
    }
    if (version <= kLastVersionWithoutSpecialNames) {
        CacheSpecialTechIds();
    }
    if (in.Failed()) {
        DebugError("Galaxy: the section ends before its fields.");
    }
    return finish(!in.Failed());
}
