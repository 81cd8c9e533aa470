// The word on the street: a citizen's remark about the colony's mood, taxes, government, foreign
// culture, a recent invasion or the planet, chosen from the conversation topics and signed with
// the citizen's name, age and planet.
#include "Planets/Colony.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/Topics.h"

namespace {
// The influence pressure above which the remark is about foreign culture.
constexpr float kHighAlienCulture = 4.0f;
// Between this value and the high mark, foreign culture comes up only by a lucky draw.
constexpr float kSomeAlienCulture = 2.0f;
constexpr int32_t kRecentInvasionTurns = 3;

// 0 stands for a good mood from 75 up, 1 for 41 to 74, and 2 for 40 or less. The band picks among
// the phrases of a topic.
int32_t MoodBand(int32_t approval) {
    if (approval <= 40) {
        return 2;
    }
    return approval < 75 ? 1 : 0;
}

// Gives 0 to 99, so a test such as Draw100() < 70 holds about 70 times in 100.
int32_t Draw100() {
    return RuntimeRand() % 100;
}

// The phrase for the owner's race, else for any race.
CTopicPhrase* RacePhrase(const char* topic, int32_t race, int32_t band) {
    CTopicPhrase* phrase = FindTopicPhrase(topic, race, -1, band);
    return phrase ? phrase : FindTopicPhrase(topic, -1, -1, band);
}
} // namespace

// The remark is picked only when it is asked for and marked dirty, so repeated calls return the
// same text and use no random numbers.
const std::string& classColony::GetRemarkText() {
    if (remarkDirty) {
        PickWordOnStreet();
    }
    return remarkText;
}

