// The saved-game reader: the file read whole, the previous game destroyed only once it is in,
// the sections dispatched by name (the older names of earlier versions included), the checksum
// compared, and what the file does not store rebuilt. A file that is not whole (cut short, of an
// unknown version) is refused before the running game is touched; a section that is damaged,
// repeated, out of its place or missing fails the whole load, which leaves a clean empty galaxy:
// never half a game.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Core/FileVersions.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/LargePages.h"
#include "Foundation/SavedImage.h"
#include "Foundation/ScrambledFile.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/GameModeInfo.h"
#include "Planets/Colony.h"
#include "Platform/Os/Paths.h"
#include "Rules/ComponentDef.h"
#include "Rules/RaceDefinition.h"
#include "Rules/ShipTypes.h"
#include "Saves/Campaign.h"
#include "Saves/SaveGameFormat.h"
#include "Saves/SaveGameObjects.h"
#include "Saves/Scenario.h"
#include "Ships/StarShip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>
#include <memory>
#include <string>

namespace {
using namespace savegame;

// A saved game is read straight from the disk into memory aligned for it, where the file system
// takes direct reads: through the page cache a load would first take as many new pages as the
// file (a save writes its file the same way, so it is seldom there), and on a fresh system each
// new page costs more than the bytes read into it. A file system without direct reads is read
// the usual way.
constexpr size_t kDirectReadBlock = 4096;

// The bytes come in a large-page block, as a save's image does: a load after a save (or another
// load) takes the block that one freed, its pages touched already.
struct FreeSaveFileBytes {
    size_t capacity = 0;
    void operator()(uint8_t* bytes) const { largepages::Release(bytes, capacity); }
};

struct SaveFileBytes {
    std::unique_ptr<uint8_t, FreeSaveFileBytes> data;
    uint32_t length = 0;
};

bool ReadSaveFile(const char* path, SaveFileBytes& out) {
    const int descriptor = ::open(os::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        static_cast<uint64_t>(status.st_size) >= std::numeric_limits<uint32_t>::max() - kDirectReadBlock) {
        ::close(descriptor);
        return false;
    }
    const size_t size = static_cast<size_t>(status.st_size);
    const size_t capacity = (size + kDirectReadBlock - 1) / kDirectReadBlock * kDirectReadBlock;
    out.data = std::unique_ptr<uint8_t, FreeSaveFileBytes>(static_cast<uint8_t*>(largepages::Allocate(capacity)),
                                                           FreeSaveFileBytes{capacity});
    if (out.data == nullptr) {
        ::close(descriptor);
        return false;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    bool direct = flags != -1 && ::fcntl(descriptor, F_SETFL, flags | O_DIRECT) == 0;
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        // Direct reads take whole blocks; the file's last part block comes back short.
        const ssize_t got = ::read(descriptor, out.data.get() + done, capacity - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && direct && errno == EINVAL) {
            direct = false;
            ::fcntl(descriptor, F_SETFL, flags);
            if (::lseek(descriptor, static_cast<off_t>(done), SEEK_SET) < 0) {
                ok = false;
                break;
            }
            continue;
        }
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    ::close(descriptor);
    if (!ok || done == 0) {
        out.data.reset();
        return false;
    }
    out.length = static_cast<uint32_t>(std::min(done, size));
    return true;
}

// Files above this version hold the mod folder and flag in their "Data Defs" section.
constexpr int32_t kLastVersionWithoutModFields = 29;
// Files below this version have an "Influence" section of one word per sector.
constexpr int32_t kVersionWithoutInfluence = 31;
// Files below this version gave their designs no creation turn.
constexpr int32_t kVersionDesignCreationTurn = 49;
// Files before this version do not keep the number of the next new minor civilization.
constexpr int32_t kVersionNewCivilizationCounter = 74;
// A game where no human plays keeps this slot as its player.
constexpr int32_t kNoHumanSlot = kMaxCivs;
// The population a colony read back empty starts again with.
constexpr uint32_t kLoadedEmptyColonyPopulation = 10;

void ReleaseHeldObjects(classGalaxy& galaxy) {
    if (galaxy.campaign != nullptr) {
        galaxy.campaign->Release();
        galaxy.campaign = nullptr;
    }
    if (galaxy.scenario != nullptr) {
        galaxy.scenario->Release();
        galaxy.scenario = nullptr;
    }
}

// The sector map of the size the Galaxy section gave.
void PrepareMap(classGalaxy& galaxy) {
    DebugMessage("Sectors across: %d x %d", galaxy.sectorsAcross, galaxy.sectorsAcross);
    galaxy.tileDistances.Build(static_cast<uint32_t>(galaxy.tilesAcross), static_cast<uint32_t>(galaxy.tilesAcross));
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        mapper = new CSectorMapper;
        SetGlobalSectorMapper(mapper);
        mapper->SetPathFinderWeights(1, 1, 2, 2, 3);
        mapper->SetPathFinderParams(0, 0, 0, 1, 65535, 0);
    }
    mapper->Init(100, 100, 15, 15, static_cast<uint32_t>(galaxy.sectorsAcross),
                 static_cast<uint32_t>(galaxy.sectorsAcross));
}

// The file bytes and what the dispatch needs to hand a section's own reader its bytes.
struct FileView {
    const uint8_t* bytes;
    uint32_t size;
};

// Sections the file holds at most once: reading one again would free objects the map still files.
bool IsSingleSection(const std::string& name) {
    return name == kDataDefs || name == kGalaxy || name == kGame || name == kFogOfWar || name == kZoc ||
           name == kTurnPlanned ||
           name == kCustomMap || ObjectSectionRank(name) >= 0;
}

// Sections that need the map's size, which the "Galaxy" section gives.
bool NeedsGalaxy(const std::string& name) {
    return name == kFogOfWar || name == kTurnPlanned || name == kZoc || ObjectSectionRank(name) >= 0;
}

// Whether a section may come where it stands; logged, naming it, when it may not.
bool SectionInPlace(const std::string& name, LoadState& state) {
    if (IsSingleSection(name) && !state.sectionsRead.insert(name).second) {
        DebugError("Load game: the section \"%s\" comes twice.", name.c_str());
        return false;
    }
    if (NeedsGalaxy(name) && state.sectionsRead.count(kGalaxy) == 0) {
        DebugError("Load game: the section \"%s\" comes before the \"%s\" section.", name.c_str(), kGalaxy);
        return false;
    }
    if (name == kGalaxy && state.sectionsRead.count(kDataDefs) == 0) {
        DebugError("Load game: the section \"%s\" comes before the \"%s\" section.", name.c_str(), kDataDefs);
        return false;
    }
    const int32_t rank = ObjectSectionRank(name);
    if (rank >= 0) {
        if (rank < state.lastObjectRank) {
            DebugError("Load game: the section \"%s\" is out of its order.", name.c_str());
            return false;
        }
        state.lastObjectRank = rank;
    }
    return true;
}

// Sections whose reader takes the bytes from its own name on.
template <class Read> bool HandOver(const FileView& file, ImageReader& in, Read read) {
    const uint32_t at = in.Position() - kNameBytes;
    uint32_t used = 0;
    const bool ok = read(file.bytes + at, file.size - at, &used);
    in.Skip(used > kNameBytes ? used - kNameBytes : 0);
    return ok;
}

void ReadPath(ImageReader& in, char* field, size_t capacity) {
    // A stored width longer than the field fills the field; the rest is passed over.
    const uint32_t width = in.Width();
    in.FixedText(field, capacity, width);
}

void ApplyOldScenario(classGalaxy& galaxy, const std::string& path) {
    std::string used = path;
    std::string temporary;
    if (IsScrambledFile(path)) {
        temporary = GetScrambleTempPath();
        if (!temporary.empty() && DescrambleFile(path, temporary)) {
            used = temporary;
        }
    }
    ApplyScenarioToGalaxy(used.c_str(), nullptr);
    if (!temporary.empty()) {
        os::DeleteFile(temporary);
    }
    (void)galaxy;
}

// One section of the file; false ends the loop.
bool ReadSection(classGalaxy& galaxy, const FileView& file, ImageReader& in, const std::string& name,
                 LoadState& state) {
    const int32_t version = state.version;
    const uint8_t* block = nullptr;
    uint32_t length = 0;
    if (name == kEnd) {
        return false;
    }
    if (name == "Campaign") {
        ReadPath(in, galaxy.campaignFileName, sizeof(galaxy.campaignFileName));
        in.ReadInt();
        in.ReadInt();
    } else if (name == kCampaignData) {
        if (!in.ReadBlock(block, length)) {
            return false;
        }
        auto* campaign = new CCampaign;
        campaign->AddRef();
        uint32_t used = 0;
        if (!campaign->Load(block, length, &used, version)) {
            campaign->Release();
            return false;
        }
        if (galaxy.campaign != nullptr) {
            galaxy.campaign->Release();
        }
        galaxy.campaign = campaign;
        galaxy.campaignTitle = GetCampaignNameOf(*campaign);
    } else if (name == "Scenario") {
        std::string path;
        const uint32_t width = in.Width();
        if (in.FixedText(path, width)) {
            ApplyOldScenario(galaxy, path);
        }
    } else if (name == kScenarioData) {
        if (!in.ReadBlock(block, length)) {
            return false;
        }
        auto* scenario = new CScenario;
        scenario->AddRef();
        uint32_t used = 0;
        if (!scenario->Load(block, length, &used, version)) {
            scenario->Release();
            return false;
        }
        if (galaxy.scenario != nullptr) {
            galaxy.scenario->Release();
        }
        galaxy.scenario = scenario;
    } else if (name == kCustomMap) {
        ReadPath(in, galaxy.customMapName, sizeof(galaxy.customMapName));
    } else if (name == kDataDefs) {
        if (version > kLastVersionWithoutModFields) {
            ReadPath(in, galaxy.modFolder, sizeof(galaxy.modFolder));
            galaxy.modsActive = in.ReadInt();
        }
        galaxy.dataDefsChecksum = in.ReadUInt();
        uint32_t used = 0;
        if (!in.ReadBlock(block, length) || galaxy.LoadDataDefs(block, length, &used, version) == 0) {
            return false;
        }
        LinkComponentTechRequirements();
    } else if (name == kGalaxy) {
        uint32_t used = 0;
        if (!in.ReadBlock(block, length) || galaxy.LoadGalaxySection(block, length, &used, version) == 0) {
            return false;
        }
        PrepareMap(galaxy);
    } else if (name == kGame) {
        if (!in.ReadBlock(block, length)) {
            return false;
        }
        uint32_t used = 0;
        CGameModeInfo* mode = GetGameModeInfo();
        if (length > 0 && mode != nullptr && !mode->Load(block, length, &used, version)) {
            return false;
        }
    } else if (name == kFogOfWar || name == kZoc) {
        CSectorMapper* mapper = GetGlobalSectorMapper();
        if (!in.ReadBlock(block, length)) {
            return false;
        }
        if (mapper != nullptr && length > 0) {
            uint32_t used = 0;
            const bool read = name == kFogOfWar ? mapper->LoadFogOfWar(block, length, used, version)
                                                : mapper->LoadZoc(block, length, used);
            if (!read) {
                return false;
            }
        }
    } else if (name == kColonies) {
        // The colonies are read for the planets marked colonised: the planets come first.
        if (state.sectionsRead.count(kPlanets) == 0) {
            DebugError("Load game: the section \"%s\" comes before the \"%s\" section.", kColonies, kPlanets);
            return false;
        }
        if (!HandOver(file, in, [&](const uint8_t* d, uint32_t s, uint32_t* u) {
                return LoadColoniesSection(d, s, u, version);
            })) {
            return false;
        }
    } else if (name == "Influence") {
        if (version < kVersionWithoutInfluence) {
            const uint32_t sectors = static_cast<uint32_t>(std::max(galaxy.sectorsAcross, 0));
            in.Skip(sectors * sectors * 4);
        }
    } else if (name == kTurnPlanned) {
        state.turnPlanned = true;
    } else if (name == "Tech Order") {
        int32_t count = in.ReadInt();
        int32_t width = in.ReadInt();
        if (count > 0 && width > 0 && in.Fits(static_cast<uint64_t>(count), static_cast<uint64_t>(width))) {
            in.Skip(static_cast<uint32_t>(count) * static_cast<uint32_t>(width));
        } else if (count != 0 && width != 0) {
            return false;
        }
    } else if (IsObjectSection(name)) {
        return ReadObjectSection(galaxy, name.c_str(), in, state) && !in.Failed();
    } else {
        // A name no reader knows is passed over: the next 20 bytes are the next name.
        DebugMessage("Loading: the section \"%s\" is not known; skipped.", name.c_str());
    }
    return !in.Failed();
}

// The sections every saved game holds; logged, naming the first missing one, when one is not there.
bool HasEverySection(const LoadState& state) {
    for (const char* name : {kDataDefs, kGalaxy, kPlanets, kStars}) {
        if (state.sectionsRead.count(name) == 0) {
            DebugError("Load game: the section \"%s\" is missing.", name);
            return false;
        }
    }
    return true;
}

// A loaded colony: the ship its last completion launched is not in its image (the record keeps it
// only until the ship is placed), so it has none; an empty colony gets ten people, as a colony
// that lives on needs some.
void RestoreColonyAfterLoad(classColony* colony) {
    if (colony == nullptr) {
        return;
    }
    colony->launchedShip = nullptr;
    if (colony->population == 0) {
        colony->SetPopulation(kLoadedEmptyColonyPopulation);
    }
}

// A civilization's figures that its image holds and the load's recounts set again: the expenses,
// the colonies' spending sums, gross and trade income, colony count and military might, and from
// the planning record's second version the statistics and their ranks.
struct CivFiguresAsSaved {
    std::array<int32_t, 8> figures{};
    std::array<int32_t, kStatisticCount> statistics{};
    std::array<int32_t, kStatisticCount> ranks{};
    bool withStatistics = false;
    // From the planning record's sixth version: the influence total as the turn's step counted it.
    int32_t influenceTotal = 0;
    bool withInfluence = false;

