// Starbases and mining bases on the galaxy map, drawn off-screen on the OpenGL device from the
// content's own models and configurations: a starbase in its overlay with its label, a mining base
// standing on its asteroid field with its bonus line to the planet it supplies; pixel probes where
// they stand and a screenshot.
#include "MapViewTestSupport.h"

#include "MapView/MapViewHooks.h"
#include "MapView/ModelViewWindow.h"
#include "MapView/OverlayWrapper.h"

#include "Battles/Scenes/RotateShipProcess.h"
#include "Core/GameProcesses.h"
#include "Foundation/Process.h"

#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Graphics/AutoPilotGraphic.h"
#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/ConstructionBeamGraphic.h"
#include "Graphics/FleetGraphic.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/OrbitingShipGraphic.h"
#include "Graphics/ParticleNode.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipDesignFile.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include "Foundation/FileRegistry.h"
#include "Rendra/ResourceManager.h"
#include "Window/TextureCache.h"

#include "Platform/Gfx/PixelFormat.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class MapViewBasesPixelTest : public mapviewtest::MapViewTest {
protected:
    void SetUp() override {
        // The content's own models, pictures and ship configurations in place of the fixture's.
        ASSERT_NO_FATAL_FAILURE(content.Install());
        MapViewTest::SetUp();
        RegisterShipConfigFolders(false, nullptr);
        g_currentPlayer = 0;
    }
    void TearDown() override {
        galaxy->shipList = nullptr;
        RemoveFieldAndBase();
        FlushShipModelCaches(false);
        ResetShipConfigRegistry();
        MapViewTest::TearDown();
        // The last picture drawn stays bound to the device, which outlives the resources.
        if (glDevice) {
            for (uint32_t stage = 0; stage < 8; ++stage) {
                glDevice->SetTexture(stage, nullptr);
            }
        }
        content.Remove();
    }
    void MakeDevice() override {
        ASSERT_NO_FATAL_FAILURE(mapviewtest::CreateOffscreenDevice(kWidth, kHeight, glDevice));
        device = glDevice.Get();
    }

    // The camera straight above the map point at the distance, settled over the frames.
    void LookFromAbove(float x, float y, float distance, int frames) {
        mapviewtest::LookStraightDown(*view, x, y, distance);
        view->Update(0.0f);
        for (int frame = 0; frame < frames; ++frame) {
            view->Update(0.1f);
        }
    }

    // The player has explored the first sector and sees into it.
    void RevealFirstSector() {
        for (int32_t x = 0; x < 15; ++x) {
            for (int32_t y = 0; y < 15; ++y) {
                mapper->GetSensorGrid().SetCell(x, y, 1, 1);
            }
        }
    }

    // The player's planet on tile (11, 7) of a star on (8, 4).
    classPlanet* AddOwnPlanetOfAStar() {
        classStar* star = AddStar(0, 8, 4);
        star->SetActive(1);
        classPlanet* planet = AddPlanet(0, 11, 7, star);
        planet->SetUniqueKey("Planet0");
        planet->SetOwner(0);
        planet->SetQuality(5);
        planet->SetActive(1);
        return planet;
    }

    // How many pixels of two pictures of the same size differ.
    static int CountDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int differing = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            differing += a[i] != b[i] ? 1 : 0;
        }
        return differing;
    }

    std::vector<uint32_t> Draw() { return mapviewtest::DrawViewPixels(*glDevice.Get(), *view, kWidth, kHeight); }

    // The brightest pixel within the radius of the map point's projection.
    int BrightestNear(const std::vector<uint32_t>& pixels, float mapX, float mapY, float height, int radius) {
        gfx::Vec3 world{mapX, height, mapY};
        gfx::Vec2 screen;
        view->GetCamera()->Project(&screen, &world);
        int best = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(screen.x) + dx, y = static_cast<int>(screen.y) + dy;
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                    continue;
                }
                const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
                best = std::max(best, static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)));
            }
        }
        return best;
    }

    void WriteShot(const std::vector<uint32_t>& pixels, const std::string& name) {
        mapviewtest::WritePixelsPng(pixels, kWidth, kHeight,
                                    std::filesystem::path(HALVANE_SHOTS_DIR) / (name + ".png"));
    }

    // A field with the given seed on its tile, lit by the star, owned by the player.
    CAsteroidField* AddField(int32_t column, int32_t row, classStar* star) {
        auto* field = new CAsteroidField;
        field->SetId(0);
        field->SetSectorMapper(mapper);
        field->SetPosition(TileCentre(column, row));
        field->UpdateSector();
        field->SetStar(star);
        field->SetOwner(0);
        field->SetAsteroidCount(6);
        field->SetSeed(7);
        field->SetActive(1);
        field->SetUniqueKey("AsteroidField0");
        field->SetMiningBaseId(0);
        galaxy->asteroidFields[0] = field;
        galaxy->asteroidFieldCount = 1;
        return field;
    }

    // The player's research mining base on the field, supplying the planet.
    CAsteroidFieldMiningBase* AddMiningBase(CAsteroidField* field, classPlanet* planet) {
        galaxy->AddMiningModule("ResearchMiningBase00", "Research Outpost", "", 4, 10, 100, "", "",
                                "AsteroidFieldMiningBase0", "MiningBase_Research0");
        auto* base = new CAsteroidFieldMiningBase;
        base->SetId(0);
        base->SetOwner(0);
        base->SetSectorMapper(mapper);
        base->SetPosition(field->GetPosition());
        base->UpdateSector();
        base->SetActive(1);
        base->SetAsteroidField(field);
        base->SetBonusKind(1);
        base->CompleteUpgrade();
        base->SetTargetPlanet(planet);
        galaxy->miningBases[0] = base;
        return base;
    }

    void RemoveFieldAndBase() {
        delete galaxy->miningBases[0];
        galaxy->miningBases[0] = nullptr;
        delete galaxy->asteroidFields[0];
        galaxy->asteroidFields[0] = nullptr;
        galaxy->asteroidFieldCount = 0;
    }

    // A ship of the owner drawn from the plain style's configuration of the model.
    classStarShip* AddModelShip(int32_t owner, int32_t column, int32_t row, const char* model, int32_t id) {
        classStarShip* ship = AddShip(owner, column, row);
        classShipTypes* design = MakeDesign(1);
        design->name = model;
        design->model = model;
        GiveDesign(ship, design);
        ship->SetId(id);
        ship->SetActive(1);
        return ship;
    }

    // The average colour of the pixels within the radius of the map point's projection that stand
    // out from the background (the colour of the picture's corner).
    gfx::Color ColourNear(const std::vector<uint32_t>& pixels, float mapX, float mapY, int radius) {
        gfx::Vec3 world{mapX, 0.0f, mapY};
        gfx::Vec2 screen;
        view->GetCamera()->Project(&screen, &world);
        const uint32_t background = pixels.front();
        const auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
        double r = 0, g = 0, b = 0;
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(screen.x) + dx, y = static_cast<int>(screen.y) + dy;
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                    continue;
                }
                const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
                int difference = 0;
                for (int shift : {16, 8, 0}) {
                    difference += std::abs(channel(p, shift) - channel(background, shift));
                }
                if (difference > 40) {
                    r += channel(p, 16);
                    g += channel(p, 8);
                    b += channel(p, 0);
                    ++count;
                }
            }
        }
        if (count == 0) {
            return {0, 0, 0, 0};
        }
        return {static_cast<float>(r / count / 255.0), static_cast<float>(g / count / 255.0),
                static_cast<float>(b / count / 255.0), 1.0f};
    }

    gfx::Ref<gfx::GlDevice> glDevice;
    mapviewtest::ContentResources content;
};

