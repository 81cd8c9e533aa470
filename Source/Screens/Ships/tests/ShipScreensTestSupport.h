// What the ship screens' tests share: the content fixture's off-screen device and working folder,
// the shell's services over a fresh shell state, the game's texts, and a small seeded galaxy with
// two civilizations, designs built from real component definitions, ships and fleets.
#pragma once

#include "ContentTestSupport.h"
#include "LogCapture.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Graphics/ResourceGraphic.h"
#include "Graphics/ShipModelCache.h"
#include "MapView/3DWindow.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipTypes.h"
#include "Shell/MessageData.h"
#include "Shell/ShellInput.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/EditFieldWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The galaxy map view the screens make their models with, over the content's ship configurations;
// undone when it goes.
class ScreenMapView {
public:
    explicit ScreenMapView(classGalaxy* galaxy) : view(nullptr) {
        RegisterShipConfigFolders(false, nullptr);
        SetGalaxyMapView(&view);
        view.BuildMapView(galaxy);
    }
    ~ScreenMapView() {
        SetGalaxyMapView(nullptr);
        FlushShipModelCaches(false);
        ResetShipConfigRegistry();
    }
    ScreenMapView(const ScreenMapView&) = delete;
    ScreenMapView& operator=(const ScreenMapView&) = delete;

    C3DWindow view;
};

// Whether a model holds a resource's graphic among its children (a starbase on its resource).
inline bool HoldsResourceGraphic(ISceneNode* model) {
    for (int32_t i = 0; model != nullptr && i < model->GetChildCount(); ++i) {
        if (dynamic_cast<CResourceGraphic*>(model->GetChild(i)) != nullptr) {
            return true;
        }
    }
    return false;
}

class ShipScreenTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        ResetShellState();
        ClearShellMessages();
        InstallShellServices();
        Shell().popups = std::make_unique<PopupManager>();
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        InitGalaxyModule();
        delete GetGalaxy();
        SetGalaxy(nullptr);
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        mapper = GetGlobalSectorMapper();
        for (int32_t slot : {0, 1}) {
            classCivilization& civ = PlaceCivilization(*galaxy, slot);
            civ.raceID = slot;
            civ.abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 20;
        }
    }
    void TearDown() override {
        galaxy->shipList = nullptr;
        for (CFleet* fleet : fleets) {
            fleet->vecMembers.clear();
        }
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
            ship->ClearPath(true);
            mapper->RemoveShip(ship);
            delete ship;
        }
        ships.clear();
        DestroySmallGalaxy(galaxy);
        ShutdownGalaxyModule();
        ResetScreenCreation();
        StopShellWorkers();
        ClearShellMessages();
        ResetShellState();
        RemoveShellServices();
        GameStrings().Clear();
        ContentScreenFixture::TearDown();
    }

    static Vec3 TileCentre(int32_t column, int32_t row) {
        return Vec3{static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f};
    }

    // A component definition of the class with its display name and values.
    CComponentDef* Component(int32_t componentClass, const char* name,
                             std::initializer_list<std::pair<const char*, int32_t>> values,
                             const char* ability = nullptr) {
        auto component = std::make_unique<CComponentDef>();
        component->SetString("Name", name);
        component->SetString("DisplayName", name);
        component->SetInt("ComponentClass", componentClass);
        for (const auto& [key, value] : values) {
            component->SetInt(key, value);
        }
        if (ability != nullptr) {
            component->SetString("Ability", ability);
        }
        component->CacheValues();
        components.push_back(std::move(component));
        return components.back().get();
    }

    // A design with the components, its attack and defence counted per class.
    classShipTypes* Design(const char* name, std::initializer_list<CComponentDef*> parts, int32_t hitPoints = 20) {
        designs.push_back(std::make_unique<classShipTypes>());
        classShipTypes* design = designs.back().get();
        design->name = name;
        design->displayName = std::string(name) + " Class";
        design->description = std::string("The ") + name + " design.";
        design->currentStats.hitPoints = hitPoints;
        design->currentStats.speed = 3;
        design->currentStats.sensorRange = 2;
        for (CComponentDef* part : parts) {
            design->components.push_back(part);
            if (part->GetClass() == kComponentWeapon && part->GetWeaponClass() < 3) {
                design->currentStats.attack[part->GetWeaponClass()] += static_cast<float>(part->GetStrength());
                design->currentStats.abilityFlags |= kShipAbilityAttack;
            } else if (part->GetClass() == kComponentDefense && part->GetDefenseClass() < 3) {
                design->currentStats.defense[part->GetDefenseClass()] += static_cast<float>(part->GetStrength());
            }
        }
        return design;
    }

    // A planet of the owner on the tile, in the galaxy's planet table (the galaxy frees it).
    classPlanet* AddPlanet(int32_t id, int32_t owner, int32_t column, int32_t row, const char* name) {
        auto* planet = new classPlanet;
        planet->SetId(id);
        planet->SetName(name);
        planet->SetOwner(owner);
        planet->SetSectorMapper(mapper);
        planet->SetPosition(TileCentre(column, row));
        galaxy->planets[static_cast<size_t>(id)] = planet;
        galaxy->planetCount = std::max(galaxy->planetCount, id + 1);
        return planet;
    }

    // An asteroid field on the tile, filed there and in the galaxy's table (the galaxy frees it).
    CAsteroidField* AddAsteroidField(int32_t id, int32_t column, int32_t row, const char* name) {
        auto* field = new CAsteroidField;
        field->SetId(id);
        field->SetName(name);
        field->SetSectorMapper(mapper);
        field->SetPosition(TileCentre(column, row));
        field->SetActive(1);
        field->UpdateSector();
        galaxy->asteroidFields[static_cast<size_t>(id)] = field;
        galaxy->asteroidFieldCount = std::max(galaxy->asteroidFieldCount, id + 1);
        return field;
    }

    static constexpr int32_t kFirstFixtureShipId = 7000;

    // A ship of the design on the tile, in the galaxy's ship list.
    template <class Ship = classStarShip>
    Ship* AddShip(int32_t owner, int32_t column, int32_t row, classShipTypes* design, const char* name) {
        auto* ship = new Ship;
        // Every galaxy ship has its own id; screens find a remembered ship again by it.
        ship->SetId(static_cast<int32_t>(kFirstFixtureShipId + ships.size()));
        ship->SetOwner(owner);
        ship->SetName(name);
        if (design != nullptr) {
            ship->pShipType = design;
            ship->nBaseHitPoints = design->currentStats.hitPoints;
            ship->nAbilities |= design->currentStats.abilityFlags;
            // Whole, as the galaxy makes a new ship: the count of a ship still at 0 hit points
            // would take it for a wreck and set its damage to the most.
            ship->RestoreFullHitPoints();
        }
        ship->SetSectorMapper(mapper);
        ship->SetPosition(TileCentre(column, row));
        ship->UpdateSector();
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        ships.push_back(ship);
        return ship;
    }

    // A fleet of the owner with its own id, at the tile, in the galaxy's ship list.
    CFleet* AddFleet(int32_t owner, int32_t column, int32_t row, int32_t id, const char* name) {
        auto* fleet = AddShip<CFleet>(owner, column, row, nullptr, name);
        fleet->nAbilities = kShipAbilityFleet;
        fleet->nFleetID = id;
        fleets.push_back(fleet);
        return fleet;
    }

    // A player's click on a control through the input path: 1 when a player could click it there,
    // else 0 and the test fails.
    // A galactic resource under the starbase, which mines it; taken away again by RemoveResource.
    classResource* PlaceResourceUnder(classStarShip& base) {
        auto* resource = new classResource;
        resource->SetSectorMapper(mapper);
        resource->SetPosition(base.GetPosition());
        galaxy->resources[0] = resource;
        resourcesBefore = galaxy->resourceCount;
        galaxy->resourceCount = std::max(resourcesBefore, 1);
        base.GetStarbase()->pResource = resource;
        return resource;
    }
    void RemoveResource(classStarShip& base, classResource* resource) {
        base.GetStarbase()->pResource = nullptr;
        galaxy->resources[0] = nullptr;
        galaxy->resourceCount = resourcesBefore;
        delete resource;
    }
    static int32_t Click(classEditFieldWin& screen, const char* control) {
        return ClickControl(screen, control) ? 1 : 0;
    }
    static bool Disabled(classEditFieldWin& screen, const char* control) {
        MWin* w = screen.GetField(screen.GetObjId(control));
        return w == nullptr || w->IsDisabled() != 0;
    }
    static bool Checked(classEditFieldWin& screen, const char* control) {
        return screen.IsFieldChecked(screen.GetObjId(control)) != 0;
    }
    static std::string Text(classEditFieldWin& screen, const char* control) {
        return screen.GetFieldText(screen.GetObjId(control));
    }
    // The texts of the popups queued so far, in order.
    static std::vector<std::string> QueuedTexts() {
        std::vector<std::string> texts;
        if (PopupManager* popups = Shell().popups.get()) {
            for (size_t i = 0; i < popups->Count(); ++i) {
                const CMessageData* m = popups->RequestAt(i).Message;
                texts.push_back(m != nullptr ? m->text : std::string());
            }
        }
        return texts;
    }
    static bool Queued(const char* table, const char* key) {
        const std::string text = GameString(table, key);
        for (const std::string& t : QueuedTexts()) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }
    // A player's click on each control (a name or a Rename button) queues the naming prompt.
    static void ExpectNamingPromptFrom(classEditFieldWin& screen, std::initializer_list<const char*> controls) {
        for (const char* control : controls) {
            ClearShellMessages();
            Shell().popups = std::make_unique<PopupManager>();
            ASSERT_TRUE(ClickControl(screen, control))
                << control << ": " << WhyNotClickable(*screen.GetField(screen.GetObjId(control)));
            EXPECT_TRUE(Queued("Dialog", "NameShip")) << control;
        }
    }
    void ExpectCleanLog() {
        EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
        EXPECT_FALSE(capture.Contains("String Not Found"));
    }

    LogCapture capture;
    std::unique_ptr<classGalaxy> galaxy;
    CSectorMapper* mapper = nullptr;
    int32_t resourcesBefore = 0;
    std::vector<classStarShip*> ships;
    std::vector<CFleet*> fleets;
    std::vector<std::unique_ptr<classShipTypes>> designs;
    std::vector<std::unique_ptr<CComponentDef>> components;
};
