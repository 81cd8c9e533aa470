// Small operations on the galaxy's definition lists, and the two maps of where galaxy-unique
// improvements and trade goods stand.
#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "Foundation/SavedImage.h"
#include "Rules/StarType.h"

// Looks up and extends the galaxy's definition lists, and keeps maps from an improvement's name to
// the planet and tile where it stands. Lookups outside the style list give null. The maps are
// filled by RecordImprovementLocation, and the save and load methods must agree on the order of
// fields.
CShipStyle* classGalaxy::GetShipStyle(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= shipStyles.size()) {
        return nullptr;
    }
    return shipStyles[static_cast<size_t>(index)];
}

// The new type is owned through starTypes, and starTypeCount is raised with it so the two stay in
// step.
classStarType* classGalaxy::AddStarType(const char* name) {
    auto* type = new classStarType();
    CopyTextField(type->internalName, name);
    starTypes.push_back(type);
    ++starTypeCount;
    return type;
}

void classGalaxy::RegisterStarType(const CPropertyBucket& record) {
    AddStarType(record.GetString("InternalName", ""))->ReadRecord(record);
}

int32_t classGalaxy::AddCreatedPlanet(classPlanet* planet) {
    if (planet == nullptr) {
        return 0;
    }
    createdPlanets.push_back(planet);
    return 1;
}

// A planet that is null or not among the first planetCount entries is recorded with index
// kMaxPlanets, one past the last valid index. A name already in the map keeps its first location,
// since emplace does not overwrite.
void classGalaxy::RecordImprovementLocation(const std::string& name, const classPlanet* planet, int32_t column,
                                            int32_t row, std::map<std::string, ImprovementLocation>& map) const {
    ImprovementLocation location;
    location.planetIndex = kMaxPlanets;
    for (int32_t i = 0; i < planetCount && i < kMaxPlanets; ++i) {
        if (planet != nullptr && planets[static_cast<size_t>(i)] == planet) {
            location.planetIndex = i;
            break;
        }
    }
    location.column = column;
    location.row = row;
    map.emplace(name, location);
}

void classGalaxy::SaveImprovementLocations(MemBuffer& buffer,
                                           const std::map<std::string, ImprovementLocation>& map) const {
    ImageWriter out(buffer);
    out.Value<int32_t>(static_cast<int32_t>(map.size()));
    for (const auto& [name, location] : map) {
        out.Text(name);
        out.Value<int32_t>(location.column);
        out.Value<int32_t>(location.row);
        out.Value<int32_t>(location.planetIndex);
    }
}

bool classGalaxy::LoadImprovementLocations(MemBuffer& buffer, std::map<std::string, ImprovementLocation>& map) const {
    map.clear();
    const uint8_t* start = buffer.GetDataPointer() + buffer.GetPosition();
    // Yields 0 when the position is at or past the end, where the unsigned subtraction would
    // otherwise wrap to a huge size.
    uint32_t available = buffer.GetSize() > buffer.GetPosition() ? buffer.GetSize() - buffer.GetPosition() : 0;
    ImageReader reader(start, available);
    // Each location takes at least a text count and three values.
    uint32_t count = 0;
    // The 16 is the least size of an entry in bytes: four fields of four bytes, with an empty
    // name.
    bool ok = reader.ReadCount(count, 16);
    for (uint32_t i = 0; ok && i < count; ++i) {
        std::string name;
        ImprovementLocation location;
        ok = reader.Text(name) && reader.Int(location.column) && reader.Int(location.row) &&
             reader.Int(location.planetIndex);
        if (ok) {
            map.emplace(name, location);
        }
    }
    // The buffer moves on by what the reader consumed, even after a failure; entries read before
    // the failure stay in the map, so callers must check the result.
    buffer.SetPosition(buffer.GetPosition() + reader.Position());
    return ok;
}
