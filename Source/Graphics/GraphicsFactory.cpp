/*
 * Builds the scene nodes shown on the galaxy map: stars, planetoids, fleets, ships and the like. A
 * typical creator allocates the node, takes a reference that passes to the caller, hands over its
 * parameters or model, calls Init, then places and names it. Map objects stand at the centre of
 * their tile, and planetoids and asteroid fields take their light direction from the tile of their
 * star. Orbiters, rings and ships loaded from model files get no tile. Where the allocation does
 * not throw, running out of memory gives a null result that callers must check.
 */
#include "Graphics/GraphicsFactory.h"

#include "Graphics/AnomalyGraphic.h"
#include "Graphics/AscensionCrystalGraphic.h"
#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/FleetGraphic.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/RallyPointGraphic.h"
#include "Graphics/ResourceGraphic.h"
#include "Graphics/RingGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShockwaveGraphic.h"
#include "Graphics/StarGraphic.h"

#include "Rendra/ParticleEmitter.h"

#include "Rules/ShipTypes.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/Clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// printf into a node-name buffer; a name too long for it is cut, never written past.
std::string FormatNodeName(const char* format, ...) {
    char buffer[kNodeNameCapacity];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // When the text is too long, vsnprintf returns the length it would have needed and still
    // terminates the buffer, so a cut name passes this test; only a formatting error, reported as
    // a negative number, gives an empty name.
    if (written < 0) {
        return std::string();
    }
    return std::string(buffer);
}

// Passing a null pointer for %s is undefined behaviour, so optional texts go through here before
// they reach FormatNodeName.
const char* TextOrNullMark(const char* text) {
    return text != nullptr ? text : "(null)";
}

// The node's whole local matrix is replaced, so a rotation or scale set on it earlier is lost.
void PlaceAtTileCentre(ISceneNode* node, int32_t tileX, int32_t tileY) {
    gfx::Vec3 at = TileCentre(tileX, tileY);
    gfx::Matrix matrix;
    gfx::MatrixTranslation(&matrix, at.x, at.y, at.z);
    node->SetLocalTransform(&matrix);
}

void NameAtTile(ISceneNode* node, const char* prefix, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY) {
    node->SetName((prefix + FormatTilePlace(sectorX, sectorY, tileX, tileY)).c_str());
}

// The anomaly's kind: the text's leading decimal number as the C runtime reads it, 0 without one,
// held to the 32-bit range.
int32_t AnomalyKindOfText(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    errno = 0;
    // Trailing text is ignored, so "12abc" gives 12 and "abc" gives 0. The clamp matters where
    // long has 64 bits: 5000000000 becomes 2147483647 instead of losing its upper bits in the
    // cast.
    long value = std::strtol(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

const gfx::Color kFactoryWhiteLight(1, 1, 1, 1);

} // namespace

// Tile y runs along world z, while world y is the fixed height of the map plane. The added half
// moves from the tile's corner to its middle: tile 3 lies at 3.5 tile sizes.
gfx::Vec3 TileCentre(int32_t tileX, int32_t tileY) {
    const auto tile = static_cast<float>(kMapTileSize);
    return gfx::Vec3((static_cast<float>(tileX) + 0.5f) * tile, kMapPlaneHeight,
                     (static_cast<float>(tileY) + 0.5f) * tile);
}

// The result points from the star towards the tile, the way the light travels. Both centres share
// one height, so y cancels out: a star at (2, 2) and a tile at (5, 6) differ by 3 and 4 tiles,
// which gives (0.6, 0, 0.8).
gfx::Vec3 LightDirectionFromStar(int32_t starTileX, int32_t starTileY, int32_t tileX, int32_t tileY) {
    gfx::Vec3 direction = TileCentre(tileX, tileY) - TileCentre(starTileX, starTileY);
    gfx::Vec3 unit;
    gfx::Vec3Normalize(&unit, &direction);
    return unit;
}

void SetNodeTransform(ISceneNode* node, float x, float y, float z, float rotationX, float rotationY, float rotationZ) {
    if (node == nullptr) {
        return;
    }
    gfx::Matrix rx, ry, rz, t;
    gfx::MatrixRotationX(&rx, rotationX);
    gfx::MatrixRotationY(&ry, rotationY);
    gfx::MatrixRotationZ(&rz, rotationZ);
    gfx::MatrixTranslation(&t, x, y, z);
    // The order matters: the node turns about its own origin, first around x, then y, then z, and
    // is moved last. With the translation earlier, the rotations would swing the position around
    // the parent's origin.
    gfx::Matrix local = rx * ry * rz * t;
    node->SetLocalTransform(&local);
}

// The buffer needs at least 11 bytes, ten characters and the terminator; a smaller one is left
// untouched, so the caller must not read it as a name. A draw of 27 leaves the remainder 1 and
// gives "Exp_02.png".
void RandomExplosionTextureName(char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity < sizeof("Exp_00.png")) {
        return;
    }
    std::snprintf(buffer, capacity, "Exp_%02d.png", static_cast<int>(GraphicsRandom().Next() % 13) + 1);
}

