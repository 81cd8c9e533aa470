// Starbases and mining bases on the galaxy map: a starbase's model from its design's configuration
// in the plain style, named by its id; a mining base's model from its current module, standing on
// the main asteroid of its field; and the bonus line from each mining base to the planet it
// supplies.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"
#include "MapView/MiniMap.h"
#include "MapView/OverlayWrapper.h"

#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/AutoPilotGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ParticleNode.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// Starbases and mining bases are drawn in the plain style.
constexpr const char* kBaseStylePrefix = "S0";
// A terror star's model is drawn smaller than its configuration.
constexpr float kTerrorStarModelScale = 0.65f;
// A mining base standing on its field is drawn at this fraction of its model's size.
constexpr float kMiningBaseOnFieldScale = 0.175f;
// The bonus line: width, points per tile and its pulse (a pair of bright pairs in every ten).
constexpr float kBonusLineWidth = 4.0f;
constexpr int32_t kBonusLinePointsPerTile = 20;
constexpr int32_t kBonusLinePulse = 2;
// A mining starbase's dust lives this many seconds at most.
constexpr float kMiningParticleLongestLife = 3.0f;
// A constructing truck's beam ends this far under its field's top, or under the attach point of the
// field's mining base lowered by the field's height and this much.
constexpr float kBeamBelowFieldTop = 33.75f;
constexpr float kBeamBelowAttachPoint = 45.0f;
// The light of a mining base model shown alone.
const gfx::Vec3 kStandaloneBaseLight{0.57735026f, -0.57735026f, 0.57735026f};

uint32_t PackedColour(const gfx::Color& colour) {
    const auto channel = [](float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    return 0xFF000000u | (channel(colour.r) << 16) | (channel(colour.g) << 8) | channel(colour.b);
}

gfx::Color OwnerColourOrWhite(int32_t owner) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || GameView::Civ(owner) == nullptr) {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    return CivilizationColour(owner);
}

CAsteroidFieldGraphic* FieldGraphicOf(ISceneNode* group) {
    return group != nullptr ? dynamic_cast<CAsteroidFieldGraphic*>(C3DWindow::UnwrapGraphic(group)) : nullptr;
}

// The model of a mining base module on the scene, by the placement matrix moved to the tile's centre.
CShipGraphic* PlaceMiningBaseModel(IScene* scene, int32_t tileX, int32_t tileY, const char* model,
                                   const gfx::Matrix& placement, const gfx::Vec3& lightDirection, bool standalone) {
    if (scene == nullptr || model == nullptr || *model == '\0') {
        return nullptr;
    }
    CShipGraphic* graphic =
        CreateShipGraphicFromConfig(scene, tileX, tileY, model, kBaseStylePrefix, ShipGraphicFlags{});
    if (graphic == nullptr) {
        return nullptr;
    }
    if (!standalone) {
        graphic->SetModelScale(kMiningBaseOnFieldScale);
    }
    // The given matrix, moved by the graphic's own place (its tile's centre, or the origin).
    gfx::Matrix own;
    graphic->GetLocalTransform(&own);
    gfx::Matrix placed = placement;
    placed(3, 0) += own(3, 0);
    placed(3, 1) += own(3, 1);
    placed(3, 2) += own(3, 2);
    graphic->SetLocalTransform(&placed);
    graphic->SetLightDirection(&lightDirection);
    return graphic;
}

} // namespace

ISceneNode* C3DWindow::CreateStarbaseGraphic(classStarShip* ship, bool bare) {
    if (ship == nullptr || GameView::Galaxy() == nullptr) {
        DebugMessage("WARNING: CreateStarbaseGfx FAILED because starbase is NULL");
        return nullptr;
    }
    if (m_scene == nullptr) {
        return nullptr;
    }
    const int32_t sx = ship->GetSectorX(), sy = ship->GetSectorY();
    const int32_t tx = ship->GetLocalTileX(), ty = ship->GetLocalTileY();
    if (!bare && !CheckPlacement(sx, sy, tx, ty)) {
        return nullptr;
    }
    const std::string design = ship->GetDesignName();
    CShipGraphic* model = design.empty() ? nullptr
                                         : CreateShipGraphicFromConfig(m_scene, tx, ty, design.c_str(),
                                                                       kBaseStylePrefix, ShipGraphicFlags{});
    if (model == nullptr) {
        // Without a configuration the starbase is put together from its design's components.
        model = CreateShipModelFromDesign(*ship);
        if (model == nullptr) {
            return nullptr;
        }
    }
    const std::string key = FormatText("Starbase%lu", static_cast<unsigned long>(std::max(ship->GetId(), 0)));
    model->SetName(key.c_str());
    PaintInShipColours(*model, ship->GetOwner());
    const classStarbase* starbase = ship->GetStarbase();
    if (starbase != nullptr && starbase->nType == kStarbaseTerrorStar) {
        model->SetModelScale(kTerrorStarModelScale);
    }
    MakeObjectThumbnail(ship, model);
    if (starbase != nullptr && starbase->nType == kStarbaseMining && !MapViewDisplaySettings().forceNoPointSprites) {
        AddMiningParticles(*model, *starbase, ship->GetOwner());
    }
    if (bare) {
        return model;
    }
    return HangShipModel(model, ship);
}

