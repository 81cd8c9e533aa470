// The plain side panel on its generated package: a star shows its system's counts and the rename
// button, other objects hide it; an anomaly's texts by its type; a resource description's "\n"
// becomes a line break; a planet the player cannot settle shows "Uninhabitable" and the technology
// of its tree that opens the class, or no technology line when the tree has none; clearing the panel; the page
// registered for context mode 4; a screenshot. The panel finds its object again at each refresh and button: one taken
// off the map, or freed with its game when another replaces it, leaves the panel empty.
#include "MainWindowsTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "MapView/MainWindows/ContextWnd.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/AnomalyType.h"
#include "Rules/ResourceType.h"
#include "Rules/TechTree.h"
#include "Shell/ContextPages.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Window/EventRouting.h"
#include "Window/WindowEvents.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

class ContextWndTest : public MainWindowsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowsTest::SetUp());
        LoadMainScreenTexts();
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        AddCiv(0);
        panel = new CContextWnd(GetDesktopWindow());
        ASSERT_EQ(panel->CreateSprite(screen.Device()), gfx::kOk);
    }
    void TearDown() override {
        GetDesktopWindow()->RemoveChild(panel);
        delete panel;
        GameStrings().Clear();
        g_currentPlayer = previousPlayer;
        MainWindowsTest::TearDown();
    }
    bool Visible(const char* control) const {
        MWin* w = panel->GetField(panel->GetObjId(control));
        return w != nullptr && w->IsHiddenInTree() == 0;
    }
    static std::string Text(const char* key) { return GameString("ContextWnd", key); }

    // Map objects in the galaxy's tables and filed on the sector map, as a new game leaves them
    // (the galaxy frees them).
    template <class Object> Object* Place(Object* object, int32_t id, int32_t column, int32_t row) {
        object->SetId(id);
        object->SetSectorMapper(mapper);
        object->SetActive(1);
        object->SetPosition(TileCentre(column, row));
        object->UpdateSector();
        return object;
    }
    classAnomaly* AddAnomaly(int32_t id, int32_t column, int32_t row, AnomalyType* definition) {
        auto* anomaly = new classAnomaly;
        anomaly->SetDefinition(definition);
        galaxy->anomalies[static_cast<size_t>(id)] = Place(anomaly, id, column, row);
        galaxy->anomalyCount = std::max(galaxy->anomalyCount, id + 1);
        return anomaly;
    }
    classResource* AddResource(int32_t id, int32_t column, int32_t row, classResourceType* type) {
        auto* resource = new classResource;
        resource->SetResourceType(type);
        galaxy->resources[static_cast<size_t>(id)] = Place(resource, id, column, row);
        galaxy->resourceCount = std::max(galaxy->resourceCount, id + 1);
        return resource;
    }
    CAscensionCrystal* AddCrystal(int32_t id, int32_t column, int32_t row) {
        auto* crystal = new CAscensionCrystal;
        galaxy->crystals[static_cast<size_t>(id)] = Place(crystal, id, column, row);
        galaxy->crystalCount = std::max(galaxy->crystalCount, id + 1);
        return crystal;
    }
    CAsteroidField* AddAsteroidField(int32_t id, int32_t column, int32_t row, const char* name) {
        auto* field = new CAsteroidField;
        field->SetName(name);
        field->SetAsteroidCount(6);
        galaxy->asteroidFields[static_cast<size_t>(id)] = Place(field, id, column, row);
        galaxy->asteroidFieldCount = std::max(galaxy->asteroidFieldCount, id + 1);
        return field;
    }

    // The panel shows nothing: no object, no texts on it, no rename button.
    void ExpectEmpty() const {
        EXPECT_EQ(panel->GetObject(), nullptr);
        EXPECT_EQ(panel->GetTitle(), "");
        EXPECT_EQ(panel->GetBody(), "");
        EXPECT_EQ(panel->GetFieldText(panel->GetObjId("Context_Name_Title")), "");
        EXPECT_FALSE(Visible("Context_Rename_Button"));
        EXPECT_FALSE(Visible("Context_Object_Type_Icon"));
    }
    // The player's clicks on the rename button, where it is shown, and on the name title, through the
    // input path.
    void ClickRename() const {
        MWin* rename = FindControl(*panel, "Context_Rename_Button");
        if (rename != nullptr && rename->IsHiddenInTree() == 0) {
            EXPECT_TRUE(ClickWindow(*rename));
        }
        EXPECT_TRUE(ClickControl(*panel, "Context_Name_Title"));
    }

    CContextWnd* panel = nullptr;
    int32_t previousPlayer = -1;
};

