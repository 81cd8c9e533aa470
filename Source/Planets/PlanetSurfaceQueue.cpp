// The surface's build queue: its order and current construction, production and completion,
// upgrades that become available, and terrain enhancement.
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Planets/PlanetsShared.h"

#include <algorithm>

namespace {
// Production taken over by an upgrade from the entry it replaces.
int32_t InvestedIn(IPlanetImprovement* entry) {
    const int32_t cost = entry->GetCost();
    const int32_t remaining = entry->GetRemainingCost();
    // A cost of 100 with 30 remaining gives 70 already paid.
    const int32_t invested = cost - remaining;
    return invested < 0 ? std::min(cost, remaining) : invested;
}
} // namespace

// The choice is cached: an entry already picked is returned even when another now heads the queue.
// Code that reorders or replaces entries must therefore refresh or reset m_currentConstruction.
// Returns null when nothing is cached and the queue is empty.
IPlanetImprovement* CPlanetSurface::GetCurrentConstruction() {
    if (!m_currentConstruction && !m_buildQueue.empty()) {
        m_currentConstruction = m_buildQueue.front();
    }
    return m_currentConstruction.Get();
}

// Overwrites the cached choice with the front entry, unlike GetCurrentConstruction, which fills it
// in when unset.
void CPlanetSurface::RefreshCurrentConstruction() {
    if (m_buildQueue.empty()) {
        m_currentConstruction.Reset();
    } else {
        m_currentConstruction = m_buildQueue.front();
    }
}

IPlanetImprovement* CPlanetSurface::FindQueuedAt(SurfacePos pos) {
    for (const CoreRef<IPlanetImprovement>& entry : m_buildQueue) {
        if (entry->GetPosition() == pos) {
            return entry.Get();
        }
    }
    return nullptr;
}

bool CPlanetSurface::IsQueuedAt(SurfacePos pos) const {
    return std::any_of(m_buildQueue.begin(), m_buildQueue.end(),
                       [pos](const CoreRef<IPlanetImprovement>& entry) { return entry->GetPosition() == pos; });
}

// Appends without clearing the list first. The pointers are borrowed from the queue's references,
// so a caller that keeps them past a queue change needs its own reference.
void CPlanetSurface::GetQueue(std::vector<IPlanetImprovement*>& list) {
    for (const CoreRef<IPlanetImprovement>& entry : m_buildQueue) {
        list.push_back(entry.Get());
    }
}

void CPlanetSurface::QueueImprovement(SurfacePos pos, IPlanetImprovement* improvement) {
    if (improvement == nullptr) {
        return;
    }
    // The tile has to accept the improvement before the queue is touched, so a refused placement
    // leaves order and current construction as they were.
    if (!SetImprovementAt(pos, improvement, kImprovementQueued)) {
        std::string name;
        improvement->GetInternalName(name);
        std::string trace;
        FormatString(trace, "Could not build improvement %s at cell %d,%d", name, pos.x, pos.y);
        return;
    }
    auto existing =
        std::find_if(m_buildQueue.begin(), m_buildQueue.end(),
                     [pos](const CoreRef<IPlanetImprovement>& entry) { return entry->GetPosition() == pos; });
    // A tile already in the queue keeps its place in the order: the new project takes over that
    // slot instead of going to the back. The displaced entry's placement is uncounted first, while
    // the slot still refers to it. Queueing the same object again changes nothing here.
    if (existing != m_buildQueue.end()) {
        if (existing->Get() != improvement) {
            UncountPlacement(existing->Get());
            *existing = CoreRef<IPlanetImprovement>(improvement);
        }
    } else {
        m_buildQueue.emplace_back(improvement);
    }
    RefreshCurrentConstruction();
}

// The new entry becomes the current construction at once, because the refresh takes the front.
void CPlanetSurface::QueueImprovementFirst(SurfacePos pos, IPlanetImprovement* improvement) {
    if (improvement == nullptr || !SetImprovementAt(pos, improvement, kImprovementQueued)) {
        return;
    }
    m_buildQueue.emplace_front(improvement);
    RefreshCurrentConstruction();
}

void CPlanetSurface::RemoveFromQueue(IPlanetImprovement* improvement) {
    auto found =
        std::find_if(m_buildQueue.begin(), m_buildQueue.end(),
                     [improvement](const CoreRef<IPlanetImprovement>& entry) { return entry.Get() == improvement; });
    if (improvement == nullptr || found == m_buildQueue.end()) {
        return;
    }
    // The entry may lose its last reference on the way.
    CoreRef<IPlanetImprovement> keep(improvement);
    const SurfacePos pos = improvement->GetPosition();
    // An upgrade can be queued over a different improvement that still stands on the tile. In that
    // case the tile is left alone and just the queued placement is uncounted.
    if (GetImprovement(pos) == improvement) {
        RemoveImprovement(pos, false);
    } else {
        UncountPlacement(improvement);
    }
    // The search is repeated because an iterator from before RemoveImprovement is not relied on
    // afterwards; the entry may also be gone by now, which the next check allows for.
    found =
        std::find_if(m_buildQueue.begin(), m_buildQueue.end(),
                     [improvement](const CoreRef<IPlanetImprovement>& entry) { return entry.Get() == improvement; });
    if (found != m_buildQueue.end()) {
        m_buildQueue.erase(found);
    }
    if (m_currentConstruction.Get() == improvement) {
        RefreshCurrentConstruction();
    }
}

