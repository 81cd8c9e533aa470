// The base of every object that stands on the galaxy map: names, id, owner, kind, flag bits,
// position, facing, sensor range, sector bookkeeping and per-civilization exploration marks; the
// distance, direction and visibility questions; the common part of every saved object image;
// and the notices that tell the map view about each visible change.
#pragma once

#include "Core/Limits.h"
#include "Foundation/QVLinkedList.h"

#include <array>
#include <cstdint>
#include <string>

class CSectorMapper;
class ImageReader;
class MemBuffer;

// A world position or rotation: three float32.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// 1 when every component differs by at most 0.0001.
int32_t Vec3NearlyEqual(const Vec3& a, const Vec3& b);
float Vec3Length(const Vec3& v);
// Divides each component by the length; callers pass non-zero vectors.
Vec3 Vec3Normalize(const Vec3& v);

// Map-object kinds.
enum MapObjectKind : int32_t {
    kKindShip = 0,
    kKindStar = 1,
    kKindPlanet = 2,
    kKindAnomaly = 3,
    kKindResource = 4,
    kKindDestinationCursor = 5,
    kKindRallyPoint = 6,
    kKindAsteroidField = 7,
    kKindMiningBase = 8,
    kKindCrystal = 9,
    kKindPlain = 10,
};

// Flag bits of a map object.
constexpr uint32_t kObjectActive = 1u << 0;
constexpr uint32_t kObjectSelected = 1u << 1;
constexpr uint32_t kObjectCycleMark = 1u << 2;
// Notices held for the galaxy's flush at the start of the player's turn (not saved): information
// changed, bonus lines to rebuild, graphics to rebuild.
constexpr uint32_t kObjectInfoPending = 1u << 3;
constexpr uint32_t kObjectBonusLinesPending = 1u << 4;
constexpr uint32_t kObjectGraphicsPending = 1u << 5;
// An object made only for a calculation, never on the map: it sends the map view no notices.
constexpr uint32_t kObjectOffMap = 1u << 6;

// Distance metrics of the distance operations: dx + dy, the Euclidean length truncated, and
// (any other value) max(dx, dy).
constexpr int32_t kMetricManhattan = 1;
constexpr int32_t kMetricEuclidean = 2;
constexpr int32_t kMetricChebyshev = 0;

// Width of the explored-by table in a saved image.
constexpr int32_t kExploredByBytes = kCivTableBytes;

class XRObject : public QVLinkedList {
public:
    XRObject();
    // Sends the "object gone" notice.
    ~XRObject() override;
    XRObject(const XRObject&) = delete;
    XRObject& operator=(const XRObject&) = delete;

