// The agent placement dialog on its package: placing an agent on another empire's improvement and
// calling it back, tiles that take no agent (no improvement, terrain 7-10, no agents to spare), a
// tile outside the surface, and nullifying a foreign agent on the player's own planet.
#include "PlanetScreensTestSupport.h"

#include "Screens/Planets/PlaceAgentWnd.h"
#include "Shell/ScreenCreation.h"
#include "Window/PictureFrameWin.h"

namespace {

class PlaceAgentTest : public PlanetScreenTest {
protected:
    void SetUp() override {
        PlanetScreenTest::SetUp();
        other = &PlaceCivilization(*galaxy, 1);
        civ->agentsAvailable = 2;
        other->agentsAvailable = 1;
    }
    void TearDown() override {
        RemoveScreen(dialog);
        PlanetScreenTest::TearDown();
    }
    CPlaceAgentWnd& Dialog() { return EnsureScreen(dialog, "CPlaceAgentWnd"); }
    static void Tile(CPlaceAgentWnd& wnd, uint32_t kind, int32_t x, int32_t y) {
        wnd.OnEvent(nullptr, EventCode(kind, 0), static_cast<EventParam>(x), static_cast<EventParam>(y));
    }
    classCivilization* other = nullptr;
    std::unique_ptr<CPlaceAgentWnd> dialog;
};

TEST_F(PlaceAgentTest, AnAgentIsPlacedOnAForeignImprovementAndCalledBack) {
    classPlanet* planet = AddColony(5, 1);
    Build(planet, "Factory", {3, 2});
    CPlaceAgentWnd& wnd = Dialog();
    wnd.SetPlanet(planet);
    wnd.Show();
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_FALSE(log.Contains("String Not Found"));
    EXPECT_EQ(Text(wnd, "PlaceAgnet_Window_Title"), GameString("PlaceAgentWnd", "PlaceRemoveTitle"));
    EXPECT_NE(wnd.GetMapWindow(), nullptr);
    // A tile without improvement takes no agent.
    Tile(wnd, 1061, 6, 4);
    EXPECT_TRUE(Disabled(wnd, wnd.Id("PlaceAgnet_Place_Button")));
    // The factory: Place, then its values show in red brackets and Remove calls the agent back.
    Tile(wnd, 1061, 3, 2);
    EXPECT_EQ(Text(wnd, "PlaceAgnet_Context_Name_Title"), "Factory");
    EXPECT_FALSE(Disabled(wnd, wnd.Id("PlaceAgnet_Place_Button")));
    EXPECT_EQ(wnd.GetMode(), CPlaceAgentWnd::kModePlace);
    WriteShot(wnd, "PlaceAgentWnd.png");
    Click(wnd, wnd.Id("PlaceAgnet_Place_Button"));
    IPlanetSurface* surface = planet->GetSurfaceInterface();
    EXPECT_TRUE(surface->HasAgent(3, 2));
    EXPECT_EQ(civ->agentsAvailable, 1);
    EXPECT_EQ(wnd.GetMode(), CPlaceAgentWnd::kModeRemove);
    EXPECT_EQ(Text(wnd, "PlaceAgnet_Place_Button"), GameString("PlaceAgentWnd", "RemoveAgentBtn"));
    CCustomListBox* stats = wnd.GetStatList();
    ASSERT_GT(stats->GetEntryCount(), 0);
    auto* row = static_cast<CPlanetImprovementStatEntryWnd*>(stats->GetEntry(0));
    EXPECT_EQ(row->GetValue().front(), '(') << row->GetValue();
    // A tile outside the surface changes nothing: the action is not repeated on the factory.
    Tile(wnd, 1062, 40, 2);
    EXPECT_EQ(wnd.GetSelectedTile(), (SurfacePos{3, 2}));
    EXPECT_TRUE(surface->HasAgent(3, 2));
    Click(wnd, wnd.Id("PlaceAgnet_Place_Button"));
    EXPECT_FALSE(surface->HasAgent(3, 2));
}

// Opened on another empire's planet before any tile is chosen: the dialog wears that empire's
// colours and logo, and tells what to do.
TEST_F(PlaceAgentTest, TheDialogShowsTheOwnersColoursAndLogoAndWhatToDo) {
    other->interfaceColor = 0xFF30C060u;
    other->logo = "Gfx\\Race\\RaceLogo05.png";
    ASSERT_NE(GetInterfaceColor(), other->interfaceColor);
    classPlanet* planet = AddColony(5, 1);
    Build(planet, "Factory", {3, 2});
    CPlaceAgentWnd& wnd = Dialog();
    wnd.SetPlanet(planet);
    wnd.SetTintPending(1);
    wnd.Show();
    EXPECT_EQ(wnd.GetTintColor(), other->interfaceColor) << "the planet owner's colour, not the player's";
    auto* logo = dynamic_cast<PictureFrameWin*>(wnd.GetField(wnd.Id("PlaceAgnet_RaceLogo")));
    ASSERT_NE(logo, nullptr);
    EXPECT_NE(logo->GetImageName().find("RaceLogo05.png"), std::string::npos) << logo->GetImageName();
    EXPECT_EQ(Text(wnd, "PlaceAgnet_Discription_List"), GameString("PlaceAgentWnd", "PlaceDescriptionText"));
    WriteShot(wnd, "PlaceAgentWnd_Opened.png");
}

TEST_F(PlaceAgentTest, WaterMountainWastelandAndDesertTakeNoAgent) {
    classPlanet* planet = AddColony(5, 1);
    CPlanetSurface* surface = planet->GetSurface();
    for (int32_t terrain = 0; terrain <= 10; ++terrain) {
        const int32_t x = terrain;
        surface->SetTerrain(x, 3, terrain);
        surface->SetTileLevel({x, 3}, 0);
        Build(planet, "Factory", {x, 3});
    }
    CPlaceAgentWnd& wnd = Dialog();
    wnd.SetPlanet(planet);
    wnd.Show();
    for (int32_t terrain = 0; terrain <= 10; ++terrain) {
        Tile(wnd, 1061, terrain, 3);
        EXPECT_EQ(Disabled(wnd, wnd.Id("PlaceAgnet_Place_Button")), terrain >= 7) << "terrain " << terrain;
    }
    // With no agent to spare, Place is never offered.
    civ->agentsAvailable = 0;
    Tile(wnd, 1061, 0, 3);
    EXPECT_TRUE(Disabled(wnd, wnd.Id("PlaceAgnet_Place_Button")));
}

TEST_F(PlaceAgentTest, OnItsOwnPlanetThePlayerNullifiesAForeignAgent) {
    classPlanet* planet = AddColony(3, 0);
    Build(planet, "Factory", {3, 2});
    IPlanetSurface* surface = planet->GetSurfaceInterface();
    ASSERT_TRUE(surface->PlaceAgent(3, 2, 1));
    CPlaceAgentWnd& wnd = Dialog();
    wnd.SetPlanet(planet);
    wnd.Show();
    EXPECT_EQ(Text(wnd, "PlaceAgnet_Window_Title"), GameString("PlaceAgentWnd", "NullifyTitle"));
    Tile(wnd, 1061, 4, 2);
    EXPECT_EQ(Text(wnd, "PlaceAgnet_Place_Button"), GameString("PlaceAgentWnd", "NullifyAgentBtn"));
    EXPECT_TRUE(Disabled(wnd, wnd.Id("PlaceAgnet_Place_Button"))) << "no agent on that tile";
    Tile(wnd, 1062, 3, 2);
    EXPECT_FALSE(surface->HasAgent(3, 2));
}

// A dimmed Place says why under the description: a player clicks each tile on the dialog's map and
// reads the reason (the tile still to be enhanced, the terrain, no agent to spare).
TEST_F(PlaceAgentTest, ADimmedPlaceTellsWhyUnderTheDescription) {
    classPlanet* planet = AddColony(5, 1);
    CPlanetSurface* surface = planet->GetSurface();
    const SurfacePos rough{2, 2};
    const SurfacePos water{4, 2};
    const SurfacePos plain{6, 2};
    for (const SurfacePos& tile : {rough, water, plain}) {
        surface->SetTerrain(tile.x, tile.y, tile == water ? 7 : 0);
        surface->SetTileLevel(tile, 0);
        Build(planet, "Factory", tile);
    }
    // The factory stands on a tile that still needs enhancing.
    surface->SetTileLevel(rough, 2);
    CPlaceAgentWnd& wnd = Dialog();
    wnd.SetPlanet(planet);
    wnd.Show();
    auto clickTile = [&wnd](SurfacePos tile) {
        CPlanet3DWindow* map = wnd.GetMapWindow();
        int16_t x = 0;
        int16_t y = 0;
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->TileScreenPoint({tile.x, tile.y}, x, y)) << tile.x << "," << tile.y;
        ASSERT_EQ(GetDesktopWindow()->WindowAtPoint(x, y), map) << "the dialog's map is not under the mouse";
        ClickAt(x, y);
        ASSERT_EQ(wnd.GetSelectedTile(), tile);
    };
    const struct {
        SurfacePos tile;
        int32_t agents;
        const char* because;
    } cases[] = {
        {rough, 2, "DimmedTileNeedsEnhancement"},
        {water, 2, "DimmedTerrain"},
        {plain, 0, "DimmedNoAgentLeft"},
        {plain, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.because != nullptr ? c.because : "placeable");
        civ->agentsAvailable = c.agents;
        ASSERT_NO_FATAL_FAILURE(clickTile(c.tile));
        const std::string description = Text(wnd, "PlaceAgnet_Discription_List");
        EXPECT_EQ(description.find(GameString("PlaceAgentWnd", "PlaceDescriptionText")), 0u) << description;
        EXPECT_EQ(Disabled(wnd, wnd.Id("PlaceAgnet_Place_Button")), c.because != nullptr);
        for (const char* key : {"DimmedTileNeedsEnhancement", "DimmedTerrain", "DimmedNoAgentLeft"}) {
            EXPECT_EQ(description.find(GameString("PlaceAgentWnd", key)) != std::string::npos,
                      c.because != nullptr && std::string(key) == c.because)
                << key << " in: " << description;
        }
        if (c.because != nullptr && std::string(c.because) == "DimmedTileNeedsEnhancement") {
            WriteShot(wnd, "PlaceAgentWnd_Dimmed.png");
        }
    }
    EXPECT_FALSE(log.Contains("String Not Found"));
}

} // namespace