void ExpectColour(CShipGraphic& model, int index, uint32_t argb) {
    gfx::Color colour;
    model.GetColor(index, &colour);
    const gfx::Color wanted = gfx::Color::FromArgb(argb);
    EXPECT_NEAR(colour.r, wanted.r, 1e-5f) << "colour " << index;
    EXPECT_NEAR(colour.g, wanted.g, 1e-5f) << "colour " << index;
    EXPECT_NEAR(colour.b, wanted.b, 1e-5f) << "colour " << index;
}

TEST_F(MapViewBasesPixelTest, AStarbaseAndAMiningBaseOnItsFieldAreDrawnWithTheBonusLine) {
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF30C0FFu;
    classPlanet* planet = AddOwnPlanetOfAStar();
    classStar* star = planet->GetStar();

    // An asteroid field with a research mining base of the player's, supplying the planet.
    CAsteroidField* field = AddField(6, 7, star);
    CAsteroidFieldMiningBase* base = AddMiningBase(field, planet);
    ASSERT_STREQ(base->GetCurrentModel(), "AsteroidFieldMiningBase0");

    // A starbase of the player's, drawn from the plain style's configuration of its design.
    classStarShip* starbase = AddShip(0, 4, 5);
    classShipTypes* design = MakeDesign(0);
    design->name = "Starbase";
    design->currentStats.abilityFlags |= kShipAbilityStarbase;
    GiveDesign(starbase, design);
    starbase->SetId(12);
    starbase->pStarbase = std::make_unique<classStarbase>(0);
    starbase->SetActive(1);

    ASSERT_NO_FATAL_FAILURE(BuildMap());
    view->OnObjectNotice(1031, starbase);

    // The starbase: its model inside its overlay, named and keyed by its id.
    EXPECT_EQ(starbase->GetUniqueKey(), "Starbase12");
    auto* starbaseGroup = dynamic_cast<COverlayWrapper*>(Find(starbase));
    ASSERT_NE(starbaseGroup, nullptr);
    EXPECT_NE(dynamic_cast<CShipGraphic*>(starbaseGroup->GetWrapped()), nullptr);
    EXPECT_EQ(starbaseGroup->GetParent(), view->GetSectorNode(0, 0));

    // The mining base: its module's model standing on its field, both in the field's sector.
    EXPECT_EQ(base->GetUniqueKey(), "MiningBase0");
    auto* baseGroup = dynamic_cast<COverlayWrapper*>(Find(base));
    ASSERT_NE(baseGroup, nullptr) << "the map builds the mining base's graphic";
    auto* baseModel = dynamic_cast<CShipGraphic*>(baseGroup->GetWrapped());
    ASSERT_NE(baseModel, nullptr);
    EXPECT_FLOAT_EQ(baseModel->GetModelScale(), 0.175f);
    EXPECT_GE(view->GetMiningBaseSlot(0), 0) << "it stands on an attach point of its field";
    ISceneNode* fieldGroup = Find(field);
    ASSERT_NE(fieldGroup, nullptr);
    EXPECT_EQ(baseGroup->GetParent(), fieldGroup->GetParent());
    // The bonus line runs from the field to the planet under the scene's root.
    auto* line = dynamic_cast<CAutoPilotGraphic*>(view->GetBonusLine(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetParent(), view->GetScene()->GetRoot());
    EXPECT_GT(line->GetPointCount(), 1);

    LookFromAbove(800.0f, 650.0f, 1800.0f, 1);
    std::vector<uint32_t> px = Draw();
    WriteShot(px, "bases-near");
    EXPECT_GT(BrightestNear(px, 450.0f, 550.0f, 0.0f, 12), 150) << "the starbase is drawn at its tile";
    EXPECT_GT(BrightestNear(px, 650.0f, 750.0f, 0.0f, 16), 150) << "the field and its base are drawn";
    EXPECT_GT(BrightestNear(px, 900.0f, 750.0f, 0.0f, 6), 60) << "the bonus line passes between them";

    // Without the mining base's model on the field the picture differs where it stands.
    baseGroup->SetHidden(true);
    std::vector<uint32_t> without = Draw();
    EXPECT_GT(CountDiffering(px, without), 20) << "the mining base's model shows on the field";
    baseGroup->SetHidden(false);
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);

    galaxy->miningBases[0] = nullptr;
    galaxy->asteroidFields[0] = nullptr;
    galaxy->asteroidFieldCount = 0;
    delete base;
    delete field;
}

