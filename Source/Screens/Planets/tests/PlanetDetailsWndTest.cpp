// The planet details screen on its package: the ordinal suffixes, the ten statistics with their
// ranks (equal quantities end reversed, a planet outside the player's colonies ranks last), nine
// rows without a surface, the column headers' sort, the buttons, the capital's stored name, and the
// preview of the planet with its star and the ships in its orbit.
#include "PlanetScreensTestSupport.h"

#include "Screens/Planets/OrdinalSuffix.h"
#include "Screens/Planets/PlanetDetailsStatsEntryWnd.h"
#include "Screens/Planets/PlanetDetailsWnd.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Star.h"
#include "Graphics/OrbitingShipGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/StarGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarType.h"
#include "Rules/Topics.h"
#include "Shell/MessageData.h"
#include "Shell/PromptClasses.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cstring>

#include <pugixml.hpp>

namespace {

// Adds one details window to the shared planet fixture, made only when a test first asks for it. A
// test usually lays out colonies first, then takes the window from Details(), picks the planet
// with ShowPlanet and makes the window visible with Show, which a click needs. Row() reads the
// same window's statistics list. The window has to be gone before the shared fixture deletes the
// colonies and the galaxy that its planet belongs to.
class PlanetDetailsTest : public PlanetScreenTest {
protected:
    void TearDown() override {
        if (details) {
            GetDesktopWindow()->RemoveChild(details.get());
            details.reset();
        }
        PlanetScreenTest::TearDown();
    }
    // Makes the window once and returns the same one on later calls, so state such as the planet
    // shown carries over within a test. The sprite comes before Create because the screens' texts
    // draw through it. The result is checked with EXPECT because gtest's ASSERT cannot be used in
    // a function that returns a value.
    CPlanetDetailsWnd& Details() {
        if (!details) {
            details = std::make_unique<CPlanetDetailsWnd>(GetDesktopWindow());
            EXPECT_EQ(details->CreateSprite(device.Get()), gfx::kOk);
            details->Create();
        }
        return *details;
    }
    // Finds a row by its displayed name, looking the key up in the same string table as the
    // window's texts, so it works whatever the language file says. Returns null when no row has
    // that name, which one test relies on. It uses the window directly, so Details() must have
    // been called first.
    CPlanetDetailsStatsEntryWnd* Row(const char* key) {
        CCustomListBox* list = details->GetStatList();
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* row = static_cast<CPlanetDetailsStatsEntryWnd*>(list->GetEntry(i));
            if (row->GetStatName() == GameString("PlanetDetailsWnd", key)) {
                return row;
            }
        }
        return nullptr;
    }
    std::unique_ptr<CPlanetDetailsWnd> details;
};

