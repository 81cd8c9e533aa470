// A planet's tile surface as the planet drives it.
#include "Planets/PlanetSurface.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"

CPlanetSurface::CPlanetSurface() = default;

bool CPlanetSurface::QueryInterface(const CoreGuid& iid, void** out) {
    return AnswerInterface(iid, IID_IPlanetSurface, out);
}

void CPlanetSurface::Setup(classPlanet* planet, int32_t columns, int32_t rows, int32_t) {
    m_planet = planet;
    m_columns = columns > 0 ? columns : 0;
    m_rows = rows > 0 ? rows : 0;
    m_tileStates.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0);
    m_generated = 1;
}

void CPlanetSurface::Shutdown() {
    m_capitalCity = 0;
}

uint32_t CPlanetSurface::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    if (!m_foreignImage.empty()) {
        out.Bytes(m_foreignImage.data(), static_cast<uint32_t>(m_foreignImage.size()));
        return out.EndBlock(start);
    }
    out.Value<int32_t>(m_columns);
    out.Value<int32_t>(m_rows);
    for (int32_t state : m_tileStates) {
        out.Value<int32_t>(state);
    }
    return out.EndBlock(start);
}

bool CPlanetSurface::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t, classPlanet* planet) {
    m_planet = planet;
    consumed = count;
    ImageReader in(bytes, count);
    const int32_t columns = in.ReadInt();
    const int32_t rows = in.ReadInt();
    const bool ownImage = columns >= 0 && rows >= 0 && columns <= 64 && rows <= 64 &&
                          count == 8u + 4u * static_cast<uint32_t>(columns * rows);
    if (!ownImage) {
        // An image of a richer surface: kept whole and written back unchanged.
        m_foreignImage.assign(bytes, bytes + count);
        return true;
    }
    m_foreignImage.clear();
    m_columns = columns;
    m_rows = rows;
    m_tileStates.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int32_t& state : m_tileStates) {
        state = in.ReadInt();
    }
    m_generated = 1;
    return true;
}

void CPlanetSurface::GetGridSize(int32_t& columns, int32_t& rows) const {
    columns = m_columns;
    rows = m_rows;
}

int32_t CPlanetSurface::GetTileState(int32_t column, int32_t row) const {
    if (!InGrid(column, row)) {
        return -1;
    }
    return m_tileStates[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

void CPlanetSurface::SetTileState(int32_t column, int32_t row, int32_t state) {
    if (InGrid(column, row)) {
        m_tileStates[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)] = state;
    }
}

bool CPlanetSurface::HasImprovementAt(int32_t, int32_t) const {
    return false;
}
