// The end-of-game epic: one dated paragraph per notable story event of the game, each a
// conversation phrase for the human player's race and alignment with its bracketed placeholders
// filled from the story.
#include "Turn/StoryGenerator.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/Topics.h"

#include <array>
#include <map>

namespace {
// Builds the epic by walking the stored story events once, from oldest to newest. For each event,
// EpicState first takes in new race statuses and warship designs, ParagraphTopic then picks a
// topic and notes the event in the state, and FillPlaceholders fills the chosen phrase from that
// state. A paragraph therefore shows a civilization as its latest status before the event had it.
// Texts and numbers are read by position, so the indexes here must agree with the order in which
// the loggers add them. These ids must likewise match the loggers' own constants.
constexpr int32_t kRaceStatusId = 0;
constexpr int32_t kGalaxyStatusId = 1;
constexpr int32_t kWarshipDesignedId = 40;
constexpr int32_t kStatusSlots = 37;

// The state one build of the epic keeps while it walks the story.
struct EpicState {
    // The human player's slot; BuildEpic sets it before the walk because Track compares each
    // status with it.
    int32_t human = 0;
    // Used until a status of the human player is found; 50 falls in the neutral band of
    // ParagraphTopic.
    int32_t alignment = 50;
    // The newest status seen so far for each slot. These pointers, like the others here, are
    // borrowed from the generator's event list, so the state must not outlive those events.
    std::array<const CStoryEvent*, kStatusSlots> status{};
    std::map<int32_t, const CStoryEvent*> newestDesign;
    std::map<int32_t, const CStoryEvent*> secondDesign;
    const CStoryEvent* war = nullptr;
    const CStoryEvent* invasion = nullptr;
    const CStoryEvent* rebellion = nullptr;
    // The slot of the race whose destruction is being told; -1 makes Status return null.
    int32_t destroyed = -1;