TEST_F(MapViewBasesPixelTest, ShipsOfTwoCivilizationsAMiningStarbaseAndAWorkingTruckInTheirOwnersColours) {
    ReleaseCachedTextures("./Gfx/Thumbnails/");
    struct Look {
        uint32_t race, base, trim, engine;
    };
    const Look looks[2] = {{0xFF30C0FFu, 0xFFD02020u, 0xFFF0F0F0u, 0xFFFFE000u},
                           {0xFFFF8000u, 0xFF20C040u, 0xFF202020u, 0xFF00C0FFu}};
    for (int32_t slot : {0, 1}) {
        classCivilization& civ = PlaceCivilization(*galaxy, slot);
        civ.raceColor = looks[slot].race;
        civ.baseColor = looks[slot].base;
        civ.trimColor = looks[slot].trim;
        civ.engineColor = looks[slot].engine;
        civ.raceID = 3 + slot;
    }
    classPlanet* planet = AddOwnPlanetOfAStar();
    classStar* star = planet->GetStar();
    CAsteroidField* field = AddField(6, 7, star);
    CAsteroidFieldMiningBase* base = AddMiningBase(field, planet);

    // A battleship of each civilization, a mining starbase, and a truck at work on the field.
    classStarShip* ours = AddModelShip(0, 4, 5, "Battleship", 20);
    classStarShip* theirs = AddModelShip(1, 6, 5, "Battleship", 21);
    classStarShip* starbase = AddModelShip(0, 8, 5, "Starbase", 22);
    starbase->nAbilities |= kShipAbilityStarbase;
    starbase->pStarbase = std::make_unique<classStarbase>(0);
    starbase->pStarbase->nType = kStarbaseMining;
    classStarShip* truck = AddModelShip(0, 6, 7, "SpaceMiner", 23);
    truck->nTruckJobTurns = 3;
    truck->pTruckJobTarget = field;
    galaxy->shipList = ours;
    ours->SetNext(theirs);
    theirs->SetNext(starbase);
    starbase->SetNext(truck);
    // The player has explored the first sector and sees into it, the other civilization's ship too.
    RevealFirstSector();

    ASSERT_NO_FATAL_FAILURE(BuildMap());

    // Every model in its owner's hull, trim and engine colours.
    for (classStarShip* ship : {ours, theirs, starbase, truck}) {
        SCOPED_TRACE(ship->GetId());
        auto* wrapper = dynamic_cast<COverlayWrapper*>(Find(ship));
        ASSERT_NE(wrapper, nullptr);
        auto* model = dynamic_cast<CShipGraphic*>(wrapper->GetWrapped());
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->GetHullRoot(), nullptr) << "drawn from the style's configuration";
        const Look& look = looks[ship->GetOwner()];
        ExpectColour(*model, 0, look.base);
        ExpectColour(*model, 1, look.trim);
        ExpectColour(*model, 2, look.engine);
        // Its thumbnail is named after its design and drawn into the texture cache.
        EXPECT_NE(ship->GetThumbnailPath().find("./Gfx/Thumbnails/"), std::string::npos) << ship->GetThumbnailPath();
        EXPECT_TRUE(IsTextureCached(ship->GetThumbnailPath().c_str())) << ship->GetThumbnailPath();
    }
    EXPECT_NE(ours->GetThumbnailPath(), theirs->GetThumbnailPath()) << "one picture per race";
    EXPECT_EQ(starbase->GetThumbnailPath().substr(starbase->GetThumbnailPath().size() - 6), "Mining");
    // A released picture is drawn again when the model asks for it.
    ReleaseCachedTexture(ours->GetThumbnailPath().c_str());
    ASSERT_FALSE(IsTextureCached(ours->GetThumbnailPath().c_str()));
    view->OnObjectNotice(1038, ours);
    EXPECT_TRUE(IsTextureCached(ours->GetThumbnailPath().c_str()));

    // The mining starbase's dust, spread over its reach.
    auto* starbaseModel = dynamic_cast<CShipGraphic*>(C3DWindow::UnwrapGraphic(Find(starbase)));
    ASSERT_NE(starbaseModel, nullptr);
    auto* dust = dynamic_cast<CParticleNode*>(starbaseModel->FindChild("Particles"));
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->GetTextureName(), "particle.png");
    gfx::Vec3 spread;
    dust->GetSpawnDirection(&spread, 1);
    EXPECT_NEAR(spread.x * dust->GetLife(1), starbase->GetStarbase()->GetRange() * 100.0f, 1e-2f);
    EXPECT_EQ(dynamic_cast<CShipGraphic*>(C3DWindow::UnwrapGraphic(Find(ours)))->FindChild("Particles"), nullptr);

    // The truck's beam reaches down to the point its field's mining base stands on.
    auto* truckModel = dynamic_cast<CShipGraphic*>(C3DWindow::UnwrapGraphic(Find(truck)));
    ASSERT_NE(truckModel, nullptr);
    auto* beam = dynamic_cast<CConstructionBeamGraphic*>(truckModel->GetConstructionBeam());
    ASSERT_NE(beam, nullptr);
    auto* fieldGraphic = dynamic_cast<CAsteroidFieldGraphic*>(C3DWindow::UnwrapGraphic(Find(field)));
    ASSERT_NE(fieldGraphic, nullptr);
    const int32_t slot = view->GetMiningBaseSlot(0);
    ASSERT_GE(slot, 0);
    gfx::Matrix attach;
    fieldGraphic->GetAttachPoint(&attach, slot);
    gfx::Vec3 centre;
    fieldGraphic->GetCenter(&centre);
    const float dx = attach(3, 0) - centre.x, dz = attach(3, 2) - centre.z;
    const float dy = attach(3, 1) - centre.y - fieldGraphic->GetHeight() - 45.0f;
    EXPECT_NEAR(beam->GetHeight(), std::sqrt(dx * dx + dy * dy + dz * dz), 1e-2f);
    // The truck hovers over its field's main rock, from where the beam reaches down; a move keeps it
    // there.
    for (int32_t notice : {0, 1032}) {
        SCOPED_TRACE(notice);
        if (notice != 0) {
            view->OnObjectNotice(notice, truck);
        }
        gfx::Matrix truckPlace;
        Find(truck)->GetLocalTransform(&truckPlace);
        EXPECT_NEAR(truckPlace(3, 0), 650.0f + centre.x, 1e-3f);
        EXPECT_NEAR(truckPlace(3, 1), fieldGraphic->GetHeight() + 45.0f, 1e-3f);
        EXPECT_NEAR(truckPlace(3, 2), 750.0f + centre.z, 1e-3f);
    }
    const auto truckBeam = [&]() -> CConstructionBeamGraphic* {
        view->OnObjectNotice(1031, truck);
        auto* model = dynamic_cast<CShipGraphic*>(C3DWindow::UnwrapGraphic(Find(truck)));
        return model != nullptr ? dynamic_cast<CConstructionBeamGraphic*>(model->GetConstructionBeam()) : nullptr;
    };
    // Without a mining base on the field the beam goes straight down under the field's top.
    galaxy->miningBases[0] = nullptr;
    beam = truckBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_NEAR(beam->GetHeight(), 33.75f + fieldGraphic->GetHeight(), 1e-3f);
    galaxy->miningBases[0] = base;
    // No beam (nor dust) without point sprites, and no beam in a battle.
    MapViewDisplaySettings().forceNoPointSprites = true;
    EXPECT_EQ(truckBeam(), nullptr);
    view->OnObjectNotice(1031, starbase);
    EXPECT_EQ(C3DWindow::UnwrapGraphic(Find(starbase))->FindChild("Particles"), nullptr);
    MapViewDisplaySettings().forceNoPointSprites = false;
    truck->pBattle = 1;
    EXPECT_EQ(truckBeam(), nullptr);
    truck->pBattle = 0;
    ASSERT_NE(truckBeam(), nullptr);
    view->OnObjectNotice(1031, starbase);

    // The mining base: hull and trim in the owner's ship colours, its lights in the main colour.
    auto* baseModel = dynamic_cast<CShipGraphic*>(C3DWindow::UnwrapGraphic(Find(base)));
    ASSERT_NE(baseModel, nullptr);
    ExpectColour(*baseModel, 0, looks[0].base);
    ExpectColour(*baseModel, 1, looks[0].trim);
    ExpectColour(*baseModel, 2, looks[0].race);

    // The mining base dialog's model: alone at the origin, trim and engine colours, the bonus's
    // colour for the lights.
    auto* preview = dynamic_cast<CShipGraphic*>(
        C3DWindow::CreateMiningBaseModel(view->GetScene(), "AsteroidFieldMiningBase0", 1, 1));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetParent(), nullptr);
    gfx::Matrix local;
    preview->GetLocalTransform(&local);
    EXPECT_FLOAT_EQ(local(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(local(3, 2), 0.0f);
    EXPECT_FLOAT_EQ(preview->GetModelScale(), 1.0f);
    ExpectColour(*preview, 0, looks[1].trim);
    ExpectColour(*preview, 1, looks[1].engine);
    ExpectColour(*preview, 2, 0xFF00FFFFu);
    preview->Release();
    EXPECT_EQ(C3DWindow::CreateMiningBaseModel(view->GetScene(), "", 1, 1), nullptr);
    EXPECT_EQ(C3DWindow::CreateMiningBaseModel(view->GetScene(), "NoSuchStation", 1, 1), nullptr);

    LookFromAbove(650.0f, 650.0f, 1100.0f, 10);
    ICamera* camera = view->GetCamera();
    std::vector<uint32_t> px = Draw();
    WriteShot(px, "ships-two-civilizations");
    // Each battleship shows its own hull: red over green for ours, green over red for theirs.
    const gfx::Color oursSeen = ColourNear(px, 450.0f, 550.0f, 16);
    const gfx::Color theirsSeen = ColourNear(px, 650.0f, 550.0f, 16);
    EXPECT_GT(oursSeen.a, 0.0f) << "ours is drawn";
    EXPECT_GT(theirsSeen.a, 0.0f) << "theirs is drawn";
    EXPECT_GT(oursSeen.r, oursSeen.g) << "ours: " << oursSeen.r << " " << oursSeen.g << " " << oursSeen.b;
    EXPECT_GT(theirsSeen.g, theirsSeen.r) << "theirs: " << theirsSeen.r << " " << theirsSeen.g << " " << theirsSeen.b;

    // Near the field: the truck's beam shows there.
    camera->SetTarget({650.0f, 750.0f});
    camera->SetDistance(450.0f, true);
    view->Update(0.1f);
    std::vector<uint32_t> nearField = Draw();
    WriteShot(nearField, "truck-beam-near");
    ISceneNode* truckBeamNode =
        dynamic_cast<CShipGraphic*>(C3DWindow::UnwrapGraphic(Find(truck)))->GetConstructionBeam();
    ASSERT_NE(truckBeamNode, nullptr);
    truckBeamNode->SetHidden(true);
    std::vector<uint32_t> withoutBeam = Draw();
    truckBeamNode->SetHidden(false);
    EXPECT_GT(CountDiffering(nearField, withoutBeam), 20) << "the beam is drawn";
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);

    galaxy->shipList = nullptr;
    RemoveFieldAndBase();
    ReleaseCachedTextures("./Gfx/Thumbnails/");
}

