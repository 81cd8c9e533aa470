// The random events at the end of the computer players' turn: the data-driven event offered to the
// human player, the computer civilizations' ability drift, and the scripted events, each behind its
// gate and chance draw, most of them ending the pass when they happen.
#include "Turn/TurnShared.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Galaxy/CouncilLaws.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>

namespace {
// Event switches of the galaxy.
enum EventSwitch : size_t {
    // These values index eventState. The waves, the found technologies and the population boom
    // store 0 for off and 1 for on, while kComeback and kNativeCulture store the slot of the
    // chosen civilization, with -1 meaning none yet.
    kRecession = 0,
    kBoom = 1,
    kXenophobia = 2,
    kXenophile = 3,
    kUltraDrive = 6,
    kOmnicron = 7,
    kHyperSensors = 8,
    kComeback = 10,
    kNativeCulture = 11,
    kPopulationBoom = 12,
};
constexpr int32_t kFirstEventTurn = 85;
constexpr int32_t kEndOfTurnEventKind = 1;
constexpr int32_t kCategoryMonster = 5;
constexpr int32_t kPlanetPlacesPerStar = 5;
constexpr int32_t kRebelRaceId = 21;
constexpr int32_t kMoralistRaceId = 27;
constexpr int32_t kMegaEventsOption = 2;

// k in N: one fresh draw.
bool Chance(int32_t k, int32_t n) {
    // k just names the winning remainder, so Chance(34, 400) is 1 in 400, not 34 in 400. n must
    // not be 0, and k must be below n or the chance can't succeed. Each call consumes a draw, so
    // moving a call, or swapping it with another condition of an &&, changes what later steps
    // draw.
    return turn::EventDraw() % n == k;
}

void ShowEvent(const char* key, const char* picture, const char* tag, const std::string& text) {
    (void)key;
    PopupHooks().QueueEventMessage(tag, picture, text);
}

// Adds an entry without a map position; a negative player leaves the player out, as the waves do.
// Without a story generator nothing is recorded.
void LogStory(classGalaxy& galaxy, int32_t storyId, int32_t player) {
    if (galaxy.storyGenerator == nullptr) {
        return;
    }
    auto* event = new CStoryEvent(storyId, galaxy.turn, -1, -1);
    if (player >= 0) {
        event->AddPlayer(player, -1);
    }
    galaxy.storyGenerator->AddEvent(event);
}

// A random slot 0-12 other than the human player's.
int32_t DrawOtherMajorSlot() {
    int32_t slot = 0;
    // Draws again until the slot differs from the human player's, so the number of draws used
    // varies. The slot may hold no living civilization; callers have to check.
    do {
        slot = turn::EventDraw() % kMaxMajorCivs;
    } while (slot == g_currentPlayer);
    return slot;
}

// The two civilizations of an assassination or an alien insult: over the slots other than the
// human player's, living, not monsters, military rating above 100, each tries for the first free
// role, A then B, by 1 in 3; one whose draw for A failed still tries for B.
bool PickWarParties(const classGalaxy& galaxy, classCivilization*& a, classCivilization*& b) {
    a = nullptr;
    b = nullptr;
    // Stops as soon as both roles are filled, so later slots take no draws.
    for (int32_t slot = 0; slot < kMaxCivs && (a == nullptr || b == nullptr); ++slot) {
        classCivilization* civ = slot == g_currentPlayer ? nullptr : turn::LivingCivAt(galaxy, slot);
        if (civ == nullptr || civ->civType == kCategoryMonster || civ->GetMilitaryStrengthRating() <= 100) {
            continue;
        }
        // A slot that becomes A skips the B branch, so the two are never the same civilization. B
        // can come from a lower slot than A, when its draw for A failed and its draw for B
        // succeeded.
        if (a == nullptr && Chance(0, 3)) {
            a = civ;
        } else if (b == nullptr && Chance(0, 3)) {
            b = civ;
        }
    }
    // On false one of the two may still be set, so callers must look at the result before using
    // them.
    return a != nullptr && b != nullptr;
}

// A switch of the four economic and social waves: set or cleared with its popup and story event.
void ToggleWave(classGalaxy& galaxy, EventSwitch which, int32_t value, const char* key, int32_t storyId) {
    galaxy.eventState[which] = value;
    ShowEvent(key, "gfx\\future_city.png", "", turn::EventText(key));
    LogStory(galaxy, storyId, -1);
}
} // namespace

