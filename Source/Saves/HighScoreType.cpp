// High-score entries made from the "Game" records of finished games.
#include "Saves/HighScoreType.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int32_t kHighestListedDifficulty = 11;
// A game id starts with the year, month and day: "yyyymmdd...".
constexpr size_t kDateDigits = 8;

// One part of the game length: the table's text for the number, formatted by the checked
// formatter (the text comes from the data, so it never reaches printf).
std::string LengthPart(int32_t number, const char* singular, const char* plural) {
    std::string part;
    FormatString(part, GameString("HighScoresWnd", number == 1 ? singular : plural), number);
    return part;
}
} // namespace

void CHighScoreType::SetGameLengthText(int32_t weeks, int32_t months, int32_t years) {
    gameLengthText = LengthPart(years, "GameLengthYearSingular", "GameLengthYearPlural") + " " +
                     LengthPart(months, "GameLengthMonthSingular", "GameLengthMonthPlural") + " " +
                     LengthPart(weeks, "GameLengthWeekSingular", "GameLengthWeekPlural");
}

void CHighScoreType::SetDifficultyText(int32_t difficulty) {
    const int32_t level = std::clamp(difficulty, 0, kHighestListedDifficulty);
    difficultyText = GameString("Common", ("Difficulty" + std::to_string(level)).c_str());
}

std::string CHighScoreType::GalaxySizeTextOf(int32_t stored) {
    // Game reports keep the galaxy's sectors across: a standard size's count names that size.
    const auto* standard = std::find(std::begin(kStandardGalaxySizes), std::end(kStandardGalaxySizes), stored);
    int32_t index = standard != std::end(kStandardGalaxySizes)
                        ? static_cast<int32_t>(standard - std::begin(kStandardGalaxySizes))
                        : -1;
    // Any other small value is read as a size index, as files that kept the index hold it.
    if (index < 0 && stored >= 0 && stored < static_cast<int32_t>(std::size(kStandardGalaxySizes))) {
        index = stored;
    }
    if (index >= 0) {
        return GameString("HighScoresWnd", ("SectorRange" + std::to_string(index)).c_str());
    }
    // A custom map's size shows as its sectors; a size no galaxy has shows nothing.
    return stored > 0 ? FormatText("%lu x %lu", static_cast<uint32_t>(stored), static_cast<uint32_t>(stored))
                      : std::string();
}

void CHighScoreType::SetAlignmentText(int32_t alignment) {
    const char* key = alignment < 25    ? "Demonic"
                      : alignment <= 40 ? "Evil"
                      : alignment <= 59 ? "Neutral"
                      : alignment <= 75 ? "Good"
                                        : "Saintly";
    alignmentText = GameString("ForeignStats", key);
}

void CHighScoreType::ReadFromBucket(const CPropertyBucket& bucket) {
    rankText = "1";
    score = bucket.GetInt("Score", 0);
    scoreText = std::to_string(static_cast<uint32_t>(score));
    galaxySizeText = GalaxySizeTextOf(bucket.GetInt("GalaxySize", 0));
    SetGameLengthText(bucket.GetInt("Weeks", 0), bucket.GetInt("Months", 0), bucket.GetInt("Years", 0));
    SetDifficultyText(bucket.GetInt("Difficulty", 0));
    SetAlignmentText(bucket.GetInt("Alignment", 0));
    const std::string id = bucket.GetString("GameID", "00000000");
    dateText.clear();
    if (id.size() >= kDateDigits) {
        dateText = id.substr(4, 2) + "/" + id.substr(6, 2) + "/" + id.substr(0, 4);
    }
    raceLogo = bucket.GetString("RaceLogo", "gfx/race/RaceLogo_default.png");
    raceName = bucket.GetString("RaceName", "Custom Race");
    leaderName = bucket.GetString("LeaderName", "Default Leader");
    interfaceColor = static_cast<uint32_t>(
        bucket.GetInt("InterfaceColor", static_cast<int32_t>(InterfaceHooks().GetInterfaceColorRGB())));
}

void SetHighScoreRankText(CHighScoreType& entry, uint32_t rank) {
    entry.rankText = std::to_string(rank);
}
