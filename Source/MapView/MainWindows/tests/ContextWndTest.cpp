// The plain side panel on its generated package: a star shows its system's counts and the rename
// button, other objects hide it; an anomaly's texts by its type; a resource description's "\n"
// becomes a line break; a planet the player cannot settle shows "Uninhabitable" and no technology
// line; clearing the panel; the page registered for context mode 4; a screenshot.
#include "ContentTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "MapView/MainWindows/ContextWnd.h"
#include "Rules/AnomalyType.h"
#include "Rules/ResourceType.h"
#include "Shell/ContextPages.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Window/EventRouting.h"
#include "Window/WindowEvents.h"

#include <memory>
#include <string>

namespace {

class PanelScreen : public ContentScreenFixture {
public:
    void TestBody() override {}
    void OpenScreen() { Open(1024, 768); }
    void CloseScreen() { ContentScreenFixture::TearDown(); }
    void Shot(MWin& window, const std::string& name) { WriteShot(window, name); }
    gfx::Device* Device() { return device.Get(); }
};

class ContextWndTest : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(screen.OpenScreen());
        GameStrings().LoadFiles((ContentDir() + "/Data/English/MainScreen.str").c_str());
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
        screen.CloseScreen();
        PlanetTest::TearDown();
    }
    bool Visible(const char* control) const {
        MWin* w = panel->GetField(panel->GetObjId(control));
        return w != nullptr && w->IsHiddenInTree() == 0;
    }
    static std::string Text(const char* key) { return GameString("ContextWnd", key); }

    PanelScreen screen;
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
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(wevent::ButtonClicked, rename), 0, 0), 1);
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(0x8040, rename), 0, 0), 0) << "outside its kinds";
    screen.Shot(*GetDesktopWindow(), "context-panel-star.png");

    AnomalyType definition;
    definition.Reset();
    definition.type = 8;
    classAnomaly anomaly;
    anomaly.SetDefinition(&definition);
    EXPECT_EQ(panel->SetObject(&anomaly), 1);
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
    classResource resource;
    resource.SetResourceType(&type);
    panel->SetObject(&resource);
    EXPECT_EQ(panel->GetBody(), "First line\nSecond line");
    EXPECT_EQ(panel->GetTitle(), Text("ResourceHeader3"));

    const struct {
        int32_t planetClass;
        bool habitable;
    } cases[] = {{kPlanetNormal, true}, {kPlanetToxic, false}, {kPlanetHeavyGravity, false}};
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
        } else {
            EXPECT_EQ(body.substr(body.size() - Text("Uninhabitable").size()), Text("Uninhabitable")) << body;
        }
    }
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

} // namespace
