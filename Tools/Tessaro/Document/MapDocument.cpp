/*
 * Keeps the map's objects, their reserved tiles and the links between them in step. Placing runs
 * every test first, and only then creates the object, reserves its tile and appends it to the list
 * that owns it. Removing goes the other way: links to the object are cut, its position is read,
 * and then it is destroyed and its tile released. Stars and the homeworld table refer to objects
 * by plain pointers, so that order matters. Coordinates are tiles, counted over the whole map.
 */
#include "MapDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// The Euclidean distance between two tiles, truncated toward zero.
int32_t TruncatedTileDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Working in double keeps the differences and squares from overflowing. Truncation widens a
    // limit: 3 columns and 2 rows apart is 3.6, which counts as 3.
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

// Compares addresses only. On true the object has been destroyed, so callers must read what they
// need from it beforehand.
template <class T> bool TakeFromList(std::vector<std::unique_ptr<T>>& list, const T* object) {
    auto found = std::find_if(list.begin(), list.end(), [object](const auto& held) { return held.get() == object; });
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

template <class T> T* FindInListAt(const std::vector<std::unique_ptr<T>>& list, int32_t x, int32_t y) {
    for (const auto& object : list) {
        if (object->GetX() == x && object->GetY() == y) {
            return object.get();
        }
    }
    return nullptr;
}
} // namespace

CXRMap::~CXRMap() {
    DeleteAllObjects();
}

void CXRMap::SetMapSize(int32_t sizeIndex) {
    // A bad index is ignored without a status. Index 3, for example, gives a square map of 8 by 8
    // sectors.
    if (sizeIndex < 0 || sizeIndex >= static_cast<int32_t>(kMapSizeTable.size())) {
        return;
    }
    m_sizeIndex = sizeIndex;
    m_width = kMapSizeTable[static_cast<size_t>(sizeIndex)];
    m_height = m_width;
}

int32_t CXRMap::SetDimensions(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > kMaxSectors || height > kMaxSectors) {
        return E_MAP_INVALIDARG;
    }
    // The size index is not touched here; the tile area follows from width and height alone.
    m_width = width;
    m_height = height;
    return 0;
}

CXRPlanet* CXRMap::GetHomeworld(int32_t slot) const {
    if (slot < 0 || slot >= kMapRaceCount) {
        return nullptr;
    }
    return m_homeworlds[static_cast<size_t>(slot)];
}

int32_t CXRMap::SetHomeworld(int32_t slot, CXRPlanet* planet) {
    if (slot < 0 || slot >= kMapRaceCount) {
        return E_MAP_FAIL;
    }
    // A null planet skips this search and just empties the slot. Moving a planet from slot 2 to
    // slot 5 leaves slot 2 empty.
    if (planet != nullptr) {
        // Every slot, the last one included: a planet is the homeworld of one race at most.
        for (CXRPlanet*& held : m_homeworlds) {
            if (held == planet) {
                held = nullptr;
            }
        }
    }
    m_homeworlds[static_cast<size_t>(slot)] = planet;
    return 0;
}

bool CXRMap::OnMap(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < GetTileColumns() && y < GetTileRows();
}

// Tests bounds, then the edge margin, then occupation, and returns the status of the first that
// fails. With check false only the bounds count.
int32_t CXRMap::CanPlaceAt(int32_t x, int32_t y, bool check) const {
    if (!OnMap(x, y)) {
        return E_MAP_INVALIDARG;
    }
    if (!check) {
        return 0;
    }
    // With 60 columns and a margin of 3, columns 3 to 56 are allowed. A map under 7 tiles across
    // has no allowed tile.
    if (x < kEdgeMargin || x >= GetTileColumns() - kEdgeMargin || y < kEdgeMargin || y >= GetTileRows() - kEdgeMargin) {
        return E_MAP_NEAR_EDGE;
    }
    // Both tests are needed: ReserveTiles can block a tile that holds no object, and
    // ClearReservedTiles leaves objects standing on tiles that are no longer reserved.
    if (FindObjectAt(x, y) != nullptr || IsTileReserved(x, y)) {
        return E_MAP_TILE_TAKEN;
    }
    return 0;
}

