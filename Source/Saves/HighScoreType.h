// One line of the high-score list: a finished game's "Game" record (from a game report or a
// default high-score file) with every value already turned into the text the list shows.
#pragma once

#include "Foundation/QVLinkedList.h"

#include <cstdint>
#include <string>

class CPropertyBucket;

class CHighScoreType : public QVLinkedList {
public:
    CHighScoreType() = default;

    // Fills every field from the record; missing values take their defaults.
    void ReadFromBucket(const CPropertyBucket& bucket);
    // "<years> <months> <weeks>", each part singular or plural by its number.
    void SetGameLengthText(int32_t weeks, int32_t months, int32_t years);
    // The difficulty's name (levels above 11 count as 11).
    void SetDifficultyText(int32_t difficulty);
    // Demonic below 25, Evil to 40, Neutral to 59, Good to 75, Saintly above.
    void SetAlignmentText(int32_t alignment);
    // The size text of a stored "GalaxySize": the galaxy's sectors across as reports write it (a
    // standard size's count names that size, another count shows "n x n"); a value 0-6 that is no
    // standard count is read as a size index.
    static std::string GalaxySizeTextOf(int32_t stored);

    uint32_t interfaceColor = 0;
    int32_t score = 0;
    std::string scoreText;
    std::string rankText;
    std::string gameLengthText;
    std::string galaxySizeText;
    std::string difficultyText;
    std::string alignmentText;
    std::string raceLogo;
    std::string raceName;
    std::string leaderName;
    std::string dateText;
};

// The rank the list gives the entry, as its text.
void SetHighScoreRankText(CHighScoreType& entry, uint32_t rank);
