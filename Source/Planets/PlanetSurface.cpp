// The planet surface's record: set-up, tile accessors and counters, the district bonus table and
// the surface's saved image.
#include "Planets/PlanetSurface.h"

#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/HeightField.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImpDatabase.h"

#include <cstring>
#include <utility>

// Keeps a grid of tiles in one column-major vector and answers questions about it by scanning or
// by a bounds-checked lookup that gives neutral values outside the grid. Initialize and
// InitializeForImage share BeginInitialize; the first classifies the tiles at once, the second
// leaves them cleared for Load to fill. Save and Load must agree on field order, and Load empties
// the old queue and counts before it resizes and reads. Tiles, queue entries and the current
// construction can share one improvement object. The height field and its deferred flag change
// under m_heightFieldLock.
const float kDistrictBonusMultipliers[kDistrictBonusCount] = {1.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f,
                                                              4.0f, 4.0f, 4.0f, 8.0f, 8.0f};
// Runs parallel to the multipliers, so one code indexes both tables. Research, for example, is
// code 1 at 2x, code 6 at 4x and code 9 at 8x. Entry 0 is not compared, since DistrictBonusYield
// returns earlier for code 0.
const char* const kDistrictBonusResourceKeys[kDistrictBonusCount] = {
    "",         "Research", "Food",     "Industry", "MoraleBonus", "PrestigeBonus",
    "Research", "Food",     "Industry", "Research", "Industry",
};

namespace {
// Images before this version end after the height-map name; the flips and the tile offset start
// as off and 0.
constexpr int32_t kVersionSurfaceFlips = 61;
// The smallest tile record of the image: flag, bonus code, multiplier, level, terrain, agent
// flag and agent owner.
constexpr uint32_t kMinTileBytes = 4 + 4 + 4 + 4 + 4 + 1 + 4;
// x, y and a record key.
constexpr uint32_t kQueueEntryBytes = 12;
// A text's count and a count.
constexpr uint32_t kCountEntryBytes = 8;
// The largest grid an image may claim: a surface is 12 by 6, custom surfaces stay far below this.
constexpr int32_t kMaxGridSide = 1024;

// Gives -1 for a null improvement or one without a record, the same value Load uses for a tile
// that stored no improvement.
int32_t RecordKeyOf(IPlanetImprovement* improvement) {
    CPlanetImpDBRecord* record = improvement ? improvement->GetRecord() : nullptr;
    return record ? record->GetKey() : -1;
}
} // namespace

// With value 3, code 6 and multiplier 4.0, "Research" yields 12 and "Food" yields 0, while code 0
// yields 3 for either key. The multiplier comes from the caller, not from the table.
int32_t DistrictBonusYield(int32_t value, std::string_view key, int32_t code, float multiplier) {
    if (code == 0) {
        return value;
    }
    // The range tests must stay ahead of the key comparison: the short circuit keeps a bad code
    // from indexing the table.
    if (code < 0 || code >= kDistrictBonusCount || key != kDistrictBonusResourceKeys[code]) {
        return 0;
    }
    // The cast binds to the multiplier alone, so the fraction is lost before multiplying: 2.5 with
    // value 3 gives 6, not 7.
    return static_cast<int32_t>(multiplier) * value;
}

