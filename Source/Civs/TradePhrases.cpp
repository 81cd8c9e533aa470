// The negotiation's lines: a topic key turned into the speaker's phrase with its placeholders
// filled, and the human player's line with the attitude remark and the offered items.
#include "Civs/TradeNegotiation.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/SuperAbilities.h"
#include "Rules/Tech.h"
#include "Rules/Topics.h"
#include "Ships/StarShip.h"

#include <utility>
#include <vector>

namespace {

// "Section:Key" names a string-table text rather than a conversation topic.
bool SplitTableKey(const std::string& topic, std::string& section, std::string& key) {
    const size_t colon = topic.find(':');
    // Both parts must be non-empty, so ":Key" and "Section:" are treated as ordinary topics.
    // "Diplomacy:TradeTech_Error" splits, while "AI_TRADE_TECH" does not and goes to the phrase
    // lookup.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= topic.size()) {
        return false;
    }
    section = topic.substr(0, colon);
    key = topic.substr(colon + 1);
    return true;
}

// An unset or unknown id gives an empty name, so its placeholder is filled with nothing.
std::string TechNameOf(int32_t id) {
    classGalaxy* galaxy = GetGalaxy();
    const classTech* tech = galaxy && id >= 0 ? galaxy->GetTech(id, true) : nullptr;
    return tech ? tech->displayName : std::string();
}

} // namespace

// Both civilizations must exist, since they are read without a check; GetPhrase makes sure of that
// before calling. The "Your" tags stand for the human player and the "Their" tags for the other
// civilization, whoever speaks. Tags of a subject are added to the list only while that subject is
// set, so subjects must be set before a line is asked for.
std::string CTradeNegotiation::ReplacePlaceholders(const std::string& text) const {
    classCivilization* h = Human();
    classCivilization* ai = Other();
    classGalaxy* galaxy = GetGalaxy();
    std::vector<std::pair<std::string, std::string>> fills = {
        {"[YourEmpireName]", h->displayName},       {"[YourLeaderName]", h->raceLeader},
        {"[YourShortCivName]", h->shortEmpireName}, {"[TheirEmpireName]", ai->displayName},
        {"[TheirLeaderName]", ai->raceLeader},      {"[TheirShortCivName]", ai->shortEmpireName},
        {"[SPEAKING_RACE_NAME]", ai->displayName},
    };
    if (const classCivilization* third = thirdCiv >= 0 ? CivilizationOfSlot(thirdCiv) : nullptr) {
        fills.push_back({"[OtherEmpireName]", third->displayName});
        fills.push_back({"[OtherLeaderName]", third->raceLeader});
        fills.push_back({"[OtherShortCivName]", third->shortEmpireName});
    }
    if (usefulTech >= 0) {
        fills.push_back({"[UsefulTechName]", TechNameOf(usefulTech)});
    }
    const classPlanet* planet =
        galaxy && planetSubject >= 0 && planetSubject < 5000 ? galaxy->GetPlanet(planetSubject) : nullptr;
    if (planet != nullptr) {
        // The homeworld is that of the other civilization, not the subject planet's owner, and is
        // filled in only together with a planet subject. The stored capital is preferred and
        // GetCapitalPlanet is the fallback.
        const classPlanet* capital = ai->capitalPlanet ? ai->capitalPlanet : ai->GetCapitalPlanet(0);
        fills.push_back({"[Homeworld]", capital ? capital->GetName() : std::string()});
        fills.push_back({"[Planet]", planet->GetName()});
    }
    if (valuableTech >= 0) {
        fills.push_back({"[Tech]", TechNameOf(valuableTech)});
    }
    // The field is 64 bits wide so that -1 can mean unset while every 32-bit amount, up to
    // 4294967295, remains a real value.
    if (cashValue != -1) {
        fills.push_back({"[CashValue]", std::to_string(static_cast<uint32_t>(cashValue))});
    }
    if (const classStarShip* base = galaxy && starbaseSubject >= 0 ? galaxy->FindShip(starbaseSubject) : nullptr) {
        fills.push_back({"[StarbaseX]", std::to_string(base->GetSectorX())});
        fills.push_back({"[StarbaseY]", std::to_string(base->GetSectorY())});
        fills.push_back({"[StarbaseName]", base->GetName()});
    }
    if (yourTech >= 0) {
        fills.push_back({"[YourTechnology]", TechNameOf(yourTech)});
    }
    if (theirTech >= 0) {
        fills.push_back({"[TheirTechnology]", TechNameOf(theirTech)});
    }
    return ReplaceTagsInOnePass(text, fills);
}