// Positive places move the entry towards the front, negative ones towards the back, and both ends
// clamp. In a queue of five, index 3 moved by 2 lands at index 1, and index 1 moved by -2 lands at
// index 3.
void CPlanetSurface::MoveInQueue(IPlanetImprovement* improvement, int32_t places) {
    auto found =
        std::find_if(m_buildQueue.begin(), m_buildQueue.end(),
                     [improvement](const CoreRef<IPlanetImprovement>& entry) { return entry.Get() == improvement; });
    if (places == 0 || found == m_buildQueue.end()) {
        return;
    }
    const auto index = static_cast<int64_t>(found - m_buildQueue.begin());
    CoreRef<IPlanetImprovement> entry = std::move(*found);
    m_buildQueue.erase(found);
    // The target is the entry's final index, compared with the size after the erase. The 64-bit
    // arithmetic keeps an extreme places value from overflowing.
    const int64_t target = index - places;
    if (target <= 0) {
        m_buildQueue.push_front(std::move(entry));
    } else if (target >= static_cast<int64_t>(m_buildQueue.size())) {
        m_buildQueue.push_back(std::move(entry));
    } else {
        m_buildQueue.insert(m_buildQueue.begin() + target, std::move(entry));
    }
    RefreshCurrentConstruction();
}

void CPlanetSurface::MoveToFrontOfQueue(IPlanetImprovement* improvement) {
    // Moving by the whole queue length overshoots the front from any index, and MoveInQueue clamps
    // that to the front.
    MoveInQueue(improvement, GetQueueLength());
}

// Cancels every queued entry that shares this improvement's record, not just the one passed in,
// and releases their tiles.
void CPlanetSurface::CancelQueuedOfRecord(IPlanetImprovement* improvement) {
    if (improvement != nullptr) {
        CancelQueuedByRecord(improvement->GetRecord(), true);
    }
}

void CPlanetSurface::CancelQueuedByRecord(CPlanetImpDBRecord* record, bool clearTiles) {
    for (auto it = m_buildQueue.begin(); it != m_buildQueue.end();) {
        if ((*it)->GetRecord() != record) {
            ++it;
            continue;
        }
        if (clearTiles) {
            // The position is read from the entry, so the tile is released before the erase drops
            // the queue's reference.
            ReleaseTileImprovement((*it)->GetPosition());
        }
        it = m_buildQueue.erase(it);
    }
    // The cached construction may be one of the cancelled entries, so it is dropped and picked
    // again from the new front.
    m_currentConstruction.Reset();
    GetCurrentConstruction();
}

void CPlanetSurface::ClearQueue() {
    for (const CoreRef<IPlanetImprovement>& entry : m_buildQueue) {
        const SurfacePos pos = entry->GetPosition();
        IPlanetImprovement* onTile = GetImprovement(pos);
        // A tile where something of another record stands, such as the improvement an upgrade was
        // to replace, keeps it.
        if (onTile != nullptr && onTile->GetRecord() == entry->GetRecord()) {
            ReleaseTileImprovement(pos);
        }
    }
    m_buildQueue.clear();
    m_currentConstruction.Reset();
}

// Returns true when this amount completes the current construction, and false when there is none
// or it needs more.
bool CPlanetSurface::AddProduction(int32_t amount) {
    // This reference keeps the improvement alive after the queue entry and the cached construction
    // are dropped below.
    CoreRef<IPlanetImprovement> building(GetCurrentConstruction());
    if (!building || !building->AddProduction(this, amount, true)) {
        return false;
    }
    const SurfacePos pos = building->GetPosition();
    IPlanetImprovement* existing = GetImprovement(pos);
    if (existing != nullptr && existing != building.Get()) {
        // Whether the finished upgrade's chain of targets reaches what stands under it; a chain
        // that loops ends after as many steps as there are records.
        bool chain = false;
        std::string under;
        existing->GetInternalName(under);
        CPlanetImpDatabase* database = ImprovementDatabase();
        CPlanetImpDBRecord* record = building->GetRecord();
        // Without a database there are no steps, so the chain counts as not reached.
        const int32_t steps = database ? database->GetCount() + 1 : 0;
        for (int32_t step = 0; record != nullptr && step < steps && !chain; ++step) {
            // Each step follows S_UpgradeTarget down to the improvement it replaces. If a third
            // tier targets the second and the second targets the first, finishing the third over a
            // standing first matches on the second step.
            record = database->FindRecord(record->GetString("S_UpgradeTarget").c_str());
            chain = record != nullptr && under == record->GetInternalName();
        }
        RemoveImprovement(pos, chain);
        const int32_t zero = 0;
        // A finished terrain enhancement, or an improvement of the fifth kind, is not placed on
        // the tile after the old one is removed.
        if (building->GetType() != kImprovementFifthKind && building->GetInt("EnhanceLevel", &zero) == 0) {
            SetImprovementAt(pos, building.Get(), kImprovementBuilt);
        }
    }
    // The front is popped only if it is still the finished improvement, so another project at the
    // head is not lost.
    if (!m_buildQueue.empty() && m_buildQueue.front().Get() == building.Get()) {
        m_buildQueue.pop_front();
    }
    // Left unset here; the next GetCurrentConstruction picks the new front.
    m_currentConstruction.Reset();
    return true;
}