classCivilization* classGalaxy::PickEspionageMinorRace(int32_t slot) {
    // A slot out of range, or an empty one, leaves no asking civilization; the relation test below
    // is then skipped and candidates are chosen by type and race alone.
    const classCivilization* asking = slot >= 0 && slot < kMaxCivs ? civs[static_cast<size_t>(slot)] : nullptr;
    std::vector<classCivilization*> candidates;
    for (int32_t other = 0; other < kMaxCivs; ++other) {
        classCivilization* civ = other == g_currentPlayer ? nullptr : turn::LivingCivAt(*this, other);
        if (civ == nullptr || civ->civType == kCivTypeMajor || (civ->raceID >= 21 && civ->raceID <= 30)) {
            continue;
        }
        if (asking != nullptr) {
            const int32_t relation = asking->GetRelation(other);
            // Candidates need a relation with the asking civilization that is neither 0 nor war.
            if (relation == 0 || relation == turn::kRelationWar) {
                continue;
            }
        }
        candidates.push_back(civ);
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // Each candidate is equally likely. The empty case has to return first, since the modulo would
    // otherwise divide by zero.
    return candidates[static_cast<size_t>(turn::EventDraw()) % candidates.size()];
}

// Swings a computer civilization to the opposite end of the alignment scale: a score above 70
// becomes 0-9, one below 40 becomes 70-99. Scores of 40-70 are left alone and the event returns 0,
// as it does for a civilization without colonies.
int32_t classGalaxy::RunPhilosophyEvent() {
    classCivilization* civ = turn::LivingCivAt(*this, DrawOtherMajorSlot());
    if (civ == nullptr || civ->CountColonies() < 1) {
        return 0;
    }
    int32_t score = 0;
    if (civ->alignmentScore > 70) {
        score = turn::EventDraw() % 10;
    } else if (civ->alignmentScore < 40) {
        score = turn::EventDraw() % 30 + 70;
    } else {
        return 0;
    }
    civ->SetAlignmentScore(static_cast<uint32_t>(score));
    const std::string name = turn::CivNameOf(civ);
    // New scores are either 0-9 or 70-99, so this test merely tells which way the civilization
    // swung.
    if (score > 39) {
        ShowEvent("Event_Philosophy_1", "gfx\\event_food01.png", "",
                  turn::EventText("Event_Philosophy_1", name.c_str()));
    } else {
        ShowEvent("Event_Philosophy_2", "gfx\\event_anitgov01.png", "",
                  turn::EventText("Event_Philosophy_2", name.c_str()));
    }
    return 1;
}

// Picks a living major civilization other than the human player's and the leader, and stores its
// slot in eventState. That stored slot also keeps RunRandomEvents from trying the event again, as
// it asks for -1 first. A return of 0 changes nothing and lets the pass go on.
int32_t classGalaxy::RunComebackEvent() {
    DebugMessage("Random Event: Come back");
    const int32_t slot = DrawOtherMajorSlot();
    classCivilization* civ = turn::LivingCivAt(*this, slot);
    if (civ == nullptr || slot == GetLeadingCivilization()) {
        return 0;
    }
    eventState[kComeback] = slot;
    LogStory(*this, 125, slot);
    const char* key = civ->alignmentScore < 40 ? "Comeback_1" : "Comeback_2";
    ShowEvent(key, "gfx\\event_pods.png", "", turn::EventText(key, turn::CivNameOf(civ).c_str()));
    return 1;
}

// Doubles the quality of one random colony planet. The slot is drawn from all the major ones, so
// the human player can be chosen too, with a text of its own; the leader or a dead slot ends it
// with 0.
int32_t classGalaxy::RunGaiaEvent() {
    DebugMessage("Random Event: Phoenix");
    const int32_t slot = turn::EventDraw() % kMaxMajorCivs;
    classCivilization* civ = turn::LivingCivAt(*this, slot);
    if (civ == nullptr || slot == GetLeadingCivilization()) {
        return 0;
    }
    classPlanet* planet = civ->GetRandomColonyPlanet();
    if (planet == nullptr) {
        return 0;
    }
    planet->SetQuality(planet->GetQuality() * 2);
    MapViewHooks().NotifyMapViewObject(1039, planet);
    const char* key = slot == g_currentPlayer ? "Gaia_2" : "Gaia_1";
    ShowEvent(key, "gfx\\event_pods.png", "", turn::EventText(key, planet->GetName().c_str()));
    return 1;
}

int32_t classGalaxy::RunMiracleWorldEvent() {
    DebugMessage("Random Event: Miracles");
    const int32_t slot = turn::EventDraw() % kMaxMajorCivs;
    classCivilization* civ = turn::LivingCivAt(*this, slot);
    if (civ == nullptr || slot == GetLeadingCivilization()) {
        return 0;
    }
    classPlanet* home = civ->GetRandomColonyPlanet();
    // Without a colony planet there is no star to work from, and the event returns 0 before
    // drawing the gain.
    classStar* star = home != nullptr ? GetStar(home->GetStarId()) : nullptr;
    if (star == nullptr) {
        return 0;
    }
    // Gives 3-16, one gain shared by all the planets affected.
    const int32_t gain = turn::EventDraw() % 14 + 3;
    std::vector<classStar*> affected;
    const char* key = "Miracle_3";
    if (slot == g_currentPlayer) {
        affected.push_back(star);
        // In 6 of 10 cases a computer civilization's event spreads to the active stars at most two
        // sectors away on both axes, a 5 by 5 block around its star. The human player's event
        // stays at the one star and takes no draw here.
        key = "Miracle_2";
    } else if (turn::EventDraw() % 10 < 6) {
        for (classStar* other : stars) {
            if (other != nullptr && other->IsActive() && std::abs(other->GetSectorX() - star->GetSectorX()) < 3 &&
                std::abs(other->GetSectorY() - star->GetSectorY()) < 3) {
                affected.push_back(other);
            }
        }
        key = "Miracle_1";
    } else {
        affected.push_back(star);
    }
    bool any = false;
    for (classStar* target : affected) {
        for (int32_t place = 0; place < kPlanetPlacesPerStar; ++place) {
            classPlanet* planet = target->GetPlanet(place);
            // Only active planets without a colony improve, so the civilization's own colony,
            // which merely located the star, does not.
            if (planet == nullptr || GetColonyByPlanetID(planet->GetId()) != nullptr || !planet->IsActive()) {
                continue;
            }
            planet->SetQuality(planet->GetQuality() + gain);
            MapViewHooks().NotifyMapViewObject(1039, planet);
            any = true;
        }
    }
    // When no planet qualified nothing has changed, so there is no popup and the caller sees no
    // event.
    if (!any) {
        return 0;
    }
    const std::string civName = turn::CivNameOf(civ);
    const std::string text = slot == g_currentPlayer
                                 ? turn::EventText(key, star->GetName().c_str(), gain)
                                 : turn::EventText(key, civName.c_str(), star->GetName().c_str(), gain);
    ShowEvent(key, "gfx\\event_pods.png", "", text);
    return 1;
}

int32_t classGalaxy::RunAssassinationEvent() {
    classCivilization* a = nullptr;
    classCivilization* b = nullptr;
    // The order matters: b may be null until PickWarParties has returned true. A pair whose
    // relation is at or below the war value is dropped without trying another.
    if (!PickWarParties(*this, a, b) || a->GetRelation(b->slotIndex) <= turn::kRelationWar) {
        return 0;
    }
    a->DeclareWarOn(b->slotIndex);
    const classPlanet* planet = b->GetRandomColonyPlanet();
    // The victim may have no colony planet; the text then gets an empty planet name.
    const std::string planetName = planet != nullptr ? planet->GetName() : std::string();
    ShowEvent("Event_Assasinate_Alien", "gfx\\a_strike_force.png", "war",
              turn::EventText("Event_Assasinate_Alien", planetName.c_str(), turn::CivNameOf(a).c_str(),
                              turn::CivNameOf(b).c_str()));
    return 1;
}

int32_t classGalaxy::RunAlienInsultEvent() {
    classCivilization* a = nullptr;
    classCivilization* b = nullptr;
    if (!PickWarParties(*this, a, b)) {
        return 0;
    }
    a->DeclareWarOn(b->slotIndex);
    const std::string aName = turn::CivNameOf(a);
    const std::string bName = turn::CivNameOf(b);
    ShowEvent("Event_Insult_Alien", "gfx\\a_strike_force.png", "war",
              turn::EventText("Event_Insult_Alien", aName.c_str(), bName.c_str(), aName.c_str(), bName.c_str()));
    return 1;
}

int32_t classGalaxy::RunPlayerInsultEvent() {
    classCivilization* human = HumanCivilization();
    if (human == nullptr) {
        return 0;
    }
    // Slots are tried in ascending order and the first success ends the search, so at most one
    // civilization declares war per call.
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = slot == g_currentPlayer ? nullptr : turn::LivingCivAt(*this, slot);
        if (civ == nullptr || civ->civType != kCivTypeMajor ||
            civ->GetRelation(g_currentPlayer) == turn::kRelationWar || civ->GetMilitaryStrengthRating() <= 100) {
            continue;
        }
        if (!Chance(0, 3)) {
            continue;
        }
        // Espionage points against this civilization lower the risk: with 0 points the remainder
        // is below 500 every time and war follows, with 500 points it is so in about half the
        // cases.
        if (turn::EventDraw() % (human->espionagePoints[static_cast<size_t>(slot)] + 500) >= 500) {
            continue;
        }
        civ->DeclareWarOn(g_currentPlayer);
        const std::string name = turn::CivNameOf(civ);
        ShowEvent("Event_Insult_Human", "gfx\\a_strike_force.png", "war",
                  turn::EventText("Event_Insult_Human", name.c_str(), name.c_str()));
        return 1;
    }
    return 0;
}