// Takes the tile coordinates of the sector's top left corner, not sector numbers. One unusable
// tile is enough, and the edge margin counts, so a sector on the map's rim is blocked even when
// empty.
bool CXRMap::IsSectorBlocked(int32_t x0, int32_t y0) const {
    for (int32_t y = y0; y < y0 + m_tilesPerSector; ++y) {
        for (int32_t x = x0; x < x0 + m_tilesPerSector; ++x) {
            if (CanPlaceAt(x, y, true) != 0) {
                return true;
            }
        }
    }
    return false;
}

void CXRMap::ReserveTiles(int32_t x, int32_t y, int32_t r) {
    // A radius of zero or less reserves the single tile, which PlaceSimpleObject relies on. A
    // radius of 1 reserves 9 tiles. Neither bounds nor earlier reservations are tested, and a tile
    // reserved twice is stored once, so one release frees it.
    if (r <= 0) {
        m_occupied.insert({x, y});
        return;
    }
    for (int32_t i = x - r; i <= x + r; ++i) {
        for (int32_t j = y - r; j <= y + r; ++j) {
            m_occupied.insert({i, j});
        }
    }
}

// Searches the kinds in a fixed order with stars first. If objects of two kinds share a tile, the
// earlier kind in this order is returned.
CXRMapObject* CXRMap::FindObjectAt(int32_t x, int32_t y) const {
    if (CXRMapObject* found = FindInListAt(m_stars, x, y)) {
        return found;
    }
    if (CXRMapObject* found = FindInListAt(m_planets, x, y)) {
        return found;
    }
    if (CXRMapObject* found = FindInListAt(m_resources, x, y)) {
        return found;
    }
    if (CXRMapObject* found = FindInListAt(m_ships, x, y)) {
        return found;
    }
    if (CXRMapObject* found = FindInListAt(m_fields, x, y)) {
        return found;
    }
    return FindInListAt(m_crystals, x, y);
}

CXRStar* CXRMap::FindStarAt(int32_t x, int32_t y) const {
    // The cast is enough because FindObjectAt looks through the stars first: any other kind in the
    // answer means no star stands there.
    return dynamic_cast<CXRStar*>(FindObjectAt(x, y));
}

CXRPlanet* CXRMap::FindPlanetAt(int32_t x, int32_t y) const {
    return FindInListAt(m_planets, x, y);
}

CXRResource* CXRMap::FindResourceAt(int32_t x, int32_t y) const {
    return FindInListAt(m_resources, x, y);
}

CXRShip* CXRMap::FindShipAt(int32_t x, int32_t y) const {
    return FindInListAt(m_ships, x, y);
}

// Asteroid fields and crystals are left out, so a tile holding only one of these yields null.
// Planets come before stars here, unlike in FindObjectAt.
CXRMapObject* CXRMap::FindBlockingObjectAt(int32_t x, int32_t y) const {
    if (CXRMapObject* found = FindPlanetAt(x, y)) {
        return found;
    }
    if (CXRMapObject* found = FindResourceAt(x, y)) {
        return found;
    }
    if (CXRMapObject* found = FindStarAt(x, y)) {
        return found;
    }
    return FindShipAt(x, y);
}