TEST_F(MapViewBasesPixelTest, AFleetIsDrawnAsItsShownMembersInFormationUnderItsRoleIconAndShipCount) {
    ReleaseCachedTextures("./Gfx/Thumbnails/");
    // The formations the rules loader reads with a game's data.
    FileRegistry formations;
    ASSERT_GT(formations.AddFiles("Data/FleetFormations/*.fleet", true, 0), 5u);
    LoadFleetFormations(formations);
    classCivilization& civ = PlaceCivilization(*galaxy, 0);
    civ.raceColor = 0xFF30C0FFu;
    civ.baseColor = 0xFFD02020u;
    civ.trimColor = 0xFFF0F0F0u;
    civ.engineColor = 0xFFFFE000u;
    // Three shown members of four; the members stand off the map, only the fleet is listed.
    std::array<classStarShip*, 4> members = {
        AddModelShip(0, 5, 5, "Battleship", 30), AddModelShip(0, 5, 5, "SpaceMiner", 31),
        AddModelShip(0, 5, 5, "Battleship", 32), AddModelShip(0, 5, 5, "Battleship", 33)};
    CFleet* fleet = AddShip<CFleet>(0, 5, 5);
    fleet->SetId(40);
    fleet->SetActive(1);
    fleet->SetName("Home Fleet");
    GiveDesign(fleet, members[0]->pShipType);
    fleet->vecMembers.assign(members.begin(), members.end());
    for (classStarShip* member : members) {
        member->SetActive(0); // taken in by the fleet, as CFleet::TakeIn leaves them
    }
    for (int i = 0; i < 3; ++i) {
        members[static_cast<size_t>(i)]->SetUniqueKey("Member" + std::to_string(i));
        fleet->apDisplayShips[i] = members[static_cast<size_t>(i)];
    }
    // A fleet none of whose members is shown is one model of its design, fitted to a fleet's size.
    CFleet* unshown = AddShip<CFleet>(0, 9, 5);
    unshown->SetId(41);
    unshown->SetActive(1);
    GiveDesign(unshown, members[0]->pShipType);
    galaxy->shipList = fleet;
    fleet->SetNext(unshown);
    RevealFirstSector();
    ASSERT_NO_FATAL_FAILURE(BuildMap());

    auto* wrapper = dynamic_cast<COverlayWrapper*>(Find(fleet));
    ASSERT_NE(wrapper, nullptr);
    auto* formation = dynamic_cast<CFleetGraphic*>(wrapper->GetWrapped());
    ASSERT_NE(formation, nullptr) << "drawn with the fleet graphic, not one resized model";
    EXPECT_EQ("_" + fleet->GetUniqueKey(), formation->GetName()) << "the wrapper took the fleet's key";
    ASSERT_EQ(formation->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* model = dynamic_cast<CShipGraphic*>(formation->GetChild(i));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(std::string(model->GetName()), "FleetChild0" + std::to_string(i + 1) + "Member" + std::to_string(i));
        ExpectColour(*model, 0, civ.baseColor);
        ExpectColour(*model, 1, civ.trimColor);
    }
    // Its overlay: the ship count as label, the fleet's role picture as icon.
    EXPECT_EQ(wrapper->GetLabel(), "4");
    int32_t iconSize = 0;
    EXPECT_EQ(wrapper->GetIconFile(), GetShipRoleOverlayImage(fleet, 16, &iconSize));
    EXPECT_FALSE(wrapper->GetIconFile().empty());
    // Battles show the fleet's lead ship.
    EXPECT_EQ(view->FindShipModel(fleet), formation->GetLeader());
    EXPECT_EQ(formation->GetLeader(), formation->GetChild(0));

    auto* single = dynamic_cast<COverlayWrapper*>(Find(unshown));
    ASSERT_NE(single, nullptr);
    EXPECT_NE(dynamic_cast<CShipGraphic*>(single->GetWrapped()), nullptr);
    EXPECT_EQ(single->GetLabel(), "0");

    LookFromAbove(550.0f, 550.0f, 700.0f, 5);
    std::vector<uint32_t> px = Draw();
    WriteShot(px, "fleet-in-formation");
    EXPECT_GT(BrightestNear(px, 550.0f, 550.0f, 0.0f, 30), 150) << "the fleet is drawn at its tile";
    // Each member is drawn: hiding any one changes the picture.
    for (int i = 0; i < 3; ++i) {
        ISceneNode* member = formation->GetChild(i);
        member->SetHidden(true);
        std::vector<uint32_t> without = Draw();
        member->SetHidden(false);
        EXPECT_GT(CountDiffering(px, without), 20) << "member " << i << " is drawn";
    }
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);

    galaxy->shipList = nullptr;
    fleet->vecMembers.clear();
    for (int i = 0; i < 3; ++i) {
        fleet->apDisplayShips[i] = nullptr;
    }
    ReleaseCachedTextures("./Gfx/Thumbnails/");
    ResetRulesLoader();
}