TEST_F(ContextWndTest, AStarShowsItsSystemAndTheRenameButtonOtherObjectsHideIt) {
    classStar* star = AddStar(0, 5, 5);
    star->SetNameAndPlanets("Vessa");
    AddPlanet(0, 6, 5, star)->SetActive(1);
    AddPlanet(1, 7, 5, star)->SetActive(1);
    EXPECT_EQ(panel->SetObject(star), 1);
    panel->Show();
    EXPECT_EQ(panel->IsCreated(), 1);
    EXPECT_EQ(panel->GetTitle(), "Vessa");
    EXPECT_EQ(panel->GetBody().rfind("2 " + Text("PlanetsInSystem") + "\n", 0), 0u) << panel->GetBody();
    EXPECT_NE(panel->GetBody().find(Text("AsteroidFieldOwners")), std::string::npos);
    EXPECT_TRUE(Visible("Context_Rename_Button"));
    EXPECT_FALSE(Visible("Context_Object_Type_Icon"));
    EXPECT_FALSE(Visible("Context_Button_1"));
    const uint32_t rename = panel->GetObjId("Context_Rename_Button");
    EXPECT_TRUE(ClickControl(*panel, rename));
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(0x8040, rename), 0, 0), 0) << "outside its kinds";
    screen.Shot(*GetDesktopWindow(), "context-panel-star.png");

    AnomalyType definition;
    definition.Reset();
    definition.type = 8;
    classAnomaly* anomaly = AddAnomaly(0, 9, 9, &definition);
    EXPECT_EQ(panel->SetObject(anomaly), 1);
    EXPECT_EQ(panel->GetTitle(), Text("AnomalyHeader8"));
    EXPECT_EQ(panel->GetBody(), Text("AnomalyDescription8"));
    EXPECT_FALSE(Visible("Context_Rename_Button"));

    EXPECT_EQ(panel->SetObject(nullptr), 0);
    EXPECT_EQ(panel->GetObject(), nullptr);
}

TEST_F(ContextWndTest, AResourceDescriptionBreaksItsLinesAndAnUnsettledPlanetSaysWhetherItIsHabitable) {
    classResourceType type("Ion Storm", 1);
    type.type = 3;
    type.description = "First line\\nSecond line";
    panel->SetObject(AddResource(0, 8, 8, &type));
    EXPECT_EQ(panel->GetBody(), "First line\nSecond line");
    EXPECT_EQ(panel->GetTitle(), Text("ResourceHeader3"));

    // The player's tree holds the technology that opens toxic worlds, none for heavy gravity.
    CTechTreeEntry toxicHabitats;
    toxicHabitats.id = 7;
    toxicHabitats.displayName = "Toxic Habitats";
    toxicHabitats.abilities[static_cast<size_t>(kAbilityColonizeHeavyGravity) + kPlanetToxic - kPlanetHeavyGravity] = 1;
    CTechTree tree;
    tree.entries.push_back(&toxicHabitats);
    galaxy->GetCivilization(0)->SetTechTreeObject(&tree);
    const struct {
        int32_t planetClass;
        bool habitable;
        const char* technology;
    } cases[] = {
        {kPlanetNormal, true, nullptr}, {kPlanetToxic, false, "Toxic Habitats"}, {kPlanetHeavyGravity, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planetClass);
        classPlanet* planet = AddPlanet(2 + c.planetClass, 3, 3);
        planet->SetType(c.planetClass);
        planet->SetNameAndBase("Dust");
        panel->SetObject(planet);
        panel->Show();
        EXPECT_EQ(panel->GetTitle(), "Dust");
        EXPECT_TRUE(Visible("Context_Object_Type_Icon"));
        const std::string body = panel->GetBody();
        EXPECT_EQ(body.rfind(Text("PlanetClass") + " " + std::to_string(c.planetClass) + "\n", 0), 0u) << body;
        if (c.habitable) {
            EXPECT_NE(body.find(Text("Habitable") + "\n"), std::string::npos) << body;
        } else if (c.technology != nullptr) {
            const std::string line =
                Text("Uninhabitable") + "\n" + FormatText(Text("RequiresTech").c_str(), c.technology);
            EXPECT_EQ(body.substr(body.size() - std::min(body.size(), line.size())), line) << body;
        } else {
            EXPECT_EQ(body.substr(body.size() - Text("Uninhabitable").size()), Text("Uninhabitable")) << body;
        }
    }
    galaxy->GetCivilization(0)->SetTechTreeObject(nullptr);
    screen.Shot(*GetDesktopWindow(), "context-panel-planet.png");
}