// Works in unsigned arithmetic, where overflow wraps, so a negative id is valid input too. The
// result depends on the two arguments alone. Base 0 with planet 0 stays 0 through every step and
// comes out as 1.
uint32_t MakeSurfaceSeed(uint32_t base, int32_t planetId) {
    uint32_t x = base ^ (static_cast<uint32_t>(planetId) * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // 0 marks a surface whose seed is not chosen yet.
    return x != 0 ? x : 1u;
}

CPlanetSurface::CPlanetSurface() = default;

// Defined here because the header only forward-declares IHeightField, and destroying the
// unique_ptr to it needs the complete type.
CPlanetSurface::~CPlanetSurface() = default;

bool CPlanetSurface::QueryInterface(const CoreGuid& iid, void** out) {
    return AnswerInterface(iid, IID_IPlanetSurface, out);
}

void CPlanetSurface::GetSize(int32_t& width, int32_t& height) const {
    width = m_width;
    height = m_height;
}

// Negative sides count as 0 and give an empty grid. A 12 by 6 surface gets 72 tiles; pointers to
// earlier tiles are invalid afterwards.
void CPlanetSurface::ResizeGrid(int32_t width, int32_t height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Without this, resize would keep the old tiles, and with a new height they would land at
    // other positions.
    m_tiles.clear();
    m_tiles.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
}

// Restores the defaults of PlanetTile. Level -1 keeps the tile out of the free-tile counts.
// Placement counts and the build queue are not adjusted here.
void CPlanetSurface::ClearTile(PlanetTile& tile) {
    tile.improvement.Reset();
    tile.bonusCode = 0;
    tile.bonusMultiplier = 1.0f;
    tile.level = -1;
    tile.terrain = kTerrainNone;
    tile.agentPresent = 0;
    tile.agentOwner = -1;
}

// With resetTerrain false, the bonus, level, terrain and agent of each tile survive. Either way
// the queue and the placement counts are left to the caller, as Reset shows.
void CPlanetSurface::ClearAllTiles(bool resetTerrain) {
    for (PlanetTile& tile : m_tiles) {
        if (resetTerrain) {
            ClearTile(tile);
        } else {
            tile.improvement.Reset();
        }
    }
}

// Drops only the tile's own reference: the placement count stays, and a queue entry sharing the
// improvement still holds it.
void CPlanetSurface::ReleaseTileImprovement(SurfacePos pos) {
    if (PlanetTile* tile = Tile(pos.x, pos.y)) {
        tile->improvement.Reset();
    }
}

int32_t CPlanetSurface::GetPlanetQuality() const {
    return m_planet ? m_planet->GetQuality() : 0;
}

int32_t CPlanetSurface::GetPlanetType() const {
    return m_planet ? m_planet->GetType() : 0;
}

// The generation source is taken last, once the planet, grid and sampling it is drawn from are in
// place.
void CPlanetSurface::BeginInitialize(classPlanet* planet, int32_t width, int32_t height, int32_t samplesPerTile) {
    m_samplesPerTile = samplesPerTile;
    ResizeGrid(width, height);
    m_planet = planet;
    ClearAllTiles(true);
    TakeGenerationSource();
}

void CPlanetSurface::Initialize(classPlanet* planet, int32_t width, int32_t height, int32_t samplesPerTile) {
    BeginInitialize(planet, width, height, samplesPerTile);
    {
        // The lock covers only the flag and is released before Generate runs. A std::mutex cannot
        // be locked twice by one thread, so holding it would block any code reached from there
        // that takes it.
        std::lock_guard<std::mutex> lock(m_heightFieldLock);
        m_heightFieldDeferred = false;
    }
    Generate(false);
    m_generated = true;
    // Nothing in the game reads the heights after the tiles are classified: the field (half a
    // megabyte) is let go and built again, with the same values, when a view first asks for it.
    {
        std::lock_guard<std::mutex> lock(m_heightFieldLock);
        // The deferred flag is set only when a field was really built and dropped; if generation
        // left none, it stays false.
        if (m_heightField) {
            m_heightField.reset();
            m_heightFieldDeferred = true;
        }
    }
}

// Afterwards the surface reports itself as generated although its tiles are still cleared, with
// level -1 and kTerrainNone, until Load fills them.
void CPlanetSurface::InitializeForImage(classPlanet* planet, int32_t width, int32_t height, int32_t samplesPerTile) {
    BeginInitialize(planet, width, height, samplesPerTile);
    {
        std::lock_guard<std::mutex> lock(m_heightFieldLock);
        // A field left from an earlier initialisation would not belong to the new source, so it is
        // dropped.
        m_heightField.reset();
        m_heightFieldDeferred = true;
    }
    m_generated = true;
}

bool CPlanetSurface::HasHeightField() const {
    std::lock_guard<std::mutex> lock(m_heightFieldLock);
    return m_heightField != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Tiles and counters

int32_t CPlanetSurface::GetTileLevel(int32_t x, int32_t y) const {
    // Outside the grid the answer is -1, which a caller cannot tell from a cleared tile.
    const PlanetTile* tile = Tile(x, y);
    return tile ? tile->level : -1;
}

void CPlanetSurface::SetTileLevel(SurfacePos pos, int32_t level) {
    if (PlanetTile* tile = Tile(pos.x, pos.y)) {
        tile->level = level;
    }
}

// Goes by terrain class alone; occupied tiles count too, whatever their level.
int32_t CPlanetSurface::CountUsableTiles() const {
    int32_t count = 0;
    for (const PlanetTile& tile : m_tiles) {
        count += tile.terrain == kTerrainUsable ? 1 : 0;
    }
    return count;
}

// The sum of the two counts below it. Free tiles with levels -1, 0, 0 and 2 give 3 here, 1
// enhanceable and 2 usable.
int32_t CPlanetSurface::CountFreeBuildableTiles() const {
    int32_t count = 0;
    for (const PlanetTile& tile : m_tiles) {
        count += !tile.improvement && tile.level >= 0 ? 1 : 0;
    }
    return count;
}

int32_t CPlanetSurface::CountFreeEnhanceableTiles() const {
    int32_t count = 0;
    for (const PlanetTile& tile : m_tiles) {
        count += !tile.improvement && tile.level > 0 ? 1 : 0;
    }
    return count;
}

// Usable means level 0 here, not kTerrainUsable as in CountUsableTiles.
int32_t CPlanetSurface::CountFreeUsableTiles() const {
    int32_t count = 0;
    for (const PlanetTile& tile : m_tiles) {
        count += !tile.improvement && tile.level == 0 ? 1 : 0;
    }
    return count;
}

// Counts improvements on tiles in any state, finished or not; queue entries not placed on a tile
// are left out.
int32_t CPlanetSurface::CountImprovements() const {
    int32_t count = 0;
    for (const PlanetTile& tile : m_tiles) {
        count += tile.improvement ? 1 : 0;
    }
    return count;
}

// The pointer is borrowed: it stays valid only while the tile or another holder keeps a reference.
IPlanetImprovement* CPlanetSurface::GetImprovement(int32_t x, int32_t y) const {
    const PlanetTile* tile = Tile(x, y);
    return tile ? tile->improvement.Get() : nullptr;
}

int32_t CPlanetSurface::GetTerrain(int32_t x, int32_t y) const {
    const PlanetTile* tile = Tile(x, y);
    return tile ? tile->terrain : kTerrainNone;
}

// Setting kTerrainUsable changes the terrain alone and keeps the improvement, bonus, level and
// agent. Any other class empties the tile first.
void CPlanetSurface::SetTerrain(int32_t x, int32_t y, int32_t terrain) {
    if (!InGrid(x, y)) {
        return;
    }
    if (terrain != kTerrainUsable) {
        // Has to run before ClearTile, which would release the improvement and leave nothing here
        // to remove.
        RemoveImprovementAt({x, y});
        ClearTile(*Tile(x, y));
    }
    // Written last because ClearTile sets kTerrainNone.
    Tile(x, y)->terrain = terrain;
}

int32_t CPlanetSurface::GetDistrictBonus(int32_t x, int32_t y) const {
    const PlanetTile* tile = Tile(x, y);
    return tile ? tile->bonusCode : 0;
}

float CPlanetSurface::GetDistrictBonusMultiplier(int32_t x, int32_t y) const {
    const PlanetTile* tile = Tile(x, y);
    return tile ? tile->bonusMultiplier : 1.0f;
}

// Each matching tile adds ten times its multiplier: three 4x tiles give 120. The sum is truncated
// after every tile, so two tiles at 1.25 give 12, then 24. Code 0 weighs the tiles without a
// bonus, 10 each at multiplier 1.
int32_t CPlanetSurface::GetDistrictBonusWeight(int32_t code) const {
    int32_t weight = 0;
    for (const PlanetTile& tile : m_tiles) {
        if (tile.bonusCode == code) {
            weight = static_cast<int32_t>(static_cast<float>(weight) + 10.0f * tile.bonusMultiplier);
        }
    }
    return weight;
}

void CPlanetSurface::ClearDistrictBonus(int32_t x, int32_t y) {
    if (PlanetTile* tile = Tile(x, y)) {
        tile->bonusCode = 0;
        tile->bonusMultiplier = 1.0f;
    }
}

// An invalid code leaves the old bonus in place, and code 0 has the effect of ClearDistrictBonus.
// Code and multiplier are written together so that they stay a pair.
void CPlanetSurface::SetDistrictBonus(int32_t x, int32_t y, int32_t code) {
    PlanetTile* tile = Tile(x, y);
    if (tile != nullptr && code >= 0 && code < kDistrictBonusCount) {
        tile->bonusCode = code;
        tile->bonusMultiplier = kDistrictBonusMultipliers[code];
    }
}

// Improvements still under construction add nothing, and the tile's district bonus is not applied
// to the sum.
int32_t CPlanetSurface::GetTotalFood() {
    const int32_t zero = 0;
    int32_t total = 0;
    for (PlanetTile& tile : m_tiles) {
        if (tile.improvement && tile.improvement->GetState() == kImprovementBuilt) {
            total += tile.improvement->GetInt("Food", &zero);
        }
    }
    return total;
}

int32_t CPlanetSurface::GetTotalMaintenance() {
    const int32_t zero = 0;
    int32_t total = 0;
    for (PlanetTile& tile : m_tiles) {
        if (tile.improvement && tile.improvement->GetState() == kImprovementBuilt) {
            total += tile.improvement->GetInt("Maintenance", &zero);
        }
    }
    return total;
}

int32_t CPlanetSurface::GetImprovementCount(std::string_view name) const {
    // Uses find rather than the index operator, which would insert an entry for each unknown name
    // and carry it into the saved image.
    auto found = m_improvementCounts.find(std::string(name));
    return found == m_improvementCounts.end() ? 0 : found->second;
}

// Searches column by column, so a match at (1, 5) wins over one at (2, 0). Unfinished improvements
// match as well.
SurfacePos CPlanetSurface::GetImprovementTile(std::string_view name) {
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            IPlanetImprovement* improvement = GetImprovement(x, y);
            CPlanetImpDBRecord* record = improvement ? improvement->GetRecord() : nullptr;
            // The copy supplies the terminating null that a string_view need not have.
            if (record && record->MatchesName(std::string(name).c_str())) {
                return {x, y};
            }
        }
    }
    return {};
}