// Works in two passes: queued entries the record upgrades are swapped in place with their
// production carried over, then built ones get a new upgrade project in the queue.
void CPlanetSurface::ApplyUpgrade(CPlanetImpDBRecord* record) {
    if (record == nullptr || record->GetString("S_UpgradeTarget").empty()) {
        return;
    }
    for (size_t i = 0; i < m_buildQueue.size(); ++i) {
        // Holding the old entry keeps it readable until its slot is overwritten at the end of the
        // step.
        CoreRef<IPlanetImprovement> entry = m_buildQueue[i];
        if (!entry || !record->UpgradeChainReachesImprovement(entry.Get())) {
            continue;
        }
        IPlanetImprovement* made = nullptr;
        if (!record->CreateImprovement(&made)) {
            continue;
        }
        CoreRef<IPlanetImprovement> upgrade = CoreRef<IPlanetImprovement>::Adopt(made);
        const int32_t invested = InvestedIn(entry.Get());
        SetImprovementAt(entry->GetPosition(), upgrade.Get(), kImprovementQueued);
        // The production paid into the old entry is credited to its replacement: with a cost of
        // 100 and 30 remaining, 70 is carried over.
        upgrade->AddProduction(this, invested, false);
        m_buildQueue[i] = upgrade;
    }
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            IPlanetImprovement* built = GetImprovement(x, y);
            // A tile with a project already queued is skipped, since QueueImprovement would
            // replace that project and the production paid into it.
            if (built == nullptr || built->GetState() != kImprovementBuilt ||
                !record->UpgradeChainReachesImprovement(built) || IsQueuedAt({x, y})) {
                continue;
            }
            IPlanetImprovement* made = nullptr;
            if (record->CreateImprovement(&made)) {
                CoreRef<IPlanetImprovement> upgrade = CoreRef<IPlanetImprovement>::Adopt(made);
                QueueImprovement({x, y}, upgrade.Get());
            }
        }
    }
    // The first pass changes slots without a refresh, so the cached construction could still be a
    // replaced entry.
    m_currentConstruction.Reset();
    GetCurrentConstruction();
}

void CPlanetSurface::QueueEnhancements(CPlanetImpDBRecord* record) {
    if (record == nullptr) {
        return;
    }
    const int32_t level = record->GetInt("EnhanceLevel");
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            const int32_t tileLevel = GetTileLevel(x, y);
            // A tile already being enhanced by this record keeps its project and the production
            // paid into it (queued again at each start of the turn while technology effects wait).
            IPlanetImprovement* there = GetImprovement(x, y);
            if (there != nullptr && there->GetRecord() == record) {
                continue;
            }
            IPlanetImprovement* made = nullptr;
            // The levels must match exactly: a level 2 record leaves tiles of level 1 and 3 alone.
            // Level 0 tiles are already usable and are ruled out first. The improvement is created
            // last, so none is made for a tile that does not qualify.
            if (tileLevel > 0 && tileLevel == level && record->CreateImprovement(&made)) {
                CoreRef<IPlanetImprovement> enhancement = CoreRef<IPlanetImprovement>::Adopt(made);
                QueueImprovement({x, y}, enhancement.Get());
            }
        }
    }
}

// Opens tiles from level 1 up to the given level and returns how many tiles are usable afterwards,
// including those that already were. With level 2, tiles of levels 0, 1, 2 and 3 become 0, 0, 0
// and 3, and the result is 3.
int32_t CPlanetSurface::ApplyEnhanceLevel(int32_t level) {
    int32_t usable = 0;
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            PlanetTile& tile = *Tile(x, y);
            if (tile.level > 0 && tile.level <= level) {
                tile.level = 0;
            }
            if (tile.level == 0) {
                SetTerrain(x, y, kTerrainUsable);
                ++usable;
            }
        }
    }
    if (level > 0) {
        const int32_t zero = 0;
        // Matches are collected first because RemoveFromQueue erases from the queue, which would
        // invalidate the loop over it.
        std::vector<IPlanetImprovement*> enhancing;
        for (const CoreRef<IPlanetImprovement>& entry : m_buildQueue) {
            const int32_t entryLevel = entry->GetInt("EnhanceLevel", &zero);
            // Enhancement projects for levels just opened have nothing left to do. Entries with an
            // EnhanceLevel of 0, and those above the level, stay queued.
            if (entryLevel >= 1 && entryLevel <= level) {
                enhancing.push_back(entry.Get());
            }
        }
        for (IPlanetImprovement* entry : enhancing) {
            RemoveFromQueue(entry);
        }
    }
    return usable;
}
