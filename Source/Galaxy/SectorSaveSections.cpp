// The "FOW Map" and "ZOC Map" sections of a saved game: the current player's fog of war and the
// zone-of-control sources. Each reader checks every size and count against the map and the bytes
// it was given before it changes anything, and refuses the section with a logged error otherwise.
#include "Galaxy/SectorMapper.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"

#include <cmath>
#include <vector>

namespace {
// Bytes of one sensor source, one explored tile and one zone-of-control source.
constexpr uint32_t kSourceBytes = 12;
// Three four-byte values, x, y and sensorCount. ReadSectorRecord multiplies by this to check a
// record's length, so it must change together with what SaveFogOfWar writes for a tile.
constexpr uint32_t kTileEntryBytes = 12;
// Two int16_t coordinates and two floats: 2 + 2 + 4 + 4.
constexpr uint32_t kZocSourceBytes = 12;
// Images older than this hold no record length before a sector's tile count.
constexpr int32_t kFirstVersionWithSectorRecords = 34;
// The widest map: 22 sectors of 15 tiles.
constexpr int32_t kMaxTilesAcross = kMaxSectors * 15;

// Whether a grid size read from an image can be the map's.
bool GridSizeFits(const char* section, int32_t across, int32_t down, const CSectorMapper& mapper) {
    // Bounds the size by the widest map, 22 * 15 = 330 tiles either way, even when the mapper has
    // no size of its own to compare with.
    if (across <= 0 || down <= 0 || across > kMaxTilesAcross || down > kMaxTilesAcross) {
        DebugError("%s section: a grid of %d x %d tiles is no map's size", section, across, down);
        return false;
    }
    // A mapper that has no tiles yet accepts any size within the limit; one that is already sized
    // accepts only its own.
    if (mapper.GetTilesAcross() > 0 && (across != mapper.GetTilesAcross() || down != mapper.GetTilesDown())) {
        DebugError("%s section: a grid of %d x %d tiles does not fit the map of %d x %d", section, across, down,
                   mapper.GetTilesAcross(), mapper.GetTilesDown());
        return false;
    }
    return true;
}

struct ExploredTile {
    int32_t x;
    int32_t y;
    int32_t sensorCount;
};

// The sector's coordinates are not stored in the image. They follow from the record's place in the
// sequence, so ReadFogImage fills them in before the tiles are read.
struct SectorRecord {
    int32_t sectorX;
    int32_t sectorY;
    int32_t tileCount;
    std::vector<ExploredTile> tiles;
};

// Staging copy of the whole section. LoadFogOfWar fills it completely before it touches the sensor
// grid, so a refused image leaves the grid as it was.
struct FogImage {
    int32_t tilesAcross = 0;
    int32_t tilesDown = 0;
    int32_t sectorSize = 0;
    int32_t revealAll = 0;
    std::vector<CSensorGrid::Source> sources;
    std::vector<SectorRecord> sectors;
};

// Expects sectorX and sectorY to be set and tileCount to be 0, since an empty record returns
// without writing the count. On failure the record may be partly filled and must be dropped.
bool ReadSectorRecord(ImageReader& in, int32_t version, SectorRecord& record) {
    // Version 33 and older go straight to the tile count; from 34 on a byte length comes first.
    // Reading one layout as the other would take a length for a count and shift everything after
    // it.
    if (version < kFirstVersionWithSectorRecords) {
        uint32_t count = 0;
        if (!in.ReadCount(count, kTileEntryBytes)) {
            DebugError("FOW Map section: sector (%d, %d) claims more explored tiles than the image holds",
                       record.sectorX, record.sectorY);
            return false;
        }
        record.tileCount = static_cast<int32_t>(count);
    } else {
        uint32_t length = 0;
        if (!in.UInt(length)) {
            DebugError("FOW Map section: the image ends before sector (%d, %d)", record.sectorX, record.sectorY);
            return false;
        }
        // SaveFogOfWar writes a bare zero for an unexplored sector, with no tile count behind it,
        // so nothing more may be read here.
        if (length == 0) {
            return true;
        }
        // The record holds its tile count and exactly that many tiles.
        int32_t count = 0;
        // The order of the tests matters. The length must be at least 4 before 4 is subtracted, or
        // the unsigned result would wrap, and count must not be negative before it is widened to
        // 64 bits, where the product cannot overflow. Two tiles need a length of 28: 28 - 4 = 24 =
        // 2 * 12.
        if (length < 4 || !in.Fits(length, 1) || !in.Int(count) || count < 0 ||
            static_cast<uint64_t>(count) * kTileEntryBytes != length - 4) {
            DebugError("FOW Map section: the record of sector (%d, %d) does not hold its tiles", record.sectorX,
                       record.sectorY);
            return false;
        }
        record.tileCount = count;
    }
    for (int32_t i = 0; i < record.tileCount; ++i) {
        ExploredTile tile{};
        if (!in.Int(tile.x) || !in.Int(tile.y) || !in.Int(tile.sensorCount)) {
            DebugError("FOW Map section: the tiles of sector (%d, %d) are cut short", record.sectorX, record.sectorY);
            return false;
        }
        record.tiles.push_back(tile);
    }
    return true;
}

// Reads in the order SaveFogOfWar writes: header, sources, then one record per sector. It logs the
// reason for a refusal and leaves the mapper alone.
bool ReadFogImage(ImageReader& in, int32_t version, const CSectorMapper& mapper, FogImage& image) {
    if (!in.Int(image.tilesAcross) || !in.Int(image.tilesDown) || !in.Int(image.sectorSize) ||
        !in.Int(image.revealAll)) {
        DebugError("FOW Map section: the image ends inside its header");
        return false;
    }
    if (!GridSizeFits("FOW Map", image.tilesAcross, image.tilesDown, mapper)) {
        return false;
    }
    // A positive size is also what makes the divisions below valid, and a size no larger than the
    // grid gives at least one sector each way.
    if (image.sectorSize <= 0 || image.sectorSize > image.tilesAcross || image.sectorSize > image.tilesDown) {
        DebugError("FOW Map section: a sector of %d tiles does not fit a grid of %d x %d", image.sectorSize,
                   image.tilesAcross, image.tilesDown);
        return false;
    }
    // With everything revealed the writer stops after the header, so sources and sectors stay
    // empty.
    if (image.revealAll != 0) {
        return true;
    }
    uint32_t sourceCount = 0;
    if (!in.ReadCount(sourceCount, kSourceBytes)) {
        DebugError("FOW Map section: more sensor sources claimed than the image holds");
        return false;
    }
    // ReadCount was given the entry size to hold the claimed count against the image, which is why
    // the resize comes after it and the reads in the loop are not tested one by one.
    image.sources.resize(sourceCount);
    for (CSensorGrid::Source& source : image.sources) {
        in.Int(source.x);
        in.Int(source.y);
        in.Float(source.radius);
        if (!std::isfinite(source.radius)) {
            DebugError("FOW Map section: the sensor source at (%d, %d) has no finite radius", source.x, source.y);
            return false;
        }
    }
    // Whole sectors only: 330 tiles with a sector size of 15 give 22 sectors.
    const int32_t sectorsAcross = image.tilesAcross / image.sectorSize;
    const int32_t sectorsDown = image.tilesDown / image.sectorSize;
    // The nesting must match SaveFogOfWar, with sy running fastest, because a record's position is
    // all that tells which sector it belongs to.
    for (int32_t sx = 0; sx < sectorsAcross; ++sx) {
        for (int32_t sy = 0; sy < sectorsDown; ++sy) {
            SectorRecord record{sx, sy, 0, {}};
            if (!ReadSectorRecord(in, version, record)) {
                return false;
            }
            // Sectors without tiles are read to keep the position right but not kept, so an
            // explored sector saved with no explored tiles does not come back as explored.
            if (record.tileCount > 0) {
                image.sectors.push_back(std::move(record));
            }
        }
    }
    return true;
}
} // namespace