// Runs the steps from top to bottom; a return ends the pass, so earlier steps have precedence over
// later ones. Where Chance stands first in a condition its draw is taken even if the other tests
// fail; where it stands last, only if they hold.
void classGalaxy::RunRandomEvents() {
    classCivilization* human = HumanCivilization();
    if (human == nullptr || campaign != nullptr || turn < kFirstEventTurn ||
        human->GetRandomColonyPlanet() == nullptr) {
        return;
    }
    DebugMessage("Random Event: Begin");
    RespawnAnomalies(4);
    // Worked out once, so the events of this pass are gated by the same value even if an earlier
    // step changes the civilizations.
    const int32_t intelligence = CalcAverageIntelligence();

    // Offered only while the human player's alignment is undecided and outside computer test
    // games. The pass goes on afterwards.
    if (Chance(1, 50) && randomEventDefCount > 0 && !g_computerTestGame &&
        human->GetAlignment(false) == kAlignmentUndecided) {
        DebugMessage("Random Event: EVENT_TYPE_ENDTURN");
        if (const classRandomEvent* event = PickRandomEvent(kEndOfTurnEventKind)) {
            // The popup is only queued here, with the human player's capital as the event planet;
            // no effect is applied at this point.
            TurnHooks().QueueRandomEventPopup(event, human->GetCapitalPlanet(0));
        }
    }
    RandomAbilityDrift();
    // The result is ignored, so the pass continues whether or not a civilization changed its
    // alignment.
    if (year >= 2228 && intelligence > 50 && Chance(4, 500)) {
        RunPhilosophyEvent();
    }
    if (year >= 2229 && intelligence > 30 && Chance(34, 400)) {
        RunCometEvent();
    }
    // Pirates are never switched off: the law and the draw decide.
    if (IsLawInForce(this, kLawPrisonPlanet) && Chance(1, 250)) {
        // Ends the pass without looking at a result, unlike the steps below that return only when
        // their event happened.
        RunPrisonBreakoutEvent();
        return;
    }
    // Open only while no civilization has been stored. The draw comes before the year and
    // intelligence tests, so it is used up even in years too early for the event.
    if (eventState[kComeback] == -1 && Chance(3, 210) && year >= 2232 && intelligence > 30) {
        DebugMessage("Random Event Check: Come back");
        if (RunComebackEvent()) {
            return;
        }
    }
    if (Chance(2, 620) && intelligence > 20) {
        DebugMessage("Random Event Check: Gaia");
        if (RunGaiaEvent()) {
            return;
        }
    }
    if (Chance(1, 200) && GetGameOption(0) == 0) {
        DebugMessage("Random Event: Espionage");
        classCivilization* minor = PickEspionageMinorRace(g_currentPlayer);
        const int32_t leaderSlot = GetLeadingCivilization();
        classCivilization* leader =
            leaderSlot >= 0 && leaderSlot < kMaxCivs ? civs[static_cast<size_t>(leaderSlot)] : nullptr;
        // TakeTechsFrom has to stay last in the chain: it does the actual taking, and may run only
        // once both civilizations are known to exist and the leader is not the human player. The
        // popup follows only if at least one technology was taken, and the pass goes on either
        // way.
        if (minor != nullptr && IsLiving(minor) && leader != nullptr && leader != human &&
            minor->TakeTechsFrom(leader) > 0) {
            PopupHooks().QueueMiniEventMessage(
                "mini_meanwhile",
                turn::EventText("Espionage_1", turn::CivNameOf(minor).c_str(), turn::CivNameOf(leader).c_str()));
        }
    }
    if (eventState[kNativeCulture] == -1 && Chance(3, 100) && year >= 2228) {
        DebugMessage("Random Event: Native Culture");
        const int32_t slot = turn::EventDraw() % kMaxMajorCivs;
        // The drawn slot counts only if it happens to be the leader's, which with 13 major slots
        // makes the event about 13 times rarer than the 3-in-100 style call suggests. After a miss
        // the state stays -1, so a later pass can try again.
        classCivilization* civ = slot == GetLeadingCivilization() ? turn::LivingCivAt(*this, slot) : nullptr;
        if (civ != nullptr && civ->GetInfluenceRating() > 250) {
            eventState[kNativeCulture] = slot;
            const std::string name = turn::CivNameOf(civ);
            PopupHooks().QueueMiniEventMessage("mini_meanwhile",
                                               turn::EventText("Event_Culture_1", name.c_str(), name.c_str()));
        }
    }
    if (year >= 2233 && Chance(4, 530) && intelligence > 30) {
        DebugMessage("Random Event Check: Miralce World");
        // Also without a return: later events can still happen in the same pass.
        RunMiracleWorldEvent();
    }
    struct FoundTechnology {
        EventSwitch which;
        int32_t k;
        int32_t n;
        const char* key;
    };
    // At most one technology is found per pass, tried in this order. A found one is set to 1 and
    // not reset in this function, so it no longer takes a draw.
    static constexpr FoundTechnology kFound[] = {{kUltraDrive, 43, 2700, "Event_UltraDrive"},
                                                 {kOmnicron, 27, 2700, "Event_Omnicron"},
                                                 {kHyperSensors, 94, 3200, "Event_HyperSensors"}};
    for (const FoundTechnology& found : kFound) {
        if (eventState[found.which] == 0 && Chance(found.k, found.n)) {
            eventState[found.which] = 1;
            ShowEvent(found.key, "gfx\\Juggernaut01.png", "", turn::EventText(found.key));
            return;
        }
    }

    if (newCivilizationsAllowed != 0) {
        if (Chance(3, 50) && intelligence > 10) {
            DebugMessage("Random Event Check: Indie League");
            if (RunIndependentLeagueEvent()) {
                return;
            }
        }
        // More sectors make a new civilization likelier: 40 sectors give 1 in 480, 95 would give 1
        // in 40 but are held at 1 in 100. The lower bound also keeps n positive on maps of 100
        // sectors or more.
        if (year >= 2233 && Chance(4, std::max(100, (100 - GetSectorCount()) * 8))) {
            DebugMessage("Random Event Check: new Civ");
            if (RunNewCivilizationEvent() != nullptr) {
                return;
            }
        }
    }
    if (newCivilizationsAllowed != 0 && Chance(4, 1800) && intelligence > 40 && turn > 200) {
        DebugMessage("Random Event Check: Religious war");
        // The religious war ends the pass whatever came of it.
        RunReligiousWarEvent();
        return;
    }
    if (RunShipFoundEvent()) {
        DebugMessage("Random Event Check: Random ships");
        return;
    }
    if (year >= 2228 && Chance(1, 1550)) {
        DebugMessage("Random Event Check: Pirates");
        if (RunPiratesEvent()) {
            return;
        }
    }

    // Boom and recession exclude each other, as each starts only while the other is 0. A running
    // boom ends by 1 in 30; if that draw fails, the pass goes on to the next steps. The return
    // after a toggle means that at most one wave changes per pass.
    if (eventState[kBoom] == 1) {
        if (Chance(5, 30)) {
            return ToggleWave(*this, kBoom, 0, "Event_BoomEconomy_2", 99);
        }
    } else if (eventState[kRecession] == 0 && Chance(53, 400) && year >= 2228) {
        return ToggleWave(*this, kBoom, 1, "Event_BoomEconomy_1", 98);
    }
    // A running recession ends by 1 in 15, so on average it is shorter than a boom.
    if (eventState[kRecession] == 1) {
        if (Chance(5, 15)) {
            return ToggleWave(*this, kRecession, 0, "Event_Recession_2", 101);
        }
    } else if (eventState[kBoom] == 0 && Chance(44, 900) && year >= 2231) {
        return ToggleWave(*this, kRecession, 1, "Event_Recession_1", 100);
    }
    // The same scheme for the two social waves: neither starts while the other runs, and one that
    // runs is tested only for its end.
    if (eventState[kXenophobia] == 1) {
        if (Chance(1, 44)) {
            return ToggleWave(*this, kXenophobia, 0, "Event_Xenophobia_2", 105);
        }
    } else if (eventState[kXenophile] == 0 && Chance(1, 600) && year >= 2228) {
        return ToggleWave(*this, kXenophobia, 1, "Event_Xenophobia_1", 104);
    }
    if (eventState[kXenophile] == 1) {
        if (Chance(1, 34)) {
            return ToggleWave(*this, kXenophile, 0, "Event_Xenophile_2", 103);
        }
    } else if (eventState[kXenophobia] == 0 && Chance(1, 500) && year >= 2228) {
        return ToggleWave(*this, kXenophile, 1, "Event_Xenophile_1", 102);
    }

    // The race test must precede the call, so that no rebellion is run while a civilization of the
    // rebel race exists.
    if (newCivilizationsAllowed != 0 && GetCivilizationByRace(kRebelRaceId) == nullptr && RunRebellionEvent()) {
        DebugMessage("Random Event Check: Rebels");
        return;
    }
    int32_t d = turn::EventDraw() % 500;
    // Halving doubles the chance in later years: up to 2232 only a draw of 40 hits, 1 in 500;
    // afterwards both 80 and 81 become 40, 2 in 500. The next three draws use the same method.
    d = year > 2232 ? d / 2 : d;
    if (d == 40 && year >= 2229) {
        DebugMessage("Random Event Check: Assasinate");
        if (RunAssassinationEvent()) {
            return;
        }
    }
    d = turn::EventDraw() % 900;
    d = year > 2235 ? d / 2 : d;
    if (d == 10 && RunVengeanceEvent()) {
        return;
    }
    d = turn::EventDraw() % 1000;
    d = year > 2250 ? d / 2 : d;
    if (d == 40 && year >= 2231 && RunAlienInsultEvent()) {
        return;
    }
    // Kept in a variable of its own because the Moralists' test further down uses the same number
    // again instead of drawing a new one.
    int32_t p = turn::EventDraw() % 1000;
    p = year > 2240 ? p / 2 : p;
    if (p == 40 && year >= 2231) {
        DebugMessage("Random Event Check: Player insult");
        if (RunPlayerInsultEvent()) {
            return;
        }
    }
    // The boom's texts carry the human player's name (the earlier steps leave none reliably).
    const std::string humanName = turn::CivNameOf(human);
    // Start and end both let the pass go on, unlike the waves above. A boom starts by 1 in 600 and
    // ends by 1 in 30; the else branch keeps it from ending in the pass that started it.
    if (eventState[kPopulationBoom] == 0) {
        if (Chance(1, 600)) {
            eventState[kPopulationBoom] = 1;
            ShowEvent("NewEvent_PopBoom_1", "gfx\\event_wormhole.png", "mw",
                      turn::EventText("NewEvent_PopBoom_1", humanName.c_str(), humanName.c_str()));
        }
    } else if (Chance(1, 30)) {
        eventState[kPopulationBoom] = 0;
        ShowEvent("NewEvent_PopBoom_2", "gfx\\event_wormhole.png", "mw",
                  turn::EventText("NewEvent_PopBoom_2", humanName.c_str(), humanName.c_str()));
    }
    if (newCivilizationsAllowed != 0) {
        if (Chance(1, 1000) && year > 2240) {
            // Works on the player insult's number, already halved once after 2240. Without this
            // step the draws 6 and 7 lead to the 3 tested below; with it 12 to 15 do, so the
            // chance doubles again.
            p /= 2;
        }
        if (p == 3 && intelligence > 10 && year >= 2236 && GetCivilizationByRace(kMoralistRaceId) == nullptr) {
            DebugMessage("Random Event Check: Moralists");
            if (RunMoralUprisingEvent()) {
                return;
            }
        }
    }
    // Reached only when no earlier step has ended the pass, and only with the game option set.
    if (GetGameOption(kMegaEventsOption) != 0) {
        RunMegaEvent(0);
    }
}
