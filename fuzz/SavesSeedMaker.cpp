// Writes the seeds of the saved_game, campaign, scenario, custom_map, high_score, story_events and
// turn_event_log fuzz targets with the game's own writers. Run it from the source root after one
// of these writers changes: fuzz_saves_seed_maker (built on demand from the test build) rewrites
// their folders of fuzz/corpus/.
#include "SavesWorld.h"

#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Saves/Campaign.h"
#include "Saves/Scenario.h"
#include "Turn/StoryGenerator.h"
#include "Turn/TurnEventLog.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Creates missing parent folders too, and replaces an existing file of that name. Binary mode
// keeps the bytes from being changed by newline translation.
void Write(const fs::path& folder, const char* name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends the choice bytes after the text because the fuzz targets take their choices from the end
// of the input. The last byte listed is therefore read first: with {0, 1} the scenario target sees
// 1 as its file flag, then 0 as its version choice. An empty list leaves the text as it is, for
// targets that need no choice.
std::vector<uint8_t> Text(const std::string& text, std::initializer_list<uint8_t> choices) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), choices);
    return bytes;
}

// Serves two purposes: it is loaded into the campaign that goes into the saved game and the
// campaign image, and it is also written out as a seed itself. An edit changes all three seeds.
constexpr const char* kCampaignFile = "[INFO]\nTitle=Seed Saga\nPrologue=One|Two\nMissions=3\n"
                                      "[Mission0]\nMap=Start\nScenario=Start\nWin=2\nLose=1\n"
                                      "[Mission1]\nMap=Again\nScenario=Again\nWin=3\n"
                                      "[Mission2]\nMap=End\nScenario=End\n";
// Has no Version key, unlike the text below. This is the scenario that gets loaded, so it also
// shapes the campaign saved game and the scenario image.
constexpr const char* kScenarioV1 =
    "[INFO]\nPlayerRace=1\nTitle=Old|Style\n[TEAM]\nHuman=1\nDividez=1\n"
    "[ACTIVE]\nHuman=1\nDividez=1\nZerar=1\n[Human]\nDividez=4\n"
    "[UNIVERSE]\nVelocity=55\n[TECHNOLOGY]\nStarting=1\nStarting0=Lasers\n"
    "[EVENT]\ncount=2\n[EVENT0]\ntype=0\nrace=1\nstar=Terra\n[EVENT1]\ntype=5\nteamNum=1\n";
// Written out as raw text and not loaded here. Its event types 2, 7 and 3 add to types 0 and 5
// above, so the two files cover five kinds. The count must match the [EVENTn] sections, numbered
// from 0.
constexpr const char* kScenarioV2 = "[INFO]\nVersion=2\nTitle=New\n[RULES]\nConquest=0\nDisableRange=1\n"
                                    "[ACTIVE]\nVeduza=1\nKeshVarins=1\n[KeshVarins]\nVeduza=2\n"
                                    "[EVENT]\ncount=3\n[EVENT0]\ntype=2\nrace=13\nrelation=5\nop=1\n"
                                    "[EVENT1]\ntype=7\nrace=0\ntileX=4\ntileY=9\noutcome=1\n"
                                    "[EVENT2]\ntype=3\nrace=0\nagents=2\nplanet=Home\n";
// The user folder the custom map writer writes into.
class SeedFolders : public IGameFolders {
public:
    std::string GetUserGameFolder() override { return folder; }
    std::string folder;
};

// The second game has a GameID and nothing else, which gives the reader an entry with its other
// fields absent.
constexpr const char* kHighScores =
    "<?xml version=\"1.0\"?><HighScores><Game><Score>4321</Score><GalaxySize>6</GalaxySize><Weeks>1</Weeks>"
    "<Months>2</Months><Years>3</Years><Difficulty>15</Difficulty><Alignment>40</Alignment>"
    "<GameID>20070622153012</GameID><RaceName>Settlers</RaceName></Game><Game><GameID>2007</GameID></Game>"
    "</HighScores>";
} // namespace

