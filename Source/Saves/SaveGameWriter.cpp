// The saved-game writer: the whole game built as one image in memory (version, game-end mode,
// the sections in their fixed order and the checksum that seals them) and written to the file
// in one write that is flushed to the disk before the file counts as saved.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/FileVersions.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemPools.h"
#include "Foundation/QVLinkedList.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/GameModeInfo.h"
#include "Platform/Os/Paths.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Saves/Campaign.h"
#include "Saves/SaveGameFormat.h"
#include "Saves/SaveGameObjects.h"
#include "Saves/Scenario.h"
#include "Ships/ShipDesigner.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
// The buffer a save starts with: the largest save of the run, so that the next save of a large
// game needs no growth, and for the first save at least what the galaxy is likely to need.
constexpr uint32_t kStartingSaveCapacity = 2097152;
constexpr uint32_t kSaveGrowthStep = 1048576;
uint32_t g_saveCapacity = kStartingSaveCapacity;

// How long a save waits for the workers' passes to end before it gives up (steps of 1 ms).
constexpr int32_t kWorkerWaitSteps = 30000;

// The workers change the game only during their passes, and each pass ends by itself: a save
// waits for both to be idle, so that the file never holds a game half-way through a pass.
bool WaitForIdleWorkers(const classGalaxy& galaxy) {
    for (int32_t step = 0; step < kWorkerWaitSteps; ++step) {
        if (galaxy.aiDone.load() != 0 && galaxy.cultureDone.load() != 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The image's whole blocks go to the disk straight from the buffer, which starts on a block
// boundary: through the page cache a save would take as many new pages as the image again, and on
// a fresh system each new page costs more than the bytes written into it.
constexpr uint32_t kDirectWriteBlock = 4096;

// Writes data[done, length) at the file's position, moving done past what was written.
bool WriteFileBytes(int descriptor, const uint8_t* data, size_t length, size_t& done) {
    while (done < length) {
        const ssize_t wrote = ::write(descriptor, data + done, length - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool WriteWholeFile(const char* path, const uint8_t* data, uint32_t length) {
    FILE* file = os::OpenFile(path, "wb");
    if (file == nullptr) {
        DebugError("Failed to create save file.");
        return false;
    }
    const int descriptor = ::fileno(file);
    size_t done = 0;
    const size_t whole = length - length % kDirectWriteBlock;
    if (whole != 0 && reinterpret_cast<uintptr_t>(data) % kDirectWriteBlock == 0) {
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags != -1 && ::fcntl(descriptor, F_SETFL, flags | O_DIRECT) == 0) {
            // A file system without direct writes refuses them: what is left goes the usual way.
            WriteFileBytes(descriptor, data, whole, done);
            ::fcntl(descriptor, F_SETFL, flags);
        }
    }
    bool ok = WriteFileBytes(descriptor, data, length, done);
    // The bytes reach the disk before the caller renames the file over an older save.
    ok = ::fsync(descriptor) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        DebugError("Error writing save data to file.");
    }
    return ok;
}

// The computer players' designs that wait for the main thread to file them go into the image as
// filed: in the galaxy's list with the ids they are about to take and with their component
// entries. While the image is built they stand there; afterwards the game is as it was, the designs
// still waiting, so that saving never changes the game that goes on.
class StagedWaitingDesigns {
public:
    explicit StagedWaitingDesigns(classGalaxy& galaxy) : m_galaxy(galaxy), m_counter(galaxy.shipTypeCounters[2]) {
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            classCivilization* civ = galaxy.civs[static_cast<size_t>(slot)];
            if (slot == g_currentPlayer || !IsLiving(civ) || civ->designsPending == 0) {
                continue;
            }
            for (size_t role = 0; role < civ->currentDesigns.size(); ++role) {
                classShipTypes* design = civ->currentDesigns[role];
                if (design != nullptr && civ->designPendingFlags[role] != 0) {
                    Stage(design);
                }
            }
        }
    }

    ~StagedWaitingDesigns() {
        for (auto staged = m_staged.rbegin(); staged != m_staged.rend(); ++staged) {
            classShipTypes* design = staged->design;
            design->RemoveFromList(m_galaxy.shipTypes);
            design->designId = staged->id;
            design->revision = staged->revision;
            design->designComponent = staged->component;
            if (staged->replaced != nullptr) {
                staged->replaced->name = staged->replacedName;
            }
            if (CComponentDef* entry = FindComponentDef(design->name.c_str())) {
                if (staged->replacedEntry.has_value()) {
                    *entry = *staged->replacedEntry;
                    // The copy leaves the link; the entry points to its filed design again.
                    entry->linkedDesign = staged->replacedLink;
                } else {
                    RemoveComponentDef(entry);
                }
            }
        }
        m_galaxy.shipTypeCounters[2] = m_counter;
    }

    StagedWaitingDesigns(const StagedWaitingDesigns&) = delete;
    StagedWaitingDesigns& operator=(const StagedWaitingDesigns&) = delete;

private:
    struct Staged {
        classShipTypes* design;
        int32_t id;
        int32_t revision;
        CComponentDef* component;
        std::optional<CComponentDef> replacedEntry;
        classShipTypes* replacedLink;
        // The filed design of the same id, which filing renames to its revision.
        classShipTypes* replaced;
        std::string replacedName;
    };

    // Filed as the main thread files it (the component entry of the design's name, then the
    // galaxy's list), with what that changes remembered.
    void Stage(classShipTypes* design) {
        Staged staged{design,       design->designId, design->revision, design->designComponent,
                      std::nullopt, nullptr,          nullptr,          {}};
        if (const CComponentDef* entry = FindComponentDef(design->name.c_str())) {
            staged.replacedEntry = *entry;
            staged.replacedLink = entry->linkedDesign;
        }
        if (design->designId != -1) {
            staged.replaced = m_galaxy.FindShipTypeById(design->designId, true);
            if (staged.replaced != nullptr) {
                staged.replacedName = staged.replaced->name;
            }
        }
        m_staged.push_back(std::move(staged));
        RegisterDesignAsComponent(design);
        m_galaxy.AddShipType(design);
    }

    classGalaxy& m_galaxy;
    int32_t m_counter;
    std::vector<Staged> m_staged;
};
} // namespace

namespace savegame {

void WriteName(ImageWriter& out, const char* name) {
    out.FixedText(name, kNameBytes);
}

uint32_t ChecksumOf(const uint8_t* bytes, uint32_t n) {
    MemBuffer view(&GetMemPool(MemPool::UIGame));
    view.Attach(bytes, n, false);
    const uint32_t sum = view.Checksum(false);
    view.Detach();
    return sum;
}

uint32_t SaveCapacity() {
    return g_saveCapacity;
}

void ResetSaveCapacity() {
    g_saveCapacity = kStartingSaveCapacity;
}

} // namespace savegame

bool classGalaxy::BuildSaveImage(MemBuffer& buffer) {
    using namespace savegame;
    const StagedWaitingDesigns waiting(*this);
    ImageWriter out(buffer);
    DebugMessage("Num Sectors Across: %d", sectorsAcross);
    out.Int(GetSaveVersion());
    out.Int(endMode);

    if (campaign != nullptr) {
        WriteName(out, kCampaignData);
        campaign->Save(buffer, nullptr, true);
    }
    if (scenario != nullptr) {
        WriteName(out, kScenarioData);
        scenario->Save(buffer);
    }

    WriteName(out, kCustomMap);
    out.Int(static_cast<int32_t>(kPathBytes));
    out.FixedText(customMapName, kPathBytes);

    WriteName(out, kDataDefs);
    out.Int(static_cast<int32_t>(kPathBytes));
    out.FixedText(modFolder, kPathBytes);
    out.Int(modsActive);
    // The definitions' checksum is known only once they are written: a placeholder first.
    const uint32_t checksumAt = buffer.GetPosition();
    out.UInt(0);
    uint32_t definitionsChecksum = 0;
    SaveDataDefs(buffer, definitionsChecksum);
    const uint32_t end = buffer.GetPosition();
    buffer.SetPosition(checksumAt);
    out.UInt(definitionsChecksum);
    buffer.SetPosition(end);
    dataDefsChecksum = definitionsChecksum;

    WriteName(out, kGame);
    if (CGameModeInfo* mode = GetGameModeInfo()) {
        mode->Save(buffer);
    } else {
        // Without a record the game is a normal one of no online account.
        CGameModeInfo().Save(buffer);
    }

    WriteName(out, kGalaxy);
    SaveGalaxySection(buffer);
    if (turnPhase == 0 && plannedTurn == turn) {
        WriteName(out, kTurnPlanned);
    }

    CSectorMapper* mapper = GetGlobalSectorMapper();
    WriteName(out, kFogOfWar);
    WriteMapperImage(out, mapper, true);
    WriteName(out, kZoc);
    WriteMapperImage(out, mapper, false);

    if (!WriteObjectSections(*this, buffer)) {
        return false;
    }

    WriteName(out, kEnd);
    out.UInt(buffer.Checksum(true));
    return buffer.GetStatus() == kStatusOk;
}

std::unique_ptr<MemBuffer> classGalaxy::TakeSaveImage(SaveImageFailure* why) {
    const auto fail = [why](SaveImageFailure failure) {
        if (why != nullptr) {
            *why = failure;
        }
        return std::unique_ptr<MemBuffer>();
    };
    // A buffer short of the save grows by half its size at a time, never byte by byte through
    // many copies of a large image.
    const uint32_t capacity = std::max(savegame::SaveCapacity(), EstimateSaveBytes());
    auto buffer = std::make_unique<MemBuffer>(capacity, std::max(kSaveGrowthStep, capacity / 2),
                                              &GetMemPool(MemPool::UIGame), kDirectWriteBlock);
    if (buffer->GetStatus() != kStatusOk) {
        return fail(SaveImageFailure::kNoMemory);
    }
    if (!WaitForIdleWorkers(*this)) {
        DebugError("Save game aborted: the computer players' turn did not end.");
        return fail(SaveImageFailure::kWorkersBusy);
    }
    // A planet's orbit fleet lives only for the turn phase that formed it to defend the orbit:
    // it is given up now, so the image (and the game that goes on) holds its ships as they stand
    // alone in orbit.
    DisbandOrbitFleets();
    InterfaceHooks().StopPlanetSurfaceThread();
    const bool built = BuildSaveImage(*buffer);
    InterfaceHooks().StartPlanetSurfaceThread();
    if (!built) {
        DebugError("Save game aborted: a part of the game could not be written.");
        return fail(SaveImageFailure::kUnwritten);
    }
    const uint32_t length = buffer->GetPosition();
    if (length > g_saveCapacity) {
        g_saveCapacity = length;
    }
    return buffer;
}

bool classGalaxy::SaveGame(const char* path) {
    DebugMessage("Saving game %s", path);
    SaveImageFailure why = SaveImageFailure::kUnwritten;
    const std::unique_ptr<MemBuffer> image = TakeSaveImage(&why);
    if (image == nullptr) {
        if (why == SaveImageFailure::kNoMemory) {
            PopupHooks().QueueTitledMessageBox("",
                                               "Save aborting due to lack of memory. You may be able to try again "
                                               "after increasing your virtual memory.",
                                               "Error");
            DebugError("Aborting save game due to lack of memory.");
        }
        return false;
    }
    const bool written = WriteWholeFile(path, image->GetDataPointer(), image->GetPosition());
    DebugMessage("Save game finished.");
    return written;
}
