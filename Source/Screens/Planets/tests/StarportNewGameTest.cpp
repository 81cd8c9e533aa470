// The starport of a new game's capital, played with the mouse: the standard designs listed under
// the tabs that hold them and again after a save and a load, a colony ship bought, and a warship of
// the automatic designs a weapon technology brings ordered and built, by clicks through the input
// translator and the turns that follow.
#include "ContentTestSupport.h"
#include "LogCapture.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rendra/ResourceManager.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/PlanetScreens.h"
#include "Screens/Planets/PurchaseWnd.h"
#include "Screens/Planets/StarportWnd.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"
#include "Window/CustomListBox.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/TextureCache.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The standard designs a new civilization builds from its first turn.
const char* const kStarterDesigns[] = {"ColonyShip", "Constructor", "Scout", "SpaceMiner", "SurveyShip"};

class StarportNewGameTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        // Textures the resource manager keeps belong to the device that loaded them.
        DestroyGlobalResourceManager();
        ComputerTestGameSetup setup;
        setup.generatedMajors = true;
        setup.humanSlot = 0;
        setup.civilizations = 3;
        setup.seed = 11;
        setup.textFiles = ContentDir() + "/Data/English/*.str";
        ResetShellState();
        Shell().popups = std::make_unique<PopupManager>();
        mode.SetModeWithoutData(kGameModeNormal);
        SetGameModeInfo(&mode);
        game = std::make_unique<ComputerTestGame>(setup);
        // Play begins as the new game's process begins it: the game's own designs become the human
        // player's.
        UIBeginGame();
        capture.emplace();
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        civ = game->Galaxy().GetCivilization(g_currentPlayer);
        ASSERT_NE(civ, nullptr);
        ASSERT_NE(civ->capitalPlanet, nullptr);
        capital = civ->capitalPlanet;
        ASSERT_NE(capital->GetColony(), nullptr);
        ASSERT_NE(capital->GetColony()->hasStarport, 0) << "a new game's capital has its starport";
        starport = std::make_unique<CStarportWnd>(GetDesktopWindow());
        purchase = std::make_unique<CPurchaseWnd>(GetDesktopWindow());
        for (classEditFieldWin* w : std::initializer_list<classEditFieldWin*>{starport.get(), purchase.get()}) {
            ASSERT_EQ(w->CreateSprite(device.Get()), gfx::kOk);
            w->SetTintPending(1);
        }
        purchase->ApplyTint();
        SetCreatedScreen("CStarportWnd", starport.get());
        SetCreatedScreen("CPurchaseWnd", purchase.get());
    }
    void TearDown() override {
        for (MWin* w : std::initializer_list<MWin*>{starport.get(), purchase.get()}) {
            if (w != nullptr) {
                GetDesktopWindow()->RemoveChild(w);
            }
        }
        starport.reset();
        purchase.reset();
        ClearShipDesignEntryCache();
        ResetScreenCreation();
        ContentScreenFixture::TearDown();
        capture.reset();
        game.reset();
        SetGameModeInfo(nullptr);
        ResetShellState();
        GameStrings().Clear();
        DestroyGlobalResourceManager();
    }

    // The starport opened on the capital as the popup manager opens it.
    void OpenStarport() {
        PlanetScreensLink link;
        link.PrepareStarport(capital, nullptr, 0);
        starport->ApplyTint();
        starport->Show();
        ASSERT_EQ(starport->IsHiddenInTree(), 0);
    }
    // The names of the designs of the rows the list shows now ("-" for the Nothing row).
    std::vector<std::string> ShownDesigns() const {
        std::vector<std::string> names;
        for (CCustomListBoxEntry* entry : starport->GetDesignList()->ShownEntries()) {
            auto* row = dynamic_cast<CComponentEntryWnd*>(entry);
            names.push_back(row == nullptr ? "?" : row->IsNothing() != 0 ? "-" : row->GetDesign()->GetName());
        }
        return names;
    }
    CComponentEntryWnd* RowOf(const std::string& design) const {
        for (CCustomListBoxEntry* entry : starport->GetDesignList()->ShownEntries()) {
            auto* row = dynamic_cast<CComponentEntryWnd*>(entry);
            if (row != nullptr && row->IsNothing() == 0 && row->GetDesign()->GetName() == design) {
                return row;
            }
        }
        return nullptr;
    }
    // The first armed design the list shows.
    std::string ShownWarship() const {
        for (CCustomListBoxEntry* entry : starport->GetDesignList()->ShownEntries()) {
            auto* row = dynamic_cast<CComponentEntryWnd*>(entry);
            if (row != nullptr && row->IsNothing() == 0 && row->GetDesign()->GetAttack(-1) > 0.0f) {
                return row->GetDesign()->GetName();
            }
        }
        return {};
    }
    // A row chosen with the mouse: scrolled into the list's view as the scroll bar would, then clicked.
    void ClickRow(const std::string& design) {
        CComponentEntryWnd* row = RowOf(design);
        ASSERT_NE(row, nullptr) << design << " is not listed";
        starport->GetDesignList()->ScrollToEntry(row);
        ASSERT_TRUE(ClickWindow(*row));
    }
    void ClickTab(int32_t tab) {
        ASSERT_TRUE(ClickControl(*starport, ("SDesign_Button_Filter_" + std::to_string(tab + 1)).c_str()));
    }
    // The player's living ships of the design.
    int32_t ShipsOf(const std::string& design) const {
        int32_t count = 0;
        for (const classStarShip* ship = game->Galaxy().GetFirstShip(); ship != nullptr;
             ship = static_cast<const classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() == civ->slotIndex && ship->pShipType != nullptr &&
                ship->pShipType->GetName() == design) {
                ++count;
            }
        }
        return count;
    }
    void ExpectStarterDesignsListed(const std::vector<std::string>& shown) const {
        for (const char* name : kStarterDesigns) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name << " is not listed";
        }
    }

    CGameModeInfo mode;
    std::unique_ptr<ComputerTestGame> game;
    std::optional<LogCapture> capture;
    classCivilization* civ = nullptr;
    classPlanet* capital = nullptr;
    std::unique_ptr<CStarportWnd> starport;
    std::unique_ptr<CPurchaseWnd> purchase;
};