    // --- virtual operations, in their fixed order
    virtual int32_t GetOwner() const { return m_owner; }
    virtual void SetOwner(int32_t owner) { m_owner = owner; }
    // Stores the position; an active object announces the move.
    virtual void SetPosition(const Vec3& position);
    virtual void SetPositionXYZ(float x, float y, float z);
    // Does nothing in the base.
    virtual void Idle() {}
    // Rotation from the facing table for facings 0-7; any other facing keeps the rotation.
    virtual void UpdateRotation();
    // Re-files the object in its kind's sector bucket when its sector changed.
    virtual void UpdateSector();
    virtual float GetDistanceToPoint(const Vec3& point, int32_t metric) const;
    virtual int32_t GetTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t metric) const;
    virtual int32_t GetDistanceToTile(int32_t tileX, int32_t tileY, int32_t metric) const;
    // From the object's tile to the tile of a world point; needs the sector mapper.
    virtual int32_t GetTileDistanceToPoint(const Vec3& point, int32_t metric) const;
    // -1 for null, 0 for this object, else the distance between the two tiles.
    virtual int32_t GetDistanceTo(const XRObject* other, int32_t metric) const;
    virtual int32_t GetSensorRange() const { return m_sensorRange; }
    virtual void SetId(int32_t id) { m_id = id; }
    virtual void SetSectorMapper(CSectorMapper* mapper) { m_sectorMapper = mapper; }
    // Hidden tests: the owner decides whatever viewer is passed; the current player's objects
    // are never hidden, others are hidden on tiles the current player never explored.
    virtual int32_t IsPointHidden(const Vec3& point, int32_t viewer);
    virtual int32_t IsHidden(int32_t viewer);

    // --- names
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetUniqueKey() const { return m_uniqueKey; }
    void SetUniqueKey(const std::string& key) { m_uniqueKey = key; }
    const std::string& GetThumbnailPath() const { return m_thumbnailPath; }
    void SetThumbnailPath(const std::string& path) { m_thumbnailPath = path; }

    // --- identity and flags
    int32_t GetId() const { return m_id; }
    int32_t GetKind() const { return m_kind; }
    uint32_t GetFlags() const { return m_flags; }
    bool IsActive() const { return (m_flags & kObjectActive) != 0; }
    bool IsSelected() const { return (m_flags & kObjectSelected) != 0; }
    bool HasCycleMark() const { return (m_flags & kObjectCycleMark) != 0; }
    void SetCycleMark(bool on);
    int32_t IsDestroyed() const { return m_destroyed; }
    int32_t GetSearchMark() const { return m_searchMark; }
    void SetSearchMark(int32_t mark) { m_searchMark = mark; }
    int32_t GetPickMark() const { return m_pickMark; }
    void SetPickMark(int32_t mark) { m_pickMark = mark; }
    int32_t GetExploredBy(int32_t slot) const;
    void SetExploredBy(int32_t slot, int32_t value);
    void SetSensorRange(int32_t range) { m_sensorRange = range; }
    int32_t GetStampTileX() const { return m_stampTileX; }
    int32_t GetStampTileY() const { return m_stampTileY; }
    int32_t GetHiddenCache() const { return m_hiddenCache; }
    int32_t GetOnScreenCache() const { return m_onScreenCache; }
    int32_t GetInCameraCache() const { return m_inCameraCache; }

    // Flag changes with their notices.
    void SetActive(int32_t on);
    void SetSelected(int32_t on);
    void SetDestroyed(int32_t value);
    void NotifyInfoChanged();
    // Whether the map keeps the object's graphic through its "hidden" and "gone" notices: a ship
    // the model destroyed while a battle still shows its death. The base (and an object being
    // freed) never does.
    virtual bool HoldsMapGraphic() const { return false; }
    // Marks an object made only for a calculation (kObjectOffMap): from here on it sends no notices.
    void MarkOffMap() { m_flags |= kObjectOffMap; }
    // Holds a notice (kObject...Pending) for the next flush; TakePending clears it and answers
    // whether it was held.
    void MarkPending(uint32_t notice) { m_flags |= notice; }
    bool TakePending(uint32_t notice) {
        const bool held = (m_flags & notice) != 0;
        m_flags &= ~notice;
        return held;
    }

    // --- position, tiles and sectors
    const Vec3& GetPosition() const { return m_position; }
    // Stores the key, keeps the old one as the previous key and answers the old one.
    int32_t SetSectorKey(int32_t key);
    int32_t GetSectorKey() const { return m_sectorKey; }
    int32_t GetPreviousSectorKey() const { return m_previousSectorKey; }
    CSectorMapper* GetSectorMapper() const { return m_sectorMapper; }
    // Whether the position lies inside the map (asked of the mapper; 0 without one, logged).
    int32_t InBounds() const;
    // -1 for a negative coordinate.
    int32_t GetTileX() const;
    int32_t GetTileY() const;
    // These four need the mapper.
    int32_t GetSectorX() const;
    int32_t GetSectorY() const;
    int32_t GetLocalTileX() const;
    int32_t GetLocalTileY() const;
    // Moves the object to the centre of a tile.
    void MoveToTile(int32_t tileX, int32_t tileY);
    void SnapToTileCenter();
    // 1 when the tile lies within range tiles along both axes.
    int32_t IsWithinTiles(int32_t range, int32_t tileX, int32_t tileY) const;
    // Direction code 0-8 from the object's tile to a tile (8: the same tile).
    int32_t GetDirectionToTile(int32_t tileX, int32_t tileY) const;
    int32_t GetDirectionTo(const Vec3& point) const;
    // The direction code between two tiles.
    static int32_t DirectionBetween(int32_t ax, int32_t ay, int32_t bx, int32_t by);

    // --- facing
    int32_t GetFacing() const { return m_facing; }
    void SetFacing(int32_t facing);
    Vec3 GetRotation() const { return m_rotation; }
    // The rotation of a facing 0-7.
    static Vec3 FacingRotation(int32_t facing);

    // --- visibility caches
    int32_t UpdateInCamera(int32_t onlyIfActive);
    int32_t CheckOnScreen(int32_t viewer);
    int32_t IsHiddenByFog() const { return m_hiddenCache; }

    // Keeps the current player's sensor grid in step with the object; -1 without an owner.
    int32_t UpdateSensorStamp(int32_t remove);

    // --- saved image
    // Appends the base image as one length-prefixed chunk and answers its length.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads a base image (the bytes after its length field); false when it is cut short or its
    // position is not finite or lies far beyond any map (the position is then left as it was).
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

protected:
    void Notify(int32_t code);
    void SetKind(int32_t kind) { m_kind = kind; }
    // Reads the base image block that opens a kind's image and files the object in its sector;
    // false (logged with the kind's name) when the block does not fit the image or is cut short.
    bool LoadBaseImage(ImageReader& in, int32_t version, const char* kindName);

    std::string m_name;
    std::string m_uniqueKey;
    std::string m_thumbnailPath;
    int32_t m_id = -1;
    int32_t m_owner = -1;
    int32_t m_omitPosition = 0;
    uint32_t m_flags = 0;
    int32_t m_searchMark = 0;
    int32_t m_pickMark = 0;
    int32_t m_kind = kKindPlain;
    Vec3 m_position;
    Vec3 m_reservedA;
    int32_t m_facing = 0;
    Vec3 m_rotation;
    Vec3 m_reservedB;
    int32_t m_sectorKey = -1;
    int32_t m_previousSectorKey = -1;
    std::array<int32_t, kMaxCivs> m_exploredBy{};
    int32_t m_sensorRange = 3;
    int32_t m_stampTileX = -1;
    int32_t m_stampTileY = -1;
    CSectorMapper* m_sectorMapper = nullptr;
    int32_t m_onScreenCache = 0;
    int32_t m_inCameraCache = 0;
    int32_t m_destroyed = 0;
    int32_t m_hiddenCache = 1;
};

// The current player's sensor footprints (act only for objects of the current player).
// Removes the source at the object's current tile.
void RemoveSensorFootprint(XRObject* object);
// Moves a footprint from the old tile (unless either old coordinate is -1) to the new one and asks
// the map view to refresh the tiles both footprints cover.
void MoveSensorFootprint(int32_t owner, int32_t radius, int32_t tileX, int32_t tileY, int32_t oldTileX,
                         int32_t oldTileY);
