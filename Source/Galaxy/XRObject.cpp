// The map object base: flags with their notices, distances and directions, visibility caches,
// sensor footprints and the common saved image.
#include "Galaxy/XRObject.h"

#include "Foundation/SavedImage.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/SensorGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {
// Gives map objects their shared behaviour on a map measured in world units, tiles and sectors.
// Changes of position, activity and selection are reported through Notify, which stays silent for
// an object flagged off the map. Visibility is worked out from the mapper's sensor grid and view
// rectangle and left in cache fields, so these hold the result of the last check, not a live
// answer. The free functions at the end change the current player's sensor sources first and
// refresh the sectors after. Load sets the position directly, so UpdateSector has to follow it, as
// in LoadBaseImage.
constexpr float kPi = std::numbers::pi_v<float>;

// Yaw of each facing 0-7.
constexpr float kFacingYaw[8] = {kPi, 5 * kPi / 4, 3 * kPi / 2, 7 * kPi / 4, 0.0f, kPi / 4, kPi / 2, 3 * kPi / 4};

// For an offset of 3 by 4 tiles the Manhattan metric gives 7, the Euclidean fallback 5, and any
// other metric value the longer side, 4. The Euclidean result is cut to a whole number: 1 by 1
// gives 1 in the fallback, not 1.41.
int64_t Distance(int64_t dx, int64_t dy, int32_t metric) {
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    if (metric == kMetricManhattan) {
        return dx + dy;
    }
    if (metric == kMetricEuclidean) {
        if (classGalaxy* galaxy = GetGalaxy()) {
            return static_cast<int64_t>(
                galaxy->tileDistances.Get(static_cast<uint32_t>(dx), static_cast<uint32_t>(dy)));
        }
        return static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    }
    return std::max(dx, dy);
}

// Tile of a world coordinate: truncated toward zero, then divided without sign, so that a
// negative coordinate lands far outside the map.
uint32_t WorldToTile(float coordinate, const CSectorMapper* mapper) {
    // The step through int32_t matters, since converting a negative float straight to unsigned is
    // undefined. Without a mapper, -150 becomes 4294967146 and then tile 42949671.
    const uint32_t world = static_cast<uint32_t>(static_cast<int32_t>(coordinate));
    return mapper ? mapper->WorldToTileX(world) : world / 100u;
}

// Positions are turned into tiles and sectors through 32-bit integers: a saved position must be
// finite and well inside that range (the widest map is a few tens of thousands of units across).
constexpr float kFarthestSavedCoordinate = 16777216.0f;

bool IsSavedCoordinate(float value) {
    return std::isfinite(value) && std::fabs(value) < kFarthestSavedCoordinate;
}
} // namespace

// The tolerance holds for each axis separately, not for the distance between the points. A NaN in
// either vector makes them unequal, because a comparison with NaN is false.
int32_t Vec3NearlyEqual(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= 0.0001f && std::fabs(a.y - b.y) <= 0.0001f && std::fabs(a.z - b.z) <= 0.0001f;
}

float Vec3Length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3 Vec3Normalize(const Vec3& v) {
    const float length = Vec3Length(v);
    return Vec3{v.x / length, v.y / length, v.z / length};
}

XRObject::XRObject() {
    // The kind is still "plain" here, so the map view drops these notices.
    SetActive(1);
    SetSelected(0);
    m_flags &= ~kObjectCycleMark;
}

// The derived part of the object is already destroyed when this runs, so a receiver of the notice
// can rely only on what belongs to XRObject.
XRObject::~XRObject() {
    Notify(kNoticeDestroyed);
    m_sectorMapper = nullptr;
}

void XRObject::Notify(int32_t code) {
    if ((m_flags & kObjectOffMap) != 0) {
        return;
    }
    MapViewHooks().NotifyMapViewObject(code, this);
}

void XRObject::SetPosition(const Vec3& position) {
    m_position = position;
    if (!IsActive()) {
        return;
    }
    if (m_kind == kKindDestinationCursor && m_owner != g_currentPlayer) {
        return;
    }
    Notify(kNoticeMoved);
}

