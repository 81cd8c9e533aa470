// Choosing the music by the human player's standing among the civilizations.
#include "Galaxy/GalaxyMusic.h"
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include <array>
#include <cstring>
#include <iterator>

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