TEST_F(PlanetDetailsTest, OrdinalSuffixesFollowTheLastDigitExceptElevenToThirteen) {
    // The exception goes by the last two digits: 111 leaves 11 and takes the shared eleventh
    // suffix, while 101 leaves 1 and takes the first one. 0 and 10 both end in 0 and share the
    // tenth suffix. The texts lie in two string tables, so each case names its table as well as
    // its key.
    const struct {
        uint32_t n;
        const char* table;
        const char* key;
    } cases[] = {{1, "ForeignStatsWnd", "FirstAbbreviation"},      {11, "ForeignStatsWnd", "EleventhAbbreviation"},
                 {12, "ForeignStatsWnd", "EleventhAbbreviation"},  {13, "ForeignStatsWnd", "EleventhAbbreviation"},
                 {111, "ForeignStatsWnd", "EleventhAbbreviation"}, {112, "ForeignStatsWnd", "EleventhAbbreviation"},
                 {113, "ForeignStatsWnd", "EleventhAbbreviation"}, {21, "ForeignStatsWnd", "FirstAbbreviation"},
                 {101, "ForeignStatsWnd", "FirstAbbreviation"},    {2, "CivManagerStatsWnd", "SecondAbbreviation"},
                 {22, "CivManagerStatsWnd", "SecondAbbreviation"}, {3, "CivManagerStatsWnd", "ThirdAbbreviation"},
                 {23, "CivManagerStatsWnd", "ThirdAbbreviation"},  {14, "CivManagerStatsWnd", "FourthAbbreviation"},
                 {10, "CivManagerStatsWnd", "TenthAbbreviation"},  {0, "CivManagerStatsWnd", "TenthAbbreviation"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(GetOrdinalSuffix(c.n), GameString(c.table, c.key)) << c.n;
    }
}

TEST_F(PlanetDetailsTest, EqualQuantitiesRankInTheReverseOfTheirOrder) {
    classPlanet* p1 = AddColony(3, 0, 2000);
    classPlanet* p2 = AddColony(4, 0, 2000);
    classPlanet* p3 = AddColony(5, 0, 2000);
    std::vector<classPlanet*> planets = {p1, p2, p3};
    const auto population = [](classPlanet& p) { return static_cast<double>(p.GetPopulation()); };
    // The ranking reorders the caller's vector in place. With three equal populations {p1, p2, p3}
    // becomes {p3, p2, p1}, which puts p3 first.
    EXPECT_EQ(RankPlanetsBy(planets, p3, population), 1);
    EXPECT_EQ(planets, (std::vector<classPlanet*>{p3, p2, p1}));
    // Ranking again turns {p3, p2, p1} back into {p1, p2, p3}, so p1 is now first although no
    // population has changed.
    EXPECT_EQ(RankPlanetsBy(planets, p1, population), 1) << "the next sort starts from the order left";
    // A null planet matches no element, so the result is the size of the array, 3, and not 0 or an
    // error value.
    EXPECT_EQ(RankPlanetsBy(planets, nullptr, population), 3) << "a planet not ranked counts the whole array";
}

TEST_F(PlanetDetailsTest, TheStatisticsRankThePlanetAmongThePlayersAndTheGalaxys) {
    // The planet table is read up to its first empty slot.
    AddColony(0, 0, 5000);
    AddColony(1, 0, 1000);
    PlaceCivilization(*galaxy, 1);
    // With 3000 people this colony falls between the 5000 and the 1000 of the player's two, so the
    // galaxy's order is 5000, 3000, 1000 and its rank is 2 of 3. The player's own ranking holds
    // only the other two colonies, and a planet missing from it gets the size of that list, also
    // 2.
    classPlanet* foreign = AddColony(2, 1, 3000);
    CPlanetDetailsWnd& wnd = Details();
    wnd.ShowPlanet(foreign, true);
    wnd.Show();
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_FALSE(log.Contains("String Not Found"));
    EXPECT_EQ(Text(wnd, "Planet_Details_Screen_Title"), "Colony2");
    EXPECT_EQ(wnd.GetStatList()->GetEntryCount(), CPlanetDetailsWnd::kStatisticKinds);
    CPlanetDetailsStatsEntryWnd* population = Row("Stat_Population");
    ASSERT_NE(population, nullptr);
    EXPECT_EQ(population->GetGalaxyRank(), 2);
    EXPECT_EQ(population->GetCivRank(), 2) << "not the player's: ranks last among the player's two";
    EXPECT_EQ(population->GetGalaxyRankText(),
              "2" + std::string(GetOrdinalSuffix(2)) + " " + GameString("PlanetDetailsWnd", "Of") + " 3");
    EXPECT_EQ(population->GetValue(), FormatMillions(3000));
    EXPECT_TRUE(Disabled(wnd, wnd.Id("Planet_Details_Homeworld_Button")));
    EXPECT_TRUE(Disabled(wnd, wnd.Id("Planet_Details_Gov_Button"))) << "another empire's planet";
    EXPECT_EQ(hooks.CallsNamed("PlaySound").back().text, "PlanetScreen_ClassA");
    WriteShot(wnd, "PlanetDetailsWnd.png");
    // The name header: ascending, then descending.
    Click(wnd, wnd.Id("Planet_Details_Stat_Name_Button"));
    // Fetches entry 0 anew at each call, because a click on the header changes which row stands
    // there.
    auto first = [&] {
        return static_cast<CPlanetDetailsStatsEntryWnd*>(wnd.GetStatList()->GetEntry(0))->GetStatName();
    };
    std::vector<std::string> names;
    for (int32_t i = 0; i < wnd.GetStatList()->GetEntryCount(); ++i) {
        names.push_back(static_cast<CPlanetDetailsStatsEntryWnd*>(wnd.GetStatList()->GetEntry(i))->GetStatName());
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Kept as a copy before the second click, to compare with the row that leads afterwards.
    const std::string smallest = first();
    Click(wnd, wnd.Id("Planet_Details_Stat_Name_Button"));
    EXPECT_EQ(first(), names.back());
    // The check against names.back() would also pass if all the names were equal. This one proves
    // that the second click really turned the order round.
    EXPECT_NE(first(), smallest);
}

TEST_F(PlanetDetailsTest, TheStarbaseTextListsTheMiningBasesBonusesOrSaysThereAreNone) {
    classPlanet* planet = AddColony(0, 0, 3000);
    CPlanetDetailsWnd& wnd = Details();
    wnd.ShowPlanet(planet, true);
    wnd.Show();
    const auto key = [](const char* k) { return std::string(GameString("PlanetDetailsWnd", k)); };
    // Both headings are written even when there is nothing to list, each followed by its own
    // "none" line, with an empty line between the two parts.
    EXPECT_EQ(Text(wnd, "Planet_Details_Starbase_Text"), key("FromStarbases") + "\n" + key("NoStarbaseBonuses") +
                                                             "\n\n" + key("FromAsteroidFieldMiningBases") + "\n" +
                                                             key("NoAFMBBonuses") + "\n");
    // An industrial mining base supplying the planet: its line alone, no "none".
    auto* field = new CAsteroidField;
    field->SetId(0);
    galaxy->asteroidFields[0] = field;
    // The count is only ever raised, so a galaxy that already counts more asteroid fields keeps
    // its number.
    galaxy->asteroidFieldCount = std::max(galaxy->asteroidFieldCount, 1);
    galaxy->AddMiningModule("IndustrialMiningBase00", "Forge", "", 6, 8, 40, "", "Smelts.", "AsteroidFieldMiningBase0",
                            "");
    auto* base = new CAsteroidFieldMiningBase;
    base->SetId(0);
    // The base gets the same owner, 0, as the planet it will supply.
    base->SetOwner(0);
    base->SetAsteroidField(field);
    galaxy->miningBases[0] = base;
    base->SetBonusKind(kMiningIndustrial);
    base->CompleteUpgrade();
    base->SetTargetPlanet(planet);
    classColony* colony = planet->GetColony();
    const int32_t industry = colony->GetMiningBaseBonus(kMiningIndustrial, true);
    // The expected line below is that of a real bonus, so a zero here would make the comparison
    // meaningless. The test stops instead of going on.
    ASSERT_GT(industry, 0);
    // The base was added after ShowPlanet had built the text, so the window has to be told to
    // build it again.
    wnd.Refresh();
    // The two parts are judged separately: the starbase part keeps its "none" line while the
    // mining part now has a bonus. The line gives two amounts, the bonus asked for with true and,
    // in brackets, the one asked for with false.
    EXPECT_EQ(Text(wnd, "Planet_Details_Starbase_Text"),
              key("FromStarbases") + "\n" + key("NoStarbaseBonuses") + "\n\n" + key("FromAsteroidFieldMiningBases") +
                  "\n" +
                  FormatText("+%ld (%s %ld) %s\n", industry, key("Of").c_str(),
                             colony->GetMiningBaseBonus(kMiningIndustrial, false), key("AFMBIndustrial").c_str()));
    EXPECT_FALSE(log.Contains("String Not Found"));
}

TEST_F(PlanetDetailsTest, DoneGoesBackToTheCivilizationManagerRefreshingOnlyThePlanetsRow) {
    classPlanet* planet = AddColony(4, 0, 3000);
    CPlanetDetailsWnd& wnd = Details();
    RecordingCivManagerLink link;
    // The link is a local object installed by address, so it is taken out again at the end, before
    // it goes out of scope.
    InstallCivManagerLink(&link);
    // In mode 5 the manager's refresh is held back while the one row is updated, then released;
    // the 4 in "row 4" is the planet's id. Mode 0 asks for a plain refresh of the whole manager
    // instead.
    const struct {
        int32_t mode;
        std::vector<std::string> calls;
    } cases[] = {{5, {"hold", "row 4", "release"}}, {0, {"refresh"}}};
    for (const auto& c : cases) {
        // The recorder only appends, so without this the second case would also see the calls of
        // the first.
        link.calls.clear();
        wnd.ShowPlanet(planet, true);
        wnd.SetReturnPanelMode(c.mode);
        wnd.Show();
        ASSERT_TRUE(ClickControl(wnd, "Planet_Details_Done_Button"));
        EXPECT_EQ(link.calls, c.calls) << "mode " << c.mode;
        EXPECT_NE(wnd.IsHiddenInTree(), 0);
    }
    InstallCivManagerLink(nullptr);
}

TEST_F(PlanetDetailsTest, APlanetWithoutSurfaceHasNoMaintenanceRow) {
    classPlanet* planet = AddColony(3);
    planet->SetActive(0);
    planet->ReleaseSurface();
    CPlanetDetailsWnd& wnd = Details();
    wnd.ShowPlanet(planet, true);
    EXPECT_EQ(wnd.GetStatList()->GetEntryCount(), CPlanetDetailsWnd::kStatisticKinds - 1);
    // The count alone would also fit if some other row had been dropped. This shows that it is the
    // maintenance row that is absent.
    EXPECT_EQ(Row("Stat_Maint"), nullptr);
}

TEST_F(PlanetDetailsTest, TheCapitalsNameIsStoredAsAWholeTextOfAtMost32Characters) {
    classPlanet* planet = AddColony(3);
    // Gives the player a second planet, so that the Next button has somewhere to go from planet 3.
    AddColony(4);
    planet->SetName(std::string(40, 'N'));
    CPlanetDetailsWnd& wnd = Details();
    wnd.ShowPlanet(planet, true);
    EXPECT_FALSE(Disabled(wnd, wnd.Id("Planet_Details_Gov_Button")));
    EXPECT_TRUE(Disabled(wnd, wnd.Id("Planet_Details_Homeworld_Button"))) << "disabled after every refresh";
    // Called directly, since the button is disabled at this point and a click on it could not get
    // through. The 40 letters of the planet's name must arrive cut to exactly 32.
    wnd.MakeHomeworld();
    EXPECT_EQ(civ->Race().homeworld, std::string(32, 'N'));
    // Next steps to the player's other planet.
    wnd.Show();
    Click(wnd, wnd.Id("Planet_Details_Next_Button"));
    EXPECT_EQ(wnd.GetPlanet()->GetId(), 4);
}

TEST_F(PlanetDetailsTest, TheDescriptionTellsHowTheWorldWasAcquiredAndWhatKindOfWorldItIs) {
    pugi::xml_document flavour;
    ASSERT_TRUE(flavour.load_file((ContentDir() + "/Data/English/FlavorText.xml").c_str()));
    // The topics are shared by the whole program and not owned by this fixture, so the test clears
    // them at its end.
    LoadTopics(GameTopics(), flavour);
    PlaceCivilization(*galaxy, 1).displayName = "Orvane Pact";
    civ->displayName = "Velari Concord";
    civ->shortEmpireName = "Concord";
    civ->alignmentScore = 70;
    classPlanet* planet = AddColony(3);
    planet->SetName("Ossa");
    classColony* colony = planet->GetColony();
    colony->acquiredHow = kAcquiredAttack;
    // Names civilization 1, which was given its display name above, so the text can say from whom
    // the world was taken.
    colony->previousOwner = 1;
    colony->acquiredTurn = 48 * 3;
    CPlanetDetailsWnd& wnd = Details();
    wnd.ShowPlanet(planet, true);
    const std::string text = wnd.GetDescription();
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // text begins with the words.
    EXPECT_EQ(text.rfind("The Velari Concord ", 0), 0u) << text;
    EXPECT_NE(text.find(" from the Orvane Pact "), std::string::npos) << text;
    EXPECT_NE(text.find(" in 2230."), std::string::npos) << "the year of the turn it was taken: " << text;
    // The sentence uses the short empire name, "Concord", where the opening uses the full display
    // name, "Velari Concord".
    EXPECT_NE(text.find("Ossa is a rich world, one of the treasures of the Concord."), std::string::npos)
        << "a class 8 world: " << text;
    EXPECT_EQ(text.find('['), std::string::npos) << "every placeholder filled: " << text;
    // The homeworld has its own paragraph.
    planet->SetHomeworld(1, 0);
    // The homeworld flag was set after the description had been built, so the planet is shown
    // again to get a new one.
    wnd.ShowPlanet(planet, true);
    EXPECT_NE(wnd.GetDescription().find("Ossa"), std::string::npos) << wnd.GetDescription();
    ClearGameTopics();
}

TEST_F(PlanetDetailsTest, AbandoningAHomeworldHandsTheCapitalOnAndLeavesTheWorldBarren) {
    classPlanet* home = AddColony(3);
    classPlanet* second = AddColony(4);
    // Being the homeworld is a flag on the planet, while the capital is kept by the civilization.
    // Both are set, so that the handover can be checked on both sides.
    home->SetHomeworld(1, 0);
    civ->SetCapitalPlanet(home, 0);
    // A refusal changes nothing.
    CConfirmDestroyColonyPrompt(home).OnResult("", kAnswerOk);
    EXPECT_NE(home->GetColony(), nullptr);
    // Another civilization's colony is never abandoned by the player.
    PlaceCivilization(*galaxy, 1);
    classPlanet* foreign = AddColony(5, 1);
    // In this prompt kAnswerCancel is the answer that carries out the abandoning and kAnswerOk the
    // one that refuses. The foreign colony is therefore tried with the answer that would otherwise
    // remove it.
    CConfirmDestroyColonyPrompt(foreign).OnResult("", kAnswerCancel);
    EXPECT_NE(foreign->GetColony(), nullptr);

    // Only the colony goes; the planet object stays and can still be asked, its quality down from
    // 8 to 0. The second planet is the player's only remaining colony, so both the homeworld flag
    // and the capital must pass to it and not to the foreign world.
    CConfirmDestroyColonyPrompt(home).OnResult("", kAnswerCancel);
    EXPECT_EQ(home->GetColony(), nullptr);
    EXPECT_EQ(home->GetQuality(), 0);
    EXPECT_EQ(home->IsHomeworld(), 0);
    EXPECT_NE(second->IsHomeworld(), 0);
    EXPECT_EQ(civ->GetCapitalPlanet(0), second);
}

TEST_F(PlanetDetailsTest, ThePreviewShowsThePlanetWithItsStarAndIsBuiltAgainAfterEachClearing) {
    classPlanet* planet = AddColony(3);
    classPlanet* other = AddColony(4);
    // Pictures the content ships.
    planet->SetTextureFile("C03.png");
    other->SetTextureFile("C05.png");
    classStarType* type = galaxy->AddStarType("YellowStar");
    std::strcpy(type->texture, "Gfx\\Stars\\YellowStar.png");
    std::strcpy(type->halo, "Gfx\\Stars\\YellowStar_Halo.png");
    auto* star = new classStar;
    star->SetId(0);
    // A star refers to its type by index, and the type just added is the last in the list.
    star->SetStarType(static_cast<int32_t>(galaxy->starTypes.size()) - 1);
    galaxy->stars[0] = star;
    galaxy->starCount = 1;
    // Only this planet is tied to the star; the other one is left without, for the second half of
    // the test.
    planet->SetStarId(0);
    CPlanetDetailsWnd& wnd = Details();
    ASSERT_NE(wnd.GetPreview(), nullptr) << "the SceneViewWindow control is the preview";
    // What the preview's scene holds, by kind: the star in the sky (under the star box, which
    // follows the eye), the planet by name at the origin under the root, where the camera looks.
    const auto holds = [&] {
        std::vector<std::string> found;
        ISceneNode* sky = wnd.GetPreview()->GetBackgroundNode();
        // The star box may be absent, as the null check allows, and then simply adds nothing to
        // the list.
        for (int i = 0; sky != nullptr && i < sky->GetChildCount(); ++i) {
            ISceneNode* child = sky->GetChild(i);
            if (dynamic_cast<CStarGraphic*>(child) != nullptr) {
                found.emplace_back("star");
            } else if (dynamic_cast<CPlanetoidGraphic*>(child) != nullptr) {
                // Recorded so that a planet placed under the wrong node makes the comparison fail
                // instead of going unnoticed.
                found.emplace_back("planet in the sky");
            }
        }
        ISceneNode* root = wnd.GetPreview()->GetScene()->GetRoot();
        for (int i = 0; root != nullptr && i < root->GetChildCount(); ++i) {
            ISceneNode* child = root->GetChild(i);
            if (auto* sphere = dynamic_cast<CPlanetoidGraphic*>(child)) {
                // Name and picture go into one string, such as "Colony3:C03.png", so one
                // comparison shows both which planet is there and which texture it wears.
                found.push_back(std::string(child->GetName()) + ":" + sphere->GetTextureName());
            }
        }
        return found;
    };
    wnd.ShowPlanet(planet, true);
    wnd.Show();
    EXPECT_TRUE(wnd.IsPreviewBuilt());
    EXPECT_EQ(holds(), (std::vector<std::string>{"star", "Colony3:C03.png"}));
    EXPECT_NE(wnd.GetPreview()->GetBackgroundNode(), nullptr) << "the star box";
    WriteShot(wnd, "PlanetDetailsWnd_Preview.png");
    // Refreshes keep the scene; another planet replaces it, without a star for a planet without one.
    wnd.Refresh();
    // One star and one planet: a refresh that added a second copy of either would give more than
    // 2.
    EXPECT_EQ(holds().size(), 2u);
    wnd.ShowPlanet(other, true);
    EXPECT_EQ(holds(), (std::vector<std::string>{"Colony4:C05.png"}));
    EXPECT_NE(wnd.GetPreview()->GetBackgroundNode(), nullptr);
    // Done clears it; the next showing builds it again.
    Click(wnd, wnd.Id("Planet_Details_Done_Button"));
    EXPECT_FALSE(wnd.IsPreviewBuilt());
    EXPECT_TRUE(holds().empty());
    // No planet is passed again: the window keeps the last one through Done, and showing it is
    // enough to rebuild the scene.
    wnd.Show();
    EXPECT_EQ(holds(), (std::vector<std::string>{"Colony4:C05.png"}));
}

TEST_F(PlanetDetailsTest, ShipsInOrbitCircleThePlanetInThePreviewWhenTheDisplaySettingIsOn) {
    // The ships' hull models and the shipped hull and beam definitions, as the game loads them.
    ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
    for (const char* pattern : {"*.png", "*.dds", "*.x", "*.X", "*.fx"}) {
        ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
    }
    for (const char* file : {"Data/English/XR2Ships.xml", "Data/English/XR2Types.xml"}) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(file)) << file;
        ReadComponentFile(document, false);
    }
    classShipTypes design;
    for (const char* part : {"MediumHull", "LumenBeam", "FusionThruster"}) {
        // The parts are looked up by name, so the definition files have to be read before the
        // design is put together.
        ASSERT_EQ(design.AddComponent(FindComponentDef(part)), 1) << part;
    }
    classPlanet* planet = AddColony(3);
    planet->SetTextureFile("C03.png");
    // Two ships with the design in slots 0 and 4; one without a design has no model to show.
    std::vector<std::unique_ptr<classStarShip>> ships;
    for (int32_t slot : {0, 4, 7}) {
        auto ship = std::make_unique<classStarShip>();
        ship->SetOwner(planet->GetOwner());
        ship->SetActive(1);
        // The design is a local object shared by address between the first two ships. The ship in
        // slot 7 gets none, so three ships in orbit must give only two in the preview.
        ship->pShipType = slot != 7 ? &design : nullptr;
        ASSERT_EQ(planet->AddOrbitingShip(ship.get(), slot), 0);
        // Moving the pointer leaves the ship where it is in memory, so the address the planet was
        // given stays valid. The vector remains the owner.
        ships.push_back(std::move(ship));
    }
    CPlanetDetailsWnd& wnd = Details();
    ASSERT_NE(wnd.GetPreview(), nullptr);
    // The orbits round the planet graphic: radius and speed of each, with its ship.
    const auto orbits = [&] {
        std::vector<COrbitingShipGraphic*> found;
        ISceneNode* sphere = wnd.GetPreview()->GetScene()->GetRoot()->FindDescendant("Colony3");
        for (int i = 0; sphere != nullptr && i < sphere->GetChildCount(); ++i) {
            if (auto* orbit = dynamic_cast<COrbitingShipGraphic*>(sphere->GetChild(i))) {
                found.push_back(orbit);
            }
        }
        return found;
    };
    // The switch belongs to the shell's shared state, so its value is kept here and put back at
    // the end.
    const int32_t setting = Shell().switches.showShipsInOrbit;
    // Set before ShowPlanet, because the switch decides what goes into the preview when it is
    // built.
    Shell().switches.showShipsInOrbit = 1;
    wnd.ShowPlanet(planet, true);
    wnd.Show();
    const std::vector<COrbitingShipGraphic*> shown = orbits();
    ASSERT_EQ(shown.size(), 2u);
    for (COrbitingShipGraphic* orbit : shown) {
        auto* ship = dynamic_cast<CShipGraphic*>(orbit->GetShip());
        ASSERT_NE(ship, nullptr);
        EXPECT_FALSE(ship->GetHullModel().empty());
        EXPECT_EQ(ship->GetParent(), orbit);
        // 1.25 to 2.25 planet radii out (the planet's radius is 30).
        EXPECT_GE(orbit->GetOrbitRadius(), 37.5f);
        EXPECT_LE(orbit->GetOrbitRadius(), 67.5f);
        EXPECT_FLOAT_EQ(orbit->GetSpeed(), 0.375f);
        // Fitted to the planet's radius by its hull's fit factor; the orbit draws a tenth of it.
        gfx::Vec3 low, high;
        ASSERT_TRUE(ship->GetModelBounds(&low, &high));
        // The bounds below fit the tenth at which the orbit draws the model: 300 comes out at 30,
        // the planet's own radius, and 60 at 6. The extra 0.5 leaves room for rounding.
        const float longest = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
        EXPECT_GT(longest, 60.0f);
        EXPECT_LE(longest, 300.5f);
        // Lit by the planet's light (the ships' effect takes the direction towards it).
        auto* sphere = dynamic_cast<CPlanetoidGraphic*>(orbit->GetParent());
        ASSERT_NE(sphere, nullptr);
        gfx::Vec3 shipLight, planetLight;
        ship->GetLightDirection(&shipLight);
        sphere->GetLightDirection(&planetLight);
        // The two directions are opposite: the planet's graphic gives the way the light travels,
        // the ship's the way back towards it, so each component must match with its sign changed.
        EXPECT_NEAR(shipLight.x, -planetLight.x, 1e-5f);
        EXPECT_NEAR(shipLight.y, -planetLight.y, 1e-5f);
        EXPECT_NEAR(shipLight.z, -planetLight.z, 1e-5f);
    }
    // Thirty steps of 0.05 move the scene on by 1.5 in all, so the picture is taken with the
    // orbits under way and not at their starting positions.
    for (int i = 0; i < 30; ++i) {
        wnd.GetPreview()->GetScene()->FrameMove(0.05f);
    }
    WriteShot(wnd, "PlanetDetailsWnd_Ships.png");
    // Switched off, the preview built again shows the planet alone.
    Shell().switches.showShipsInOrbit = 0;
    wnd.ShowPlanet(planet, true);
    EXPECT_TRUE(wnd.IsPreviewBuilt());
    // The orbits are looked for under the planet's graphic, and the search also comes back empty
    // when that graphic is missing. Finding it first makes the empty result below mean that the
    // ships were left out.
    EXPECT_NE(wnd.GetPreview()->GetScene()->GetRoot()->FindDescendant("Colony3"), nullptr);
    EXPECT_TRUE(orbits().empty());
    Shell().switches.showShipsInOrbit = setting;
    // The window goes first, while the ships and the design its preview was built from still
    // exist. TearDown then finds no window and skips this step.
    GetDesktopWindow()->RemoveChild(details.get());
    details.reset();
    for (auto& ship : ships) {
        // The planet holds only plain pointers to the ships, so each is taken out of orbit before
        // the vector frees it at the end of the test.
        planet->RemoveOrbitingShip(ship.get());
    }
    ClearComponentDefs();
}

} // namespace
