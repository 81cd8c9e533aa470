// The model reset: what tests and the program's runs leave in the model's registries and game
// values goes, and the model reads as at a fresh start.
#include "Model/ModelReset.h"

#include "Battles/BattleProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/HeightField.h"
#include "Galaxy/StatusReportFlags.h"
#include "LogCapture.h"
#include "Planets/PlanetDescriptions.h"
#include "Rules/AbilityOptions.h"
#include "Rules/ComponentDef.h"
#include "Rules/CustomRaceValidation.h"
#include "Rules/CustomStarSystems.h"
#include "Rules/FlavorTexts.h"
#include "Rules/RaceConfig.h"
#include "Rules/RaceDefinition.h"
#include "Rules/RuleFiles.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "Rules/TechParser.h"
#include "Rules/Topics.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// What one test leaves in the model's registries and game values, the reset takes away.
TEST(ModelReset, EveryRegistryAndGameValueStartsOver) {
    GameStrings().SetString("Common", "Default", "Standard");
    // The subscript alone creates the entry; its value does not matter.
    GetComponentRegistry()["Laser"];
    RaceNameTable()["Zerar"] = 11;
    RegisterAbilityTag(3, "SPEED");
    AddPrerequisiteName("Optics");
    g_reloadDefinitions = true;
    g_galaxySizeBonus = 6;
    g_currentPlayer = 4;
    g_computerTestGame = true;
    // The call is made for its side effect: the value read with a default of 1 stays in the
    // preferences, and the reset has to drop it.
    GameFolders().Preferences().GetInt("GameOptions", "EnableMods", 1);

    ResetModelState();

    EXPECT_EQ(GameStrings().GetCount(), 0u);
    EXPECT_TRUE(GetComponentRegistry().empty());
    EXPECT_TRUE(RaceNameTable().empty());
    EXPECT_EQ(FindAbilityTag("SPEED"), -1);
    EXPECT_EQ(GetPrerequisiteName(0), nullptr);
    EXPECT_FALSE(g_reloadDefinitions);
    EXPECT_EQ(g_galaxySizeBonus, 0);
    // The fresh value is -1 and not 0, because 0 is a valid civilization slot.
    EXPECT_EQ(g_currentPlayer, -1);
    EXPECT_FALSE(g_computerTestGame);
    EXPECT_FALSE(GameFolders().ModsEnabled()) << "the default preferences forget what was read";
}

