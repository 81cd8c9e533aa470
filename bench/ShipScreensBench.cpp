// The ship screens' costs a player waits for, on the off-screen OpenGL device with the generated
// packages: the ship details screen showing a 60-ship fleet (its member list and readout rows),
// the fleet manager refreshing a 60-ship fleet with 20 ships beside it on the tile (80 rows built),
// the data readout of a design of 14 components, and on the fleet battle screen with two fleets of
// 30: a combat log line inserted at the top of a log growing to 2,000 lines, one frame of the
// screen drawn, and one frame of a battle of two fleets of 30 ships of the shipped models playing
// in the screen's scene (the battle's processes and motion for 16 ms, then the screen drawn).
#include "WindowBenchSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Foundation/ZipPackage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Ships/FleetCombatWnd.h"
#include "Screens/Ships/FleetManagerWnd.h"
#include "Screens/Ships/ShipDataReadout.h"
#include "Screens/Ships/ShipDetailsWnd.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/FontManager.h"
#include "Window/TextureCache.h"
#include "Window/WindowEvents.h"

#include "Battles/Scenes/FleetCombat.h"
#include "Graphics/ShipModelCache.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/ResourceManager.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Measures fleet screens against a small world built for each benchmark. This class passes the
// device, fonts and package manager to the window code through the global application hooks, so
// the scope holding it has to outlive every screen. ShipScreensBenchScope builds the galaxy and
// ships, FleetBattleBenchScreen puts a second fleet and a battle screen on top, and declaring them
// in that order makes the screen go first. Most benchmarks also check that their lists or scene
// hold the expected number of entries, so that an empty screen is reported as an error and not as
// a fast result.
class ShipScreensBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// The content folder as the working folder, the device, fonts, packages and texts, and a small
// galaxy with one civilization, a fleet of 60 warships and 20 more ships on its tile.
struct ShipScreensBenchScope {
    // The first `members` ships join the fleet and the next `beside` ships stay loose on the same
    // tile. With 0 and 0 the fleet still exists but is empty.
    explicit ShipScreensBenchScope(int32_t members, int32_t beside) {
        previous = fs::current_path();
        fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        fonts.AddFont("fonts/BankGthd.ttf", nullptr);
        hooks.device = device.Get();
        hooks.fonts = &fonts;
        CreateZipPackageManager(&hooks.packages);
        // The hooks are filled in before they are installed, and the shell services and texts are
        // set up after that.
        SetAppHooks(&hooks);
        ResetShellState();
        InstallShellServices();
        GameStrings().LoadFiles("Data/English/*.str");
        InitGalaxyModule();
        // The module's own galaxy is replaced by one that this scope creates and later deletes
        // itself.
        delete GetGalaxy();
        galaxy = new classGalaxy;
        SetGalaxy(galaxy);
        galaxy->SetGalaxySize(3, 1);
        g_currentPlayer = 0;
        auto* civ = new classCivilization(0);
        civ->ResetState();
        civ->slotIndex = 0;
        // Far above the 60 points that 60 ships of logistics 1 add up to, so logistics should not
        // cut the fleet short.
        civ->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 100000;
        galaxy->civs[0] = civ;
        for (int32_t k = 0; k < 14; ++k) {
            auto component = std::make_unique<CComponentDef>();
            component->SetString("Name", "Part " + std::to_string(k));
            component->SetString("DisplayName", "Part " + std::to_string(k));
            // Gives classes 0 to 12 and then wraps, so parts 0 and 13 share class 0.
            component->SetInt("ComponentClass", k % 13);
            component->SetInt("Damage", k);
            component->SetInt("Class", k % 3);
            component->SetInt("Absorption", k);
            component->SetInt("Speed", k);
            // Called after the last attribute is set, so that the cached values include them all.
            component->CacheValues();
            // The design only borrows the part; the components vector owns it.
            design.components.push_back(component.get());
            components.push_back(std::move(component));
        }
        design.name = "Lancer";
        design.description = "A warship of the line.";
        design.currentStats.hitPoints = 30;
        design.logistics = 1;
        // Placed before the ships, so the fleet takes id 1 and "Ship 0" takes id 2.
        fleet = Place<CFleet>(nullptr, "Bench Fleet");
        fleet->nAbilities = kShipAbilityFleet;
        fleet->nFleetID = 1;
        for (int32_t i = 0; i < members + beside; ++i) {
            classStarShip* ship = Place<classStarShip>(&design, "Ship " + std::to_string(i));
            if (i < members) {
                fleet->AddShip(ship);
            }
        }
    }
    // Makes a ship or a fleet, owned by civilization 0, and records it in `ships`, which the
    // destructor uses to delete it. A fleet is passed no design and so skips the hit point setup.
    // Callers that want another owner have to set it afterwards.
    template <class Ship> Ship* Place(classShipTypes* shipDesign, const std::string& name) {
        auto* ship = new Ship;
        ship->SetOwner(0);
        ship->SetName(name);
        ship->SetId(static_cast<int32_t>(ships.size()) + 1);
        if (shipDesign != nullptr) {
            ship->pShipType = shipDesign;
            ship->nBaseHitPoints = shipDesign->currentStats.hitPoints;
            ship->nDamage = 0;
            // Computed after the type and base hit points are assigned, since the maximum is
            // worked out for this ship.
            ship->nHitPoints = ship->CalcMaxHitPoints();
        }
        ship->SetSectorMapper(GetGlobalSectorMapper());
        // The centre of tile (4, 4), the same for everything placed, which is what puts the loose
        // ships beside the fleet. The sector is updated only after this.
        ship->SetPosition(Vec3{450.0f, 450.0f, 0.0f});
        ship->UpdateSector();
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        ships.push_back(ship);
        return ship;
    }
    ~ShipScreensBenchScope() {
        // The galaxy's list, the fleet's members and the next links are all cut, so no ship is
        // reached through another while they are deleted one by one. The fleet itself is also in
        // `ships` and is deleted by the same loop.
        galaxy->shipList = nullptr;
        fleet->vecMembers.clear();
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
            ship->ClearPath(true);
            GetGlobalSectorMapper()->RemoveShip(ship);
            delete ship;
        }
        // Members are destroyed in reverse order, so the parts are freed before the design;
        // emptying its list keeps it from holding dangling pointers.
        design.components.clear();
        galaxy->KillGalaxy();
        // Unset before the delete, so the module's shutdown does not find a galaxy that is already
        // gone.
        SetGalaxy(nullptr);
        delete galaxy;
        DestroyGlobalSectorMapper();
        ShutdownGalaxyModule();
        ResetScreenCreation();
        RemoveShellServices();
        ResetShellState();
        GameStrings().Clear();
        ClearTextureCache();
        // The hooks are withdrawn before the package manager they hand out is released.
        SetAppHooks(nullptr);
        hooks.packages->Release();
        fs::current_path(previous);
    }
    fs::path previous;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    ShipScreensBenchHooks hooks;
    classGalaxy* galaxy = nullptr;
    classShipTypes design;
    std::vector<std::unique_ptr<CComponentDef>> components;
    std::vector<classStarShip*> ships;
    CFleet* fleet = nullptr;
};