int main() {
    const fs::path corpus = fs::path("fuzz") / "corpus";
    classGalaxy& galaxy = fuzz::SavesGalaxy();
    fuzz::MakeSmallGame(galaxy);

    const std::string campaignPath = (fs::temp_directory_path() / "SeedSaga.xr2campaign").string();
    // The temporary stream is closed by the end of the statement, so LoadDefinition finds the
    // complete text.
    std::ofstream(campaignPath) << kCampaignFile;
    const std::string scenarioPath = (fs::temp_directory_path() / "seedScenario.xr2scenario").string();
    std::ofstream(scenarioPath) << kScenarioV1;
    auto* campaign = new CCampaign;
    // This reference is the tool's own and is given back at the end of main; the scenario below is
    // handled the same way.
    campaign->AddRef();
    campaign->LoadDefinition(campaignPath);
    auto* scenario = new CScenario;
    scenario->AddRef();
    scenario->LoadDefinition(scenarioPath);

    // Captures the galaxy by reference, so each call saves its state at that moment: the first
    // without a campaign, the second with the campaign and scenario attached.
    auto image = [&galaxy] {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        galaxy.BuildSaveImage(buffer);
        return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    };
    Write(corpus / "saved_game", "small.sav", image());
    galaxy.campaign = campaign;
    galaxy.scenario = scenario;
    Write(corpus / "saved_game", "campaign.sav", image());
    // Detached again so that the custom map is written from the plain small game, and so that the
    // galaxy doesn't hold the two objects once they are released.
    galaxy.campaign = nullptr;
    galaxy.scenario = nullptr;

    MemBuffer campaignImage(&GetMemPool(MemPool::UIGame));
    campaign->Save(campaignImage, nullptr, false);
    std::vector<uint8_t> bytes(campaignImage.GetDataPointer(),
                               campaignImage.GetDataPointer() + campaignImage.GetPosition());
    // The trailing 0 marks the input as an image; the file seed written next ends in 1 instead.
    bytes.push_back(0);
    Write(corpus / "campaign", "image", bytes);
    Write(corpus / "campaign", "file", Text(kCampaignFile, {1}));

    MemBuffer scenarioImage(&GetMemPool(MemPool::UIGame));
    scenario->Save(scenarioImage);
    // Skips the four-byte length word, as the scenario target expects the image without it. With
    // the position at 104, bytes 4 to 103 are kept, 100 in all. The assignment also discards the
    // campaign bytes left in the vector.
    bytes.assign(scenarioImage.GetDataPointer() + 4, scenarioImage.GetDataPointer() + scenarioImage.GetPosition());
    // Two choice bytes follow the image. The target reads the last one first, as the flag that
    // selects the image reader, and then the one before it as the version choice.
    bytes.push_back(0);
    bytes.push_back(0);
    Write(corpus / "scenario", "image", bytes);
    Write(corpus / "scenario", "file_v1", Text(kScenarioV1, {0, 1}));
    Write(corpus / "scenario", "file_v2", Text(kScenarioV2, {0, 1}));

    // Must outlive its use through the services, which hold its address until they are reset
    // below.
    SeedFolders folders;
    // A folder of its own, so that removing the whole tree afterwards can't touch other temporary
    // files.
    folders.folder = (fs::temp_directory_path() / "halvane-seed-maps").string();
    ModelServices services;
    services.folders = &folders;
    SetModelServices(services);
    galaxy.SaveCustomMap("Seed Map", "Two planets and a star");
    // The map's file name comes from its title, with the space turned into an underscore: "Seed
    // Map" is read back as Seed_Map.XR2Map. A change to the title above has to be made here too.
    std::ifstream mapFile(fs::path(folders.folder) / "CustomMaps" / "Seed_Map.XR2Map", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string map((std::istreambuf_iterator<char>(mapFile)), std::istreambuf_iterator<char>());
    Write(corpus / "custom_map", "seed.XR2Map", std::vector<uint8_t>(map.begin(), map.end()));
    // Put back to empty services before the folders object goes out of scope.
    SetModelServices({});
    fs::remove_all(folders.folder);
    Write(corpus / "high_score", "report.xml", Text(kHighScores, {}));

    // The story event file: positions or none, players, empty and marked-up texts, numbers.
    CStoryGenerator story;
    // Taken before an event is added, so this seed holds what the formatter writes for an empty
    // story.
    Write(corpus / "story_events", "empty.eventlog", Text(story.FormatEvents(), {}));
    auto* founding = new CStoryEvent(4, 12, 7, 9);
    founding->AddPlayer(0, -1);
    founding->AddPlayer(1, -1);
    founding->AddText("", 0);
    // Ampersand and angle brackets have a meaning in mark-up, so this text shows how the formatter
    // writes them; the quotation marks in the war's text do the same.
    founding->AddText("Settlers & <Traders>", 0);
    founding->AddNumber(-250, -1);
    story.AddEvent(founding);
    // The -1 pair stands where the founding event has its position 7, 9, giving an event without
    // one.
    auto* war = new CStoryEvent(31, 40, -1, -1);
    war->AddText("Second \"Dawn\" War", 3);
    war->AddNumber(7, 2);
    story.AddEvent(war);
    Write(corpus / "story_events", "story.eventlog", Text(story.FormatEvents(), {}));

    // The turn event log's image without its length word: every kind of event and an empty entry.
    CXR2TurnEventLog log;
    auto* move = new CTurnEventMoveShip;
    move->shipId = 3;
    move->fromX = 1;
    move->fromY = 2;
    move->toX = 4;
    move->toY = 5;
    log.AddEvent(move);
    // Placed between two real events, so a reader has to carry on correctly after the empty entry.
    log.AddEvent(nullptr);
    auto* combat = new CTurnEventShipCombat;
    // The ids tell one story: ship 3, moved above, attacks ship 8 and wins. Starbase 12 is
    // likewise founded first and upgraded afterwards.
    combat->attackerId = 3;
    combat->attackedId = 8;
    combat->winner = 3;
    log.AddEvent(combat);
    auto* invasion = new CTurnEventPlanetaryInvasion;
    invasion->planetId = 1;
    invasion->success = 1;
    log.AddEvent(invasion);
    auto* founded = new CTurnEventConstructStarbase;
    founded->starbaseId = 12;
    log.AddEvent(founded);
    auto* upgrade = new CTurnEventUpgradeStarbase;
    upgrade->starbaseId = 12;
    upgrade->moduleId = 2;
    log.AddEvent(upgrade);
    MemBuffer logImage(&GetMemPool(MemPool::UIGame));
    log.Save(&logImage);
    // Drops the length word by starting at byte 4. No choice byte is added, unlike the campaign
    // and scenario images.
    Write(corpus / "turn_event_log", "every_kind",
          std::vector<uint8_t>(logImage.GetDataPointer() + 4, logImage.GetDataPointer() + logImage.GetPosition()));
    // Comes after the image has been copied out and written, so emptying the log doesn't affect
    // the seed.
    log.Clear(1);

    campaign->Release();
    scenario->Release();
    fs::remove(campaignPath);
    fs::remove(scenarioPath);
    return 0;
}
