// The music chosen for the human player's situation, played on a real sound manager over SDL's
// dummy driver: the main theme outside a game, campaign missions by year, the mood that follows
// the enemies' might, and the war, losing, peaceful and evil sets with their draws.
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/SoundManager.h"
#include "Civs/GalaxyMusic.h"
#include "Galaxy/WorkerHookQueue.h"
#include "TestSupport/MapTestSupport.h"
#include "Platform/Audio/tests/TestSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// The tests set up a human civilization, a year and a running game or campaign, call the galaxy's
// ChooseMusic and read the chosen track from the path the sound manager is playing. Its first
// argument forces the main theme outside a game, and its second asks for a new pick during one.
// Random picks are predicted by a second generator with the same seed, which must make the same
// draws in the same order as ChooseMusic. Where nothing should change, a track that is never
// chosen is started first, so that it is still heard afterwards.
class CCampaign;

namespace {

std::string Upper(std::string text) {
    // The character is taken as unsigned because toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The position in each of these lists is the value of the draw, so order and repeats matter.
// DEEPSPACE stands here twice and so comes up for two of the twelve values.
const std::vector<std::string> kWar = {"WAR00", "WAR01",     "EXPLORATION", "LOSING02",   "CAMPAIGN00", "DEEPSPACE",
                                       "WAR03", "DEEPSPACE", "WAR02",       "CAMPAIGN01", "WAR04",      "WAR05"};
const std::vector<std::string> kLosing = {"LOSING00", "LOSING01", "DIVIDEZ00", "LOSING02", "LOSING03", "LOSING04"};
const std::vector<std::string> kLaterPeace = {"EXPLORATION", "DEEPSPACE", "ALLIANCE03", "ALLIANCE02", "SPACE02",
                                              "SPACE03",     "SPACE04",   "SPACE05",    "SPACE06",    "SPACE07",
                                              "SPACE08",     "SPACE00",   "SPACE09",    "SPACE10",    "SPACE11"};
const std::vector<std::string> kOtherMission = {"DEEPSPACE", "WAR02", "EXPLORATION", "WAR00", "WAR01"};
const std::vector<std::string> kSiege = {"ALLIANCE00", "WAR00", "LOSING02", "WAR02", "EXPLORATION"};

class MusicTest : public MapTest {
protected:
    // The order counts: the driver is chosen before the sound manager starts, the files are
    // written before they are registered, and the services get the sound manager before any music
    // is chosen.
    void SetUp() override {
        MapTest::SetUp();
        // The last argument 0 keeps a driver that the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(sound.Startup(), 1);
        sound.GetAudio().PauseOutput(true);
        // Every track the choice can name, and one the choice never names.
        std::filesystem::create_directories(folder.File("Music"));
        // One tenth of a second of sound, 4410 samples at 44100 a second, serves as the content of
        // every track, since only the names are compared.
        const std::string bytes = audio::testing::MakeWav(std::vector<int16_t>(4410, 1000), 44100, 1);
        std::set<std::string> names = {"Velmora_MainTheme", "Race00",    "War07",     "War08",     "Space10",
                                       "Space09",           "Space11",   "Losing04",  "War05",     "War06",
                                       "Space08",           "Dividez01", "Dividez02", "Dividez03", "Alliance01",
                                       "Alliance00",        "Alliance03"};
        for (const auto* list : {&kWar, &kLosing, &kLaterPeace, &kOtherMission, &kSiege}) {
            names.insert(list->begin(), list->end());
        }
        for (const std::string& name : names) {
            folder.Write("Music/" + name + ".mp3", bytes);
        }
        sound.RegisterSoundFiles(folder.Path().c_str());
        ModelServices services = hooks.AsServices();
        services.sound = &sound;
        SetModelServices(services);
        hooks.gameInProgress = true;
        // Alignment 60 puts the player on the good side, and a might of 100 makes enemies of 300
        // or more a losing war. Tests change these as needed.
        civ = new classCivilization(0);
        civ->ResetState();
        civ->slotIndex = 0;
        civ->alignmentScore = 60;
        civ->militaryMight = 100;
        galaxy->civs[0] = civ;
    }
    void TearDown() override {
        // A campaign test points this at plain bytes, not at a real campaign, so it is cleared
        // before the base class takes the galaxy down.
        galaxy->campaign = nullptr;
        sound.Shutdown();
        MapTest::TearDown();
    }

    // The name of the music track that plays, upper-cased; empty when none.
    std::string Playing() const {
        if (!sound.IsMusicPlaying()) {
            return "";
        }
        // The registry keeps paths in the game's form, with backslashes.
        const std::string& path = sound.GetMusicPath();
        // A path ending in Music\Space09.mp3 gives SPACE09. Without a separator the search result
        // wraps round to 0 and the whole text is used.
        const std::string file = path.substr(path.find_last_of("\\/") + 1);
        return Upper(file.substr(0, file.rfind('.')));
    }
    // Starts a track the choice never names, so that "nothing chosen" shows.
    void PlayOther() {
        ASSERT_TRUE(sound.PlaySound("Race00"));
        ASSERT_EQ(Playing(), "RACE00");
    }

    // Declared before the sound manager and therefore destroyed after it, so the files outlive the
    // object that plays them.
    TempFolder folder;
    SoundManager sound;
    classCivilization* civ = nullptr;
};

} // namespace

TEST_F(MusicTest, OutsideAGameTheMainThemePlaysUnlessTheMusicIsOff) {
    hooks.gameInProgress = false;
    galaxy->ChooseMusic(false, false);
    EXPECT_EQ(Playing(), "VELMORA_MAINTHEME") << "nothing played: the menus get the theme";
    PlayOther();
    galaxy->ChooseMusic(true, false);
    EXPECT_EQ(Playing(), "VELMORA_MAINTHEME") << "forced";

    // The theme from the step above is unloaded first, or it could still be playing and hide
    // whether the disabled manager started anything.
    sound.Unload(SoundManager::kMusic);
    sound.SetMusicDisabled(true);
    galaxy->ChooseMusic(true, true);
    EXPECT_EQ(Playing(), "");
    sound.SetMusicDisabled(false);
    SetModelServices(hooks.AsServices());
    galaxy->ChooseMusic(true, true); // without a sound manager there is nothing to do
    EXPECT_EQ(Playing(), "");
}

TEST_F(MusicTest, TheMoodFollowsTheEnemiesMightAndThirtyChangesNothing) {
    struct Step {
        int32_t enemyMight;
        int32_t mood;
        bool newTrack;
    };
    // Each step starts with another track playing and no pick asked for: only a change of mood
    // chooses again.
    const Step steps[] = {{20, kMusicMoodPeace, false}, {31, kMusicMoodWar, true},    {30, kMusicMoodWar, false},
                          {29, kMusicMoodPeace, true},  {30, kMusicMoodPeace, false}, {200, kMusicMoodWar, true}};
    civ->militaryMight = 50;
    for (const Step& step : steps) {
        PlayOther();
        civ->enemiesMight = step.enemyMight;
        galaxy->ChooseMusic(false, false);
        EXPECT_EQ(GetMusicMood(), step.mood) << step.enemyMight;
        EXPECT_EQ(Playing() != "RACE00", step.newTrack) << step.enemyMight << " " << Playing();
    }
    // The war counts as lost once the enemies reach three times the player's might, here 150.
    EXPECT_NE(std::find(kLosing.begin(), kLosing.end(), Playing()), kLosing.end())
        << "200 against a might of 50 is losing: " << Playing();
}

TEST_F(MusicTest, WarAndLosingSetsByTheirDraws) {
    civ->enemiesMight = 250;
    galaxy->year = 2240;
    for (uint32_t seed : {1u, 7u, 99u, 1234u, 40000u}) {
        for (const int32_t might : {100, 83}) { // 250 < 300 wins; 250 < 249 does not
            civ->militaryMight = might;
            SeedMusicRandom(seed);
            // The first generator is the one ChooseMusic uses and this one repeats its draws. One
            // draw more or less on either side would shift each later value.
            RuntimeRandom draws(seed);
            std::string expected;
            if (might == 100) {
                // An odd first draw costs a second one for a track that is never heard. Seeds of
                // both kinds need this step for the next draw to line up.
                if (draws.Next() % 2 == 1) {
                    draws.Next(); // the opening track, replaced at once
                }
                expected = kWar[static_cast<size_t>(draws.Next() % 12)];
            } else {
                expected = kLosing[static_cast<size_t>(draws.Next() % 6)];
            }
            galaxy->ChooseMusic(false, true);
            EXPECT_EQ(Playing(), expected) << seed << " might " << might;
        }
    }
}

TEST_F(MusicTest, PeacefulAndEvilSetsByYear) {
    struct Case {
        int32_t year;
        int32_t alignment;
        uint32_t range;                  // of the first draw
        std::vector<std::string> byDraw; // the track for each value of that draw
    };
    // A track listed twice comes up for two of the three draws. Alignment 41 still gets the
    // peaceful set and 40 the evil one, so the border lies between them.
    const Case cases[] = {
        {2227, 60, 3, {"SPACE09", "SPACE09", "SPACE10"}},
        {2228, 60, 3, {"WAR07", "SPACE11", "SPACE11"}},
        {2229, 60, 3, {"WAR08", "SPACE10", "SPACE10"}},
        {2230, 41, 3, {"LOSING04", "SPACE05", "SPACE05"}},
        {2231, 60, 3, {"WAR05", "SPACE02", "SPACE02"}},
        {2232, 60, 0, {"SPACE03"}},
        {2233, 60, 0, {"SPACE04"}},
        {2250, 100, 15, kLaterPeace},
        {2227, 40, 2, {"WAR07", "WAR08"}},
        {2228, 0, 2, {"WAR07", "WAR08"}},
    };
    for (const Case& c : cases) {
        galaxy->year = c.year;
        civ->alignmentScore = c.alignment;
        for (uint32_t seed : {3u, 50u, 777u, 31337u}) {
            SeedMusicRandom(seed);
            RuntimeRandom draws(seed);
            // Range 0 marks a year with a single track, for which no draw is made.
            const std::string expected = c.range == 0 ? c.byDraw[0] : c.byDraw[draws.Next() % c.range];
            PlayOther();
            galaxy->ChooseMusic(false, true);
            EXPECT_EQ(Playing(), expected) << c.year << " alignment " << c.alignment << " seed " << seed;
        }
    }
}

TEST_F(MusicTest, AnEvilPlayerNeverHearsThePeacefulSet) {
    civ->alignmentScore = 30;
    galaxy->year = 2240;
    const std::set<std::string> evil = {"SPACE02", "WAR05",     "SPACE08", "DIVIDEZ01",
                                        "WAR03",   "DIVIDEZ02", "WAR06",   "DIVIDEZ03"};
    std::set<std::string> heard;
    // No seed is set here: the test relies on 300 picks being enough to hear each track, and
    // comparing whole sets fails on a missing track as well as on an extra one.
    for (int32_t i = 0; i < 300; ++i) {
        galaxy->ChooseMusic(false, true);
        heard.insert(Playing());
    }
    EXPECT_EQ(heard, evil) << "all eight are heard, and only they";
}

TEST_F(MusicTest, CampaignMissionsByYear) {
    static char campaignStorage[8];
    // Only the pointer being set matters, as it marks the game as a campaign; the mission's name
    // comes from the hooks. The bytes must never be used as a campaign object.
    galaxy->campaign = reinterpret_cast<CCampaign*>(campaignStorage);
    civ->enemiesMight = 500; // the mood plays no part in a campaign
    struct Case {
        const char* mission;
        int32_t year;
        std::vector<std::string> byDraw; // empty: the music is left as it was
    };
    const Case cases[] = {
        {"Spies", 2227, {"WAR05"}},
        {"Spies", 2228, {}},
        {"Nightmare", 2228, {"SPACE09"}},
        {"Nightmare", 2229, {}},
        {"Siege", 2227, {"SPACE03"}},
        {"Siege", 2235, kSiege},
        {"A mission of a mod", 2227, kOtherMission},
    };
    for (const Case& c : cases) {
        hooks.missionName = c.mission;
        galaxy->year = c.year;
        SeedMusicRandom(11);
        RuntimeRandom draws(11);
        // A mission without tracks for the year leaves RACE00 playing, a single track needs no
        // draw, and a longer list takes one draw over its size.
        const std::string expected = c.byDraw.empty() ? "RACE00"
                                     : c.byDraw.size() == 1
                                         ? c.byDraw[0]
                                         : c.byDraw[draws.Next() % static_cast<uint32_t>(c.byDraw.size())];
        PlayOther();
        galaxy->ChooseMusic(false, true);
        EXPECT_EQ(Playing(), expected) << c.mission << " " << c.year;
    }
    hooks.missionName = "Spies";
    galaxy->year = 2227;
    PlayOther();
    galaxy->ChooseMusic(false, false);
    EXPECT_EQ(Playing(), "RACE00") << "while music plays a campaign changes it only when asked";
    // The 500 enemy might set above would mean war in an ordinary game, so the mood is not even
    // updated during a campaign.
    EXPECT_EQ(GetMusicMood(), kMusicMoodPeace);
}

// A worker's call reaches the real hooks only when the main thread drains the queue.
TEST_F(MusicTest, AWorkersRequestWaitsForTheMainThread) {
    CWorkerHookQueue queue;
    queue.ChooseMusic();
    EXPECT_TRUE(hooks.CallsNamed("ChooseMusic").empty());
    // Draining runs the queued request on the calling thread and passes it on exactly once.
    queue.Drain();
    EXPECT_EQ(hooks.CallsNamed("ChooseMusic").size(), 1u);
}