// Always writes the layout with record lengths, so its output has to be loaded with a version of
// at least 34.
uint32_t CSectorMapper::SaveFogOfWar(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    const CSensorGrid& grid = m_sensorGrid;
    out.Int(grid.GetTilesAcross());
    out.Int(grid.GetTilesDown());
    out.Int(grid.GetSectorSize());
    out.Int(grid.GetRevealAll() != 0 ? 1 : 0);
    if (grid.GetRevealAll() == 0) {
        out.Int(static_cast<int32_t>(grid.GetSources().size()));
        for (const CSensorGrid::Source& source : grid.GetSources()) {
            out.Int(source.x);
            out.Int(source.y);
            out.Float(source.radius);
        }
        const int32_t size = grid.GetSectorSize();
        for (int32_t sx = 0; sx < static_cast<int32_t>(m_sectorsAcross); ++sx) {
            for (int32_t sy = 0; sy < static_cast<int32_t>(m_sectorsDown); ++sy) {
                if (!grid.IsSectorExplored(sx, sy)) {
                    out.Int(0);
                    continue;
                }
                std::vector<ExploredTile> tiles;
                for (int32_t x = sx * size; x < (sx + 1) * size; ++x) {
                    for (int32_t y = sy * size; y < (sy + 1) * size; ++y) {
                        const CSensorGrid::Cell cell = grid.GetCell(x, y);
                        if (cell.explored) {
                            tiles.push_back(ExploredTile{x, y, cell.sensorCount});
                        }
                    }
                }
                // The block's length covers the count and the tiles, so one explored tile gives 4
                // + 12 = 16, the value ReadSectorRecord checks for.
                const uint32_t record = out.BeginBlock();
                out.Int(static_cast<int32_t>(tiles.size()));
                for (const ExploredTile& tile : tiles) {
                    out.Int(tile.x);
                    out.Int(tile.y);
                    out.Int(tile.sensorCount);
                }
                out.EndBlock(record);
            }
        }
    }
    return out.EndBlock(start);
}

