// The rally point object: it always stands on a tile centre; its saved image.
#include "Galaxy/RallyPoint.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/SectorMapper.h"

// Keeps a map marker on its tile centre, files it with the sector mapper and saves its mode after
// the base image. Both position setters take the same path through snapping and refiling, and the
// destructor withdraws the marker from the mapper.
classRallyPoint::classRallyPoint() {
    SetKind(kKindRallyPoint);
    SetThumbnailPath("Gfx\\Thumbnails\\RallyPoint.png");
}

classRallyPoint::~classRallyPoint() {
    if (m_sectorMapper) {
        m_sectorMapper->RemoveRallyPoint(this);
    }
}

void classRallyPoint::SetPosition(const Vec3& position) {
    XRObject::SetPosition(position);
    // Snapping comes before the sector update so that the marker is filed by its final position.
    SnapToTileCenter();
    UpdateSector();
}

void classRallyPoint::SetPositionXYZ(float x, float y, float z) {
    classRallyPoint::SetPosition(Vec3{x, y, z});
}

void classRallyPoint::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateRallyPointSector(this);
    }
}

uint32_t classRallyPoint::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    out.Int(m_mode);
    return out.EndBlock(start);
}

bool classRallyPoint::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    bool ok = LoadBaseImage(in, version, "Rally point");
    // The read stands before ok so that it runs even when the base image failed.
    ok = in.Int(m_mode) && ok;
    consumed = in.Position();
    if (!ok) {
        DebugError("Rally point image: cut short");
    }
    return ok;
}