// Levels, terrain, bonuses, agents, flips and names are kept; only improvements and what refers to
// them go.
void CPlanetSurface::Reset() {
    ClearAllTiles(false);
    m_buildQueue.clear();
    m_currentConstruction.Reset();
    m_improvementCounts.clear();
}

// ---------------------------------------------------------------------------------------------
// Saved image

uint32_t CPlanetSurface::Save(MemBuffer& buffer) {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Int(m_width);
    out.Int(m_height);
    // Vector order is x outer, y inner, the same order in which Load reads the tiles.
    for (const PlanetTile& tile : m_tiles) {
        out.Int(tile.improvement ? 1 : 0);
        if (tile.improvement) {
            // The key precedes the improvement's own block because LoadImprovement needs the
            // record to create the object before it can read the block.
            out.Int(RecordKeyOf(tile.improvement.Get()));
            tile.improvement->Save(buffer);
        }
        out.Int(tile.bonusCode);
        out.Float(tile.bonusMultiplier);
        out.Int(tile.level);
        out.Int(tile.terrain);
        out.Byte(tile.agentPresent);
        out.Int(tile.agentOwner);
    }
    // The legacy construction flag: the current construction is the queue's front.
    out.Int(0);
    out.Int(static_cast<int32_t>(m_buildQueue.size()));
    for (const CoreRef<IPlanetImprovement>& entry : m_buildQueue) {
        // Entries are used without a null check, so the queue must never hold an empty reference;
        // Load keeps to this by skipping them.
        const SurfacePos pos = entry->GetPosition();
        const int32_t key = RecordKeyOf(entry.Get());
        out.Int(pos.x);
        out.Int(pos.y);
        out.Int(key);
        IPlanetImprovement* onTile = GetImprovement(pos.x, pos.y);
        // An entry whose tile already holds an improvement of the same key is written as position
        // and key only. If key 41 is queued over a tile holding key 40, its block follows.
        if (!(onTile && RecordKeyOf(onTile) == key)) {
            entry->Save(buffer);
        }
    }
    out.Text(m_descriptionName);
    out.Int(static_cast<int32_t>(m_improvementCounts.size()));
    for (const auto& [name, count] : m_improvementCounts) {
        out.Text(name);
        out.Int(count);
    }
    out.Int(m_samplesPerTile);
    out.Text(m_heightMapName);
    out.Byte(m_flipHorizontal ? 1 : 0);
    out.Byte(m_flipVertical ? 1 : 0);
    out.Int(m_terrainTileOffset);
    return out.EndBlock(start);
}