    static std::array<int32_t*, 8> Fields(classCivilization& civ) {
        return {&civ.totalExpenses, &civ.colonyMilitarySum, &civ.colonySocialSum, &civ.colonyResearchSum,
                &civ.grossIncome,   &civ.tradeIncome,       &civ.colonyCount,     &civ.militaryMight};
    }
    void Take(classCivilization& civ) {
        const std::array<int32_t*, 8> fields = Fields(civ);
        for (size_t i = 0; i < fields.size(); ++i) {
            figures[i] = *fields[i];
        }
        statistics = civ.statistics;
        ranks = civ.statisticRanks;
        withStatistics = civ.loadedStatistics;
        influenceTotal = civ.influenceTotal;
        withInfluence = civ.loadedTurnFigures;
    }
    void PutBack(classCivilization& civ) const {
        const std::array<int32_t*, 8> fields = Fields(civ);
        for (size_t i = 0; i < fields.size(); ++i) {
            *fields[i] = figures[i];
        }
        if (withStatistics) {
            civ.statistics = statistics;
            civ.statisticRanks = ranks;
        }
        if (withInfluence) {
            civ.influenceTotal = influenceTotal;
        }
        civ.loadedStatistics = false;
        civ.loadedTurnFigures = false;
        civ.loadedIndustry = false;
    }
};

// An older file's next new minor civilization follows the new civilizations the game holds: each
// took the texts of the next number.
void CountNewCivilizationsAgain(classGalaxy& galaxy) {
    while (true) {
        const std::string key = "NewCiv_" + std::to_string(galaxy.newCivilizationCounter);
        const char* name = GameStrings().GetString("EventScreen", key.c_str(), true, false);
        if (name == nullptr || galaxy.FindCivilizationByNameHash(HashTextNoCase(name, -1)) == nullptr) {
            return;
        }
        ++galaxy.newCivilizationCounter;
    }
}

void Rebuild(classGalaxy& galaxy, const LoadState& state) {
    // A game saved after its turn's pass of the computer players holds that turn's diplomacy: the
    // pass the load starts plans again without talking again.
    galaxy.plannedTurn = state.turnPlanned ? galaxy.turn : -1;
    // The ship list in the order the game made its ships, which the turn walks.
    RestoreLoadedShipOrder();
    // Ships may target ships that come later in the file: found once every ship is read.
    ResolveLoadedShipTargets();
    if (state.version < kVersionNewCivilizationCounter) {
        CountNewCivilizationsAgain(galaxy);
    }
    if (state.version < kVersionDesignCreationTurn) {
        for (QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
            static_cast<classShipTypes*>(node)->creationTurn = galaxy.turn;
        }
    }
    for (classCivilization* civ : galaxy.civs) {
        if (civ != nullptr) {
            civ->ResolveLoadedPlanningReferences();
        }
    }
    // The figures the file holds as the running game last counted them: the recounts below would
    // give others where ships were built or lost, or colonies changed, since that count. The
    // recounts are still needed for what the file does not hold and nothing puts back: the ability
    // totals, each colony's figures (RecalcAll), the research points and production cost, the tax
    // and tourism incomes, and the influence total.
    std::array<CivFiguresAsSaved, kMaxCivs> asSaved{};
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (classCivilization* civ = galaxy.civs[static_cast<size_t>(slot)]) {
            asSaved[static_cast<size_t>(slot)].Take(*civ);
        }
    }
    // The galaxy's population as the turn's step counted it, which tourism reads (without it, the
    // first civilization's tourism would be counted on the whole population instead of thousands).
    galaxy.UpdateTotalPopulation();
    // A civilization's territory share is its part of the zones of control: the planning record
    // carries it as the turn's step counted it; images written before it are counted again from the
    // zones read back. Either before the incomes that read it (tourism, and the espionage spending
    // taken from the gross income) are counted.
    for (classCivilization* civ : galaxy.civs) {
        if (civ != nullptr && !civ->loadedTurnFigures) {
            civ->CalcTerritoryShare();
        }
        // Images written before the planning record carried the industry total count it from the
        // colonies as read (before the recounts below change them).
        if (civ != nullptr && !civ->loadedIndustry) {
            civ->CalcTotalIndustry();
        }
    }
    // A share treaty's bonus is not in its image: reading it counted the bonus before the territory
    // shares and the galaxy's population were back. The source's planning record carries the bonus
    // its step of the turn counted; for images written before it, it is counted again from the game
    // as loaded.
    for (classCivilization* civ : galaxy.civs) {
        if (civ == nullptr) {
            continue;
        }
        if (civ->loadedTurnFigures) {
            civ->RestoreLoadedShareBonuses();
            continue;
        }
        for (ITreaty* treaty : civ->treaties) {
            if (IsLiving(civ) && treaty->IsActive() && treaty->GetSourceCiv() == civ) {
                treaty->Recalculate();
            }
        }
    }
    // A dead civilization's figures are left as the file holds them: play never counts them again.
    for (classCivilization* civ : galaxy.civs) {
        if (IsLiving(civ)) {
            civ->RecalcAllAbilities();
            civ->CalcGrossIncome(0);
            civ->CalcTotalExpenses();
        }
    }
    const int32_t planetCount = std::clamp(galaxy.planetCount, 0, kMaxPlanets);
    for (int32_t id = 0; id < planetCount; ++id) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive() && planet->IsColonised()) {
            planet->NotifyInfoChanged();
            RestoreColonyAfterLoad(planet->GetColony());
        }
    }
    for (int32_t id : state.homeworlds) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        int32_t owner = planet->GetOwner();
        if (owner == kNoHumanSlot) {
            owner = g_observedPlayer;
        }
        if (classCivilization* civ = galaxy.GetCivilization(owner)) {
            civ->SetCapitalPlanet(planet, 1);
        }
    }
    galaxy.UpdateAllDesignCosts();
    // Files before the planning record's second version do not hold the civilizations' statistics
    // and ranks: the turn's end counted them, and the computer players' budgets read the ranks
    // before the next turn's end, so they are counted again here; newer files keep them as read.
    // The influence total is not in the file: the count gives it again, as the turn's end had it.
    galaxy.UpdateAllStatistics();
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (classCivilization* civ = galaxy.civs[static_cast<size_t>(slot)]) {
            asSaved[static_cast<size_t>(slot)].PutBack(*civ);
        }
    }
    // The ships' images keep their selection marks, the galaxy's selection is not kept: a mark left
    // on a ship nobody selected would send it along with the next move order the player gives.
    galaxy.ClearShipMarks();
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        // The zones of control stay as the file holds them: rebuilt here they could differ from those
        // the running game kept, and its culture shares were counted from those.
        mapper->SetDistanceDirty(1, -1);
        mapper->RebuildOccupiedTiles(-1, 0, -1);
        // Placing the loaded planets and ships marked the zones for a rebuild; the file's zones are
        // those the running game kept, which rebuilds them only when an owner or a source changes.
        mapper->SetZocDirty(0);
        // The file holds the zones' sources only: their borders and the outlines the map draws are
        // worked out from them here.
        mapper->UpdateZocBorders();
    }
    // A loaded game plays on as a new one does: readied for play the one way every game is (its
    // story is there for the save's story event file to be read back into).
    galaxy.ReadyForPlay(GameStart::LoadedGame);
    // A game watched without a human player stays so in the computer test mode: every civilization
    // keeps being played by the computer, as in the game that was saved.
    if (g_currentPlayer == kNoHumanSlot && !g_computerTestGame) {
        g_currentPlayer = g_observedPlayer;
    }
    // The move queue is not in the file either: built as the turn's beginning builds it, it sends the
    // player's ships with a destination on their way at End Turn. The ships waiting for orders are
    // left out: the driver would pick the first of them, and a loaded map opens on the capital.
    if (galaxy.turnPhase == 0) {
        galaxy.RebuildMoveQueue();
        std::erase_if(galaxy.moveQueue,
                      [](const classStarShip* ship) { return ship == nullptr || ship->bAutoPilot == 0; });
    }
    InterfaceHooks().StartPlanetSurfaceThread();
    if (galaxy.invalidDataFlag == 1 && IsLarkmoorGame()) {
        PopupHooks().ShowCheaterMessage();
    }
}