    const CStoryEvent* Status(int32_t slot) const {
        return slot >= 0 && slot < kStatusSlots ? status[static_cast<size_t>(slot)] : nullptr;
    }
    // Takes in one event. A later status replaces the earlier one of its slot, and the human
    // player's status also moves the alignment by which phrases are chosen from then on.
    void Track(const CStoryEvent& event) {
        if (event.GetStoryId() == kRaceStatusId) {
            const int32_t slot = event.GetPlayer(0);
            if (slot >= 0 && slot < kStatusSlots) {
                status[static_cast<size_t>(slot)] = &event;
                if (slot == human) {
                    alignment = event.GetNumber(3);
                }
            }
        } else if (event.GetStoryId() == kWarshipDesignedId) {
            int32_t weapons = 0;
            for (int32_t i : {5, 6, 7}) {
                // GetNumber gives -1 for a missing figure, so negatives count as 0: attacks of 4,
                // missing and 3 add up to 7, not 6.
                weapons += event.GetNumber(i) > 0 ? event.GetNumber(i) : 0;
            }
            // Unarmed designs are passed over, so they never push an armed one out of the two
            // design maps.
            if (weapons > 0) {
                const int32_t owner = event.GetPlayer(0);
                if (newestDesign.count(owner) != 0) {
                    // The previous design must move to second place before the newest one
                    // overwrites it. The weapon sum only admits a design; the order is by time,
                    // not by strength.
                    secondDesign[owner] = newestDesign[owner];
                }
                newestDesign[owner] = &event;
            }
        }
    }
};

// An unknown civilization gives an empty text here and -1 in StatusNumber, so the fill functions
// need no null checks of their own.
std::string StatusText(const CStoryEvent* status, int32_t index) {
    return status != nullptr ? status->GetText(index) : std::string();
}

int32_t StatusNumber(const CStoryEvent* status, int32_t index) {
    return status != nullptr ? status->GetNumber(index) : -1;
}

// The population of a status (in millions, with its abbreviation); -1 without a status.
std::string EpicPopulationText(const CStoryEvent* status) {
    const int32_t population = StatusNumber(status, 10);
    // A negative figure is printed as it is, because the cast to unsigned would turn -1 into
    // 4294967295.
    return population < 0 ? std::to_string(population) : FormatMillions(static_cast<uint32_t>(population));
}

// The index picks the form: 0 subject, 1 object, 2 possessive, 3 form of address. Both tables must
// keep this order, and the index is not checked. A missing status reads as -1, not 2, and so takes
// the male forms.
const char* Pronoun(const CStoryEvent* status, int32_t which) {
    static const char* const kFemale[] = {"She", "Her", "Her", "Maam"};
    static const char* const kMale[] = {"He", "Him", "His", "Sir"};
    const bool female = StatusNumber(status, 9) == 2;
    return GameString("Units", female ? kFemale[which] : kMale[which]);
}

void Replace(std::string& text, const char* tag, const std::string& value) {
    ReplaceAllInString(text, tag, value.c_str());
}

// Turns a number into text for the overload above; a figure from a missing status appears as -1.
void Replace(std::string& text, const char* tag, int32_t value) {
    Replace(text, tag, std::to_string(value));
}

// Four turns make a month, and month numbers passed to the galaxy start at 1. Turn 47 gives 47 / 4
// = 11, so month 12; turn 50 gives 12 % 12 = 0, so month 1. The name is empty without a galaxy or
// a month name.
std::string MonthName(int32_t turn) {
    const classGalaxy* galaxy = GetGalaxy();
    const char* name = galaxy != nullptr ? galaxy->GetMonthName((turn / 4) % 12 + 1) : nullptr;
    return name != nullptr ? name : "";
}

// Twelve months of four turns make 48 turns a year: turn 47 is still in 2227 and turn 50 in 2228.
// The divisor must stay in step with MonthName.
int32_t YearOf(int32_t turn) {
    return turn / 48 + 2227;
}

// Fills the human player's placeholders from the latest status and designs of that slot. The
// indexes follow the order in LogCivilizationStatus: number 1 is the warships, 6 the worlds and 7
// the territory.
void FillYour(std::string& text, const EpicState& state) {
    const CStoryEvent* you = state.Status(state.human);
    Replace(text, "[YourLeaderName]", StatusText(you, 0));
    Replace(text, "[YourEmpireName]", StatusText(you, 1));
    Replace(text, "[YourShortCivName]", StatusText(you, 2));
    Replace(text, "[YourHomeworld]", StatusText(you, 3));
    Replace(text, "[YourLeaderHeShe]", Pronoun(you, 0));
    Replace(text, "[YourLeaderHimHer]", Pronoun(you, 1));
    Replace(text, "[YourLeaderHisHer]", Pronoun(you, 2));
    Replace(text, "[YourLeaderSirMaam]", Pronoun(you, 3));
    Replace(text, "[YourPopulation]", EpicPopulationText(you));
    Replace(text, "[YourNumberOfWorlds]", StatusNumber(you, 6));
    Replace(text, "[YourNumWarships]", StatusNumber(you, 1));
    Replace(text, "[YourGalacticControl]", StatusNumber(you, 7));
    Replace(text, "[YourApprovalRating]", StatusNumber(you, 2));
    Replace(text, "[YourMoney]", StatusNumber(you, 4));
    Replace(text, "[YourWeeklyIncome]", StatusNumber(you, 5));
    // A slot without such a design gives an empty name, so the placeholder is still removed from
    // the text.
    auto design = [](const std::map<int32_t, const CStoryEvent*>& designs, int32_t slot) {
        auto found = designs.find(slot);
        return found != designs.end() ? found->second->GetText(0) : std::string();
    };
    Replace(text, "[YourStrongestShipDesignName]", design(state.newestDesign, state.human));
    Replace(text, "[YourSecondStrongestShipDesign]", design(state.secondDesign, state.human));
}

void FillExtRace(std::string& text, const EpicState& state) {
    // ParagraphTopic has just set the destroyed slot for this event and made sure that it has a
    // status.
    const CStoryEvent* race = state.Status(state.destroyed);
    Replace(text, "[ExtRaceEmpireName]", StatusText(race, 1));
    Replace(text, "[ExtRaceShortCivName]", StatusText(race, 2));
    Replace(text, "[ExtRaceHomeworld]", StatusText(race, 3));
    Replace(text, "[ExtRaceLeaderName]", StatusText(race, 0));
    Replace(text, "[ExtRaceLeaderHisHer]", Pronoun(race, 2));
    Replace(text, "[ExtRaceNumOfWorlds]", StatusNumber(race, 6));
    Replace(text, "[ExtRaceTreasury]", StatusNumber(race, 4));
    Replace(text, "[ExtRaceWeeklyIncome]", StatusNumber(race, 5));
    Replace(text, "[ExtRaceNumOfWarships]", StatusNumber(race, 1));
    Replace(text, "[ExtRacePopulation]", EpicPopulationText(race));
    auto found = state.newestDesign.find(state.destroyed);
    if (found != state.newestDesign.end()) {
        Replace(text, "[ExtRaceNewestWarshipDesign]", found->second->GetText(0));
    }
}

// Builds each tag from the side's prefix, so "Attacking" gives "[AttackingEmpireName]". One list
// of fields thus serves both sides of a war.
void FillSide(std::string& text, const std::string& side, const CStoryEvent* status) {
    Replace(text, ("[" + side + "EmpireName]").c_str(), StatusText(status, 1));
    Replace(text, ("[" + side + "ShortCivName]").c_str(), StatusText(status, 2));
    Replace(text, ("[" + side + "LeaderName]").c_str(), StatusText(status, 0));
    Replace(text, ("[" + side + "LeaderHisHer]").c_str(), Pronoun(status, 2));
    Replace(text, ("[" + side + "LeaderHimHer]").c_str(), Pronoun(status, 1));
    Replace(text, ("[" + side + "LeaderHeShe]").c_str(), Pronoun(status, 0));
    Replace(text, ("[" + side + "Homeworld]").c_str(), StatusText(status, 3));
    Replace(text, ("[" + side + "NumWarships]").c_str(), StatusNumber(status, 1));
    Replace(text, ("[" + side + "NumWorlds]").c_str(), StatusNumber(status, 6));
}

void FillWar(std::string& text, const EpicState& state) {
    // ParagraphTopic stores the war before this runs, so the pointer is set whenever a war
    // paragraph is being filled.
    const CStoryEvent& war = *state.war;
    for (const char* tag : {"[CurWarStartYear]", "[YearLastWarDeclared]"}) {
        Replace(text, tag, YearOf(war.GetTurn()));
    }
    for (const char* tag : {"[CurWarStartMonth]", "[MonthLastWarDeclared]"}) {
        Replace(text, tag, MonthName(war.GetTurn()));
    }
    // The event's player 0 is the attacker and player 1 the defender. A missing player reads as
    // -1, for which Status gives null.
    FillSide(text, "Attacking", state.Status(war.GetPlayer(0)));
    FillSide(text, "Defending", state.Status(war.GetPlayer(1)));
}

void FillInvasion(std::string& text, const EpicState& state) {
    const CStoryEvent& invasion = *state.invasion;
    // The tags for the last invasion and for the end of the war take their date from this same
    // invasion event.
    for (const char* tag : {"[CurInvasionYear]", "[CurWarLastInvasionYear]", "[CurWarEndYear]"}) {
        Replace(text, tag, YearOf(invasion.GetTurn()));
    }
    for (const char* tag : {"[CurInvasionMonth]", "[CurWarLastInvasionMonth]", "[CurWarEndMonth]"}) {
        Replace(text, tag, MonthName(invasion.GetTurn()));
    }
    for (const char* tag : {"[CurInvasionPlanet]", "[CurWarLastInvasionPlanet]"}) {
        Replace(text, tag, invasion.GetText(0));
    }
    // The event's texts are the planet at 0, the tactic at 1 and the star at 3; text 2 is not
    // used.
    Replace(text, "[CurInvasionStarName]", invasion.GetText(3));
    Replace(text, "[CurInvasionTactic]", invasion.GetText(1));
    Replace(text, "[CurInvasionSectorX]", invasion.GetX());
    Replace(text, "[CurInvasionSectorY]", invasion.GetY());
    Replace(text, "[CurInvasionAttShortCivName]", StatusText(state.Status(invasion.GetPlayer(0)), 2));
    Replace(text, "[CurInvasionDefShortCivName]", StatusText(state.Status(invasion.GetPlayer(1)), 2));
    for (const char* tag : {"[CurInvasionAttTroops]", "[CurWarLastInvasionAttTroops]"}) {
        Replace(text, tag, invasion.GetNumber(0));
    }
    // The defending side's troops: the invasion's second figure.
    Replace(text, "[CurInvasionDefTroops]", invasion.GetNumber(1));
}

void FillRebel(std::string& text, const EpicState& state) {
    const CStoryEvent& rebellion = *state.rebellion;
    Replace(text, "[RebelPlanetName]", rebellion.GetText(0));
    // Player 1 is the owner the planet broke away from, player 0 the one it went to.
    Replace(text, "[RebelPlanetOldLeaderName]", StatusText(state.Status(rebellion.GetPlayer(1)), 0));
    Replace(text, "[RebelPlanetNewEmpireName]", StatusText(state.Status(rebellion.GetPlayer(0)), 1));
}

// The topic of an event's paragraph, or null when it has none; sets the state the paragraph reads.
const char* ParagraphTopic(const CStoryEvent& event, EpicState& state) {
    switch (event.GetStoryId()) {
    case 23:
        return "EpicHistory_AllianceFormed_Default";
    case 24:
        return "EpicHistory_AllianceBroken_Default";
    case 47:
        // The event is kept even if no phrase is found for the topic, since the state is set
        // before BuildEpic looks for one.
        state.war = &event;
        return "EpicHistory_WarEventStarts_Default";
    case 48:
    case 49:
        state.invasion = &event;
        return event.GetStoryId() == 48 ? "EpicHistory_Invasion_Failed" : "EpicHistory_Invasion_Sucessful";
    case 54:
        // A surrender is told only when the human player is the one giving up.
        return event.GetPlayer(0) == state.human ? "EpicHistory_EndGame_SurrenderLoss" : nullptr;
    case 55: {
        const int32_t slot = event.GetPlayer(0);
        const CStoryEvent* status = slot >= 0 && slot < kMaxMajorCivs ? state.Status(slot) : nullptr;
        // Number 8 is the dead flag of the slot's latest status. The destruction is told only
        // while that status still shows the race alive; a status too short to hold the flag reads
        // as -1 and is passed over too.
        if (status == nullptr || status->GetNumber(8) != 0) {
            return nullptr;
        }
        state.destroyed = slot;
        const int32_t alignment = status->GetNumber(3);
        // Alignment up to 32 is evil, 33 to 75 neutral, and 76 or more good.
        return alignment <= 32  ? "EpicHistory_EvilRaceDestroyed_Default"
               : alignment < 76 ? "EpicHistory_NeutralRaceDestroyed_Default"
                                : "EpicHistory_GoodRaceDestroyed_Default";
    }
    case 91:
        state.rebellion = &event;
        return "EpicHistory_PlanetRebels";
    case 106:
        return "EpicHistory_EndGame_CultureWin";
    case 107:
        return "EpicHistory_EndGame_MilitaryWin";
    case 108:
        return "EpicHistory_EndGame_ResearchWin";
    case 109:
        return "EpicHistory_EndGame_AllianceWin";
    case 110:
        return "EpicHistory_EndGame_MilitaryLoss";
    default:
        return nullptr;
    }
}

// Must follow ParagraphTopic for the same event, because the war, invasion and rebellion fillers
// dereference pointers which that call sets. The alliance phrases are left as they are, and the
// remaining topics, all endings of the game, speak of the human player.
void FillPlaceholders(std::string& text, const CStoryEvent& event, const EpicState& state) {
    switch (event.GetStoryId()) {
    case 47:
        return FillWar(text, state);
    case 48:
    case 49:
        return FillInvasion(text, state);
    case 55:
        return FillExtRace(text, state);
    case 91:
        return FillRebel(text, state);
    case 23:
    case 24:
        return;
    default:
        return FillYour(text, state);
    }
}
} // namespace