CoreRef<IPlanetImprovement> CPlanetSurface::LoadImprovement(ImageReader& in, int32_t key, int32_t version) {
    const uint8_t* block = nullptr;
    uint32_t length = 0;
    // The whole block is taken before anything can fail, so an unknown record or a failed load
    // costs one improvement and not the reading position. An empty result does not refuse the
    // image.
    if (!in.ReadBlock(block, length)) {
        return {};
    }
    classGalaxy* galaxy = GetGalaxy();
    CPlanetImpDatabase* database = galaxy ? galaxy->improvementDb : nullptr;
    CPlanetImpDBRecord* record = database ? database->GetRecord(key) : nullptr;
    IPlanetImprovement* made = nullptr;
    if (record == nullptr || !record->CreateImprovement(&made)) {
        // The block is skipped by its length, so the rest of the image stays readable.
        DebugError("Surface image: no improvement record with key %d; its improvement is dropped", key);
        return {};
    }
    // The reference owns the new object from here, so the early return below releases it.
    CoreRef<IPlanetImprovement> improvement = CoreRef<IPlanetImprovement>::Adopt(made);
    uint32_t consumed = 0;
    if (!improvement->Load(block, length, &consumed, version)) {
        return {};
    }
    improvement->SetSurface(this);
    return improvement;
}

