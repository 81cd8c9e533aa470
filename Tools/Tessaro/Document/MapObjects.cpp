/*
 * Implements the setters of the map objects that need more than an assignment: range checks, the
 * two lists of a star and the path cache of a ship. A star and its planets or fields point at each
 * other without owning, so adding writes both directions, while removing takes the object out of
 * the list and leaves its own star pointer as it was. A ship builds its file paths when they are
 * asked for, and the setters defined here drop them again.
 */
#include "MapObjects.h"

#include "MapStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// A new object holds "Unknown" or nothing with an empty default, so the first non-empty name set
// here becomes the default and later renames leave it alone.
void CXRMapObject::SetName(const std::string& name) {
    m_name = name;
    if (m_defaultName.empty()) {
        m_defaultName = name;
    }
}

int32_t CXRStar::SetType(int32_t type) {
    if (type < 0 || type > 6) {
        return E_MAP_INVALIDARG;
    }
    m_type = type;
    return 0;
}

// The list is not searched for the planet first. A caller that moves a planet takes it out of the
// old star's list beforehand, as ReadMapPlanet does, or it would be listed twice.
int32_t CXRStar::AddPlanet(CXRPlanet* planet) {
    if (planet == nullptr) {
        return E_MAP_INVALIDARG;
    }
    if (GetPlanetCount() >= kMaxPlanets) {
        return E_MAP_STAR_FULL;
    }
    m_planets.push_back(planet);
    planet->SetStar(this);
    return 0;
}

// A planet that is not in the list counts as removed and answers 0.
int32_t CXRStar::RemovePlanet(CXRPlanet* planet) {
    if (planet == nullptr) {
        return E_MAP_FAIL;
    }
    auto found = std::find(m_planets.begin(), m_planets.end(), planet);
    if (found != m_planets.end()) {
        m_planets.erase(found);
    }
    return 0;
}

int32_t CXRStar::AddAsteroidField(CXRAsteroidField* field) {
    if (field == nullptr) {
        return E_MAP_INVALIDARG;
    }
    m_fields.push_back(field);
    field->SetStar(this);
    return 0;
}

int32_t CXRStar::RemoveAsteroidField(CXRAsteroidField* field) {
    if (field == nullptr) {
        return E_MAP_FAIL;
    }
    auto found = std::find(m_fields.begin(), m_fields.end(), field);
    if (found != m_fields.end()) {
        m_fields.erase(found);
    }
    return 0;
}

// The area tested is a square, not a circle: with r = 1 a planet at (10,10) blocks (11,9) but not
// (12,10).
bool CXRStar::IsPlanetSpotFree(int32_t x, int32_t y, int32_t r) const {
    for (const CXRPlanet* planet : m_planets) {
        if (std::abs(planet->GetX() - x) <= r && std::abs(planet->GetY() - y) <= r) {
            return false;
        }
    }
    return true;
}

int32_t CXRPlanet::SetStar(CXRStar* star) {
    if (star == nullptr) {
        return E_MAP_INVALIDARG;
    }
    m_star = star;
    return 0;
}

int32_t CXRPlanet::SetQuality(int32_t quality) {
    if (quality < 0) {
        return E_MAP_INVALIDARG;
    }
    m_quality = quality;
    return 0;
}

// An empty string stands for "not built yet", so clearing makes the next getter build the path
// again.
void CXRShip::ForgetPaths() {
    m_shipCfgPath.clear();
    m_vornOrielShipCfgPath.clear();
    m_velmoraShipCfgPath.clear();
}

void CXRShip::SetOwner(int32_t owner) {
    m_owner = owner;
    ForgetPaths();
}

void CXRShip::SetShipStyle(int32_t style) {
    m_shipStyle = style;
    ForgetPaths();
}

void CXRShip::SetType(const std::string& type) {
    m_type = type;
    ForgetPaths();
}

void CXRShip::SetDisplayName(const std::string& name) {
    m_displayName = name;
    ForgetPaths();
}

namespace {
// "<folder>S<style>_<model>.shipcfg" in at most 259 characters; empty when the model names
// another folder or the path would be cut.
std::string BuildShipCfgPath(const char* folder, int32_t style, const std::string& model) {
    if (model.find_first_of("/\\") != std::string::npos || model.find("..") != std::string::npos ||
        model.find(':') != std::string::npos) {
        return {};
    }
    char path[260];
    const int written = std::snprintf(path, sizeof path, "%sS%d_%s.shipcfg", folder, style, model.c_str());
    // snprintf answers the length the whole path would have had, so 260 or more means that it was
    // cut.
    if (written < 0 || static_cast<size_t>(written) >= sizeof path) {
        return {};
    }
    return path;
}
} // namespace

// Style 2 with the model "Hull" gives "./Data/ShipCfg/S2_Hull.shipcfg". A refused model leaves the
// cache empty and is tried again at the next call.
std::string CXRShip::GetShipCfgPath() {
    if (m_shipCfgPath.empty()) {
        m_shipCfgPath = BuildShipCfgPath("./Data/ShipCfg/", m_shipStyle, m_model);
    }
    return m_shipCfgPath;
}

std::string CXRShip::GetVornOrielShipCfgPath() {
    if (m_vornOrielShipCfgPath.empty()) {
        m_vornOrielShipCfgPath = BuildShipCfgPath("./VornOriel/Data/ShipCfg/", m_shipStyle, m_model);
    }
    return m_vornOrielShipCfgPath;
}

std::string CXRShip::GetVelmoraShipCfgPath() {
    if (m_velmoraShipCfgPath.empty()) {
        m_velmoraShipCfgPath = BuildShipCfgPath("./Velmora/Data/ShipCfg/", m_shipStyle, m_model);
    }
    return m_velmoraShipCfgPath;
}