CXRStar* CXRMap::FindNearestStar(int32_t x, int32_t y, int32_t r) const {
    const int32_t left = std::max(x - r, 0);
    const int32_t right = std::min(GetTileColumns() - 1, x + r);
    const int32_t top = std::max(y - r, 0);
    const int32_t bottom = std::min(GetTileRows() - 1, y + r);
    CXRStar* best = nullptr;
    int32_t bestDistance = 0;
    for (const auto& star : m_stars) {
        const int32_t sx = star->GetX();
        const int32_t sy = star->GetY();
        if (sx < left || sx > right || sy < top || sy > bottom) {
            continue;
        }
        // The square decides which stars qualify, this sum which one wins. With r = 3 a star 3
        // columns and 3 rows away still qualifies, at distance 6.
        const int32_t distance = std::abs(sx - x) + std::abs(sy - y);
        // The tile scan meets lower columns first, then lower rows, and on one tile the first star
        // of the list.
        if (best == nullptr || distance < bestDistance ||
            (distance == bestDistance && (sx < best->GetX() || (sx == best->GetX() && sy < best->GetY())))) {
            best = star.get();
            bestDistance = distance;
        }
    }
    return best;
}

CXRStar* CXRMap::FindNearestStarByTiles(int32_t x, int32_t y, int32_t r) const {
    CXRStar* best = nullptr;
    int32_t bestDistance = 0;
    // Columns run in the outer loop and only a strictly smaller distance replaces the best. This
    // order sets the tie rule that FindNearestStar reproduces, so the two must change together.
    for (int32_t i = std::max(x - r, 0); i <= std::min(GetTileColumns() - 1, x + r); ++i) {
        for (int32_t j = std::max(y - r, 0); j <= std::min(GetTileRows() - 1, y + r); ++j) {
            CXRStar* star = dynamic_cast<CXRStar*>(FindObjectAt(i, j));
            if (star == nullptr) {
                continue;
            }
            const int32_t distance = std::abs(i - x) + std::abs(j - y);
            if (best == nullptr || distance < bestDistance) {
                best = star;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// The match is exact, including case. Among stars of the same name the one added first is
// returned.
CXRStar* CXRMap::FindStarByName(const std::string& name) const {
    for (const auto& star : m_stars) {
        if (star->GetName() == name) {
            return star.get();
        }
    }
    return nullptr;
}

int32_t CXRMap::PlaceStar(int32_t x, int32_t y, CXRStar** created) {
    if (GetStarCount() >= kMaxStars) {
        return E_MAP_TOO_MANY_STARS;
    }
    if (const int32_t status = CanPlaceAt(x, y, true); status != 0) {
        return status;
    }
    for (const auto& star : m_stars) {
        // The distance is truncated before the comparison: 4 columns and 5 rows apart gives 6 and
        // is refused, 5 and 5 gives 7 and is allowed.
        if (TruncatedTileDistance(star->GetX(), star->GetY(), x, y) < kMinStarDistance) {
            return E_MAP_STAR_TOO_CLOSE;
        }
    }
    auto star = std::make_unique<CXRStar>();
    star->SetPosition(x, y);
    star->SetMap(this);
    m_occupied.insert({x, y});
    // The pointer is handed out before the move below empties the local owner. It stays valid when
    // the list grows, since the list holds pointers and not the stars themselves.
    if (created != nullptr) {
        *created = star.get();
    }
    m_stars.push_back(std::move(star));
    return 0;
}

int32_t CXRMap::AddPlanet(int32_t x, int32_t y, CXRPlanet** created) {
    if (GetPlanetCount() >= kMaxPlanets) {
        return E_MAP_TOO_MANY_PLANETS;
    }
    if (!OnMap(x, y)) {
        return E_MAP_INVALIDARG;
    }
    if (const int32_t status = CanPlaceAt(x, y, true); status != 0) {
        return status;
    }
    // The first star in list order within reach decides alone; if it refuses, no later star is
    // tried. Two can be in reach: with stars at (10,10) and (15,15), a planet at (12,13) is at
    // truncated distance 3 from both.
    CXRStar* chosen = nullptr;
    for (const auto& star : m_stars) {
        if (TruncatedTileDistance(star->GetX(), star->GetY(), x, y) > kPlanetStarReach) {
            continue;
        }
        if (star->GetPlanetCount() >= CXRStar::kMaxPlanets) {
            return E_MAP_STAR_FULL;
        }
        if (!star->IsPlanetSpotFree(x, y, 1)) {
            return E_MAP_PLANET_ADJACENT;
        }
        chosen = star.get();
        break;
    }
    if (chosen == nullptr) {
        return E_MAP_NO_STAR;
    }
    auto planet = std::make_unique<CXRPlanet>();
    // Every refusal lies above this line, so a refused planet leaves no reservation and no entry
    // with its star.
    m_occupied.insert({x, y});
    planet->SetPosition(x, y);
    chosen->AddPlanet(planet.get());
    planet->SetMap(this);
    if (created != nullptr) {
        *created = planet.get();
    }
    m_planets.push_back(std::move(planet));
    return 0;
}

namespace {
// Shared by the kinds that need no star to be placed. Limits on their number are the caller's task
// and must be tested before this call.
template <class T>
int32_t PlaceSimpleObject(CXRMap& map, std::vector<std::unique_ptr<T>>& list, int32_t x, int32_t y, T** created) {
    if (const int32_t status = map.CanPlaceAt(x, y, true); status != 0) {
        return status;
    }
    auto object = std::make_unique<T>();
    object->SetPosition(x, y);
    object->SetMap(&map);
    map.ReserveTiles(x, y, 0);
    if (created != nullptr) {
        *created = object.get();
    }
    list.push_back(std::move(object));
    return 0;
}
} // namespace

int32_t CXRMap::AddResource(int32_t x, int32_t y, CXRResource** created) {
    if (GetResourceCount() >= kMaxResources) {
        return E_MAP_TOO_MANY_RESOURCES;
    }
    return PlaceSimpleObject(*this, m_resources, x, y, created);
}

int32_t CXRMap::AddShip(int32_t x, int32_t y, CXRShip** created) {
    // Ships have no limit on their number, so only the tile rules can refuse one.
    return PlaceSimpleObject(*this, m_ships, x, y, created);
}

int32_t CXRMap::AddAsteroidField(int32_t x, int32_t y, CXRAsteroidField** created) {
    if (GetAsteroidFieldCount() >= kMaxAsteroidFields) {
        return E_MAP_TOO_MANY_ASTEROID_FIELDS;
    }
    // No star is looked up or linked here, unlike for a planet.
    return PlaceSimpleObject(*this, m_fields, x, y, created);
}

int32_t CXRMap::AddAscensionCrystal(int32_t x, int32_t y, CXRAscensionCrystal** created) {
    if (GetAscensionCrystalCount() >= kMaxAscensionCrystals) {
        return E_MAP_TOO_MANY_CRYSTALS;
    }
    return PlaceSimpleObject(*this, m_crystals, x, y, created);
}

int32_t CXRMap::RemovePlanet(CXRPlanet* planet) {
    if (planet == nullptr) {
        return E_MAP_INVALIDARG;
    }
    // The star and the homeworld table hold plain pointers to the planet, so both must let go
    // before it is destroyed below.
    if (CXRStar* star = planet->GetStar()) {
        star->RemovePlanet(planet);
    }
    for (CXRPlanet*& held : m_homeworlds) {
        if (held == planet) {
            held = nullptr;
        }
    }
    const int32_t x = planet->GetX();
    const int32_t y = planet->GetY();
    // The tile is released only if this document held the planet; otherwise a foreign planet could
    // free a tile that another object uses.
    if (TakeFromList(m_planets, planet)) {
        ReleaseTile(x, y);
    }
    return 0;
}

int32_t CXRMap::RemoveStar(CXRStar* star) {
    if (star == nullptr) {
        return E_MAP_INVALIDARG;
    }
    // The star's fields go with it, their tiles released: left behind they would keep their tiles
    // and point at a star that no longer exists.
    for (size_t i = 0; i < m_fields.size();) {
        if (m_fields[i]->GetStar() == star) {
            // The position is read from the field, so this must come before the erase. After the
            // erase the next field sits at index i, which is why i advances only in the other
            // branch.
            ReleaseTile(m_fields[i]->GetX(), m_fields[i]->GetY());
            m_fields.erase(m_fields.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The planets stay on the map and keep their tiles. Only their link is cut, before the star is
    // destroyed.
    for (const auto& planet : m_planets) {
        if (planet->GetStar() == star) {
            planet->DetachStar();
        }
    }
    const int32_t x = star->GetX();
    const int32_t y = star->GetY();
    if (TakeFromList(m_stars, star)) {
        ReleaseTile(x, y);
    }
    return 0;
}

int32_t CXRMap::RemoveAsteroidField(CXRAsteroidField* field) {
    if (field == nullptr) {
        return E_MAP_INVALIDARG;
    }
    // A field may have no star, as RemoveAllAsteroidFields can meet either kind.
    if (CXRStar* star = field->GetStar()) {
        star->RemoveAsteroidField(field);
    }
    const int32_t x = field->GetX();
    const int32_t y = field->GetY();
    if (TakeFromList(m_fields, field)) {
        ReleaseTile(x, y);
    }
    return 0;
}

namespace {
// For kinds that are removed without links to undo. The position is copied first because a
// successful take destroys the object.
template <class T> int32_t RemoveHeldObject(CXRMap& map, std::vector<std::unique_ptr<T>>& list, T* object) {
    if (object == nullptr) {
        return E_MAP_INVALIDARG;
    }
    const int32_t x = object->GetX();
    const int32_t y = object->GetY();
    if (TakeFromList(list, object)) {
        map.ReleaseTile(x, y);
    }
    return 0;
}
} // namespace

int32_t CXRMap::RemoveResource(CXRResource* resource) {
    return RemoveHeldObject(*this, m_resources, resource);
}

int32_t CXRMap::RemoveShip(CXRShip* ship) {
    return RemoveHeldObject(*this, m_ships, ship);
}

int32_t CXRMap::RemoveAscensionCrystal(CXRAscensionCrystal* crystal) {
    return RemoveHeldObject(*this, m_crystals, crystal);
}

int32_t CXRMap::RemoveAllStars() {
    while (!m_stars.empty()) {
        // Each pass removes the front star and its fields, so the loop ends. Planets remain
        // without a star, and fields linked to no star remain too.
        RemoveStar(m_stars.front().get());
    }
    return 0;
}

int32_t CXRMap::RemoveAllPlanets() {
    while (!m_planets.empty()) {
        // Going through RemovePlanet keeps stars, homeworlds and reserved tiles in step, which
        // clearing the list would not do.
        RemovePlanet(m_planets.front().get());
    }
    return 0;
}

int32_t CXRMap::RemoveAllResources() {
    while (!m_resources.empty()) {
        RemoveResource(m_resources.front().get());
    }
    return 0;
}

int32_t CXRMap::RemoveAllShips() {
    while (!m_ships.empty()) {
        RemoveShip(m_ships.front().get());
    }
    return 0;
}

int32_t CXRMap::RemoveAllAsteroidFields() {
    while (!m_fields.empty()) {
        RemoveAsteroidField(m_fields.front().get());
    }
    return 0;
}

int32_t CXRMap::RemoveAllAscensionCrystals() {
    while (!m_crystals.empty()) {
        RemoveAscensionCrystal(m_crystals.front().get());
    }
    return 0;
}

void CXRMap::DeleteAllObjects() {
    // The homeworld pointers go first, so none outlives its planet. Stars go last, after the
    // fields and planets that refer to them. Reservations remain, so CanPlaceAt still refuses
    // those tiles until they are released.
    m_homeworlds.fill(nullptr);
    m_fields.clear();
    m_planets.clear();
    m_crystals.clear();
    m_ships.clear();
    m_resources.clear();
    m_stars.clear();
}

int32_t CXRMap::Clear() {
    // Style 0 is the initial value and counts as no map. After a successful call style, size and
    // texts are unchanged.
    if (m_mapStyle == 0) {
        return E_MAP_NO_MAP;
    }
    DeleteAllObjects();
    return 0;
}