std::string FormatTilePlace(int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY) {
    return FormatNodeName("%d.%d.%d.%d", sectorX, sectorY, tileX, tileY);
}

std::string FormatShipNodeName(const char* stylePrefix, int32_t number, uint32_t tick) {
    return FormatNodeName("Ship_%s_%d_%u", TextOrNullMark(stylePrefix), number, tick);
}

std::string FormatShipModelNodeName(const char* modelName, const char* stylePrefix, uint32_t tick) {
    return FormatNodeName("Ship_%s_%s_%u", TextOrNullMark(modelName), TextOrNullMark(stylePrefix), tick);
}

// A null array and null entries are both accepted and show up as "(null)" in the name. With one
// member called A, the text x and tick 500, the result is "Fleet_A_(null)_(null)_x_500".
std::string FormatFleetNodeName(ISceneNode* const members[3], const char* fleetText, uint32_t tick) {
    const char* names[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; members != nullptr && i < 3; ++i) {
        if (members[i] != nullptr) {
            names[i] = members[i]->GetName();
        }
    }
    return FormatNodeName("Fleet_%s_%s_%s_%s_%u", TextOrNullMark(names[0]), TextOrNullMark(names[1]),
                          TextOrNullMark(names[2]), TextOrNullMark(fleetText), tick);
}

CStarGraphic* CreateStarGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                float flameSpeed, float starSize, const char* starTexture, const char* glowTexture,
                                float noiseSeed0, float noiseSeed1, float quality, float /*unused*/,
                                const gfx::Color& colour) {
    auto* star = new (std::nothrow) CStarGraphic();
    if (star == nullptr) {
        return nullptr;
    }
    // This reference is the one the caller receives and must release. Taking it before the node is
    // handed to other code means that a passing AddRef and Release there cannot destroy it.
    star->AddRef();
    // The remainder gives steps of 0.01 from 0: a draw of 37 leaves 12 and gives 0.12. Each star
    // takes one number from the shared graphics random stream, so adding or moving a draw changes
    // what later users of the stream get.
    float turbulence = static_cast<float>(GraphicsRandom().Next() % 25) * 0.01f;
    star->SetParameters(flameSpeed, starSize, starTexture, glowTexture, noiseSeed0, noiseSeed1, quality, turbulence,
                        colour);
    star->Init(scene);
    PlaceAtTileCentre(star, tileX, tileY);
    NameAtTile(star, "Star_", sectorX, sectorY, tileX, tileY);
    return star;
}

namespace {

void FinishPlanetoid(CPlanetoidGraphic* planet, IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                     int32_t tileY, int32_t starTileX, int32_t starTileY) {
    planet->Init(scene);
    PlaceAtTileCentre(planet, tileX, tileY);
    planet->SetName(FormatNodeName("Planetoid_%s_HS[%d.%d]", FormatTilePlace(sectorX, sectorY, tileX, tileY).c_str(),
                                   starTileX, starTileY)
                        .c_str());
}

} // namespace

