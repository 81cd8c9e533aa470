// The music for the human player's situation: the main theme outside a game, a track per mission
// in campaigns, and otherwise war, losing, evil or peaceful sets chosen by the enemies' might, the
// player's own might, the player's alignment and the year.
#include "Civs/GalaxyMusic.h"

#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"

#include <array>
#include <cstring>
#include <iterator>
#include "Civs/Civilization.h"

namespace {

constexpr uint32_t kMusicSeed = 1;
// Enemy might above this turns the mood to war, below it back to peace.
constexpr int32_t kWarMight = 30;
// Alignment scores above this hear the peaceful set, the rest the evil one.
constexpr int32_t kPeacefulAlignment = 40;
constexpr int32_t kMusicFirstYear = 2227;
// The sound manager's channel argument: the main theme and campaign tracks, other game tracks.
constexpr int32_t kThemeChannel = 0;
constexpr int32_t kGameChannel = 3;

int32_t g_musicMood = kMusicMoodPeace;
RuntimeRandom g_musicRandom(kMusicSeed);

// A draw of 0 to range - 1.
uint32_t DrawMusic(uint32_t range) {
    return static_cast<uint32_t>(g_musicRandom.Next()) % range;
}

template <size_t N> const char* DrawFrom(const std::array<const char*, N>& tracks) {
    return tracks[DrawMusic(N)];
}

// A campaign mission's music: its first year's track, then (in later years) one of five drawn, or
// only the second year's track, or nothing.
struct MissionMusic {
    const char* mission;
    const char* firstYear;
    std::array<const char*, 5> later;
    const char* secondYear;
};

const MissionMusic kMissionMusic[] = {
    {"Of the Ossen", "War08", {}, nullptr},
    {"Proving Grounds", "Space11", {}, nullptr},
    {"Shatter Point", "Space09", {}, nullptr},
    {"Sea of Dread", "Losing04", {}, nullptr},
    {"Crossfire", "Space10", {}, nullptr},
    {"Nightmare", "War07", {}, "Space09"},
    {"A Matter of Genocide", "War06", {}, nullptr},
    {"Spies", "War05", {}, nullptr},
    {"Bribery and Backstabbing", "War04", {}, nullptr},
    {"Dark Apocalypse", "War03", {}, nullptr},
    {"An Unexpected Visitor", "Alliance01", {"Alliance00", "DeepSpace", "Losing02", "Space02", "Exploration"}, nullptr},
    {"Tessalune", "Alliance03", {"Alliance00", "DeepSpace", "Losing02", "Space02", "Exploration"}, nullptr},
    {"Siege", "Space03", {"Alliance00", "war00", "Losing02", "war02", "Exploration"}, nullptr},
    {"Apocalypse", "Space03", {"Campaign01", "war00", "Losing02", "war02", "Losing01"}, nullptr},
    {"Exploitation", "war02", {"Campaign01", "war00", "war01", "war02", "campaign00"}, nullptr},
    {"Escape", "losing02", {"Campaign01", "war00", "war01", "war02", "campaign00"}, nullptr},
    {"Deception", "dividez03", {"dividez02", "dividez01", "dividez00", "losing01", "alliance03"}, nullptr},
};
// Any other mission draws from these in every year.
constexpr std::array<const char*, 5> kOtherMissionMusic = {"DeepSpace", "war02", "Exploration", "war00", "war01"};

constexpr std::array<const char*, 12> kWarMusic = {"war00",      "war01",      "exploration", "losing02",
                                                   "campaign00", "deepspace",  "war03",       "deepspace",
                                                   "war02",      "campaign01", "war04",       "war05"};
constexpr std::array<const char*, 6> kLosingMusic = {"losing00", "losing01", "dividez00",
                                                     "losing02", "losing03", "losing04"};
constexpr std::array<const char*, 15> kLaterPeaceMusic = {
    "Exploration", "DeepSpace", "alliance03", "alliance02", "space02", "space03", "space04", "space05",
    "space06",     "space07",   "space08",    "space00",    "space09", "space10", "space11"};

// The peaceful set's opening years: a draw of 0 to range - 1 equal to hit gives the first track,
// any other the second; a range of 0 draws nothing and gives the second.
struct YearMusic {
    int32_t year;
    uint32_t range;
    uint32_t hit;
    const char* onHit;
    const char* otherwise;
};
const YearMusic kPeaceYears[] = {
    {2227, 3, 2, "Space10", "Space09"},  {2228, 3, 0, "War07", "Space11"}, {2229, 3, 0, "War08", "Space10"},
    {2230, 3, 0, "Losing04", "Space05"}, {2231, 3, 0, "war05", "Space02"}, {2232, 0, 0, nullptr, "Space03"},
    {2233, 0, 0, nullptr, "Space04"},
};

const char* CampaignTrack(const std::string& mission, int32_t year) {
    for (const MissionMusic& music : kMissionMusic) {
        if (mission != music.mission) {
            continue;
        }
        if (year == kMusicFirstYear) {
            return music.firstYear;
        }
        if (music.later[0] != nullptr) {
            return DrawFrom(music.later);
        }
        return year == kMusicFirstYear + 1 ? music.secondYear : nullptr;
    }
    return DrawFrom(kOtherMissionMusic);
}

const char* PeacefulTrack(int32_t year) {
    for (const YearMusic& music : kPeaceYears) {
        if (music.year == year) {
            return music.range != 0 && DrawMusic(music.range) == music.hit ? music.onHit : music.otherwise;
        }
    }
    return DrawFrom(kLaterPeaceMusic);
}

const char* EvilTrack(int32_t year) {
    if (year <= kMusicFirstYear + 1) {
        return DrawMusic(2) == 0 ? "War07" : "War08";
    }
    switch (DrawMusic(10)) {
    case 0:
    case 9:
        return "space02";
    case 1:
        return DrawMusic(3) == 0 ? "war05" : "Space08";
    case 2:
    case 3:
        return DrawMusic(3) == 0 ? "dividez01" : "war03";
    case 4:
    case 5:
        return "dividez02";
    case 6:
        return "war06";
    default:
        return "dividez03";
    }
}

} // namespace