// Why the bytes cannot be a whole saved game this reader knows, as the key of the player's text,
// judged from their first and last bytes only; null when they may be read. A saved game ends with
// its end name and the checksum after it: a file cut short (or run on past its end) does not.
const char* WholeImageProblem(const uint8_t* bytes, uint32_t size, bool lateVersion66) {
    if (bytes == nullptr || size < 8 + kNameBytes + 4) {
        DebugError("Load game: the file is too short to be a saved game.");
        return "LoadFailedShort";
    }
    int32_t version = 0;
    std::memcpy(&version, bytes, sizeof version);
    if (version == 66 && lateVersion66) {
        version = 67;
    }
    if (version < kOldestSupportedVersion || version > GetSaveVersion()) {
        DebugError("Load game: the saved game is version %d; versions %d to %d are read.", version,
                   kOldestSupportedVersion, GetSaveVersion());
        return "LoadFailedVersion";
    }
    const char* endName = reinterpret_cast<const char*>(bytes + size - 4 - kNameBytes);
    if (std::strncmp(endName, kEnd, kNameBytes) != 0) {
        DebugError("Load game: the file does not end where a saved game ends (cut short?).");
        return "LoadFailedCut";
    }
    return nullptr;
}

bool IsLateVersion66(const char* path) {
    struct stat info {};
    if (::stat(os::ResolvePath(path).c_str(), &info) != 0) {
        return false;
    }
    std::tm local{};
    const std::time_t when = info.st_mtime;
    localtime_r(&when, &local);
    const int32_t stamp[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                              local.tm_hour,        local.tm_min,     local.tm_sec};
    return !std::lexicographical_compare(std::begin(stamp), std::end(stamp), std::begin(kLateVersion66Stamp),
                                         std::end(kLateVersion66Stamp));
}
} // namespace

