/*
 * Writes a map document as XML text and reads it back. Writing turns the objects into elements in
 * a fixed order, and links to stars are stored as star names. Reading walks the children of the
 * root in file order and hands each to the reader for its element name, which collects the values
 * first and then asks the map to place the object. Info must therefore come before the objects and
 * stars before the planets and fields that name them, which is the order WriteText produces. An
 * object the map refuses is left out and the rest is still read.
 */
#include "MapSerializer.h"

#include "Foundation/XmlWriter.h"
#include "MapDocument.h"
#include "Platform/Os/FileIo.h"
#include "Rules/ComponentDef.h"

#include <pugixml.hpp>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

// The position is the slot number that Owner values refer to. The names become element names in
// the file, so they must be valid XML names.
const std::array<const char*, 14> MapRaceNames = {"Veduza", "Dividez", "Vodadoda", "Zeriru",    "Zuzeza",
                                                  "Ruv",    "Vodo",    "Vorev",    "Redivo",    "Ravavuz",
                                                  "Zirude", "Zerar",   "Custom",   "KeshVarins"};

namespace {
// ------------------------------------------------------------------------------------------------
// Writing

// Line breaks inside a text are kept as single line feeds, which the file's CRLF conversion turns
// into CRLF and the reader back into line feeds.
std::string MapTextForFile(const std::string& text) {
    // "a\r\nb\rc" becomes "a\nb\nc": a CR before an LF is dropped and a lone CR turns into an LF.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                continue;
            }
            out += '\n';
        } else {
            out += text[i];
        }
    }
    return out;
}

void AddMapText(pugi::xml_node parent, const char* name, const std::string& text) {
    XmlAddElementText(parent, name, MapTextForFile(text).c_str());
}

void AddMapInt(pugi::xml_node parent, const char* name, int32_t value) {
    XmlAddElementInt(parent, name, value);
}

void AddMapReal(pugi::xml_node parent, const char* name, float value) {
    XmlAddElementFloat(parent, name, value);
}

void SetMapNameAttribute(pugi::xml_node element, const std::string& name) {
    element.append_attribute("Name").set_value(MapTextForFile(name).c_str());
}

// pugixml prints line feeds; the file holds CRLF.
std::string WithCrLf(const std::string& text) {
    // Puts a CR before each LF without looking at what precedes it, so the text must not hold CRLF
    // yet; MapTextForFile sees to that for names and texts.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// ------------------------------------------------------------------------------------------------
// Reading

bool IsMapTrimChar(char c) {
    // The space and the control characters below it, tabs and line breaks included. Bytes of 128
    // and up, as in UTF-8 letters, are kept.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

// Null gives an empty string, and so does a text of nothing but blanks, where begin reaches the
// end and the second loop does not run.
std::string TrimMapText(const char* text) {
    std::string value = text != nullptr ? text : "";
    size_t begin = 0;
    while (begin < value.size() && IsMapTrimChar(value[begin])) {
        ++begin;
    }
    size_t end = value.size();
    while (end > begin && IsMapTrimChar(value[end - 1])) {
        --end;
    }
    return value.substr(begin, end - begin);
}

// atoi, with values beyond 32 bits held at the nearest limit.
int32_t MapTextInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Held one above the largest int32_t, so that negating it gives exactly the smallest one.
        // Holding it at each digit also keeps the 64-bit value from overflowing on a long row of
        // digits.
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) {
            value = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
        }
    }
    value = negative ? -value : value;
    // "99999999999" ends here as 2147483647; with a minus sign it passes on as -2147483648.
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// atof as a 32-bit float: out-of-range values held at the largest float, no number 0.
float MapTextReal(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    // strtod accepts the text "nan". It has to be caught first, as both comparisons below are
    // false for it and it would reach the object.
    if (std::isnan(value)) {
        return 0.0f;
    }
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// A value element: an element whose first child is text with a value. Its trimmed text, or false.
bool MapValueText(const pugi::xml_node& node, std::string& text) {
    if (node.type() != pugi::node_element) {
        return false;
    }
    // The parser drops blank text between elements by default, so an element that holds other
    // elements, such as "Moon", has an element as its first child and no value here.
    const pugi::xml_node first = node.first_child();
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) {
        return false;
    }
    text = TrimMapText(first.value());
    // An empty element counts as no value, so the reader's default stays in place instead of
    // becoming 0 or an empty text.
    return !text.empty();
}

