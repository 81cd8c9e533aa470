// The program-wide state of the music choice (classGalaxy::ChooseMusic): the mood, peace or war,
// that the last choice found, and the music's own random generator. The music draws apart from the
// game's streams, so a game plays the same whether or not anything is heard.
#pragma once

#include <cstdint>

constexpr int32_t kMusicMoodPeace = 50;
constexpr int32_t kMusicMoodWar = 1;

int32_t GetMusicMood();
// Peace, and the generator back to its start-up seed.
void ResetMusicSelection();
void SeedMusicRandom(uint32_t seed);