int32_t GetMusicMood() {
    return g_musicMood;
}

void ResetMusicSelection() {
    g_musicMood = kMusicMoodPeace;
    g_musicRandom.Seed(kMusicSeed);
}

void SeedMusicRandom(uint32_t seed) {
    g_musicRandom.Seed(seed);
}

void classGalaxy::ChooseMusic(bool force, bool pickAnew) {
    SoundManager* sound = Services().sound;
    if (sound == nullptr || sound->IsMusicDisabled()) {
        return;
    }
    if (!sound->IsMusicPlaying() && !sound->IsEventMusicPlaying()) {
        force = true;
    }
    // Outside a game the main theme plays, whether or not something already plays: the sound
    // manager lets a track that plays go on, and the menus are never left silent.
    if (!GameFolders().IsGameInProgress()) {
        sound->PlaySound("Velmora_MainTheme", kThemeChannel);
        return;
    }
    const classCivilization* civ = GetCivilization(g_currentPlayer);
    if (civ == nullptr) {
        return;
    }
    if (campaign != nullptr) {
        if (pickAnew || force) {
            if (const char* track = CampaignTrack(GameFolders().GetMissionName(), year)) {
                sound->PlaySound(track, kThemeChannel);
            }
        }
        return;
    }
    // The enemies' might is what the computer players' planner last summed for this civilization.
    const int32_t enemyMight = civ->enemiesMight;
    if (g_musicMood == kMusicMoodPeace && enemyMight > kWarMight) {
        g_musicMood = kMusicMoodWar;
        force = true;
    } else if (g_musicMood == kMusicMoodWar && enemyMight < kWarMight) {
        g_musicMood = kMusicMoodPeace;
        force = true;
    }
    if (!pickAnew && !force) {
        return;
    }
    if (g_musicMood == kMusicMoodWar) {
        if (static_cast<uint32_t>(enemyMight) < 3u * static_cast<uint32_t>(civ->militaryMight)) {
            if (year <= kMusicFirstYear + 2 || DrawMusic(2) == 1) {
                sound->PlaySound(DrawMusic(2) == 1 ? "war07" : "war08", kGameChannel);
            }
            sound->PlaySound(DrawFrom(kWarMusic), kGameChannel);
        } else {
            sound->PlaySound(DrawFrom(kLosingMusic), kGameChannel);
        }
        return;
    }
    const char* track = civ->alignmentScore > kPeacefulAlignment ? PeacefulTrack(year) : EvilTrack(year);
    sound->PlaySound(track, kGameChannel);
}