// Works in two steps: parse and check everything, then rebuild the grid. The bytes must start at
// the grid's width, past the length that opens the saved block.
bool CSectorMapper::LoadFogOfWar(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    FogImage image;
    const bool ok = ReadFogImage(in, version, *this, image);
    // Set before the result is tested, so the caller also learns how far the reader got in a
    // refused section.
    consumed = in.Position();
    if (!ok) {
        return false;
    }
    // The grid needs its size before sources, sectors and cells can be placed. The saved cells go
    // in last, after the sources, with their stored sensor counts.
    m_sensorGrid.Init(image.tilesAcross, image.tilesDown, image.sectorSize);
    m_sensorGrid.SetRevealAll(image.revealAll != 0 ? 1 : 0);
    for (const CSensorGrid::Source& source : image.sources) {
        m_sensorGrid.AddSensorSource(source.x, source.y, source.radius);
    }
    for (const SectorRecord& record : image.sectors) {
        m_sensorGrid.SetSectorExplored(record.sectorX, record.sectorY, record.tileCount > 0);
        m_sensorGrid.SetSectorExploredCount(record.sectorX, record.sectorY, record.tileCount);
        for (const ExploredTile& tile : record.tiles) {
            m_sensorGrid.SetCell(tile.x, tile.y, tile.sensorCount, 1);
        }
    }
    return true;
}

// Layers carry no index, so they are told apart by order alone, and an empty layer still writes
// its zero count.
uint32_t CSectorMapper::SaveZoc(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Int(m_zocMap.GetTilesAcross());
    out.Int(m_zocMap.GetTilesDown());
    for (int32_t layer = 0; layer < kZocLayers; ++layer) {
        const std::vector<ZocSourceTile>& sources = m_zocMap.GetSources(layer);
        out.Int(static_cast<int32_t>(sources.size()));
        for (const ZocSourceTile& source : sources) {
            out.Value<int16_t>(source.column);
            out.Value<int16_t>(source.row);
            out.Float(m_zocMap.GetSourceStrength(source.column, source.row));
            out.Float(m_zocMap.GetSourceRadius(source.column, source.row));
        }
    }
    return out.EndBlock(start);
}

// Collects the sources of every layer first and changes the zone-of-control map only once all of
// them have passed.
bool CSectorMapper::LoadZoc(const uint8_t* bytes, uint32_t count, uint32_t& consumed) {
    struct Source {
        int16_t column;
        int16_t row;
        float strength;
        float radius;
    };
    ImageReader in(bytes, count);
    int32_t across = 0;
    int32_t down = 0;
    const bool header = in.Int(across) && in.Int(down);
    if (!header) {
        DebugError("ZOC Map section: the image ends inside its header");
    }
    bool ok = header && GridSizeFits("ZOC Map", across, down, *this);
    std::array<std::vector<Source>, kZocLayers> layers;
    for (int32_t layer = 0; ok && layer < kZocLayers; ++layer) {
        uint32_t sources = 0;
        if (!in.ReadCount(sources, kZocSourceBytes)) {
            DebugError("ZOC Map section: layer %d claims more sources than the image holds", layer);
            ok = false;
            break;
        }
        layers[static_cast<size_t>(layer)].resize(sources);
        for (Source& source : layers[static_cast<size_t>(layer)]) {
            in.Value(source.column);
            in.Value(source.row);
            in.Float(source.strength);
            in.Float(source.radius);
            // Testing ok first limits the log to one bad source. The loop still reads the rest of
            // this layer, and the outer loop then stops.
            if (ok && !(std::isfinite(source.strength) && std::isfinite(source.radius))) {
                DebugError("ZOC Map section: the source of layer %d at (%d, %d) has no finite strength or radius",
                           layer, source.column, source.row);
                ok = false;
            }
        }
    }
    consumed = in.Position();
    if (!ok) {
        return false;
    }
    // From here on nothing can refuse the section. The old contents are cleared and the size set
    // before the sources are added in their saved order.
    m_zocMap.Clear();
    m_zocMap.Resize(across, down);
    for (int32_t layer = 0; layer < kZocLayers; ++layer) {
        for (const Source& source : layers[static_cast<size_t>(layer)]) {
            m_zocMap.AddSource(source.column, source.row, layer, source.strength, source.radius);
        }
    }
    return true;
}