void CStoryGenerator::BuildEpic(const std::string&) {
    m_epic.clear();
    EpicState state;
    // The galaxy status holds the current player of the time it was logged as number 3.
    if (const CStoryEvent* galaxyStatus = FindEventForward(kGalaxyStatusId, 0, -1, -1)) {
        state.human = galaxyStatus->GetNumber(3);
    } else if (g_currentPlayer >= 0 && g_currentPlayer < kMaxMajorCivs) {
        // A story begun before its first event named the human player: the game's own human player
        // is whose story it is, not slot 0's.
        state.human = g_currentPlayer;
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        // Gives each major civilization its earliest status before the walk, so that an event
        // older than that status can still name it. The limit keeps the search to the start of the
        // story; Track replaces these entries as newer statuses come by.
        if (const CStoryEvent* status = FindEventForward(kRaceStatusId, 0, slot, 500)) {
            state.status[static_cast<size_t>(slot)] = status;
            if (slot == state.human) {
                state.alignment = status->GetNumber(3);
            }
        }
    }
    for (const auto& held : m_events) {
        if (held == nullptr) {
            continue;
        }
        const CStoryEvent& event = *held;
        state.Track(event);
        const char* topic = ParagraphTopic(event, state);
        if (topic == nullptr) {
            continue;
        }
        // The alignment is the one reached at this point of the walk, so the tone of the phrases
        // can change over the game.
        const CTopicPhrase* phrase = FindConversationPhrase(topic, state.human, -1, state.alignment);
        if (phrase == nullptr) {
            continue;
        }
        std::string text = phrase->GetRandomText();
        FillPlaceholders(text, event, state);
        // The filled text goes in as an argument, not as the format, so a percent sign in a phrase
        // is not read as a conversion.
        m_epic += FormatText("%s %d - %s", MonthName(event.GetTurn()).c_str(), YearOf(event.GetTurn()), text.c_str());
        m_epic += "\n\n\n";
    }
}