std::string CTradeNegotiation::GetPhrase(const std::string& topic, bool otherSpeaks) {
    classCivilization* h = Human();
    classCivilization* ai = Other();
    std::string section;
    std::string key;
    // Table texts are settled first: they need no civilizations, use no random draw and never
    // touch the caches.
    if (SplitTableKey(topic, section, key)) {
        return GameString(section.c_str(), key.c_str());
    }
    if (h == nullptr || ai == nullptr) {
        return topic;
    }
    std::string& cachedTopic = otherSpeaks ? otherCacheTopic : humanCacheTopic;
    std::string& cachedText = otherSpeaks ? otherCacheText : humanCacheText;
    // Each speaker's last topic keeps its finished text, so asking again gives the same wording
    // and makes no further draw. The price is that changed subjects do not show under the same
    // topic until the cache is cleared or another topic replaces it.
    if (!cachedTopic.empty() && topic == cachedTopic) {
        return cachedText;
    }
    classCivilization& speaker = otherSpeaks ? *ai : *h;
    classCivilization& listener = otherSpeaks ? *h : *ai;
    // The races of both sides and the speaker's own alignment choose the phrase, so swapping the
    // speaker can give another one for the same topic.
    const CTopicPhrase* phrase =
        FindConversationPhrase(topic.c_str(), speaker.raceID, listener.raceID, speaker.alignmentScore);
    if (phrase == nullptr) {
        DebugMessage("TradeWnd: Couldn't find phrase for %s! Speaker: %s with morality %lu Listener: %s", topic.c_str(),
                     speaker.displayName.c_str(), static_cast<unsigned long>(speaker.alignmentScore),
                     listener.displayName.c_str());
        // The fallback is not cached, so the next request searches and logs again.
        return topic;
    }
    std::string text = phrase->GetText();
    if (const int32_t count = phrase->GetTextCount(); count > 0) {
        // Even a single variant costs a draw, because TradeDrawBelow draws before taking the
        // remainder. Skipping it would shift the later draws of the main stream.
        const char* chosen = phrase->GetTextAt(static_cast<int32_t>(TradeDrawBelow(static_cast<uint64_t>(count))));
        text = chosen ? chosen : text;
    }
    // The tags are replaced after the variant is chosen and before caching, so the cache holds
    // text that is ready to show.
    text = ReplacePlaceholders(text);
    cachedTopic = topic;
    cachedText = text;
    return text;
}

void CTradeNegotiation::SayOther(const std::string& topic) {
    upperTopic = topic;
    // The text is fixed at this moment; subjects changed later do not alter the line already
    // spoken.
    upperText = GetPhrase(topic, true);
}

void CTradeNegotiation::SetHumanLine(const std::string& topic, bool withItems, bool withAttitude) {
    classCivilization* h = Human();
    classCivilization* ai = Other();
    std::string attitude;
    if (withAttitude && h != nullptr && ai != nullptr) {
        // A diplomat gets a fixed remark and the ratio is not consulted.
        if (h->GetSuperAbility() == kSuperAbilityDiplomat) {
            attitude = GameString("Diplomacy", "Human_Diplomacy_4");
        } else {
            const float r = ai->GetDiplomacyRatio(h);
            // The outer limits must be tested before the inner ones: 1.5 is also above 1.1, and
            // 0.5 is also below 0.9, so the other order would never reach the stronger remarks.
            if (r > 1.4f) {
                attitude = GameString("Diplomacy", "Human_Diplomacy_1");
            } else if (r > 1.1f) {
                attitude = GameString("Diplomacy", "Human_Diplomacy_2");
            } else if (r < 0.6f) {
                attitude = GameString("Diplomacy", "Human_Diplomacy_3");
            } else if (r < 0.9f) {
                attitude = GameString("Diplomacy", "Human_Diplomacy_4");
            } else {
                FormatString(attitude, GameString("Diplomacy", "Human_Diplomacy_3"), ai->displayName);
            }
        }
    }
    std::string items;
    if (withItems) {
        const std::string mine = DescribeItems(true);
        const std::string theirs = DescribeItems(false);
        // With items on just one side its list stands alone; with both, the human player's list
        // comes first and the connecting text separates it from the other's.
        if (theirs.empty()) {
            FormatString(items, "%s.", mine);
        } else if (mine.empty()) {
            FormatString(items, "%s.", theirs);
        } else {
            FormatString(items, "%s %s %s.", mine, GameString("Diplomacy", "Human_Trade2"), theirs);
        }
    }
    // The phrase may come from the cache, but the item list and the remark are built anew on each
    // call. A changed offer therefore shows its current items under an unchanged phrase.
    const std::string phrase = GetPhrase(topic, false);
    std::string line;
    if (withAttitude && withItems) {
        FormatString(line, "%s\n\n%s %s", attitude, phrase, items);
    } else if (withAttitude) {
        FormatString(line, "%s\n\n%s", attitude, phrase);
    } else if (withItems) {
        FormatString(line, "%s %s", phrase, items);
    } else {
        line = phrase;
    }
    lowerTopic = topic;
    lowerText = line;
}