TEST_F(StarportNewGameTest, TheStandardDesignsAreListedUnderAllAndBuiltInAndStayAfterALoad) {
    ASSERT_NO_FATAL_FAILURE(OpenStarport());
    // All designs: the Nothing row first, then every standard design the capital can build.
    ASSERT_NO_FATAL_FAILURE(ClickTab(0));
    const std::vector<std::string> all = ShownDesigns();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "-");
    ExpectStarterDesignsListed(all);
    // Each design shows its picture, drawn from its model when no picture file stands for it.
    for (const std::string& name : all) {
        if (name != "-") {
            const CComponentEntryWnd* row = RowOf(name);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_TRUE(IsTextureCached(row->GetThumbnailPath())) << name << ": " << row->GetThumbnailPath();
        }
    }
    WriteShot(*starport, "StarportNewGame.png");
    // Built-in designs: the same designs; the player's own: none yet.
    ASSERT_NO_FATAL_FAILURE(ClickTab(1));
    EXPECT_EQ(game->Galaxy().buildListTab, 1);
    std::vector<std::string> builtIn = ShownDesigns();
    EXPECT_EQ(builtIn, std::vector<std::string>(all.begin() + 1, all.end()));
    ASSERT_NO_FATAL_FAILURE(ClickTab(2));
    EXPECT_EQ(ShownDesigns(), std::vector<std::string>());
    ASSERT_NO_FATAL_FAILURE(ClickTab(0));
    EXPECT_FALSE(capture->Contains("Cannot find OBJID")) << capture->Text();

    // Saved and loaded, the game lists the same designs.
    ASSERT_TRUE(ClickControl(*starport, "StarPort_Button_Close"));
    ClearShipDesignEntryCache();
    const std::vector<uint8_t> image = [this] {
        MemBuffer buffer(4u << 20, 4u << 20, &GetMemPool(MemPool::UIGame));
        EXPECT_TRUE(game->Galaxy().BuildSaveImage(buffer));
        return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    }();
    ASSERT_EQ(game->Galaxy().LoadGameImage(image.data(), static_cast<uint32_t>(image.size()), false), 1);
    civ = game->Galaxy().GetCivilization(g_currentPlayer);
    ASSERT_NE(civ, nullptr);
    capital = civ->capitalPlanet;
    ASSERT_NE(capital, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenStarport());
    EXPECT_EQ(ShownDesigns(), all);
}