CPlanetoidGraphic* CreatePlanetoidGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                          float rotationSpeed, float diameter, gfx::Texture* texture, int32_t starTileX,
                                          int32_t starTileY, float population, int32_t cloudLevel, int32_t mirrorX,
                                          int32_t mirrorY) {
    auto* planet = new (std::nothrow) CPlanetoidGraphic();
    if (planet == nullptr) {
        return nullptr;
    }
    planet->AddRef();
    // The light direction is worked out once, from the two tiles given here; moving the node later
    // does not pass through this calculation again.
    planet->SetUpWithTexture(rotationSpeed, diameter, texture,
                             LightDirectionFromStar(starTileX, starTileY, tileX, tileY), kFactoryWhiteLight);
    planet->SetMirror(mirrorX, mirrorY);
    planet->SetPopulation(population);
    planet->SetQuality(cloudLevel);
    FinishPlanetoid(planet, scene, sectorX, sectorY, tileX, tileY, starTileX, starTileY);
    return planet;
}

// Differs from CreatePlanetoidGraphic in taking the name of a texture file instead of a loaded
// texture; a change to the set-up of one usually belongs in the other too.
CPlanetoidGraphic* CreatePlanetoidGraphicFromFile(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                                  int32_t tileY, float rotationSpeed, float diameter,
                                                  const char* textureFile, int32_t starTileX, int32_t starTileY,
                                                  float population, int32_t cloudLevel, int32_t mirrorX,
                                                  int32_t mirrorY) {
    auto* planet = new (std::nothrow) CPlanetoidGraphic();
    if (planet == nullptr) {
        return nullptr;
    }
    planet->AddRef();
    planet->SetUpWithFile(rotationSpeed, diameter, textureFile,
                          LightDirectionFromStar(starTileX, starTileY, tileX, tileY), kFactoryWhiteLight);
    planet->SetPopulation(population);
    planet->SetQuality(cloudLevel);
    planet->SetMirror(mirrorX, mirrorY);
    FinishPlanetoid(planet, scene, sectorX, sectorY, tileX, tileY, starTileX, starTileY);
    return planet;
}

// There is no tile to derive the light from, so the caller supplies its direction, and this
// function sets no position.
COrbitingGraphic* CreateOrbiterGraphic(IScene* scene, float speed, float size, float orbitRadius, float planetSize,
                                       const char* texture, const gfx::Vec3& lightDirection,
                                       const gfx::Color& lightColor, float tiltX, float tiltZ) {
    auto* orbiter = new (std::nothrow) COrbitingGraphic();
    if (orbiter == nullptr) {
        return nullptr;
    }
    orbiter->AddRef();
    orbiter->SetUp(speed, size, orbitRadius, planetSize, texture, lightDirection, lightColor, tiltX, tiltZ);
    orbiter->Init(scene);
    // The tick is all that tells orbiters apart by name, so two made within the same tick share
    // one; the name cannot serve as a unique key.
    orbiter->SetName(FormatNodeName("Orbiter_%u", os::TickCount()).c_str());
    return orbiter;
}

CRingGraphic* CreateRingGraphic(IScene* scene, float innerRadius, float outerRadius, float speed, float orbit,
                                const char* texture, const gfx::Vec3& lightDirection, const gfx::Color& lightColor,
                                float planetSize, float tilt1, float tilt2) {
    auto* ring = new (std::nothrow) CRingGraphic();
    if (ring == nullptr) {
        return nullptr;
    }
    ring->AddRef();
    // SetUpWithFile wants the speed before the radii and the planet size before the texture,
    // unlike this function's own parameters. Nearly all are floats, so the compiler would not
    // notice a swap.
    ring->SetUpWithFile(speed, innerRadius, outerRadius, orbit, planetSize, texture, lightDirection, lightColor, tilt1,
                        tilt2);
    ring->Init(scene);
    ring->SetName(FormatNodeName("Ring_%u", os::TickCount()).c_str());
    return ring;
}