void XRObject::SetPositionXYZ(float x, float y, float z) {
    XRObject::SetPosition(Vec3{x, y, z});
}

// A facing outside 0 to 7 keeps the earlier rotation. DirectionBetween returns 8 for two equal
// tiles, so SetFacing(8) stores the 8 but leaves the object turned as it was.
void XRObject::UpdateRotation() {
    if (m_facing >= 0 && m_facing < 8) {
        m_rotation = FacingRotation(m_facing);
    }
}

Vec3 XRObject::FacingRotation(int32_t facing) {
    return Vec3{0.0f, kFacingYaw[facing & 7], 0.0f};
}

void XRObject::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateObjectSector(this);
    }
}

float XRObject::GetDistanceToPoint(const Vec3& point, int32_t metric) const {
    const float dx = std::fabs(m_position.x - point.x);
    const float dy = std::fabs(m_position.y - point.y);
    if (metric == kMetricManhattan) {
        return dx + dy;
    }
    if (metric == kMetricEuclidean) {
        // The offsets lose their fractions before the distance is taken: 3.9 by 4.9 is measured as
        // 3 by 4. The other metrics keep the fractions.
        return static_cast<float>(Distance(static_cast<int64_t>(dx), static_cast<int64_t>(dy), metric));
    }
    return std::max(dx, dy);
}

int32_t XRObject::GetTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t metric) const {
    return static_cast<int32_t>(Distance(int64_t{x2} - x1, int64_t{y2} - y1, metric));
}

int32_t XRObject::GetDistanceToTile(int32_t tileX, int32_t tileY, int32_t metric) const {
    return GetTileDistance(GetTileX(), GetTileY(), tileX, tileY, metric);
}

int32_t XRObject::GetTileDistanceToPoint(const Vec3& point, int32_t metric) const {
    const int32_t tileX = static_cast<int32_t>(WorldToTile(point.x, m_sectorMapper));
    const int32_t tileY = static_cast<int32_t>(WorldToTile(point.y, m_sectorMapper));
    return GetTileDistance(GetTileX(), GetTileY(), tileX, tileY, metric);
}

// -1 marks a null object. It is smaller than any real distance, so a caller testing for nearness
// has to rule it out first.
int32_t XRObject::GetDistanceTo(const XRObject* other, int32_t metric) const {
    if (other == nullptr) {
        return -1;
    }
    if (other == this) {
        return 0;
    }
    return GetTileDistance(GetTileX(), GetTileY(), other->GetTileX(), other->GetTileY(), metric);
}

// Shares m_hiddenCache with IsHidden, so the field holds the answer of whichever ran last, be it
// for a point or for the object itself.
int32_t XRObject::IsPointHidden(const Vec3& point, int32_t) {
    if (m_owner == g_currentPlayer) {
        m_hiddenCache = 0;
        return 0;
    }
    const int32_t tileX = static_cast<int32_t>(static_cast<int32_t>(point.x) / 100);
    const int32_t tileY = static_cast<int32_t>(static_cast<int32_t>(point.y) / 100);
    const bool explored = m_sectorMapper && m_sectorMapper->GetSensorGrid().IsExplored(tileX, tileY);
    m_hiddenCache = explored ? 0 : 1;
    return m_hiddenCache;
}

int32_t XRObject::IsHidden(int32_t) {
    if (m_owner == g_currentPlayer) {
        m_hiddenCache = 0;
        return 0;
    }
    const bool explored = m_sectorMapper && m_sectorMapper->GetSensorGrid().IsExplored(GetTileX(), GetTileY());
    m_hiddenCache = explored ? 0 : 1;
    return m_hiddenCache;
}

void XRObject::SetCycleMark(bool on) {
    m_flags = on ? (m_flags | kObjectCycleMark) : (m_flags & ~kObjectCycleMark);
}

int32_t XRObject::GetExploredBy(int32_t slot) const {
    return slot >= 0 && slot < kMaxCivs ? m_exploredBy[slot] : 0;
}

void XRObject::SetExploredBy(int32_t slot, int32_t value) {
    if (slot >= 0 && slot < kMaxCivs) {
        m_exploredBy[slot] = value;
    }
}