int32_t classGalaxy::LoadGame(const char* path) {
    InterfaceHooks().StopPlanetSurfaceThread();
    SaveFileBytes bytes;
    if (path == nullptr || !ReadSaveFile(path, bytes)) {
        DebugError("Load game: %s could not be read.", path != nullptr ? path : "(no file)");
        loadFailure = "LoadFailedUnread";
        loadKeptGame = true;
        return 0;
    }
    return LoadGameImage(bytes.data.get(), bytes.length, IsLateVersion66(path));
}

int32_t classGalaxy::LoadGameImage(const uint8_t* bytes, uint32_t size, bool lateVersion66) {
    loadFailure.clear();
    loadKeptGame = false;
    // A file that is not a whole saved game of a version this reader knows is refused before
    // anything is let go of: the running game stays.
    if (const char* problem = WholeImageProblem(bytes, size, lateVersion66)) {
        loadFailure = problem;
        loadKeptGame = true;
        return 0;
    }
    ReleaseHeldObjects(*this);
    KillGame();

    ImageReader in(bytes, size);
    LoadState state;
    state.version = in.ReadInt();
    // Version 66 files written after version 67 came out hold the newer layout.
    if (state.version == 66 && lateVersion66) {
        state.version = 67;
    }
    DebugMessage("Saved game version %d", state.version);
    in.ReadInt();
    endMode = 0;

    const FileView file{bytes, size};
    bool ended = false;
    bool read = true;
    while (read && in.Remaining() >= kNameBytes) {
        std::string name;
        in.FixedText(name, kNameBytes);
        DebugMessage("Loading %s", name.c_str());
        if (name == kEnd) {
            ended = true;
            break;
        }
        read = SectionInPlace(name, state) && ReadSection(*this, file, in, name, state);
        if (!read) {
            DebugError("Load game: the section \"%s\" could not be read.", name.c_str());
        }
    }
    if (read && !ended) {
        DebugError("Load game: the file ends before its last section.");
    }
    if (!read || !ended || !HasEverySection(state)) {
        // What was read is dropped whole: a clean empty galaxy, not half of the file's game.
        DebugError("Load game: the saved game is damaged and was not loaded.");
        loadFailure = "LoadFailedDamaged";
        ReleaseHeldObjects(*this);
        KillGame();
        return 0;
    }
    for (int32_t row = 0; row < sectorsAcross; ++row) {
        for (int32_t column = 0; column < sectorsAcross; ++column) {
            UpdateSectorInfluence(column, row);
        }
    }
    // The checksum covers every byte up to and including the end name.
    const uint32_t computed = ChecksumOf(bytes, in.Position());
    const uint32_t stored = in.ReadUInt();
    if (computed != stored) {
        DebugError("Load game: the checksum does not match; the game is marked as changed.");
        invalidDataFlag = 1;
    }
    Rebuild(*this, state);
    return 1;
}
