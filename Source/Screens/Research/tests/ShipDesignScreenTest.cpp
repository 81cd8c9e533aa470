// The ship design screen over a seeded game with the default content, driven through its events: a
// hull chosen from the list, a weapon placed on the first free "W" hardpoint, a part too big for
// the hull, and saving with the name checks, the written files and the overwrite of an own design.
#include "ResearchTestSupport.h"

#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipDesignWindow.h"

#include "Platform/Os/Paths.h"
#include "Window/CustomListBox.h"
#include "Window/SliderWin.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

class ShipDesignScreenTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        screen = std::make_unique<CShipDesignScreen>(GetDesktopWindow());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->Show();
        ASSERT_NE(screen->GetComponentList(), nullptr);
        ASSERT_NE(screen->GetView(), nullptr);
    }
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        ClearShipDesignEntryCache();
        ResearchScreenTest::TearDown();
    }
    void Click(const char* control) {
        screen->OnEvent(nullptr, EventCode(wevent::ButtonClicked, screen->Id(control)), 0, 0);
    }
    // The list entry of the class with the fewest size, activated as a click on it does.
    CComponentEntryWnd* Activate(int32_t componentClass) {
        CCustomListBox* list = screen->GetComponentList();
        CComponentEntryWnd* chosen = nullptr;
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* entry = dynamic_cast<CComponentEntryWnd*>(list->GetEntry(i));
            if (entry != nullptr && entry->GetComponentClass() == componentClass &&
                (chosen == nullptr || entry->GetComponent()->GetSize() < chosen->GetComponent()->GetSize())) {
                chosen = entry;
            }
        }
        if (chosen != nullptr) {
            screen->OnEvent(nullptr, EventCode(wevent::EntryActivated, list->GetId()),
                            static_cast<EventParam>(chosen->GetEntryData()), reinterpret_cast<EventParam>(chosen));
        }
        return chosen;
    }
    // A hull on the screen and a weapon placed on it.
    std::string HullWithWeapon() {
        Click("SDesign_Hull_Button");
        CComponentEntryWnd* hull = Activate(6);
        EXPECT_NE(hull, nullptr);
        EXPECT_NE(screen->GetDesign(), nullptr);
        Click("SDesign_Weapons_Button");
        EXPECT_NE(Activate(1), nullptr);
        Click("SDesign_Button_Place");
        return screen->GetPlacedParts().size() > 1 ? screen->GetPlacedParts().back().hardpoint : std::string();
    }
    void Name(const char* typed) { screen->SetFieldText(screen->Id("SDesign_Class_Value"), typed); }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(os::ResolvePath(path));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<CShipDesignScreen> screen;
};

TEST_F(ShipDesignScreenTest, AWeaponGoesToTheFirstFreeWHardpointAndATooBigPartTurnsTheBarsRed) {
    CComponentEntryWnd* hull = Activate(6);
    ASSERT_NE(hull, nullptr);
    ASSERT_NE(screen->GetDesign(), nullptr);
    ASSERT_NE(screen->GetView()->GetShip(), nullptr) << hull->GetModelFileName();
    std::vector<std::string> free = screen->GetView()->FreeHardpoints('W');
    ASSERT_FALSE(free.empty()) << "the hull has weapon hardpoints";
    const std::string first = free.front();

    Click("SDesign_Weapons_Button");
    CComponentEntryWnd* weapon = Activate(1);
    ASSERT_NE(weapon, nullptr);
    Click("SDesign_Button_Place");
    ASSERT_EQ(screen->GetPlacedParts().size(), 2u);
    EXPECT_EQ(screen->GetPlacedParts().back().hardpoint, first);
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
    EXPECT_TRUE(screen->IsModified());
    EXPECT_EQ(screen->CapacityBar()->GetValue(), screen->GetDesign()->currentStats.usedSpace);
    ExpectCleanLog();
    WriteShot(*screen, "ShipDesignScreen.png");

    // A part bigger than the room left: both bars red, the needed one full, and it is refused.
    CComponentDef big(*weapon->GetComponent());
    big.SetInt("Size", screen->GetDesign()->GetCapacity(0) + 1);
    big.CacheValues();
    auto* entry = new CComponentEntryWnd(nullptr, &big, "S0", 0);
    entry->AddRef();
    screen->SelectComponentEntry(entry);
    EXPECT_EQ(screen->CapacityTint(), 0xFFFF0000u);
    EXPECT_EQ(screen->NeededBar()->GetValue(), screen->CapacityBar()->GetMaximum());
    EXPECT_FALSE(screen->PlaceSelected());
    EXPECT_EQ(screen->GetLastPrompt(), "ComponentWontFit");
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
    WriteShot(*screen, "ShipDesignScreen_TooBig.png");
    entry->Release();
}