void XRObject::SetActive(int32_t on) {
    if (on) {
        // The flag has to be set before CheckOnScreen, which calls UpdateInCamera(1) and gets 0
        // for an inactive object; set later, a visible object would be hidden instead of shown.
        m_flags |= kObjectActive;
        if (m_kind == kKindDestinationCursor) {
            Notify(m_owner == g_currentPlayer ? kNoticeShow : kNoticeHide);
        } else {
            Notify(CheckOnScreen(g_currentPlayer) == 1 ? kNoticeShow : kNoticeHide);
        }
        return;
    }
    if (IsSelected()) {
        MapViewHooks().DeselectMapObject(this);
    }
    m_flags &= ~kObjectActive;
    if (m_kind == kKindDestinationCursor && m_owner != g_currentPlayer) {
        return;
    }
    Notify(kNoticeHide);
}

void XRObject::SetSelected(int32_t on) {
    if (on) {
        m_flags |= kObjectSelected;
        Notify(kNoticeSelected);
    } else {
        m_flags &= ~kObjectSelected;
        Notify(kNoticeDeselected);
    }
}

void XRObject::SetDestroyed(int32_t value) {
    m_destroyed = value;
    if (IsSelected()) {
        m_flags &= ~kObjectSelected;
        Notify(kNoticeDeselected);
    }
    Notify(kNoticeHide);
}

void XRObject::NotifyInfoChanged() {
    Notify(kNoticeInfoChanged);
}

int32_t XRObject::SetSectorKey(int32_t key) {
    const int32_t old = m_sectorKey;
    m_previousSectorKey = old;
    m_sectorKey = key;
    return old;
}

int32_t XRObject::InBounds() const {
    if (m_sectorMapper == nullptr) {
        DebugMessage("Warning: No sector mapper in XRObject::InBounds");
        return 0;
    }
    return m_sectorMapper->IsPositionInMap(m_position) ? 1 : 0;
}

// The sign is tested after truncation, so -0.5 still lies on tile 0 while -1.0 gives -1. That test
// also keeps negative positions out of the unsigned conversion, which would turn them into huge
// tile numbers.
int32_t XRObject::GetTileX() const {
    const int32_t whole = static_cast<int32_t>(m_position.x);
    if (whole < 0) {
        return -1;
    }
    return static_cast<int32_t>(WorldToTile(m_position.x, m_sectorMapper));
}

int32_t XRObject::GetTileY() const {
    const int32_t whole = static_cast<int32_t>(m_position.y);
    if (whole < 0) {
        return -1;
    }
    return static_cast<int32_t>(m_sectorMapper ? m_sectorMapper->WorldToTileY(static_cast<uint32_t>(whole))
                                               : static_cast<uint32_t>(whole) / 100u);
}

// This and the three getters after it use the mapper unchecked, so they may be called only once
// one is set. They don't screen negative positions as GetTileX does.
int32_t XRObject::GetSectorX() const {
    return static_cast<int32_t>(
        m_sectorMapper->WorldToSectorX(static_cast<uint32_t>(static_cast<int32_t>(m_position.x))));
}

int32_t XRObject::GetSectorY() const {
    return static_cast<int32_t>(
        m_sectorMapper->WorldToSectorY(static_cast<uint32_t>(static_cast<int32_t>(m_position.y))));
}

int32_t XRObject::GetLocalTileX() const {
    return static_cast<int32_t>(
        m_sectorMapper->WorldToLocalTileX(static_cast<uint32_t>(static_cast<int32_t>(m_position.x))));
}

int32_t XRObject::GetLocalTileY() const {
    return static_cast<int32_t>(
        m_sectorMapper->WorldToLocalTileY(static_cast<uint32_t>(static_cast<int32_t>(m_position.y))));
}

void XRObject::MoveToTile(int32_t tileX, int32_t tileY) {
    SetPositionXYZ(static_cast<float>(tileX * 100 + 50), static_cast<float>(tileY * 100 + 50), 0.0f);
}