void BM_SixtyShipFleetOnTheDetailsScreen(benchmark::State& state) {
    ShipScreensBenchScope scope(60, 0);
    auto screen = std::make_unique<CShipDetailsWnd>(GetDesktopWindow());
    screen->Show();
    for (auto _ : state) {
        screen->SetShip(scope.fleet);
        benchmark::DoNotOptimize(screen->GetShip());
    }
    // Names count from 0, so "Ship 59" is the last of the 60 members, and finding it shows that
    // the list was written to its end.
    if (screen->GetFieldText(screen->Id("Ship_Details_Description_Text")).find("Ship 59") == std::string::npos) {
        state.SkipWithError("the fleet's members were not listed");
    }
    // The desktop window refers to the screen as a child, so it is detached before it is
    // destroyed.
    GetDesktopWindow()->RemoveChild(screen.get());
    screen.reset();
}
BENCHMARK(BM_SixtyShipFleetOnTheDetailsScreen)->Unit(benchmark::kMillisecond);

void BM_FleetManagerRefreshSixtyMembersTwentyBeside(benchmark::State& state) {
    ShipScreensBenchScope scope(60, 20);
    auto screen = std::make_unique<CFleetManagerWnd>(GetDesktopWindow());
    screen->SetFleet(scope.fleet);
    screen->Show();
    for (auto _ : state) {
        screen->Refresh();
        benchmark::DoNotOptimize(screen->GetMemberList());
    }
    // The 60 members and the 20 loose ships belong in separate lists, so each count is checked on
    // its own.
    if (screen->GetMemberList() == nullptr || screen->GetMemberList()->GetEntryCount() != 60 ||
        screen->GetStackedList()->GetEntryCount() != 20) {
        state.SkipWithError("the lists were not filled");
    }
    GetDesktopWindow()->RemoveChild(screen.get());
    screen.reset();
}
BENCHMARK(BM_FleetManagerRefreshSixtyMembersTwentyBeside)->Unit(benchmark::kMillisecond);