CResourceGraphic* CreateResourceGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                        int32_t kind) {
    auto* resource = new (std::nothrow) CResourceGraphic();
    if (resource == nullptr) {
        return nullptr;
    }
    resource->SetResourceType(kind);
    resource->Init(scene);
    resource->AddRef();
    PlaceAtTileCentre(resource, tileX, tileY);
    // The strings returned by the formatters are temporaries that live until the end of the full
    // statement, long enough for SetName to read the pointer.
    resource->SetName(
        FormatNodeName("Resource_%d_%s", kind, FormatTilePlace(sectorX, sectorY, tileX, tileY).c_str()).c_str());
    return resource;
}

// Only a failed allocation gives null; the outcome of loading the model does not change what is
// returned.
CAscensionCrystalGraphic* CreateAscensionCrystalGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                                        int32_t tileY, int32_t kind) {
    auto* crystal = new (std::nothrow) CAscensionCrystalGraphic();
    if (crystal == nullptr) {
        return nullptr;
    }
    crystal->LoadModel(kind);
    crystal->Init(scene);
    crystal->AddRef();
    PlaceAtTileCentre(crystal, tileX, tileY);
    crystal->SetName(
        FormatNodeName("AscensionCrystal%d_%s", kind, FormatTilePlace(sectorX, sectorY, tileX, tileY).c_str()).c_str());
    return crystal;
}

CAnomalyGraphic* CreateAnomalyGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                      const char* anomalyText) {
    auto* anomaly = new CAnomalyGraphic();
    int32_t kind = AnomalyKindOfText(anomalyText);
    // The raw text is the node's name only while the model loads and Init runs; NameAtTile
    // replaces it below.
    anomaly->SetName(anomalyText);
    anomaly->LoadModel(kind);
    anomaly->Init(scene);
    anomaly->AddRef();
    PlaceAtTileCentre(anomaly, tileX, tileY);
    NameAtTile(anomaly, "Anomaly_", sectorX, sectorY, tileX, tileY);
    return anomaly;
}

CRallyPointGraphic* CreateRallyPointGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                            int32_t tileY, int32_t /*kind*/) {
    // This allocation throws when memory runs out, so there is no null case to handle here.
    auto* rally = new CRallyPointGraphic();
    // No owner object: the kind is carried by the map view, the model is the same for every kind.
    rally->LoadModel(nullptr);
    rally->Init(scene);
    rally->AddRef();
    PlaceAtTileCentre(rally, tileX, tileY);
    NameAtTile(rally, "RallyPoint_", sectorX, sectorY, tileX, tileY);
    return rally;
}

CAsteroidFieldGraphic* CreateAsteroidFieldGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                                  int32_t tileY, int32_t starTileX, int32_t starTileY, int32_t count,
                                                  int32_t seed) {
    // A failed allocation is passed on as null, and the finishing function hands it straight back.
    return FinishAsteroidFieldGraphic(new (std::nothrow) CAsteroidFieldGraphic(), scene, sectorX, sectorY, tileX, tileY,
                                      starTileX, starTileY, count, seed);
}

// Also serves callers that allocated the field themselves. The reference for the caller is taken
// in here, and the same pointer comes back.
CAsteroidFieldGraphic* FinishAsteroidFieldGraphic(CAsteroidFieldGraphic* field, IScene* scene, int32_t sectorX,
                                                  int32_t sectorY, int32_t tileX, int32_t tileY, int32_t starTileX,
                                                  int32_t starTileY, int32_t count, int32_t seed) {
    if (field == nullptr) {
        return nullptr;
    }
    field->Build(count, seed, LightDirectionFromStar(starTileX, starTileY, tileX, tileY));
    field->Init(scene);
    field->AddRef();
    PlaceAtTileCentre(field, tileX, tileY);
    NameAtTile(field, "AsteroidField_", sectorX, sectorY, tileX, tileY);
    return field;
}