bool CPlanetSurface::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version,
                          classPlanet* planet) {
    // Set before any check because refuse names the planet in its message. A refusal after the
    // grid check leaves the surface partly overwritten, so a false result means its contents must
    // not be used.
    m_planet = planet;
    ImageReader in(data, size);
    auto refuse = [&](const char* what) {
        DebugError("Surface image of %s: %s", m_planet ? m_planet->GetName().c_str() : "a planet", what);
        if (consumed != nullptr) {
            *consumed = in.Position();
        }
        return false;
    };

    int32_t width = 0;
    int32_t height = 0;
    in.Int(width);
    in.Int(height);
    // Negative sides are rejected before the casts to unsigned, and the size is tested before
    // anything is allocated. A 12 by 6 grid needs at least 72 x 25 = 1800 bytes.
    if (width < 0 || height < 0 || width > kMaxGridSide || height > kMaxGridSide ||
        !in.Fits(static_cast<uint64_t>(width) * static_cast<uint64_t>(height), kMinTileBytes)) {
        return refuse("the grid does not fit the image");
    }
    // The queue and counts are appended to further down, so old entries would otherwise mix with
    // those of the image.
    Reset();
    ResizeGrid(width, height);
    // The record key each tile carried in the image, also where the record is unknown: the queue's
    // entries are written against it.
    std::vector<int32_t> storedKeys(m_tiles.size(), -1);
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            PlanetTile& tile = *Tile(x, y);
            const size_t index = static_cast<size_t>(&tile - m_tiles.data());
            if (in.ReadInt() != 0) {
                // Kept even when LoadImprovement returns nothing, since the queue entries below
                // need it to know whether a block follows.
                storedKeys[index] = in.ReadInt();
                tile.improvement = LoadImprovement(in, storedKeys[index], version);
            }
            in.Int(tile.bonusCode);
            in.Float(tile.bonusMultiplier);
            in.Int(tile.level);
            in.Int(tile.terrain);
            in.Byte(tile.agentPresent);
            in.Int(tile.agentOwner);
            // Level 0 overrides the stored class: a tile read with level 0 and terrain 7 becomes
            // kTerrainUsable.
            if (tile.level == 0) {
                tile.terrain = kTerrainUsable;
            }
        }
    }
    auto storedKeyAt = [&](int32_t x, int32_t y) {
        const PlanetTile* tile = Tile(x, y);
        return tile ? storedKeys[static_cast<size_t>(tile - m_tiles.data())] : -1;
    };

    // Images of old versions may name the construction apart from the queue.
    if (in.ReadInt() != 0) {
        const int32_t x = in.ReadInt();
        const int32_t y = in.ReadInt();
        const int32_t key = in.ReadInt();
        IPlanetImprovement* onTile = GetImprovement(x, y);
        // InGrid is needed besides the key: outside the grid storedKeyAt gives -1, which would
        // match a stored key of -1 and leave a block unread.
        if (storedKeyAt(x, y) == key && InGrid(x, y)) {
            // May be empty when the tile's improvement was dropped; even so, no block is read, as
            // the tile's stored key matched.
            m_currentConstruction = CoreRef<IPlanetImprovement>(onTile);
        } else {
            m_currentConstruction = LoadImprovement(in, key, version);
        }
    }

    uint32_t queueLength = 0;
    if (!in.ReadCount(queueLength, kQueueEntryBytes)) {
        return refuse("the build queue does not fit the image");
    }
    for (uint32_t i = 0; i < queueLength; ++i) {
        const int32_t x = in.ReadInt();
        const int32_t y = in.ReadInt();
        const int32_t key = in.ReadInt();
        CoreRef<IPlanetImprovement> entry;
        // Applies only if the flag above named a construction. Save writes that flag as 0, so its
        // images go on to the next two cases.
        if (m_currentConstruction && m_currentConstruction->GetPosition() == SurfacePos{x, y}) {
            entry = m_currentConstruction;
        } else if (InGrid(x, y) && storedKeyAt(x, y) == key) {
            // Shares the tile's object instead of making a second one, so progress on the queue
            // entry shows on the tile.
            entry = CoreRef<IPlanetImprovement>(GetImprovement(x, y));
        } else {
            entry = LoadImprovement(in, key, version);
        }
        // Dropped improvements leave no gap: three stored entries with one unknown record give a
        // queue of two.
        if (entry) {
            m_buildQueue.push_back(std::move(entry));
        }
    }

    in.Text(m_descriptionName);
    uint32_t countEntries = 0;
    if (!in.ReadCount(countEntries, kCountEntryBytes)) {
        return refuse("the placement counts do not fit the image");
    }
    for (uint32_t i = 0; i < countEntries; ++i) {
        std::string name;
        in.Text(name);
        // A name stored twice keeps its last count.
        m_improvementCounts[name] = in.ReadInt();
    }
    in.Int(m_samplesPerTile);
    in.Text(m_heightMapName);
    if (version >= kVersionSurfaceFlips) {
        m_flipHorizontal = in.ReadByte() != 0;
        m_flipVertical = in.ReadByte() != 0;
        in.Int(m_terrainTileOffset);
    } else {
        // Reset leaves these three fields alone, so an older image must set them itself or the
        // previous surface's values would remain.
        m_flipHorizontal = false;
        m_flipVertical = false;
        m_terrainTileOffset = 0;
    }
    // A surface read on past its end would be played with zeroed tiles (every tile usable, no
    // improvements): the image is refused instead, and with it the planet's.
    if (in.Failed()) {
        return refuse("the image is cut short");
    }
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    return true;
}