void BM_DataReadoutOfFourteenComponents(benchmark::State& state) {
    // Only the scope's design with its 14 parts is read, so no ships are needed.
    ShipScreensBenchScope scope(0, 0);
    std::string text;
    for (auto _ : state) {
        // The same string is passed every time, so its storage can be reused between iterations.
        BuildShipDataReadout(&scope.design, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_DataReadoutOfFourteenComponents)->Unit(benchmark::kMicrosecond);

// Two fleets of 30 on the fleet battle screen: the scope's fleet and a second one of the ships beside.
struct FleetBattleBenchScreen {
    explicit FleetBattleBenchScreen(ShipScreensBenchScope& scope) {
        other = scope.Place<CFleet>(nullptr, "Other Fleet");
        other->nAbilities = kShipAbilityFleet;
        other->nFleetID = 2;
        for (classStarShip* ship : scope.ships) {
            // Both fleets are in scope.ships too and have to be passed over. A fleet id of -1
            // marks a ship in no fleet; with a scope of 30 and 30, exactly the 30 loose ships are
            // taken.
            if (ship != scope.fleet && ship != other && ship->GetFleetID() == -1) {
                other->AddShip(ship);
            }
        }
        screen = std::make_unique<CFleetCombatWnd>(GetDesktopWindow());
        screen->CreateSprite(scope.device.Get());
        screen->SetCombatants(scope.fleet, other, nullptr);
        screen->Show();
    }
    ~FleetBattleBenchScreen() {
        GetDesktopWindow()->RemoveChild(screen.get());
        screen.reset();
    }
    CFleet* other = nullptr;
    std::unique_ptr<CFleetCombatWnd> screen;
};

void BM_CombatLogLineAtTheTopOfTwoThousand(benchmark::State& state) {
    ShipScreensBenchScope scope(30, 30);
    FleetBattleBenchScreen battle(scope);
    for (auto _ : state) {
        battle.screen->AddLogText("Round summary");
    }
    // One line is added per iteration, so this number has to match the fixed iteration count in
    // the registration below.
    if (battle.screen->GetLog() == nullptr || battle.screen->GetLog()->GetEntryCount() != 2000) {
        state.SkipWithError("the log did not take the lines");
    }
}
// The count is fixed because the cost depends on the log's length: the result is the mean over a
// log growing from empty to 2000 lines.
BENCHMARK(BM_CombatLogLineAtTheTopOfTwoThousand)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_FleetBattleScreenFrameTwoFleetsOfThirty(benchmark::State& state) {
    ShipScreensBenchScope scope(30, 30);
    FleetBattleBenchScreen battle(scope);
    if (battle.screen->GetShipList(1)->GetEntryCount() != 30 || battle.screen->GetShipList(2)->GetEntryCount() != 30) {
        // An error set before the loop keeps the loop from being entered, so no frames are timed.
        state.SkipWithError("the ship lists were not filled");
    }
    for (auto _ : state) {
        // The screen draws within a frame that the caller opens and closes, so clearing,
        // beginning, ending and presenting are done here and are part of the time.
        scope.device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
        scope.device->BeginScene();
        battle.screen->Render(scope.device.Get(), &scope.fonts);
        scope.device->EndScene();
        scope.device->Present();
    }
}
BENCHMARK(BM_FleetBattleScreenFrameTwoFleetsOfThirty)->Unit(benchmark::kMillisecond);

// Two fleets of 30 ships of a medium hull with two beams, in the content's models, fighting on the
// screen at 1024 x 768: a frame is the tick of 16 ms (rounds, volleys, paths, camera) and the
// screen with its scene drawn.
void BM_FleetBattleFrameTwoFleetsOfThirtyShippedModels(benchmark::State& state) {
    // What an earlier benchmark's device left in the resource manager goes before this one's device
    // is made (freeing it may end that device's context).
    DestroyGlobalResourceManager();
    ShipScreensBenchScope scope(0, 0);
    InitializeGlobalResourceManager();
    for (const char* pattern : {"*.png", "*.dds", "*.x", "*.X", "*.fx"}) {
        ResourceManagerRegisterFiles("Gfx", pattern);
    }
    for (const char* file : {"Data/English/XR2Ships.xml", "Data/English/XR2Types.xml"}) {
        pugi::xml_document document;
        // A file that does not load is passed over; the null check on the two components below
        // catches the result.
        if (document.load_file(file)) {
            ReadComponentFile(document, false);
        }
    }
    CComponentDef* hull = FindComponentDef("MediumHull");
    CComponentDef* lance = FindComponentDef("LumenBeam");
    if (hull == nullptr || lance == nullptr) {
        state.SkipWithError("the shipped components were not read");
        return;
    }
    classShipTypes lancer;
    lancer.name = "Lancer";
    // One hull and two beams. The stats that follow are filled in by hand, as nothing here
    // recalculates them from the parts.
    lancer.components = {hull, lance, lance};
    lancer.currentStats.hitPoints = 30;
    lancer.currentStats.attack[1] = 6.0f;
    lancer.currentStats.abilityFlags |= kShipAbilityAttack;
    // The second side's ships are owned by slot 1, so a civilization has to stand there before
    // they are placed.
    auto* second = new classCivilization(1);
    second->ResetState();
    second->slotIndex = 1;
    scope.galaxy->civs[1] = second;
    CFleet* sides[2] = {};
    for (int32_t side = 0; side < 2; ++side) {
        sides[side] = scope.Place<CFleet>(nullptr, side == 0 ? "Home Guard" : "Raiders");
        // Place gives everything to civilization 0, so the owner is set again for the fleet and
        // for each ship.
        sides[side]->SetOwner(side);
        sides[side]->nAbilities = kShipAbilityFleet;
        sides[side]->nFleetID = side + 1;
        for (int32_t i = 0; i < 30; ++i) {
            // The numbering runs on across the sides: side 1 with i = 4 is "Lancer 34".
            classStarShip* ship = scope.Place<classStarShip>(&lancer, "Lancer " + std::to_string(side * 30 + i));
            ship->SetOwner(side);
            ship->nAbilities |= kShipAbilityAttack;
            sides[side]->AddShip(ship);
        }
    }
    // Resolved before the screen is given the combatants, so there is a finished battle for
    // PlayBattle to show.
    sides[0]->ResolveBattle(sides[0], sides[1]);
    auto screen = std::make_unique<CFleetCombatWnd>(GetDesktopWindow());
    screen->CreateSprite(scope.device.Get());
    screen->SetCombatants(sides[0], sides[1], nullptr);
    screen->Show();
    CFleetCombat* battle = screen->GetBattle();
    if (battle == nullptr || battle->GetTracks().size() != 60) {
        state.SkipWithError("the battle did not put 60 ships in its scene");
    }
    screen->PlayBattle();
    // The screen and its scene view each get their own timer event of 16 ms. The view is fetched
    // anew on every tick and may be null.
    const auto tick = [&screen] {
        screen->OnEvent(nullptr, EventCode(wevent::TimerTick, 0), 16, 0);
        if (CSceneViewWnd* view = screen->GetSceneView()) {
            view->OnEvent(nullptr, EventCode(wevent::TimerTick, 0), 16, 0);
        }
    };
    // Into the battle: the first rounds fly.
    for (int32_t i = 0; i < 120; ++i) {
        tick();
    }
    for (auto _ : state) {
        // Each iteration moves the battle on by 16 ms, so the frames differ and the mean depends
        // on how far into the battle the run gets.
        tick();
        scope.device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
        scope.device->BeginScene();
        screen->Render(scope.device.Get(), &scope.fonts);
        scope.device->EndScene();
        scope.device->Present();
    }
    GetDesktopWindow()->RemoveChild(screen.get());
    screen.reset();
    // The scope's destructor empties only its own fleet, so these two are emptied here, before it
    // deletes their ships.
    for (CFleet* fleet : sides) {
        fleet->vecMembers.clear();
    }
    // The cached models go before the resource manager, and both go while the scope still holds
    // the device.
    FlushShipModelCaches(false);
    ClearComponentDefs();
    DestroyGlobalResourceManager();
}
BENCHMARK(BM_FleetBattleFrameTwoFleetsOfThirtyShippedModels)->Unit(benchmark::kMillisecond);

} // namespace