// A ship attacking a mining base on the map first turns to face it, then the attack runs through the
// game's processes and demolishes the base, and ships may move again.
TEST_F(MapViewBasesPixelTest, AShipTurnsToFaceAMiningBaseBeforeItsAttackOnTheMap) {
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF30C0FFu;
    PlaceCivilization(*galaxy, 1).raceColor = 0xFFFF8000u;
    classStar* star = AddStar(0, 8, 4);
    star->SetActive(1);
    classPlanet* planet = AddPlanet(0, 11, 7, star);
    planet->SetOwner(1);
    CAsteroidField* field = AddField(6, 7, star);
    field->SetOwner(1);
    CAsteroidFieldMiningBase* base = AddMiningBase(field, planet);
    base->SetOwner(1);
    classStarShip* attacker = AddModelShip(0, 3, 5, "Battleship", 20);
    galaxy->shipList = attacker;
    const int32_t goal = attacker->GetDirectionTo(base->GetPosition());
    attacker->SetFacing((goal + 4) % 8);
    ASSERT_NO_FATAL_FAILURE(BuildMap());

    g_bPreventMoveShip = 1;
    attacker->pBattle = 1;
    base->SetUnderAttack(1);
    MapViewBattleHooks hooks;
    ASSERT_TRUE(hooks.ShowMiningBaseBattleOnMap(attacker, base));
    CProcessManager& manager = GameProcesses().Manager();
    std::vector<ProcessPtr> waits;
    manager.GetProcessesOfType(CDelayProcess::kType, waits, false, 0);
    EXPECT_EQ(waits.size(), 1u) << "the attack begins with the wait before the turn";
    EXPECT_FALSE(base->IsDestroyed());
    RunProcessesWithView(30000);
    EXPECT_FALSE(manager.HasProcesses()) << "the attack ended";
    EXPECT_EQ(attacker->GetFacing(), goal) << "the ship faces the base";
    EXPECT_TRUE(base->IsDestroyed());
    EXPECT_EQ(base->IsUnderAttack(), 0);
    EXPECT_EQ(attacker->pBattle, 0);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    manager.DeleteAllProcesses(true);
    galaxy->shipList = nullptr;
}