TEST_F(ContextWndTest, ThePanelIsThePageOfContextModeFour) {
    ResetContextPages();
    RegisterPlainContextPage();
    auto* host = new classEditFieldWin(GetDesktopWindow());
    classEditFieldWin* page = FindContextPage(host, 4);
    EXPECT_NE(dynamic_cast<CContextWnd*>(page), nullptr);
    classStar* star = AddStar(1, 9, 9);
    star->SetNameAndPlanets("Orun");
    ShowContextPageObject(host, 4, star);
    auto* plain = dynamic_cast<CContextWnd*>(page);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetObject(), star);
    EXPECT_EQ(plain->GetTitle(), "Orun");
    GetDesktopWindow()->RemoveChild(host);
    delete host;
    ResetContextPages();
}

// Objects the model takes off the map but keeps: explored, struck by a terror star, or claimed by
// a starbase. The panel empties at its next refresh, and its buttons ask nothing of the object.
TEST_F(ContextWndTest, AnObjectTakenOffTheMapLeavesThePanelEmpty) {
    Shell().popups = std::make_unique<PopupManager>();
    AnomalyType definition;
    definition.Reset();
    definition.type = 2;
    classResourceType type("Ion Storm", 1);
    type.type = 3;
    classStarShip* starbase = AddShip(0, 12, 12);
    const struct {
        const char* name;
        std::function<XRObject*()> make;
        std::function<void(XRObject&)> remove;
    } cases[] = {
        {"a star struck by a terror star", [&] { return AddStar(3, 2, 2); },
         [](XRObject& o) { static_cast<classStar&>(o).Destroy(); }},
        {"a planet struck by a terror star", [&] { return AddPlanet(3, 3, 2); },
         [](XRObject& o) { static_cast<classPlanet&>(o).DestroyByTerrorStar(1); }},
        {"an explored anomaly", [&] { return AddAnomaly(3, 4, 2, &definition); },
         [this](XRObject& o) {
             o.SetDestroyed(1);
             mapper->RemoveAnomaly(&o);
         }},
        {"a resource a starbase claimed", [&] { return AddResource(3, 5, 2, &type); },
         [&](XRObject& o) {
             o.SetOwner(0);
             static_cast<classResource&>(o).SetClaimingStarbaseId(starbase->GetId());
             mapper->RemoveResource(&o);
         }},
        {"a crystal a starbase claimed", [&] { return AddCrystal(3, 6, 2); },
         [&](XRObject& o) {
             static_cast<CAscensionCrystal&>(o).SetClaimant(starbase);
             mapper->RemoveCrystal(&o);
         }},
        {"an asteroid field struck by a terror star", [&] { return AddAsteroidField(3, 7, 2, "Karsk Field"); },
         [this](XRObject& o) {
             o.SetDestroyed(1);
             o.SetActive(0);
             mapper->RemoveAsteroidField(&o);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XRObject* object = c.make();
        ASSERT_EQ(panel->SetObject(object), 1);
        panel->Show();
        EXPECT_EQ(panel->GetObject(), object);
        EXPECT_FALSE(panel->GetTitle().empty() && panel->GetBody().empty());
        c.remove(*object);
        panel->Refresh();
        ExpectEmpty();
        ClickRename();
        ExpectEmpty();
        EXPECT_EQ(Shell().popups->Count(), 0u) << "no rename prompt for a star that is gone";
    }
    screen.Shot(*GetDesktopWindow(), "context-panel-gone.png");
    // A star still on the map is asked for its new name.
    panel->SetObject(AddStar(4, 2, 4));
    ClickRename();
    EXPECT_EQ(Shell().popups->Count(), 2u);
    Shell().popups.reset();
}

// A new game frees every object of the one before and fills the tables again: the panel shows
// nothing rather than the freed object or the new game's object of the same kind and id.
TEST_F(ContextWndTest, ANewGameLeavesThePanelEmpty) {
    AnomalyType definition;
    definition.Reset();
    classResourceType type("Ion Storm", 1);
    const std::function<XRObject*()> kinds[] = {
        [&] { return AddStar(2, 2, 2); },
        [&] { return AddPlanet(2, 3, 3); },
        [&] { return AddAnomaly(2, 4, 4, &definition); },
        [&] { return AddResource(2, 5, 5, &type); },
        [&] { return AddCrystal(2, 6, 6); },
        [&] { return AddAsteroidField(2, 7, 7, "Karsk Field"); },
    };
    for (const auto& make : kinds) {
        XRObject* shown = make();
        const int32_t kind = shown->GetKind();
        SCOPED_TRACE(kind);
        ASSERT_EQ(panel->SetObject(shown), 1);
        panel->Show();
        galaxy->KillGame();
        // The next game: its own id, a player and an object of the same kind and id.
        galaxy->gameId += 1;
        g_currentPlayer = 0;
        AddCiv(0);
        make();
        panel->Refresh();
        ExpectEmpty();
        ClickRename();
        ExpectEmpty();
        EXPECT_EQ(panel->GetModelView() != nullptr ? panel->GetModelView()->GetModelNode() : nullptr, nullptr);
    }
}

} // namespace