void XRObject::SnapToTileCenter() {
    const int32_t centreX = GetTileX() * 100 + 50;
    const int32_t centreY = GetTileY() * 100 + 50;
    // Compared in whole units, so 350.7 counts as centred and neither moves the object nor sends a
    // notice. A coordinate of -1 or below belongs to tile -1 and snaps to -50.
    if (static_cast<int32_t>(m_position.x) != centreX || static_cast<int32_t>(m_position.y) != centreY) {
        SetPositionXYZ(static_cast<float>(centreX), static_cast<float>(centreY), 0.0f);
    }
}

int32_t XRObject::IsWithinTiles(int32_t range, int32_t tileX, int32_t tileY) const {
    return std::llabs(int64_t{tileX} - GetTileX()) <= range && std::llabs(int64_t{tileY} - GetTileY()) <= range;
}

// Counts in eighths of a turn from 0 toward smaller y, through 2 toward smaller x and 4 toward
// larger y, to 6 toward larger x; odd numbers are the diagonals and 8 means the same tile. Only
// the signs of the offsets count, so going from (0, 0) to (1, 10) gives 5 just as going to (1, 1)
// does.
int32_t XRObject::DirectionBetween(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    if (bx == ax) {
        return by == ay ? 8 : (by < ay ? 0 : 4);
    }
    if (bx < ax) {
        return by == ay ? 2 : (by < ay ? 1 : 3);
    }
    return by == ay ? 6 : (by < ay ? 7 : 5);
}

int32_t XRObject::GetDirectionToTile(int32_t tileX, int32_t tileY) const {
    return DirectionBetween(GetTileX(), GetTileY(), tileX, tileY);
}

int32_t XRObject::GetDirectionTo(const Vec3& point) const {
    if (m_sectorMapper == nullptr) {
        DebugMessage("WARNING: XRObject:GetDirectionTo - Sector Mapper is NULL");
    }
    const int32_t tileX = static_cast<int32_t>(WorldToTile(point.x, m_sectorMapper));
    const int32_t tileY = static_cast<int32_t>(
        m_sectorMapper ? m_sectorMapper->WorldToTileY(static_cast<uint32_t>(static_cast<int32_t>(point.y)))
                       : static_cast<uint32_t>(static_cast<int32_t>(point.y)) / 100u);
    return GetDirectionToTile(tileX, tileY);
}

void XRObject::SetFacing(int32_t facing) {
    m_facing = facing;
    UpdateRotation();
}

int32_t XRObject::UpdateInCamera(int32_t onlyIfActive) {
    if (onlyIfActive && !IsActive()) {
        return 0;
    }
    m_inCameraCache = 0;
    if (m_sectorMapper == nullptr) {
        return 0;
    }
    int32_t highY = 0, lowY = 0, lowX = 0, highX = 0;
    m_sectorMapper->GetViewRect(highY, lowY, lowX, highX);
    const int32_t x = static_cast<int32_t>(m_position.x);
    const int32_t y = static_cast<int32_t>(m_position.y);
    // The object counts as a square reaching 50 units to each side, so it is in view as soon as it
    // touches the rectangle: with lowX at 1000, an x of 950 is in and 949 is out.
    if (x + 50 >= lowX && x - 50 <= highX && y - 50 <= highY && y + 50 >= lowY) {
        m_inCameraCache = 1;
    }
    return m_inCameraCache;
}

int32_t XRObject::CheckOnScreen(int32_t viewer) {
    if (m_sectorMapper == nullptr) {
        return 0;
    }
    // The tests run from left to right and stop at the first failure, so m_inCameraCache is
    // refreshed only for an object that is in bounds and not hidden.
    m_onScreenCache = (InBounds() && !IsHidden(viewer) && UpdateInCamera(1)) ? 1 : 0;
    return m_onScreenCache;
}