// A ship put in a planet's orbit leaves the map and circles the planet on a pivot of the planet's
// graphic, drawn close up; a map built again (a loaded game) shows it there too, and it leaves the
// planet with the orbit.
TEST_F(MapViewBasesPixelTest, AShipInAPlanetsOrbitCirclesThePlanet) {
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF30C0FFu;
    classPlanet* planet = AddOwnPlanetOfAStar();
    classStarShip* ship = AddModelShip(0, 11, 7, "Battleship", 30);
    galaxy->shipList = ship;
    RevealFirstSector();
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    const auto pivots = [&]() {
        std::vector<COrbitingShipGraphic*> found;
        if (ISceneNode* graphic = Find(planet)) {
            for (int i = 0; i < graphic->GetChildCount(); ++i) {
                if (auto* pivot = dynamic_cast<COrbitingShipGraphic*>(graphic->GetChild(i))) {
                    found.push_back(pivot);
                }
            }
        }
        return found;
    };
    ASSERT_NE(Find(ship), nullptr);
    EXPECT_TRUE(pivots().empty());

    ASSERT_EQ(planet->AddOrbitingShip(ship, -1), 0);
    std::vector<COrbitingShipGraphic*> circling = pivots();
    ASSERT_EQ(circling.size(), 1u) << "the orbit's notice puts the ship round the planet";
    ASSERT_NE(circling[0]->GetShip(), nullptr);
    EXPECT_EQ(std::string(circling[0]->GetShip()->GetName()), ship->GetUniqueKey() + "_o");
    EXPECT_GE(circling[0]->GetOrbitRadius(), 40.0f);
    EXPECT_LE(circling[0]->GetOrbitRadius(), 55.0f);

    // Close up (within the distance the pivots are drawn at) the ship shows beside the planet.
    LookFromAbove(1150.0f, 750.0f, 0.8f * LevelOfDetailDistance(), 2);
    // The pivot starts at a random point of a randomly tilted orbit, which may lie under the planet
    // seen from above: turn it a quarter round, where the tilt does not lower the ship.
    const float quarterTurn = 1.5707964f / circling[0]->GetSpeed();
    circling[0]->FrameMove(quarterTurn - circling[0]->GetTime());
    const std::vector<uint32_t> with = Draw();
    WriteShot(with, "planet-orbiting-ship");
    circling[0]->SetHidden(true);
    const std::vector<uint32_t> without = Draw();
    circling[0]->SetHidden(false);
    EXPECT_GT(CountDiffering(with, without), 20) << "the orbiting ship is drawn";

    view->ClearMapView();
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    EXPECT_EQ(pivots().size(), 1u) << "a map built again shows the ship in orbit";

    planet->RemoveOrbitingShip(ship);
    EXPECT_TRUE(pivots().empty()) << "the ship has left the orbit";
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);
    galaxy->shipList = nullptr;
}