TEST_F(StarportNewGameTest, TheCapitalBuysAColonyShipChosenWithTheMouse) {
    classColony* colony = capital->GetColony();
    ASSERT_NO_FATAL_FAILURE(OpenStarport());
    ASSERT_NO_FATAL_FAILURE(ClickTab(0));
    ASSERT_NO_FATAL_FAILURE(ClickRow("ColonyShip"));
    ASSERT_NE(starport->GetSelectedDesign(), nullptr);
    EXPECT_EQ(starport->GetSelectedDesign()->GetName(), "ColonyShip");
    ASSERT_TRUE(ClickControl(*starport, "StarPort_Button_Close2"));
    ASSERT_EQ(purchase->IsHiddenInTree(), 0) << "Purchase opens the purchase dialog";
    EXPECT_EQ(std::string(colony->shipDesignName), "ColonyShip") << "the dialog puts the design in the queue";
    const int32_t treasury = civ->treasury;
    ASSERT_TRUE(ClickControl(*purchase, "PurchaseWnd_Button_OK"));
    EXPECT_NE(colony->shipPurchased, 0);
    EXPECT_LT(civ->treasury, treasury);
    const int32_t colonyShips = ShipsOf("ColonyShip");
    ASSERT_TRUE(ClickControl(*starport, "StarPort_Button_Close"));
    ASSERT_TRUE(game->EndTurn());
    EXPECT_EQ(ShipsOf("ColonyShip"), colonyShips + 1) << "the bought ship is launched as the turn ends";
}

TEST_F(StarportNewGameTest, AWeaponTechnologyBringsAWarshipTheCapitalBuildsWhenChosen) {
    // The game's own designs carry no weapon the player can use yet: warships come from the
    // automatic designs, which a weapon technology asks for.
    ASSERT_NO_FATAL_FAILURE(OpenStarport());
    EXPECT_EQ(ShownWarship(), "");
    ASSERT_TRUE(ClickControl(*starport, "StarPort_Button_Close"));
    ASSERT_EQ(civ->CompleteResearchOnTechNamed("Missile Weapon Theory", true, false, false), 1);
    ASSERT_TRUE(game->EndTurn());

    classColony* colony = capital->GetColony();
    ASSERT_NO_FATAL_FAILURE(OpenStarport());
    const std::string warship = ShownWarship();
    ASSERT_NE(warship, "") << "no armed design is offered";
    ASSERT_NO_FATAL_FAILURE(ClickRow(warship));
    EXPECT_EQ(starport->GetSelectedDesign()->GetName(), warship);
    ASSERT_TRUE(ClickControl(*starport, "StarPort_Button_Close"));
    EXPECT_EQ(std::string(colony->shipDesignName), warship) << "Done orders the design";
    const int32_t turns = colony->GetShipBuildTurns(colony->FindBuildDesign(), colony->shipProgress);
    ASSERT_GT(turns, 0);
    ASSERT_LE(turns, 30) << "a new capital builds a warship in reasonable time";
    const int32_t warships = ShipsOf(warship);
    for (int32_t t = 0; t < turns && ShipsOf(warship) == warships; ++t) {
        ASSERT_TRUE(game->EndTurn());
    }
    EXPECT_EQ(ShipsOf(warship), warships + 1);
}

} // namespace