bool EqualNoCaseMap(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop also ends when one text is a prefix of the other; they are equal only if both
    // ended.
    return *a == *b;
}

// The "Name" attribute of an object element (any case), trimmed; empty when there is none.
bool MapNameAttribute(const pugi::xml_node& element, std::string& name) {
    bool found = false;
    for (pugi::xml_attribute attribute : element.attributes()) {
        const std::string value = TrimMapText(attribute.value());
        if (attribute.name()[0] == '\0' || value.empty()) {
            continue;
        }
        if (EqualNoCaseMap(attribute.name(), "Name")) {
            name = value;
            found = true;
        }
    }
    return found;
}

// Every node below the element, depth first in document order (without recursion: a file may
// nest deeply).
void ForEachMapNode(const pugi::xml_node& element, const std::function<void(const pugi::xml_node&)>& visit) {
    pugi::xml_node node = element.first_child();
    while (node) {
        visit(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // The climb has to stop at the starting element. Going past it would continue with its
        // siblings and mix the values of the next map object into this one.
        while (node && node != element && !node.next_sibling()) {
            node = node.parent();
        }
        if (!node || node == element) {
            break;
        }
        node = node.next_sibling();
    }
}

// Calls the handler with (key, value) for every value element below the element.
void ForEachMapValue(const pugi::xml_node& element,
                     const std::function<void(const char*, const std::string&)>& handle) {
    ForEachMapNode(element, [&](const pugi::xml_node& node) {
        std::string value;
        if (MapValueText(node, value)) {
            handle(node.name(), value);
        }
    });
}

bool IsKey(const char* name, const char* key) {
    return std::strcmp(name, key) == 0;
}

// Applies the values straight to the map in file order. The object counts that WriteText puts into
// Info have no branch here, since the objects themselves follow in the file.
void ReadMapInfo(CXRMap& map, const pugi::xml_node& element) {
    map.SetTilesPerSector(15);
    ForEachMapValue(element, [&](const char* key, const std::string& value) {
        if (IsKey(key, "Width")) {
            // Width and Height each replace one dimension and pass the current other one back, so
            // the two may come in either order.
            map.SetDimensions(MapTextInt(value), map.GetHeight());
            map.SelectMapStyle(2);
        } else if (IsKey(key, "Height")) {
            map.SetDimensions(map.GetWidth(), MapTextInt(value));
            map.SelectMapStyle(2);
        } else if (IsKey(key, "Size")) {
            map.SetMapSize(MapTextInt(value));
            map.SelectMapStyle(2);
        } else if (IsKey(key, "Description")) {
            map.SetDescription(value);
        } else if (IsKey(key, "Title")) {
            map.SetTitle(value);
        } else if (IsKey(key, "HomelessPlayers")) {
            map.SetHomelessPlayers(MapTextInt(value));
        } else if (IsKey(key, "VornOrielMap")) {
            map.SetVornOrielMap(MapTextInt(value));
        }
    });
}

// Collects into a local star first, because the position must be known before the map can create
// the real one and the elements may come in any order. The local star also supplies the defaults
// and the range checks.
void ReadMapStar(CXRMap& map, const pugi::xml_node& element) {
    CXRStar pending;
    std::string name;
    if (MapNameAttribute(element, name)) {
        pending.SetName(name);
    }
    // A missing coordinate stays -1 and is passed to the map like that.
    int32_t x = -1;
    int32_t y = -1;
    ForEachMapValue(element, [&](const char* key, const std::string& value) {
        if (IsKey(key, "X")) {
            x = MapTextInt(value);
        } else if (IsKey(key, "Y")) {
            y = MapTextInt(value);
        } else if (IsKey(key, "Type")) {
            // The result is ignored: a type outside 0 to 6 is refused and the default 1 stays.
            pending.SetType(MapTextInt(value));
        } else if (IsKey(key, "Size")) {
            pending.SetSize(MapTextReal(value));
        } else if (IsKey(key, "RotationSpeed")) {
            pending.SetRotationSpeed(MapTextReal(value));
        } else if (IsKey(key, "Pattern")) {
            pending.SetPattern(MapTextReal(value));
        } else if (IsKey(key, "Density")) {
            pending.SetDensity(MapTextReal(value));
        } else if (IsKey(key, "CustomName")) {
            pending.SetCustomName(MapTextInt(value) != 0);
        }
    });
    CXRStar* star = nullptr;
    if (map.PlaceStar(x, y, &star) != 0) {
        return;
    }
    // From here the map's own star is filled. The local one is not in the map and goes away at the
    // end.
    star->SetType(pending.GetType());
    star->SetSize(pending.GetSize());
    star->SetRotationSpeed(pending.GetRotationSpeed());
    star->SetPattern(pending.GetPattern());
    star->SetDensity(pending.GetDensity());
    star->SetName(pending.GetName());
    star->SetCustomName(pending.GetCustomName());
}

// Reads a planet and its moon or ring in one walk, places the planet, then settles the links that
// need it to exist: star, homeworld and satellite.
void ReadMapPlanet(CXRMap& map, const pugi::xml_node& element) {
    CXRPlanet pending;
    CXRSatellite pendingSatellite;
    std::string starName;
    bool homeworld = false;
    bool hasSatellite = false;
    std::string name;
    if (MapNameAttribute(element, name)) {
        pending.SetName(name);
    }
    int32_t x = -1;
    int32_t y = -1;
    ForEachMapNode(element, [&](const pugi::xml_node& node) {
        // The holder element only tells the kind. Its values are visited next by the same walk and
        // land in the branches below, which works because "SatelliteSize" and "OrbitSpeed" differ
        // from the planet's "Size" and "RotationSpeed". An empty holder makes no satellite.
        if (node.type() == pugi::node_element && node.first_child() &&
            (IsKey(node.name(), "Moon") || IsKey(node.name(), "Ring"))) {
            pendingSatellite.SetSatelliteKind(IsKey(node.name(), "Moon") ? CXRSatellite::kMoon : CXRSatellite::kRing);
            hasSatellite = true;
            return;
        }
        std::string value;
        if (!MapValueText(node, value)) {
            return;
        }
        const char* key = node.name();
        if (IsKey(key, "X")) {
            x = MapTextInt(value);
        } else if (IsKey(key, "Y")) {
            y = MapTextInt(value);
        } else if (IsKey(key, "Owner")) {
            pending.SetOwner(MapTextInt(value));
        } else if (IsKey(key, "Quality")) {
            pending.SetQuality(MapTextInt(value));
        } else if (IsKey(key, "Type")) {
            pending.SetType(MapTextInt(value));
        } else if (IsKey(key, "Size")) {
            pending.SetSize(MapTextReal(value));
        } else if (IsKey(key, "RotationSpeed")) {
            pending.SetRotationSpeed(MapTextReal(value));
        } else if (IsKey(key, "Influence")) {
            pending.SetInfluence(MapTextInt(value));
        } else if (IsKey(key, "Star")) {
            // Kept as a name until the planet is placed, because the move to the named star needs
            // the star that the map gave it.
            starName = value;
        } else if (IsKey(key, "Homeworld")) {
            homeworld = MapTextInt(value) > 0;
        } else if (IsKey(key, "CustomName")) {
            pending.SetCustomName(MapTextInt(value) != 0);
        } else if (IsKey(key, "FlipTerrainHorz")) {
            pending.SetFlipTerrainHorz(MapTextInt(value) > 0);
        } else if (IsKey(key, "FlipTerrainVert")) {
            pending.SetFlipTerrainVert(MapTextInt(value) > 0);
        } else if (IsKey(key, "TerrainTileOffset")) {
            pending.SetTerrainTileOffset(MapTextInt(value));
        } else if (IsKey(key, "SatelliteSize")) {
            pendingSatellite.SetSatelliteSize(MapTextReal(value));
        } else if (IsKey(key, "Orbit")) {
            pendingSatellite.SetOrbit(MapTextReal(value));
        } else if (IsKey(key, "OrbitSpeed")) {
            pendingSatellite.SetOrbitSpeed(MapTextReal(value));
        } else if (IsKey(key, "Tilt1")) {
            pendingSatellite.SetTilt1(MapTextReal(value));
        } else if (IsKey(key, "Tilt2")) {
            pendingSatellite.SetTilt2(MapTextReal(value));
        }
    });
    CXRPlanet* planet = nullptr;
    if (map.AddPlanet(x, y, &planet) != 0) {
        return;
    }
    // The owner must be set before the homeworld is registered further down, which asks the planet
    // for it.
    planet->SetOwner(pending.GetOwner());
    planet->SetQuality(pending.GetQuality());
    planet->SetType(pending.GetType());
    planet->SetSize(pending.GetSize());
    planet->SetRotationSpeed(pending.GetRotationSpeed());
    planet->SetInfluence(pending.GetInfluence());
    planet->SetName(pending.GetName());
    planet->SetCustomName(pending.GetCustomName());
    planet->SetFlipTerrainHorz(pending.GetFlipTerrainHorz());
    planet->SetFlipTerrainVert(pending.GetFlipTerrainVert());
    planet->SetTerrainTileOffset(pending.GetTerrainTileOffset());
    // The named star takes the planet when it has room; the planet stays in exactly one star's list.
    if (!starName.empty()) {
        // Finds stars that are already in the map, so a star element that comes after this planet
        // is not found and the planet keeps the star it was placed with.
        CXRStar* named = map.FindStarByName(starName);
        CXRStar* placed = planet->GetStar();
        // A full star is accepted if it already holds this planet, since the removal below frees
        // the place again: five planets become four, then five. For another star the count is
        // checked first, because a refusal by AddPlanet after the removal would leave the planet
        // in no list.
        if (named != nullptr && (named == placed || named->GetPlanetCount() < CXRStar::kMaxPlanets)) {
            if (placed != nullptr) {
                placed->RemovePlanet(planet);
            }
            named->AddPlanet(planet);
        }
    }
    if (homeworld) {
        map.SetHomeworld(planet->GetOwner(), planet);
    }
    if (hasSatellite) {
        // Objects cannot be copied and the planet takes ownership, so the collected values go one
        // by one into a new satellite on the heap.
        auto satellite = std::make_unique<CXRSatellite>();
        satellite->SetMap(&map);
        satellite->SetName(pendingSatellite.GetName());
        satellite->SetOrbit(pendingSatellite.GetOrbit());
        satellite->SetOrbitSpeed(pendingSatellite.GetOrbitSpeed());
        satellite->SetSatelliteSize(pendingSatellite.GetSatelliteSize());
        satellite->SetTilt1(pendingSatellite.GetTilt1());
        satellite->SetTilt2(pendingSatellite.GetTilt2());
        satellite->SetSatelliteKind(pendingSatellite.GetSatelliteKind());
        satellite->SetPlanet(planet);
        // The file holds no position for a satellite; it takes the planet's.
        satellite->SetPosition(planet->GetX(), planet->GetY());
        planet->SetSatellite(std::move(satellite));
    }
}

// The type is stored as read, without a range check; a missing one gives 0.
void ReadMapResource(CXRMap& map, const pugi::xml_node& element) {
    int32_t x = -1;
    int32_t y = -1;
    int32_t type = 0;
    ForEachMapValue(element, [&](const char* key, const std::string& value) {
        if (IsKey(key, "X")) {
            x = MapTextInt(value);
        } else if (IsKey(key, "Y")) {
            y = MapTextInt(value);
        } else if (IsKey(key, "Type")) {
            type = MapTextInt(value);
        }
    });
    CXRResource* resource = nullptr;
    if (map.AddResource(x, y, &resource) == 0) {
        resource->SetType(type);
    }
}

// The hull model of the ship template of that name; the last matching template decides.
std::string MapShipTemplateModel(const std::string& type) {
    std::vector<CComponentDef*> templates;
    GetComponentsOfClass(kComponentShip, templates);
    std::string model;
    for (const CComponentDef* record : templates) {
        const char* name = record->GetString("Name", nullptr);
        if (name != nullptr && type == name) {
            model = record->GetString("Model", "");
        }
    }
    return model;
}

// The file holds the template name but no model, so the model is looked up again from the ship
// templates, which must be loaded before the map.
void ReadMapShip(CXRMap& map, const pugi::xml_node& element) {
    std::string displayName;
    MapNameAttribute(element, displayName);
    int32_t x = -1;
    int32_t y = -1;
    std::string type;
    int32_t owner = 0;
    ForEachMapValue(element, [&](const char* key, const std::string& value) {
        if (IsKey(key, "X")) {
            x = MapTextInt(value);
        } else if (IsKey(key, "Y")) {
            y = MapTextInt(value);
        } else if (IsKey(key, "Type")) {
            type = value;
        } else if (IsKey(key, "Owner")) {
            owner = MapTextInt(value);
        }
    });
    CXRShip* ship = nullptr;
    if (map.AddShip(x, y, &ship) != 0) {
        return;
    }
    // The "Name" attribute serves as both names. Without one both become empty.
    ship->SetName(displayName);
    ship->SetDisplayName(displayName);
    ship->SetType(type);
    ship->SetOwner(owner);
    ship->SetModel(MapShipTemplateModel(type));
    // Set after the model: SetModel keeps cached paths while this setter drops them, so the next
    // path is built from the new model.
    ship->SetShipStyle(0);
}

// Unlike the other objects, a field carries its name in a "Name" element rather than an attribute,
// and WriteText writes it that way.
void ReadMapAsteroidField(CXRMap& map, const pugi::xml_node& element) {
    CXRAsteroidField pending;
    int32_t x = -1;
    int32_t y = -1;
    ForEachMapValue(element, [&](const char* key, const std::string& value) {
        if (IsKey(key, "X")) {
            x = MapTextInt(value);
        } else if (IsKey(key, "Y")) {
            y = MapTextInt(value);
        } else if (IsKey(key, "NumAsteroids")) {
            pending.SetNumAsteroids(MapTextInt(value));
        } else if (IsKey(key, "RandomSeed")) {
            pending.SetRandomSeed(MapTextInt(value));
        } else if (IsKey(key, "Name")) {
            pending.SetName(value);
        } else if (IsKey(key, "Star")) {
            // Resolved at once, so the star must already have been read. An unknown name gives a
            // null link, which is tested before use.
            pending.SetStar(map.FindStarByName(value));
        } else if (IsKey(key, "CustomName")) {
            pending.SetCustomName(MapTextInt(value) != 0);
        }
    });
    CXRAsteroidField* field = nullptr;
    if (map.AddAsteroidField(x, y, &field) != 0) {
        return;
    }
    field->SetName(pending.GetName());
    field->SetNumAsteroids(pending.GetNumAsteroids());
    field->SetRandomSeed(pending.GetRandomSeed());
    field->SetCustomName(pending.GetCustomName());
    // Entered in its star's list too, so that deleting the star finds it as the tool's fields.
    if (CXRStar* star = pending.GetStar()) {
        star->AddAsteroidField(field);
    }
}

// Here the coordinate names match in any case, unlike in the other readers. The result of placing
// is ignored, so a refused crystal is dropped.
void ReadMapCrystal(CXRMap& map, const pugi::xml_node& element) {
    int32_t x = -1;
    int32_t y = -1;
    ForEachMapValue(element, [&](const char* key, const std::string& value) {
        if (EqualNoCaseMap(key, "X")) {
            x = MapTextInt(value);
        } else if (EqualNoCaseMap(key, "Y")) {
            y = MapTextInt(value);
        }
    });
    map.AddAscensionCrystal(x, y);
}
} // namespace