void C3DWindow::AddMiningParticles(CShipGraphic& model, const classStarbase& starbase, int32_t owner) {
    CParticleNode* particles = CreateParticleNode(nullptr);
    if (particles == nullptr) {
        return;
    }
    // Dust drifting out from the station over its reach: the fastest grain crosses the reach in
    // its longest life.
    const float reach = std::max(starbase.GetRange(), 0.0f) * static_cast<float>(kTileSize);
    const float speed = reach / kMiningParticleLongestLife;
    particles->SetName("Particles");
    particles->SetPreset(0);
    particles->SetColor(OwnerColourOrWhite(owner));
    particles->SetWind(gfx::Vec3(0, 0, 0));
    particles->SetPosition(gfx::Vec3(0, 0, 0));
    particles->SetSpawnDirection(0, gfx::Vec3(-speed, -1.0f, -speed));
    particles->SetSpawnDirection(1, gfx::Vec3(speed, 1.0f, speed));
    particles->SetParticleSize(0, 4.0f);
    particles->SetParticleSize(1, 8.0f);
    particles->SetEmissionRate(0, 10.0f);
    particles->SetEmissionRate(1, 20.0f);
    particles->SetLife(0, kMiningParticleLongestLife * 0.5f);
    particles->SetLife(1, kMiningParticleLongestLife);
    particles->SetTextureName("particle.png");
    particles->SetTexture(m_scene, "gfx/particles/");
    const gfx::Matrix identity = gfx::Matrix::Identity();
    particles->SetLocalTransform(&identity);
    model.AddChild(particles);
    particles->Release();
}

ISceneNode* C3DWindow::PlaceMiningBaseGraphic(int32_t tileX, int32_t tileY, const char* model,
                                              const gfx::Matrix& placement, const gfx::Vec3& lightDirection,
                                              bool standalone) {
    return PlaceMiningBaseModel(m_scene, tileX, tileY, model, placement, lightDirection, standalone);
}

ISceneNode* C3DWindow::CreateMiningBaseGraphic(CAsteroidFieldMiningBase* base, bool standalone, bool bare) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (base == nullptr || galaxy == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    const int32_t sx = base->GetSectorX(), sy = base->GetSectorY();
    const int32_t tx = base->GetLocalTileX(), ty = base->GetLocalTileY();
    if (!standalone && !CheckPlacement(sx, sy, tx, ty)) {
        return nullptr;
    }
    CAsteroidField* field = galaxy->GetAsteroidField(base->GetAsteroidFieldId());
    const classStar* star = field != nullptr ? field->GetStar() : nullptr;
    // Lit from the field's star, else from the tile one up and one left of the base.
    const int32_t lightX = star != nullptr ? star->GetTileX() : base->GetTileX() - 1;
    const int32_t lightY = star != nullptr ? star->GetTileY() : base->GetTileY() - 1;
    gfx::Vec3 light(static_cast<float>(base->GetTileX() - lightX), 0.0f, static_cast<float>(base->GetTileY() - lightY));
    const float length = std::sqrt(light.x * light.x + light.z * light.z);
    if (length > 0.0f) {
        light = gfx::Vec3(light.x / length, 0.0f, light.z / length);
    }
    gfx::Matrix placement = gfx::Matrix::Identity();
    ISceneNode* fieldGroup = nullptr;
    if (!standalone && field != nullptr) {
        if (!FindGraphic(field, &fieldGroup, nullptr)) {
            fieldGroup = CreateObjectGraphic(field);
        }
        if (fieldGroup != nullptr) {
            fieldGroup->SetHidden(field->IsHiddenByFog() != 0);
        }
        if (CAsteroidFieldGraphic* fieldGraphic = FieldGraphicOf(fieldGroup)) {
            const auto known = m_miningBaseSlots.find(base->GetId());
            const int32_t wanted = known != m_miningBaseSlots.end() ? known->second : -1;
            const int32_t used = fieldGraphic->GetAttachPoint(&placement, wanted);
            m_miningBaseSlots[base->GetId()] = used;
        }
    }
    ISceneNode* graphic = PlaceMiningBaseGraphic(standalone ? 0 : tx, standalone ? 0 : ty, base->GetCurrentModel(),
                                                 placement, light, standalone);
    if (graphic == nullptr) {
        return nullptr;
    }
    if (standalone) {
        const gfx::Matrix identity = gfx::Matrix::Identity();
        graphic->SetLocalTransform(&identity);
    }
    // Hull and trim in the owner's ship colours, the lights in its main colour.
    auto* coloured = static_cast<CShipGraphic*>(graphic);
    const gfx::Color colour = OwnerColourOrWhite(base->GetOwner());
    const std::array<gfx::Color, 3> shipColours = CivilizationShipColours(base->GetOwner());
    coloured->SetColor(0, &shipColours[0]);
    coloured->SetColor(1, &shipColours[1]);
    coloured->SetColor(2, &colour);
    if (bare || standalone) {
        return graphic;
    }
    // The key is made from the id: a name the player chose may be any text, even another
    // object's key in the same sector.
    const std::string key = FormatText("MiningBase%lu", static_cast<unsigned long>(std::max(base->GetId(), 0)));
    base->SetUniqueKey(key);
    graphic->SetName(key.c_str());
    GetSectorNode(sx, sy)->AddChild(graphic);
    graphic->Release();
    auto* wrapper = static_cast<COverlayWrapper*>(WrapInOverlay(graphic, nullptr, 16.0f, colour, std::string()));
    wrapper->SetHideWithoutIcon(true);
    if (fieldGroup != nullptr) {
        UpdateAsteroidFieldIcons(fieldGroup, field);
    }
    return wrapper;
}