// Draws one of three groups of topics, falls back on the planet's quality when the group yields no
// phrase, and then fills in the names. The dirty mark is cleared before the early returns, so a
// colony without an owner or planet keeps an empty remark until it is marked again.
void classColony::PickWordOnStreet() {
    int32_t group = RuntimeRand() % 3;
    const int32_t approvalNow = planet ? planet->GetMorale() : 0;
    classCivilization* civ = GetOwnerCivilization();
    remarkText.clear();
    remarkDirty = 0;
    const float pressure = planet ? planet->GetLocalInfluence() : 0.0f;
    // Strong foreign pressure overrides the group already drawn.
    if (pressure > kHighAlienCulture) {
        group = 0;
    }
    if (civ == nullptr || planet == nullptr) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    const int32_t band = MoodBand(approvalNow);
    const int32_t race = civ->dialogueIndex;
    classCivilization* foreign = nullptr;
    CTopicPhrase* phrase = nullptr;
    auto alienCulture = [&] {
        phrase = FindTopicPhrase("WordOnStreet_HighAlienCulture", -1, -1, band);
        const int32_t strongest = planet->GetStrongestForeignInfluence();
        if (strongest != -1 && galaxy != nullptr) {
            foreign = galaxy->GetCivilization(strongest);
        }
    };
    auto empireCulture = [&] { phrase = FindTopicPhrase("WordOnStreet_HighEmpireCulture", -1, -1, band); };

    if (group == 0) {
        // Without a galaxy this is -1, which the test for 0 or more turns down. An invasion on
        // turn 40 can be spoken of up to turn 43.
        const int32_t sinceInvasion = galaxy ? galaxy->turn - lastInvasionTurn : -1;
        // Each branch makes its own draw, so a later chance applies only to what the earlier ones
        // left over. When none is met, phrase stays null and the planet quality remark is used.
        if (pressure > kHighAlienCulture) {
            alienCulture();
        } else if (Draw100() < 70 && lastInvasionTurn != -1 && sinceInvasion >= 0 &&
                   sinceInvasion <= kRecentInvasionTurns) {
            phrase = FindTopicPhrase("WordOnStreet_HasBeenRecientlyInvaded", -1, -1, band);
            foreign = galaxy ? galaxy->GetCivilization(lastInvader) : nullptr;
        } else if (Draw100() < 10 && planet->HasDefenses()) {
            empireCulture();
        } else if (Draw100() < 30) {
            if (pressure > kSomeAlienCulture) {
                alienCulture();
            } else {
                empireCulture();
            }
        }
    } else if (group == 1) {
        // One remark in five of this group is about parties. A debt remark needs a draw from the
        // rest and a treasury below 0, and otherwise the tax rate decides, with 30 to 70 counting
        // as normal.
        if (Draw100() < 20) {
            const char* topic = civ->politicalPartyID == civ->GetPoliticalPartyID()
                                    ? "WordOnStreet_LeadersPoliticalPartyInPower"
                                    : "OppositionPoliticalPartyInPower";
            phrase = FindTopicPhrase(topic, -1, -1, band);
        } else if (Draw100() < 10 && civ->treasury < 0) {
            phrase = FindTopicPhrase("WordOnStreet_InDebt", -1, -1, band);
        } else {
            const char* topic = civ->taxRate > 70    ? "WordOnStreet_HighTaxes"
                                : civ->taxRate >= 30 ? "WordOnStreet_NormalTaxes"
                                                     : "WordOnStreet_LowTaxes";
            phrase = RacePhrase(topic, race, band);
        }
    } else if (civ->mayTrade == 0 && Draw100() < 40) {
        phrase = FindConversationPhrase("WordOnStreet_WeLeftDavudiVizuzid", race, -1, approvalNow);
    }
    // Also reached when a topic was chosen but has no phrase for this band, so a gap in the topics
    // still leaves a remark about the planet.
    if (phrase == nullptr) {
        const int32_t quality = planet->GetEffectiveQuality();
        const char* topic = quality >= 7   ? "WordOnStreet_HighPlanetQuality"
                            : quality >= 4 ? "WordOnStreet_MedPlanetQuality"
                                           : "WordOnStreet_LowPlanetQuality";
        phrase = RacePhrase(topic, race, band);
    }
    if (phrase == nullptr) {
        return;
    }
    std::string text = phrase->GetRandomText();
    // The tags are matched with their brackets, so [EmpireName] does not catch part of
    // [ShortEmpireName] or [AlienEmpireName].
    ReplaceAllInString(text, "[EmpireName]", civ->displayName.c_str());
    ReplaceAllInString(text, "[LeaderName]", civ->raceLeader.c_str());
    ReplaceAllInString(text, "[PlanetName]", planet->GetName().c_str());
    ReplaceAllInString(text, "[LeaderGenderHisHer]", civ->GetLeaderPossessive());
    ReplaceAllInString(text, "[ShortEmpireName]", civ->shortEmpireName.c_str());
    ReplaceAllInString(text, "[LeadingPoliticalParty]", civ->GetPoliticalPartyName());
    ReplaceAllInString(text, "[LeaderGenderHeShe]", civ->GetLeaderPronoun());
    // foreign is set only by the foreign culture and invasion remarks, so the alien tags are
    // filled in for those alone.
    if (foreign != nullptr) {
        ReplaceAllInString(text, "[AlienShortCivName]", foreign->shortEmpireName.c_str());
        ReplaceAllInString(text, "[AlienEmpireName]", foreign->displayName.c_str());
    }
    // Names are looked up with the fixed band 1, so the mood does not affect who signs. The
    // owner's race is tried first, then the names for any race.
    CTopicPhrase* citizen = RacePhrase("CitizenNames", race, 1);
    const std::string citizenName = citizen ? citizen->GetRandomText() : std::string();
    // Gives an age from 20 to 49.
    const int32_t age = RuntimeRand() % 30 + 20;
    FormatString(remarkText, "%s\n\n-%s, %s %lu\n%s", text, citizenName, GameString("PlanetDetailsWnd", "Age"),
                 static_cast<uint32_t>(age), planet->GetName());
}