// Builds the whole document in memory and answers it as text. Stars are written before planets and
// fields because the readers look up star names among the stars already placed.
std::string CXRMapSerializer::WriteText(const CXRMap& map) {
    XmlDocumentWriter writer("XR2Map", "UTF-8");
    pugi::xml_node root = writer.GetRoot();
    pugi::xml_node info = writer.AppendElement(root, "Info");
    AddMapText(info, "Title", map.GetTitle());
    AddMapText(info, "Description", map.GetDescription());
    AddMapInt(info, "Width", map.GetWidth());
    AddMapInt(info, "Height", map.GetHeight());
    AddMapInt(info, "Size", map.GetSizeIndex());
    // These counts are for whoever looks at the header alone; LoadText does not compare them with
    // the elements that follow.
    AddMapInt(info, "Stars", map.GetStarCount());
    AddMapInt(info, "Planets", map.GetPlanetCount());
    AddMapInt(info, "Resources", map.GetResourceCount());
    AddMapInt(info, "Ships", map.GetShipCount());
    AddMapInt(info, "AsteroidFields", map.GetAsteroidFieldCount());
    AddMapInt(info, "HomelessPlayers", map.GetHomelessPlayers());
    AddMapInt(info, "VornOrielMap", map.GetVornOrielMap());

    pugi::xml_node race = writer.AppendElement(root, "Race");
    // One element per slot with its number as the value, from "Veduza" 0 to "KeshVarins" 13.
    for (size_t slot = 0; slot < MapRaceNames.size(); ++slot) {
        AddMapInt(race, MapRaceNames[slot], static_cast<int32_t>(slot));
    }
    for (const auto& star : map.GetStars()) {
        pugi::xml_node element = writer.AppendElement(root, "Star");
        SetMapNameAttribute(element, star->GetName());
        AddMapInt(element, "X", star->GetX());
        AddMapInt(element, "Y", star->GetY());
        AddMapInt(element, "Type", star->GetType());
        AddMapInt(element, "CustomName", star->GetCustomName() ? 1 : 0);
        AddMapReal(element, "Size", star->GetSize());
        AddMapReal(element, "RotationSpeed", star->GetRotationSpeed());
        AddMapReal(element, "Pattern", star->GetPattern());
        AddMapReal(element, "Density", star->GetDensity());
    }
    for (const auto& planet : map.GetPlanets()) {
        pugi::xml_node element = writer.AppendElement(root, "Planet");
        AddMapInt(element, "CustomName", planet->GetCustomName() ? 1 : 0);
        SetMapNameAttribute(element, planet->GetName());
        // -1 means that nobody owns the planet. The element is then left out, and ReadMapPlanet
        // arrives at -1 again from the default of a new planet.
        if (planet->GetOwner() != -1) {
            AddMapInt(element, "Owner", planet->GetOwner());
            // The map keeps the homeworld by owner, not the planet, so it is asked whether this
            // very planet is the one registered.
            if (map.GetHomeworld(planet->GetOwner()) == planet.get()) {
                AddMapInt(element, "Homeworld", 1);
            }
        }
        AddMapInt(element, "X", planet->GetX());
        AddMapInt(element, "Y", planet->GetY());
        AddMapInt(element, "Quality", planet->GetQuality());
        AddMapInt(element, "Type", planet->GetType());
        AddMapReal(element, "Size", planet->GetSize());
        AddMapReal(element, "RotationSpeed", planet->GetRotationSpeed());
        AddMapInt(element, "Influence", planet->GetInfluence());
        // The link is stored by name, so renaming a star needs no change here, but the name has to
        // lead back to the same star on reading.
        if (planet->GetStar() != nullptr) {
            AddMapText(element, "Star", planet->GetStar()->GetName());
        }
        AddMapInt(element, "FlipTerrainHorz", planet->GetFlipTerrainHorz() ? 1 : 0);
        AddMapInt(element, "FlipTerrainVert", planet->GetFlipTerrainVert() ? 1 : 0);
        AddMapInt(element, "TerrainTileOffset", planet->GetTerrainTileOffset());
        if (const CXRSatellite* satellite = planet->GetSatellite()) {
            // The kind is carried by the element name alone. A value other than kMoon is written
            // as "Ring".
            pugi::xml_node holder =
                writer.AppendElement(element, satellite->GetSatelliteKind() == CXRSatellite::kMoon ? "Moon" : "Ring");
            AddMapReal(holder, "SatelliteSize", satellite->GetSatelliteSize());
            AddMapReal(holder, "Orbit", satellite->GetOrbit());
            AddMapReal(holder, "OrbitSpeed", satellite->GetOrbitSpeed());
            AddMapReal(holder, "Tilt1", satellite->GetTilt1());
            AddMapReal(holder, "Tilt2", satellite->GetTilt2());
        }
    }
    for (const auto& resource : map.GetResources()) {
        pugi::xml_node element = writer.AppendElement(root, "Resource");
        AddMapInt(element, "X", resource->GetX());
        AddMapInt(element, "Y", resource->GetY());
        AddMapInt(element, "Type", resource->GetType());
    }
    for (const auto& field : map.GetAsteroidFields()) {
        pugi::xml_node element = writer.AppendElement(root, "AsteroidField");
        AddMapInt(element, "X", field->GetX());
        AddMapInt(element, "Y", field->GetY());
        AddMapInt(element, "NumAsteroids", field->GetNumAsteroids());
        AddMapInt(element, "RandomSeed", field->GetRandomSeed());
        AddMapInt(element, "CustomName", field->GetCustomName() ? 1 : 0);
        AddMapText(element, "Name", field->GetName());
        if (field->GetStar() != nullptr) {
            AddMapText(element, "Star", field->GetStar()->GetName());
        }
    }
    for (const auto& ship : map.GetShips()) {
        // A ship without a template name is left out, as the reader could find no model for it.
        if (ship->GetType().empty()) {
            continue;
        }
        pugi::xml_node element = writer.AppendElement(root, "Ship");
        // The file has room for one name; the display name goes first and the object name fills in
        // when it is empty.
        SetMapNameAttribute(element, ship->GetDisplayName().empty() ? ship->GetName() : ship->GetDisplayName());
        AddMapInt(element, "X", ship->GetX());
        AddMapInt(element, "Y", ship->GetY());
        AddMapText(element, "Type", ship->GetType());
        AddMapInt(element, "Owner", ship->GetOwner());
    }
    for (const auto& crystal : map.GetAscensionCrystals()) {
        pugi::xml_node element = writer.AppendElement(root, "AscensionCrystal");
        AddMapInt(element, "X", crystal->GetX());
        AddMapInt(element, "Y", crystal->GetY());
    }
    // The line ends are converted last, over the finished text, so markup and content are treated
    // alike.
    return WithCrLf(XmlDocumentText(*writer.GetDocument()));
}