int32_t C3DWindow::GetMiningBaseSlot(int32_t baseId) const {
    const auto found = m_miningBaseSlots.find(baseId);
    return found != m_miningBaseSlots.end() ? found->second : -1;
}

ISceneNode* C3DWindow::CreateMiningBaseModel(IScene* scene, const char* model, int32_t bonusKind, int32_t civSlot) {
    ISceneNode* graphic = PlaceMiningBaseModel(scene, 0, 0, model, gfx::Matrix::Identity(), kStandaloneBaseLight, true);
    if (graphic == nullptr) {
        return nullptr;
    }
    const gfx::Matrix identity = gfx::Matrix::Identity();
    graphic->SetLocalTransform(&identity);
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr && GameView::Civ(civSlot) != nullptr) {
        // The civilization's trim and engine colours, and the lights in the colour of the bonus.
        auto* coloured = static_cast<CShipGraphic*>(graphic);
        const std::array<gfx::Color, 3> shipColours = CivilizationShipColours(civSlot);
        const gfx::Color bonus = gfx::Color::FromArgb(CMiniMap::MiningBonusColor(bonusKind));
        coloured->SetColor(0, &shipColours[1]);
        coloured->SetColor(1, &shipColours[2]);
        coloured->SetColor(2, &bonus);
    }
    return graphic;
}

void C3DWindow::AddConstructionBeamTowardsField(CShipGraphic& model, const classStarShip& ship) {
    const classGalaxy* galaxy = GameView::Galaxy();
    CAsteroidField* field = galaxy != nullptr ? galaxy->GetAsteroidField(ship.GetConstructionTargetID()) : nullptr;
    ISceneNode* fieldGroup = nullptr;
    if (field == nullptr || !FindGraphic(field, &fieldGroup, nullptr)) {
        return;
    }
    CAsteroidFieldGraphic* fieldGraphic = FieldGraphicOf(fieldGroup);
    if (fieldGraphic == nullptr) {
        return;
    }
    const float height = fieldGraphic->GetHeight();
    gfx::Vec3 offset(0.0f, -kBeamBelowFieldTop - height, 0.0f);
    const CAsteroidFieldMiningBase* base = galaxy->FindMiningBaseOfAsteroidField(field->GetId());
    const int32_t slot = base != nullptr ? GetMiningBaseSlot(base->GetId()) : -1;
    if (slot != -1) {
        // Towards the point the base stands on, in the ship's own turned frame.
        gfx::Matrix attach;
        fieldGraphic->GetAttachPoint(&attach, slot);
        gfx::Vec3 centre;
        fieldGraphic->GetCenter(&centre);
        const gfx::Vec3 towards(attach(3, 0) - centre.x, attach(3, 1) - centre.y - height - kBeamBelowAttachPoint,
                                attach(3, 2) - centre.z);
        gfx::Matrix turn;
        gfx::MatrixRotationY(&turn, -ship.GetRotation().y);
        gfx::Vec3TransformCoord(&offset, &towards, &turn);
    }
    model.AddConstructionBeam(offset);
}

ISceneNode* C3DWindow::GetBonusLine(int32_t baseId) const {
    const auto it = m_bonusLineSlots.find(baseId);
    if (it == m_bonusLineSlots.end() || it->second >= m_bonusLines.size()) {
        return nullptr;
    }
    ISceneNode* line = m_bonusLines[it->second];
    return line != nullptr && !line->IsHidden() ? line : nullptr;
}