namespace {
// The model's state outside the galaxy object, one line per registry or value, named so that a
// failure says which one.
using ModelSnapshot = std::map<std::string, std::string>;

// Turning each value into text lets one map hold counts, flags, addresses and strings, and lets
// them be compared with plain equality.
template <class T> std::string SnapshotText(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The address of the hooks in force (the defaults unless some are installed).
std::string HookAddress(const void* hooks) {
    // The parameter is a void pointer, so the stream prints the address itself. A different text
    // means that other hooks are in force.
    return SnapshotText(hooks);
}

ModelSnapshot SnapshotModel() {
    int32_t abilitySets = 0;
    // The filled slots are counted rather than the container's size, because an empty slot holds a
    // null pointer and would otherwise look the same as a filled one.
    for (const auto& set : AbilityOptions()) {
        abilitySets += set != nullptr ? 1 : 0;
    }
    std::vector<ProcessPtr> processes;
    // Only overlay fades are collected, the one process type the fill attaches.
    GameProcessManager().GetProcessesOfType(kOverlayFadeProcessType, processes, false, 0);
    const StatusReportFlags& flags = ReportFlags();
    // Some entries join several values. The fill check is met as soon as one part differs, while
    // the reset check needs the whole text to match, so a new part added to such an entry can go
    // unfilled without a failure.
    return {
        {"game strings", SnapshotText(GameStrings().GetCount())},
        {"thread hooks",
         HookAddress(&MapViewHooks()) + " " + HookAddress(&InterfaceHooks()) + " " + HookAddress(&PopupHooks())},
        {"ability option sets", SnapshotText(abilitySets)},
        {"component registry", SnapshotText(GetComponentRegistry().size())},
        {"race configs", SnapshotText(GetRaceConfigCount()) + " " + SnapshotText(GetMinorRaceConfigCount()) + " " +
                             SnapshotText(GetDefaultRaceConfigCount()) + " " + SnapshotText(GetRaceKeyList().size())},
        {"race names", SnapshotText(RaceNameTable().size())},
        {"loading hints", SnapshotText(LoadingHints().size())},
        {"rule family readers", SnapshotText(static_cast<bool>(RuleFamilyReaders().heightMapFolder))},
        {"fleet formation files", SnapshotText(FleetFormationFiles().size())},
        {"reload flags", SnapshotText(g_reloadDefinitions) + " " + SnapshotText(g_reloadTexts)},
        {"custom star systems", SnapshotText(GetCustomStarSystemCount())},
        {"ship config registry", SnapshotText(GetShipConfigRegistry() != nullptr)},
        {"pending starbase references",
         SnapshotText(PendingStarbaseTechs().size()) + " " + SnapshotText(PendingStarbaseModules().size())},
        {"ability tags", SnapshotText(FindAbilityTag("SPEED"))},
        {"prerequisite names", SnapshotText(GetPrerequisiteName(0) != nullptr)},
        {"technology sources", TechSourceOf("Optics")},
        {"game topics", SnapshotText(GameTopics().size())},
        {"scenario topics", SnapshotText(ScenarioTopics().size())},
        {"topic races", SnapshotText(TopicRaceCount()) + " " + SnapshotText(RaceIndexOf("Zerar"))},
        {"customization points", SnapshotText(g_remainingCustomizationPoints)},
        {"traded technology lists", SnapshotText(CountTechIdLists())},
        {"status report flags",
         SnapshotText(flags.standing) + " " + SnapshotText(flags.trade) + " " + SnapshotText(flags.lastCase)},
        {"cached height maps", SnapshotText(CPregeneratedFileHF::GetCachedFileCount())},
        {"planet rules", SnapshotText(PlanetRules().descriptionsByName.size()) + " " + PlanetRules().heightMapFolder +
                             " " + SnapshotText(PlanetRules().districtBonusImages.size())},
        {"current player", SnapshotText(g_currentPlayer)},
        {"observed player", SnapshotText(g_observedPlayer)},
        {"computer test game", SnapshotText(g_computerTestGame)},
        {"first turn pending", SnapshotText(g_firstTurnPending)},
        {"worker threads started", SnapshotText(g_workerThreadsStarted.load())},
        {"galaxy size bonus", SnapshotText(g_galaxySizeBonus)},
        {"ship moves blocked", SnapshotText(g_bPreventMoveShip)},
        {"game processes", SnapshotText(processes.size())},
        {"overlay fade level", SnapshotText(GetOverlayFadeLevel())},
    };
}

// Puts something into every registry and value the snapshot shows.
// The height field keeps its file cached while it lives.
void FillModel(const TempFolder& folder, IMapViewHooks& mapView, IInterfaceHooks& interfaceHooks, IPopupHooks& popups,
               CPregeneratedFileHF& heightField) {
    // The technologies read through a rule file, which notes where each came from; the galaxy
    // that reads them goes before the rest is filled.
    folder.Write("Techs.xml", "<Root><Technologies><Tech ID=\"Optics\"/></Technologies></Root>");
    {
        classGalaxy galaxy;
        pugi::xml_document technologies;
        ParseXmlFile(folder.File("Techs.xml"), technologies, pugi::parse_default,
                     [&galaxy](pugi::xml_node root) { return ReadTechnologyDocument(&galaxy, root); });
        galaxy.KillGalaxy();
    }
    GameStrings().SetString("Common", "Default", "Standard");
    // The hooks are the caller's objects and are passed by address, so they have to outlive their
    // installation.
    SetThreadHooks(ThreadHooks{&mapView, &interfaceHooks, &popups});
    AbilityOptions()[0] = std::make_unique<AbilityOptionSet>();
    GetComponentRegistry()["Laser"];
    CPropertyBucket race;
    race.AddProperty("Name", "Zerar");
    StoreRaceConfig(race, false, -1);
    CPropertyBucket minor;
    minor.AddProperty("Name", "Vodadoda");
    minor.AddProperty("CivType", "3");
    StoreRaceConfig(minor, false, -1);
    // Both calls come after the two races are stored, so that they have configurations to work
    // from.
    SaveDefaultRaceConfigs();
    BuildRaceKeyList();
    RaceNameTable()["Zerar"] = 11;
    LoadingHints().push_back({"A hint.", "", ""});
    // The reader does nothing, as the snapshot only asks whether one is set.
    RuleFamilyReaders().heightMapFolder = [](const std::string&) {};
    FileRegistry formations;
    // The formation is only an entry in the file registry; no such file is written here. The
    // snapshot looks at the number of formation files and not at their contents.
    formations.AddEntry("wedge.fleet", folder.File("wedge.fleet"), 0, true);
    LoadFleetFormations(formations);
    g_reloadDefinitions = true;
    g_reloadTexts = true;
    pugi::xml_document systems;
    // A failing ASSERT returns from this function alone, which must therefore return void. The
    // caller wraps the call so that the test stops as well.
    ASSERT_TRUE(systems.load_string("<CUSTOMPLANETS><StarSystem Name=\"Raistimor\"><Planet1 Name=\"Corvanis\"/>"
                                    "</StarSystem></CUSTOMPLANETS>"));
    AddCustomStarSystems(systems.document_element());
    RegisterShipConfigFolders(false, nullptr);
    PendingStarbaseTechs().emplace_back();
    PendingStarbaseModules().push_back({3, "Sensor Array"});
    // The tag and the prerequisite name must be the ones the snapshot looks up, or their entries
    // would read as unfilled.
    RegisterAbilityTag(3, "SPEED");
    AddPrerequisiteName("Optics");
    pugi::xml_document topics;
    ASSERT_TRUE(topics.load_string("<Conversations><Topics><Topic Name=\"Greeting\"><Phrase Morality=\"1\">"
                                   "<Speaker Name=\"Zerar\">0</Speaker><Text>Hello.</Text></Phrase></Topic>"
                                   "</Topics></Conversations>"));
    // One document fills both topic lists, and its speaker supplies the race that the snapshot
    // looks up by name.
    LoadTopics(GameTopics(), topics);
    LoadTopics(ScenarioTopics(), topics);
    g_remainingCustomizationPoints = 7;
    NewTechIdList();
    ReportFlags().standing = 1;
    ReportFlags().lastCase = 4;
    // Six bytes make a field of 3 by 2, one byte for each cell.
    folder.Write("hills.raw", std::string(6, '\x05'));
    ASSERT_EQ(heightField.LoadFile(folder.File("hills.raw"), 3, 2), 1);
    PlanetRules().heightMapFolder = "HeightMaps";
    PlanetRules().districtBonusImages[1] = "bonus.png";
    PlanetRules().descriptionsByName["Barren"];
    g_currentPlayer = 4;
    g_observedPlayer = 2;
    g_computerTestGame = true;
    g_firstTurnPending = 1;
    g_workerThreadsStarted = 1;
    g_galaxySizeBonus = 6;
    g_bPreventMoveShip = 1;
    auto fade = ProcessPtr(new COverlayFadeProcess(100.0f, false));
    GameProcessManager().Attach(fade);
    // One update lets the fade run, so that the overlay level leaves its fresh value. The process
    // must still be alive afterwards, since the snapshot counts it too.
    GameProcessManager().UpdateProcesses(50);
}
} // namespace

// Every registry and value the model keeps outside the galaxy, filled, reads after the reset as it
// does at a fresh start: a new one that the reset forgets fails here by name. (Add it to the
// snapshot and the fill when you add one to the model.)
TEST(ModelReset, AFilledModelResetsToAFreshStart) {
    LogCapture log;
    TempFolder folder;
    // Other tests in the same program may have left values behind, so the fresh state is taken
    // only after a reset.
    ResetModelState();
    const ModelSnapshot fresh = SnapshotModel();

    IMapViewHooks mapView;
    IInterfaceHooks interfaceHooks;
    IPopupHooks popups;
    // The height field lives until the test ends, so its file is still cached when the reset
    // comes. The cache count must return to its fresh value even with a user of the file alive.
    CPregeneratedFileHF heightField;
    ASSERT_NO_FATAL_FAILURE(FillModel(folder, mapView, interfaceHooks, popups, heightField));
    const ModelSnapshot filled = SnapshotModel();
    for (const auto& [name, value] : fresh) {
        // An entry the fill leaves untouched would pass the later comparison without proving
        // anything, so each one must first differ from the fresh state.
        EXPECT_NE(filled.at(name), value) << name << ": the fill did not reach it";
    }

    ResetModelState();
    const ModelSnapshot reset = SnapshotModel();
    // All snapshots come from the same function and have the same names, so the lookup by name
    // finds each entry. The checks do not stop the test, so one run lists all the registries that
    // were missed.
    for (const auto& [name, value] : fresh) {
        EXPECT_EQ(reset.at(name), value) << name << ": the reset forgot it";
    }
    // The hook objects are locals about to be destroyed, so they are taken out of force here even
    // if the reset failed to do it.
    SetThreadHooks({});
}