// Answers 1 when the file was written and 0 otherwise; an empty path is refused before anything is
// built.
int32_t CXRMapSerializer::Save(const CXRMap& map, const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    // Written beside the old file and moved over it: a write that fails part-way is reported and
    // leaves the old map whole instead of a cut-off file.
    return os::WriteFileAtomically(path, WriteText(map)) ? 1 : 0;
}

// Answers 0 for an empty path, an unreadable file or malformed XML. The map is not touched in
// these cases, since reading starts after parsing has succeeded.
int32_t CXRMapSerializer::Load(CXRMap& map, const std::string& path) {
    std::string text;
    if (path.empty() || !os::ReadWholeFile(path, text)) {
        return 0;
    }
    return LoadText(map, text);
}

// Adds to whatever the map already holds, as nothing is cleared here; a caller that wants just the
// file's content passes an empty map. The answer 1 means that the text was parsed, not that each
// object was accepted.
int32_t CXRMapSerializer::LoadText(CXRMap& map, const std::string& text) {
    pugi::xml_document document;
    // Entities and character references are decoded, so escaped titles and names come back whole.
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default)) {
        return 0;
    }
    // The root is searched at any depth. Without one the node is empty, the loop reads nothing and
    // the answer is still 1.
    const pugi::xml_node root = document.find_node([](const pugi::xml_node& node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), "XR2Map") == 0;
    });
    // File order matters: Info sets the dimensions and the sector size that placing works with,
    // and stars must be there before they are named. Elements with other names are passed over.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const char* name = child.name();
        if (IsKey(name, "Info")) {
            ReadMapInfo(map, child);
        } else if (IsKey(name, "Star")) {
            ReadMapStar(map, child);
        } else if (IsKey(name, "Planet")) {
            ReadMapPlanet(map, child);
        } else if (IsKey(name, "Resource")) {
            ReadMapResource(map, child);
        } else if (IsKey(name, "Ship")) {
            ReadMapShip(map, child);
        } else if (IsKey(name, "AsteroidField")) {
            ReadMapAsteroidField(map, child);
        } else if (IsKey(name, "AscensionCrystal")) {
            ReadMapCrystal(map, child);
        }
        // "Race" holds nothing the editor reads: the slots are always MapRaceNames.
    }
    return 1;
}