TEST_F(ShipDesignScreenTest, SavingChecksTheNameWritesTheFilesAndAsksBeforeReplacingAnOwnDesign) {
    ASSERT_FALSE(HullWithWeapon().empty());
    Name("..\\..\\Prefs");
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::InvalidName);
    Name("   ");
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::InvalidName);
    // A built-in design's name, a weapon's name.
    classShipTypes* core = nullptr;
    for (QVLinkedList* node = game->Galaxy().shipTypes; node != nullptr && core == nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        core = design->userDefined == 0 && design->fromMod == 0 ? design : nullptr;
    }
    ASSERT_NE(core, nullptr);
    Name(core->name.c_str());
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::CannotOverwrite);
    Name(screen->GetPlacedParts().back().entry->GetComponent()->GetName());
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::NameOfComponent);
    EXPECT_EQ(screen->GetLastPrompt(), "UnhideCannotNameSameAsComponent");

    Name("Test Lancer");
    ASSERT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::Saved);
    EXPECT_EQ(screen->GetDesign(), nullptr) << "the screen starts a new design";
    classShipTypes* saved = game->Galaxy().FindShipType("TestLancer", 0, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->displayName, "Test Lancer");
    EXPECT_EQ(saved->userDefined, 1);
    EXPECT_EQ(saved->model, "UD_TestLancer0");
    EXPECT_EQ(saved->GetComponents().size(), 2u);
    const std::string folder = GameFolders().GetShipDesignFolder();
    EXPECT_NE(ReadText(folder + "\\TestLancer.xml").find("TestLancer"), std::string::npos);
    EXPECT_TRUE(os::FileExists(folder + "\\" + civ->GetShipStylePrefix() + "_UD_TestLancer0.shipcfg"));
    EXPECT_TRUE(civ->CanBuildShipType(saved)) << "its configuration is found";

    // The same name again: it asks first, then the new design is the next revision.
    ASSERT_FALSE(HullWithWeapon().empty());
    Name("Test Lancer");
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::AsksToOverwrite);
    EXPECT_EQ(screen->GetLastPrompt(), "OverwriteShipDesign");
    ASSERT_EQ(screen->SaveDesign(true), CShipDesignScreen::SaveResult::Saved);
    classShipTypes* revised = game->Galaxy().FindShipType("TestLancer", 0, 0);
    ASSERT_NE(revised, nullptr);
    EXPECT_NE(revised, saved);
    EXPECT_EQ(revised->revision, 1);
    EXPECT_EQ(saved->hidden, 1) << "the old one, of the same shown name, is obsolete";
}

TEST_F(ShipDesignScreenTest, ADropOnAMarkersPointAddsThePartAndRemovingTakesItOff) {
    ASSERT_FALSE(HullWithWeapon().empty());
    classShipTypes* design = screen->GetDesign();
    const size_t parts = design->GetComponents().size();
    std::vector<std::string> free = screen->GetView()->FreeHardpoints('W');
    if (free.empty()) {
        GTEST_SKIP() << "the smallest hull has one weapon hardpoint";
    }
    CComponentEntryWnd* weapon = Activate(1);
    ASSERT_NE(weapon, nullptr);
    // Nowhere near a marker: nothing placed.
    const uint32_t view = screen->GetView()->GetId();
    screen->OnEvent(nullptr, EventCode(CShipDesignScreen::kDropOnView, view), MakePointParam(-400, -400), 0);
    EXPECT_EQ(design->GetComponents().size(), parts);
    // On the marker of the last free weapon hardpoint, as a drag from the list ends there.
    const std::string target = free.back();
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(screen->GetView()->HardpointScreenPoint(target, x, y));
    screen->OnEvent(nullptr, EventCode(CShipDesignScreen::kDropOnView, view),
                    MakePointParam(static_cast<int32_t>(x + 0.5f), static_cast<int32_t>(y + 0.5f)), 0);
    ASSERT_EQ(design->GetComponents().size(), parts + 1);
    EXPECT_EQ(screen->GetPlacedParts().back().hardpoint, target);
    const auto attached = screen->GetView()->ListAttachedParts();
    EXPECT_TRUE(std::any_of(attached.begin(), attached.end(),
                            [&target](const HardpointState& part) { return part.hardpoint == target; }));

    EXPECT_TRUE(screen->RemoveAtHardpoint(target));
    EXPECT_EQ(design->GetComponents().size(), parts);
    EXPECT_FALSE(screen->RemoveAtHardpoint(target)) << "nothing there any more";
}

} // namespace