CShipGraphic* CreateShipGraphicFromDesign(IScene* scene, int32_t tileX, int32_t tileY, const classShipTypes* design,
                                          const char* stylePrefix, int32_t number, bool damagedFlicker) {
    auto* ship = new CShipGraphic();
    ship->AddRef();
    ship->Init(scene);
    static const std::vector<CComponentDef*> kNoComponents;
    // A null design is not refused: the ship is assembled from an empty component list. A null
    // style prefix counts as empty here but appears as "(null)" in the node's name below.
    ship->AssembleFromComponents(design != nullptr ? design->GetComponents() : kNoComponents,
                                 stylePrefix != nullptr ? stylePrefix : "", false);
    const gfx::Vec3 at = TileCentre(tileX, tileY);
    SetNodeTransform(ship, at.x, at.y, at.z);
    ship->SetDamagedFlicker(damagedFlicker);
    ship->SetName(FormatShipNodeName(stylePrefix, number, os::TickCount()).c_str());
    return ship;
}

CShipGraphic* CreateShipGraphicFromModelFiles(IScene* scene, const char* modelName, const char* stylePrefix,
                                              const char* logoFolder, const char* logoName, const char* logoSuffix) {
    auto* ship = new CShipGraphic();
    // The hull model file names the node while it loads.
    const std::string hull = FormatNodeName("%s_%s.x", TextOrNullMark(stylePrefix), TextOrNullMark(modelName));
    ship->SetName(hull.c_str());
    ship->AddRef();
    ship->Init(scene);
    // A load that reports success but leaves no hull root counts as a failure too. Release gives
    // back the reference taken above, since the caller gets only null and could not do it.
    if (gfx::Failed(ship->LoadHull(hull.c_str())) || ship->GetHullRoot() == nullptr) {
        ship->Release();
        return nullptr;
    }
    SetNodeTransform(ship, 0, 0, 0);
    ship->SetCivLogo(logoFolder != nullptr ? logoFolder : "", logoName != nullptr ? logoName : "",
                     logoSuffix != nullptr ? logoSuffix : "");
    ship->CloneFrames();
    // The final name puts the model before the style, the reverse of the file name:
    // "abc_Frigate.x" becomes "Ship_Frigate_abc_1234" at tick 1234.
    ship->SetName(FormatShipModelNodeName(modelName, stylePrefix, os::TickCount()).c_str());
    return ship;
}

// No reference is added here; the caller gets whatever CreateShockwaveGraphic returned, including
// null.
CShockwaveGraphic* CreateNamedShockwaveGraphic(IScene* scene, const char* model, const char* texture, float speed) {
    CShockwaveGraphic* wave = CreateShockwaveGraphic(scene, model, texture, speed);
    if (wave != nullptr) {
        // The model name goes in as an argument, not as the format, so a percent sign in it stays
        // plain text; the buffer's length limit still applies.
        wave->SetName(FormatNodeName("%s", TextOrNullMark(model)).c_str());
    }
    return wave;
}

CFleetGraphic* CreateFleetGraphic(IScene* scene, int32_t /*sectorX*/, int32_t /*sectorY*/, int32_t tileX, int32_t tileY,
                                  ISceneNode* first, ISceneNode* second, ISceneNode* third, const char* fleetText) {
    auto* fleet = new (std::nothrow) CFleetGraphic();
    if (fleet == nullptr) {
        return nullptr;
    }
    fleet->AddRef();
    fleet->Init(scene);
    // If all three members are null this changes nothing, and an empty fleet is still placed,
    // named and returned.
    fleet->SetMembers(first, second, third);
    const gfx::Vec3 at = TileCentre(tileX, tileY);
    // Only the fleet's own matrix carries the map position; the members' positions are relative to
    // it, so the group moves as one.
    SetNodeTransform(fleet, at.x, at.y, at.z);
    ISceneNode* const members[3] = {first, second, third};
    // The members' names are read at this moment, so they must be named before the call; renaming
    // one later does not alter the fleet's name.
    fleet->SetName(FormatFleetNodeName(members, fleetText, os::TickCount()).c_str());
    return fleet;
}