void C3DWindow::HideBonusLine(int32_t baseId) {
    const auto slot = m_bonusLineSlots.find(baseId);
    if (slot == m_bonusLineSlots.end()) {
        return;
    }
    if (slot->second < m_bonusLines.size() && m_bonusLines[slot->second] != nullptr) {
        m_bonusLines[slot->second]->SetHidden(true);
    }
    m_bonusLineSlots.erase(slot);
}

void C3DWindow::UpdateBonusLine(CAsteroidFieldMiningBase* base) {
    if (base == nullptr || m_scene == nullptr || !MapViewDisplaySettings().showAsteroidFieldBonusLines) {
        return;
    }
    const classPlanet* planet = base->GetTargetPlanet();
    CSectorMapper* mapper = base->GetSectorMapper();
    Polyline points;
    const bool wanted = base->IsDestroyed() == 0 && base->IsHidden(g_currentPlayer) == 0 && planet != nullptr &&
                        mapper != nullptr &&
                        BuildRoutePoints(*mapper, points, base->GetTileX(), base->GetTileY(), planet->GetTileX(),
                                         planet->GetTileY()) >= 0 &&
                        points.size() >= 2;
    if (!wanted) {
        HideBonusLine(base->GetId());
        return;
    }
    const auto slot = m_bonusLineSlots.find(base->GetId());
    size_t index = slot != m_bonusLineSlots.end() ? slot->second : m_bonusLines.size();
    if (slot == m_bonusLineSlots.end()) {
        // A hidden line no base holds is taken again before a new one is made.
        for (size_t i = 0; i < m_bonusLines.size(); ++i) {
            const bool held = std::any_of(m_bonusLineSlots.begin(), m_bonusLineSlots.end(),
                                          [i](const auto& entry) { return entry.second == i; });
            if (!held && m_bonusLines[i] != nullptr && m_bonusLines[i]->IsHidden()) {
                index = i;
                break;
            }
        }
    }
    if (index == m_bonusLines.size()) {
        auto* made = new (std::nothrow) CAutoPilotGraphic();
        if (made == nullptr) {
            DebugError("Memory allocation failed: UpdateBonusLineGfx - AsteroidFieldMiningBase");
            return;
        }
        made->AddRef();
        m_bonusLines.push_back(made);
    }
    auto* line = static_cast<CAutoPilotGraphic*>(m_bonusLines[index]);
    if (line->GetParent() == nullptr) {
        m_scene->GetRoot()->AddChild(line);
    }
    // The line leaves from the field's main asteroid rather than the tile's centre.
    const classGalaxy* galaxy = GameView::Galaxy();
    CAsteroidField* field = galaxy != nullptr ? galaxy->GetAsteroidField(base->GetAsteroidFieldId()) : nullptr;
    ISceneNode* fieldGroup = nullptr;
    if (field != nullptr && FindGraphic(field, &fieldGroup, nullptr)) {
        if (CAsteroidFieldGraphic* fieldGraphic = FieldGraphicOf(fieldGroup)) {
            gfx::Vec3 centre;
            fieldGraphic->GetCenter(&centre);
            points.front().x += centre.x;
            points.front().y += centre.z;
        }
    }
    line->Build(points, PackedColour(OwnerColourOrWhite(base->GetOwner())), kBonusLineWidth, kBonusLinePointsPerTile,
                kBonusLinePulse);
    line->Init(m_scene);
    line->SetHidden(false);
    m_bonusLineSlots[base->GetId()] = index;
}

void C3DWindow::SetBonusLinesHidden(bool hide) {
    if (hide) {
        ReleaseNodeList(m_bonusLines);
        m_bonusLineSlots.clear();
        return;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (CAsteroidFieldMiningBase* base : galaxy->miningBases) {
        if (base != nullptr && base->IsHidden(g_currentPlayer) == 0) {
            UpdateBonusLine(base);
        }
    }
}

void C3DWindow::RefreshBonusLinesBetweenTiles(int32_t firstTileX, int32_t firstTileY, int32_t lastTileX,
                                              int32_t lastTileY) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    const int32_t leastX = std::min(firstTileX, lastTileX) / kTilesPerSector;
    const int32_t mostX = std::max(firstTileX, lastTileX) / kTilesPerSector;
    const int32_t leastY = std::min(firstTileY, lastTileY) / kTilesPerSector;
    const int32_t mostY = std::max(firstTileY, lastTileY) / kTilesPerSector;
    for (CAsteroidFieldMiningBase* base : galaxy->miningBases) {
        if (base == nullptr) {
            continue;
        }
        const int32_t x = base->GetSectorX(), y = base->GetSectorY();
        if (x >= leastX && x <= mostX && y >= leastY && y <= mostY) {
            UpdateBonusLine(base);
        }
    }
}