// Returns -1 for an object without an owner. Another player's object never changes the sensor grid
// here: adding ends early with 0, and removal only reaches the list update at the end.
int32_t XRObject::UpdateSensorStamp(int32_t remove) {
    if (m_owner == -1) {
        return -1;
    }
    if (m_owner != g_currentPlayer) {
        if (!remove) {
            return 0;
        }
    } else if (remove) {
        RemoveSensorFootprint(this);
    } else {
        const int32_t tileX = GetTileX();
        const int32_t tileY = GetTileY();
        MoveSensorFootprint(m_owner, GetSensorRange(), tileX, tileY, m_stampTileX, m_stampTileY);
        m_stampTileX = tileX;
        m_stampTileY = tileY;
        Notify(kNoticeInfoChanged);
        Notify(IsHidden(g_currentPlayer) ? kNoticeHide : kNoticeShow);
    }
    InterfaceHooks().UpdatePlanetInPlanetShipList(this, false);
    return 0;
}

uint32_t XRObject::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Text(m_name);
    out.Int(m_id);
    out.Int(m_owner);
    out.Int(m_kind);
    out.Int(IsActive() ? 1 : 0);
    out.Int(IsSelected() ? 1 : 0);
    out.Int(HasCycleMark() ? 1 : 0);
    out.Int(m_omitPosition);
    if (m_omitPosition == 0) {
        // Position, a zero vector, rotation and another zero vector.
        const Vec3 zero;
        for (const Vec3* v : {&m_position, &zero, &m_rotation, &zero}) {
            out.Float(v->x);
            out.Float(v->y);
            out.Float(v->z);
        }
        out.Int(m_facing);
        out.Int(m_sensorRange);
        out.Int(m_stampTileX);
        out.Int(m_stampTileY);
    }
    // The number of entries isn't saved, so reader and writer must agree on the size of
    // m_exploredBy.
    for (int32_t flag : m_exploredBy) {
        out.Int(flag);
    }
    return out.EndBlock(start);
}

bool XRObject::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t) {
    ImageReader in(bytes, count);
    auto readVec = [&in]() {
        Vec3 v;
        v.x = in.ReadFloat();
        v.y = in.ReadFloat();
        v.z = in.ReadFloat();
        return v;
    };
    in.Text(m_name);
    m_id = in.ReadInt();
    m_owner = in.ReadInt();
    m_kind = in.ReadInt();
    // Owner and kind must be in place by now, because SetActive looks at both to choose its
    // notice.
    SetActive(in.ReadInt() != 0 ? 1 : 0);
    if (in.ReadInt() != 0) {
        m_flags |= kObjectSelected;
        Notify(kNoticeSelected);
    } else {
        m_flags &= ~kObjectSelected;
        Notify(kNoticeDeselected);
    }
    SetCycleMark(in.ReadInt() != 0);
    m_omitPosition = in.ReadInt();
    bool placed = true;
    if (m_omitPosition == 0) {
        const Vec3 position = readVec();
        // A bad position is reported and not stored, but reading goes on to the end, so that
        // consumed still covers the whole image; the return value then tells of the failure.
        placed = IsSavedCoordinate(position.x) && IsSavedCoordinate(position.y) && IsSavedCoordinate(position.z);
        if (placed) {
            m_position = position;
        } else {
            DebugError("Map object image: the position (%g, %g, %g) is no place on a map", position.x, position.y,
                       position.z);
        }
        readVec();
        m_rotation = readVec();
        readVec();
        m_facing = in.ReadInt();
        m_sensorRange = in.ReadInt();
        m_stampTileX = in.ReadInt();
        m_stampTileY = in.ReadInt();
    }
    for (int32_t& flag : m_exploredBy) {
        flag = in.ReadInt();
    }
    consumed = in.Position();
    return !in.Failed() && placed;
}

bool XRObject::LoadBaseImage(ImageReader& in, int32_t version, const char* kindName) {
    const uint8_t* base = nullptr;
    uint32_t length = 0;
    if (!in.ReadBlock(base, length)) {
        DebugError("%s image: the base image is longer than the image", kindName);
        return false;
    }
    uint32_t consumed = 0;
    // The qualified name runs this class's Load even when a derived class overrides it. consumed
    // isn't used afterwards, since ReadBlock has already set the limits of the base image.
    const bool ok = XRObject::Load(base, length, consumed, version);
    UpdateSector();
    if (!ok) {
        DebugError("%s image: the base image is cut short", kindName);
    }
    return ok;
}