// An ascension starbase stands on the crystal it claimed: the crystal, off the map's tables, keeps
// its graphic under the starbase, its own icon giving way to the starbase's; a map built again (a
// loaded game) shows it there too.
TEST_F(MapViewBasesPixelTest, TheCrystalAnAscensionStarbaseClaimedStaysDrawnUnderIt) {
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF30C0FFu;
    auto* crystal = new CAscensionCrystal;
    crystal->SetId(0);
    crystal->SetSectorMapper(mapper);
    crystal->SetPosition(TileCentre(6, 5));
    crystal->SetActive(1);
    crystal->UpdateSector();
    crystal->SetUniqueKey("Crystal0");
    galaxy->crystals[0] = crystal;
    galaxy->crystalCount = 1;
    classStarShip* starbase = AddModelShip(0, 6, 5, "Starbase", 22);
    galaxy->shipList = starbase;
    RevealFirstSector();
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ASSERT_NE(Find(crystal), nullptr);

    // The constructor becomes an ascension starbase on the crystal, as the model builds one.
    starbase->nAbilities |= kShipAbilityStarbase;
    starbase->pStarbase = std::make_unique<classStarbase>(0);
    starbase->pStarbase->nType = kStarbaseAscension;
    starbase->pStarbase->pCrystal = crystal;
    crystal->SetClaimant(starbase);
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, starbase);
    const auto expectUnderTheStarbase = [&](const char* when) {
        SCOPED_TRACE(when);
        auto* wrapper = dynamic_cast<COverlayWrapper*>(Find(crystal));
        ASSERT_NE(wrapper, nullptr);
        EXPECT_FALSE(wrapper->IsHidden()) << "the crystal is drawn";
        EXPECT_EQ(wrapper->GetIconFile(), "") << "only the starbase's icon shows";
        ASSERT_NE(Find(starbase), nullptr);
        EXPECT_FALSE(Find(starbase)->IsHidden());
    };
    expectUnderTheStarbase("built");
    view->ClearMapView();
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    expectUnderTheStarbase("a map built again");
    galaxy->shipList = nullptr;
}

// A design shown in a model view (a screen's fallback when its configuration does not load) is the
// model of the design in the civilization's ship colours.
TEST_F(MapViewBasesPixelTest, AModelViewShowsADesignInTheCivilizationsColours) {
    classCivilization& civ = PlaceCivilization(*galaxy, 0);
    civ.baseColor = 0xFFD02020u;
    civ.trimColor = 0xFFF0F0F0u;
    civ.engineColor = 0xFFFFE000u;
    classShipTypes* design = MakeDesign(1);
    design->name = "Battleship";
    design->model = "Battleship";
    auto* modelView = new CModelViewWindow(root, device);
    modelView->SetPosition(0, 0);
    modelView->SetSize(256, 256);
    ASSERT_EQ(modelView->ShowShipDesign(design, 0), 0);
    ISceneNode* node = modelView->GetModelNode();
    auto* model = dynamic_cast<CShipGraphic*>(node);
    ASSERT_NE(model, nullptr);
    ExpectColour(*model, 0, civ.baseColor);
    ExpectColour(*model, 1, civ.trimColor);
    ExpectColour(*model, 2, civ.engineColor);
    node->Release();
    root->RemoveChild(modelView);
    delete modelView;
}

} // namespace
