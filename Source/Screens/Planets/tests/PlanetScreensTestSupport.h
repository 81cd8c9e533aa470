// What the planet screens' tests share: the content fixture's off-screen device and working folder,
// the game's texts, and a small galaxy with the game's improvement records, a civilization of the
// human player whose technology tree lets it build the records without a technology, and colonies
// whose surfaces the tests lay out tile by tile.
#pragma once

#include "ContentTestSupport.h"
#include "LogCapture.h"
#include "ScreenKeysAtStartUp.h"

#include "Civs/Civilization.h"
#include "Civs/Lease.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "MapView/ModelViewWindow.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/Colony.h"
#include "Planets/PlanetDescriptions.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Foundation/PropertyBucket.h"
#include "Rendra/ResourceManager.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Screens/Planets/PlanetBuildQueueEntryWnd.h"
#include "Screens/Planets/PlanetImprovementEntryWnd.h"
#include "Screens/Planets/PlanetImprovementStatEntryWnd.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Shell/InterfaceHelpers.h"
#include "Screens/Planets/PlanetWnd.h"
#include "Screens/Planets/PlanetScreens.h"
#include "Screens/Planets/PurchaseWnd.h"
#include "Ships/StarShip.h"
#include "Shell/CivManagerLink.h"
#include "Shell/DesktopEvents.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/KeyMapManager.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <pugixml.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// What a screen's way back asks of the civilization manager, in order.
class RecordingCivManagerLink : public ICivManagerLink {
public:
    void SetRefreshSuppressed(bool on) override { calls.push_back(on ? "hold" : "release"); }
    void RefreshIfShown() override { calls.push_back("refresh"); }
    void UpdatePlanetInList(int32_t planetId) override { calls.push_back("row " + std::to_string(planetId)); }
    std::vector<std::string> calls;
};

class PlanetScreenTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        BeginModelTest(hooks.AsServices());
        // The texts before the galaxy module, which keeps the currency's name.
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        InitGalaxyModule();
        delete GetGalaxy();
        SetGalaxy(nullptr);
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        pugi::xml_document descriptions;
        descriptions.load_file((ContentDir() + "/Data/English/PlanetDescriptions.xml").c_str());
        ReadPlanetDescriptions(descriptions);
        ScanHeightMaps(ContentDir() + "/Data/HeightMaps", true);
        galaxy->improvementDb = new CPlanetImpDatabase();
        std::ifstream in(ContentDir() + "/Data/English/PlanetImprovements.xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        galaxy->improvementDb->LoadFromText(text.str().c_str(), false);
        civ = &PlaceCivilization(*galaxy, 0);
        civ->taxRate = 50;
        civ->spendingRate = 100;
        civ->treasury = 5000;
        galaxy->FindOrAddTech("Root");
        civ->techTree = galaxy->FindOrAddGameTechTree("Tree_0");
        AddTechTreeIfMissing(civ->techTree, 0);
        civ->techCount = 1;
        civ->techProgress = {-1};
        civ->obsoleteImprovements.assign(static_cast<size_t>(galaxy->improvementDb->GetCount()), 0);
    }
    void TearDown() override {
        RemoveScreen(purchase);
        RemoveScreen(screen);
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        if (drawableStyle) {
            civ->shipStyle = nullptr;
            drawableStyle.reset();
            DestroyGlobalResourceManager();
        }
        DestroySmallGalaxy(galaxy);
        ShutdownGalaxyModule();
        EndModelTest();
        GameStrings().Clear();
        ContentScreenFixture::TearDown();
    }

    // What EnsureScreen does after making the window and its sprite: Create, and the new game's tint
    // as the shell applies it before the screen is first used.
    struct ScreenSteps {
        bool create = true;
        bool tint = false;
    };
    // The test's window of a screen, made at its first use and registered under its class name: the
    // screens reach it as the program's screen creation lists it.
    template <class Window>
    Window& EnsureScreen(std::unique_ptr<Window>& window, const char* createdName, ScreenSteps steps = {}) {
        if (!window) {
            window = std::make_unique<Window>(GetDesktopWindow());
            SetCreatedScreen(createdName, window.get());
            EXPECT_EQ(window->CreateSprite(device.Get()), gfx::kOk); // texts draw through the screen's sprite
            if (steps.create) {
                window->Create();
            }
            if (steps.tint) {
                window->SetTintPending(1);
                window->ApplyTint();
            }
        }
        return *window;
    }
    // Takes the test's window off the desktop and deletes it.
    template <class Window> static void RemoveScreen(std::unique_ptr<Window>& window) {
        if (window) {
            GetDesktopWindow()->RemoveChild(window.get());
            window.reset();
        }
    }

    // A colony of the owner on a planet whose 12 x 6 surface is all usable plain land, with the
    // initial colony built at (0, 0).
    classPlanet* AddColony(int32_t id, int32_t owner = 0, uint32_t population = 3000) {
        auto* planet = new classPlanet;
        planet->SetId(id);
        planet->SetName("Colony" + std::to_string(id));
        planet->SetOwner(owner);
        planet->SetActive(1);
        planet->SetQuality(8);
        planet->SetColonised(1);
        galaxy->planets[static_cast<size_t>(id)] = planet;
        galaxy->planetCount = std::max(galaxy->planetCount, id + 1);
        auto* colony = new classColony();
        colony->colonyId = id;
        colony->owner = owner;
        galaxy->colonies[static_cast<size_t>(id)] = colony;
        colony->SetPlanet(id);
        colony->population = population;
        CPlanetSurface* surface = planet->GetSurface();
        if (surface == nullptr) {
            ADD_FAILURE() << "no surface for planet " << id;
            return planet;
        }
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            for (int32_t y = 0; y < kSurfaceRows; ++y) {
                surface->ClearDistrictBonus(x, y);
                surface->SetTileLevel({x, y}, 0);
                surface->SetTerrain(x, y, kTerrainUsable);
            }
        }
        Build(planet, "InitialColony", {0, 0});
        return planet;
    }
    // An improvement of the record built on the tile (its effects applied to the colony).
    IPlanetImprovement* Build(classPlanet* planet, const char* record, SurfacePos tile) {
        IPlanetImprovement* made = nullptr;
        CPlanetImpDBRecord* r = galaxy->improvementDb->FindRecord(record);
        if (r == nullptr || !r->CreateImprovement(&made)) {
            ADD_FAILURE() << record;
            return nullptr;
        }
        CoreRef<IPlanetImprovement> held = CoreRef<IPlanetImprovement>::Adopt(made);
        planet->GetSurface()->SetImprovementAt(tile, made, kImprovementBuilt);
        if (classColony* colony = planet->GetColony()) {
            colony->ApplyImprovementEffects(made);
        }
        return made;
    }
    // A design the civilization can build, owned by the galaxy's list.
    classShipTypes* AddDesign(const char* name, int32_t cost) {
        auto* design = new classShipTypes();
        design->name = name;
        design->displayName = name;
        design->currentStats.cost = cost;
        design->AddToList(galaxy->shipTypes);
        return design;
    }
    // A design of the civilization under its own key, with its design number and whether the player
    // drew it, owned by the galaxy's list.
    classShipTypes* AddOwnDesign(const char* name, int32_t id, int32_t userDefined, int32_t cost) {
        classShipTypes* design = AddDesign(name, cost);
        design->model = "M1";
        design->ownerKey = static_cast<int32_t>(civ->GetNameHash());
        design->designId = id;
        design->userDefined = userDefined;
        return design;
    }
    // A design of the shipped medium hull that the graphics put together from the content's models
    // (through a resource manager, as the running game does), with the civilization building in the
    // base style, whose models the content has: its thumbnail can be drawn.
    classShipTypes* AddDrawableDesign(const char* name, int32_t cost) {
        if (!drawableStyle) {
            EXPECT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
            for (const char* pattern : {"*.png", "*.dds", "*.x", "*.X", "*.fx"}) {
                EXPECT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
            }
            pugi::xml_document document;
            EXPECT_TRUE(document.load_file((ContentDir() + "/Data/English/XR2Ships.xml").c_str()));
            ReadComponentFile(document, false);
            drawableStyle = std::make_unique<CShipStyle>();
            CPropertyBucket properties;
            properties.AddProperty("Name", "Base Style");
            properties.AddProperty("Prefix", "S0");
            drawableStyle->ReadProperties(properties);
            civ->shipStyle = drawableStyle.get();
        }
        classShipTypes* design = AddDesign(name, cost);
        if (CComponentDef* hull = FindComponentDef("MediumHull")) {
            design->components.push_back(hull);
        }
        return design;
    }
    CPlanetWnd& Screen() { return EnsureScreen(screen, "CPlanetWnd", {.tint = true}); }
    // The colony screen shown on the planet.
    CPlanetWnd& ScreenShowing(classPlanet* planet) {
        CPlanetWnd& wnd = Screen();
        wnd.SetPlanet(planet);
        wnd.Show();
        return wnd;
    }
    CPurchaseWnd& Purchase() { return EnsureScreen(purchase, "CPurchaseWnd", {.create = false, .tint = true}); }
    // A player's click on a control through the input path: 1 when a player could click it there,
    // else 0 and the test fails.
    static int32_t Click(classEditFieldWin& window, uint32_t control) { return ClickControl(window, control) ? 1 : 0; }
    // A player's click on the district tile at column x, row y of the colony's surface as drawn: 1 when
    // the surface window takes the mouse there, else 0 and the test fails.
    static int32_t ClickTile(CPlanetWnd& window, int32_t x, int32_t y) {
        CPlanet3DWindow* surface = SurfaceWindow(window);
        int16_t sx = 0;
        int16_t sy = 0;
        if (surface == nullptr || !surface->TileScreenPoint({x, y}, sx, sy)) {
            ADD_FAILURE() << "the colony screen shows no tile " << x << "," << y;
            return 0;
        }
        const std::string why = WhyNotClickable(*surface);
        MWin* under = GetDesktopWindow()->WindowAtPoint(sx, sy);
        if (!why.empty() || under != surface) {
            ADD_FAILURE() << "cannot click tile " << x << "," << y << " at (" << sx << ", " << sy
                          << "): " << (!why.empty() ? why : std::string("the mouse reaches ") + under->GetName());
            return 0;
        }
        ClickAt(sx, sy);
        return 1;
    }
    // The colony screen's controls, found by their layout names.
    template <class Control> static Control* Field(const classEditFieldWin& window, const char* name) {
        return dynamic_cast<Control*>(FindControl(window, name));
    }
    static CCustomListBox* ProjectList(const CPlanetWnd& window) {
        return Field<CCustomListBox>(window, "Planet_Parts_ListBox");
    }
    static CCustomListBox* QueueList(const CPlanetWnd& window) {
        return Field<CCustomListBox>(window, "Planet_Queue_ListBox");
    }
    static CCustomListBox* StatList(const CPlanetWnd& window) {
        return Field<CCustomListBox>(window, "Planet_Improvment_List");
    }
    static CPlanet3DWindow* SurfaceWindow(const CPlanetWnd& window) {
        return Field<CPlanet3DWindow>(window, "Planet_Map_Window");
    }
    static CModelViewWindow* ModelView(const CPlanetWnd& window) {
        return Field<CModelViewWindow>(window, "Planet_Modle_View");
    }
    static bool Disabled(classEditFieldWin& window, uint32_t control) {
        MWin* w = window.GetField(control);
        return w == nullptr || w->IsDisabled() != 0;
    }
    static bool Hidden(classEditFieldWin& window, uint32_t control) {
        MWin* w = window.GetField(control);
        return w == nullptr || w->IsHiddenInTree() != 0;
    }
    static std::string Text(classEditFieldWin& window, const char* name) {
        return window.GetFieldText(window.GetObjId(name));
    }
    // The listed project entry of the record's display name, or null.
    static CPlanetImprovementEntryWnd* ListedProject(CPlanetWnd& window, const std::string& name) {
        CCustomListBox* list = ProjectList(window);
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* entry = static_cast<CPlanetImprovementEntryWnd*>(list->GetEntry(i));
            if (entry->GetEntryName() == name) {
                return entry;
            }
        }
        return nullptr;
    }
    // A player's click on a listed project, the list first scrolled to show it as its scroll bar would.
    static void ChooseProject(CPlanetWnd& window, CPlanetImprovementEntryWnd* entry) {
        ASSERT_NE(entry, nullptr);
        ProjectList(window)->ScrollToEntry(entry);
        ASSERT_TRUE(ClickWindow(*entry));
    }
    // A player's click on the queue's entry at the index, the queue first scrolled to show it.
    static void ChooseQueued(CPlanetWnd& window, int32_t index) {
        CCustomListBox* queue = QueueList(window);
        ASSERT_NE(queue, nullptr);
        CCustomListBoxEntry* entry = queue->GetEntry(index);
        ASSERT_NE(entry, nullptr) << "no queue entry " << index;
        queue->ScrollToEntry(entry);
        ASSERT_TRUE(ClickWindow(*entry));
    }
    static std::vector<std::string> StatLabels(CPlanetWnd& window) {
        std::vector<std::string> labels;
        CCustomListBox* list = StatList(window);
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = static_cast<CPlanetImprovementStatEntryWnd*>(list->GetEntry(i));
            labels.push_back(row->GetLabel() + "=" + row->GetValue());
        }
        return labels;
    }
    // A ship style of the civilization under the prefix, whose configuration of the model "M1" the
    // graphics hold.
    void GiveShipStyle(const char* name, const char* prefix) {
        hooks.cachedShipConfigs.push_back(std::string(prefix) + "_M1.shipcfg");
        auto* style = new CShipStyle();
        CPropertyBucket properties;
        properties.AddProperty("Name", name);
        properties.AddProperty("Prefix", prefix);
        style->ReadProperties(properties);
        AddShipStyleToGalaxy(*galaxy, style);
        civ->shipStyle = style;
    }
    // A ship of the planet's owner with 12 hit points.
    static std::unique_ptr<classStarShip> MakeShipOf(const classPlanet& planet, const char* name) {
        auto ship = std::make_unique<classStarShip>();
        ship->SetOwner(planet.GetOwner());
        ship->SetName(name);
        ship->SetActive(1);
        ship->nBaseHitPoints = 12;
        ship->nHitPoints = 12;
        return ship;
    }
    // Puts the ship in the planet's orbit slot; ReleaseOrbits takes it out again and frees it.
    classStarShip* PutInOrbit(classPlanet* planet, int32_t slot, std::unique_ptr<classStarShip> ship) {
        EXPECT_EQ(planet->AddOrbitingShip(ship.get(), slot), 0);
        orbiting.emplace_back(planet, std::move(ship));
        return orbiting.back().second.get();
    }
    void ReleaseOrbits() {
        for (auto& [planet, ship] : orbiting) {
            planet->RemoveOrbitingShip(ship.get());
        }
        orbiting.clear();
    }
    size_t LeaseCount() const { return civ->GetLeases() != nullptr ? civ->GetLeases()->Count() : 0; }
    // The planets filed on the galaxy's map beside a star that lights them, as every planet of a
    // game is (the map view's planet graphic needs both).
    void FileBesideAStar(std::initializer_list<classPlanet*> planets) {
        auto* star = new classStar;
        star->SetId(0);
        star->SetSectorMapper(GetGlobalSectorMapper());
        star->SetPosition(Vec3{250.0f, 250.0f, 0.0f});
        star->UpdateSector();
        galaxy->stars[0] = star;
        galaxy->starCount = std::max(galaxy->starCount, 1);
        for (classPlanet* planet : planets) {
            planet->SetSectorMapper(GetGlobalSectorMapper());
            planet->SetPosition(Vec3{450.0f, 250.0f, 0.0f});
            planet->UpdateSector();
            planet->SetStarId(star->GetId());
            star->AddPlanetId(planet->GetId());
        }
    }
    // Whether a square picture texture holds a round object drawn on the cleared ground: opaque at
    // its centre, transparent in its corner.
    bool HoldsARoundPicture(gfx::Texture* texture) {
        gfx::Ref<gfx::Surface> level, copy;
        gfx::LockedRect locked{};
        if (texture == nullptr || gfx::Failed(texture->GetSurfaceLevel(0, level.Out())) ||
            gfx::Failed(device->CreateOffscreenPlainSurface(texture->Width(), texture->Width(), gfx::Format::A8R8G8B8,
                                                            gfx::Pool::SystemMem, copy.Out())) ||
            gfx::Failed(device->GetRenderTargetData(level.Get(), copy.Get())) ||
            gfx::Failed(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly))) {
            return false;
        }
        const auto alphaAt = [&](uint32_t x, uint32_t y) {
            return static_cast<const uint8_t*>(locked.bits)[static_cast<size_t>(y) * locked.pitch + x * 4 + 3];
        };
        const uint32_t middle = texture->Width() / 2;
        const bool round = alphaAt(middle, middle) > 0x80 && alphaAt(1, 1) < 0x10;
        copy->UnlockRect();
        return round;
    }
    // Draws the screen into a shot and tells whether its picture control shows the picture: at its
    // centre something other than the framed ground of its bottom-left corner (which a round
    // picture leaves free).
    bool ShowsAPicture(classEditFieldWin& window, const char* control, const std::string& shot) {
        MWin* picture = window.GetField(window.GetObjId(control));
        if (picture == nullptr) {
            ADD_FAILURE() << "no " << control;
            return false;
        }
        const WindowRect r = picture->GetScreenRect();
        WriteShot(window, shot);
        const BackBufferPixels drawn = ReadShotPixels();
        if (drawn.pixels.empty()) {
            return false;
        }
        const uint32_t centre = drawn.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        const uint32_t ground = drawn.At(r.left + 1, r.bottom - 2);
        return (centre & 0xFFFFFFu) != (ground & 0xFFFFFFu);
    }

    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    std::unique_ptr<classGalaxy> galaxy;
    classCivilization* civ = nullptr;
    std::unique_ptr<CPlanetWnd> screen;
    std::vector<std::pair<classPlanet*, std::unique_ptr<classStarShip>>> orbiting;
    std::unique_ptr<CPurchaseWnd> purchase;
    std::unique_ptr<CShipStyle> drawableStyle;
};