namespace {
// The objects on the tiles a sensor footprint changed are shown or hidden by what the player's
// sensors now see: a planet, star or anomaly comes out of the fog once its tile is explored, a
// foreign ship shows while a sensor covers its tile. Each object keeps that answer, which first
// contact, the lookups and the map read.
void RefreshObjectsSeenOn(CSectorMapper& mapper, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    const auto perColumn = static_cast<int32_t>(std::max(mapper.GetTilesPerSectorAcross(), 1u));
    const auto perRow = static_cast<int32_t>(std::max(mapper.GetTilesPerSectorDown(), 1u));
    const auto lastColumn = static_cast<int32_t>(mapper.GetSectorsAcross()) - 1;
    const auto lastRow = static_cast<int32_t>(mapper.GetSectorsDown()) - 1;
    // A map without sectors leaves nothing to refresh, and std::clamp with an upper bound below
    // the lower one is undefined.
    if (lastColumn < 0 || lastRow < 0) {
        return;
    }
    // Tiles are turned into sectors by division: with 10 tiles to a sector, tiles 17 to 33 become
    // sectors 1 to 3. Clamping catches callers whose rectangle runs past the map's edge.
    mapper.RefreshSectorVisibility(std::clamp(fromX / perColumn, 0, lastColumn), std::clamp(fromY / perRow, 0, lastRow),
                                   std::clamp(toX / perColumn, 0, lastColumn), std::clamp(toY / perRow, 0, lastRow));
}
} // namespace

void RemoveSensorFootprint(XRObject* object) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (object == nullptr || mapper == nullptr || object->GetOwner() != g_currentPlayer) {
        return;
    }
    CSensorGrid& grid = mapper->GetSensorGrid();
    const int32_t x = object->GetTileX(), y = object->GetTileY();
    const auto& sources = grid.GetSources();
    const auto source = std::find_if(sources.begin(), sources.end(),
                                     [&](const CSensorGrid::Source& s) { return s.x == x && s.y == y; });
    // The radius has to be read before the source is removed. It is rounded up, so 2.5 reaches 3
    // tiles, and capped at 10000 to keep the conversion to int32_t in range.
    const int32_t reach = source != sources.end() && source->radius > 0.0f
                              ? static_cast<int32_t>(std::ceil(std::min(source->radius, 1.0e4f)))
                              : 0;
    // Removal stands first so that it is tried even with a reach of 0; only the refresh depends on
    // both.
    if (grid.RemoveSensorSource(x, y) && reach > 0) {
        RefreshObjectsSeenOn(*mapper, std::max(x - reach, 0), std::max(y - reach, 0), x + reach, y + reach);
    }
}

void MoveSensorFootprint(int32_t owner, int32_t radius, int32_t tileX, int32_t tileY, int32_t oldTileX,
                         int32_t oldTileY) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr || owner != g_currentPlayer) {
        return;
    }
    CSensorGrid& grid = mapper->GetSensorGrid();
    const bool hadOld = oldTileX != -1 && oldTileY != -1;
    if (hadOld) {
        // Sources are removed by tile, so the old one must go first: for an object that stayed on
        // its tile, the other order could take away the new one.
        grid.RemoveSensorSource(oldTileX, oldTileY);
    }
    grid.AddSensorSource(tileX, tileY, static_cast<float>(radius));
    // One rectangle covers both footprints: from tile (10, 10) to (12, 9) with radius 3 it runs
    // from 7 to 15 across and 6 to 13 down.
    const int32_t fromX = hadOld ? std::min(tileX, oldTileX) : tileX;
    const int32_t fromY = hadOld ? std::min(tileY, oldTileY) : tileY;
    const int32_t toX = hadOld ? std::max(tileX, oldTileX) : tileX;
    const int32_t toY = hadOld ? std::max(tileY, oldTileY) : tileY;
    MapViewHooks().RefreshMapTiles(std::max(fromX - radius, 0), std::max(fromY - radius, 0), std::max(toX + radius, 0),
                                   std::max(toY + radius, 0));
    RefreshObjectsSeenOn(*mapper, std::max(fromX - radius, 0), std::max(fromY - radius, 0), std::max(toX + radius, 0),
                         std::max(toY + radius, 0));
}
