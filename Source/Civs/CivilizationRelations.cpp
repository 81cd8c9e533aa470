// A civilization's relations: the relation scale with its story events, first contact, war and
// peace with allies drawn in, talks, messages and the civilization's influence.
#include "Civs/Civilization.h"

#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Rules/SuperAbilities.h"
#include "Rules/Topics.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Keeps two one-way levels for a pair of civilizations, one in each side's relations table, and
// changes them through SetRelation, which also records the story and picks the music. War is the
// widest path: DeclareWarOn notes grudges, clears neutral ground, sets both sides to war, draws in
// allies by calling itself on them, and breaks the treaties last. MakePeace resets both sides and
// drops orders. Messages live in reusable log records that AgeMessages frees, with a separate
// history beside them. The influence methods sum planets and compare shares of a sector.
constexpr int32_t kStoryRelationRose = 21;
constexpr int32_t kStoryRelationFell = 22;
constexpr int32_t kStoryAllianceHolds = 23;
constexpr int32_t kStoryAllianceEnds = 24;
constexpr int32_t kStoryAllyJoinsWar = 31;
constexpr int32_t kStoryWarDeclared = 47;
// Races that take no part in greetings, announcements and alliances.
constexpr int32_t kKeshVarinRace = 23;
constexpr int32_t kRelationsPirateRace = 26;
constexpr int32_t kRelationsMonsterRace = 30;
// Races whose slots are the galaxy's special minor slots.
constexpr int32_t kSpecialRaces[4] = {23, 26, 29, 30};
constexpr int32_t kSpecialTranslator = 5;

// Race 29 is in kSpecialRaces but not here, so it still takes part in greetings and war
// announcements.
bool IsAloofRace(int32_t raceId) {
    return raceId == kKeshVarinRace || raceId == kRelationsPirateRace || raceId == kRelationsMonsterRace;
}

int32_t CurrentTurn() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->turn : 0;
}

// Nothing is recorded without a galaxy or a story generator. Players and numbers are added in the
// order given, and the new event is handed over to the generator, not freed here.
void RecordStory(int32_t kind, std::initializer_list<int32_t> players, std::initializer_list<int32_t> numbers) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr) {
        return;
    }
    auto* event = new CStoryEvent(kind, galaxy->turn, -1, -1);
    for (int32_t player : players) {
        event->AddPlayer(player, -1);
    }
    for (int32_t number : numbers) {
        event->AddNumber(number, -1);
    }
    galaxy->storyGenerator->AddEvent(event);
}

bool KnowsTranslator(classCivilization& civ) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && civ.HasTech(galaxy->specialTechIds[kSpecialTranslator]);
}

// The civilization's alignment band from its score: 0 good, 1 neutral, 2 evil.
int32_t ScoreBand(int32_t score) {
    // Both limits belong to the neutral band: 61 is good, 60 and 40 are neutral, 39 is evil.
    return score > 60 ? kAlignmentGood : score >= 40 ? kAlignmentNeutral : kAlignmentEvil;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The relation scale

int32_t classCivilization::GetRelation(int32_t slot) const {
    // The own slot is answered before the table is read, so whatever relations holds there does
    // not matter. A slot out of range reads as not met.
    if (slot == slotIndex) {
        return kRelationFirstContact;
    }
    return slot >= 0 && slot < kMaxCivs ? relations[static_cast<size_t>(slot)] : kRelationNotMet;
}

int32_t classCivilization::GetRelationWith(const classCivilization* other) const {
    return other == nullptr ? kRelationNotMet : other == this ? kRelationFirstContact : GetRelation(other->slotIndex);
}

// Changes this side's view only; callers that want both sides to agree make a second call on the
// other civilization. A bad slot or a level above the highest is ignored without a story event.
void classCivilization::SetRelation(int32_t slot, int32_t level) {
    if (slot < 0 || slot >= kMaxCivs || level > kRelationHighest) {
        return;
    }
    const int32_t old = relations[static_cast<size_t>(slot)];
    relations[static_cast<size_t>(slot)] = level;
    if (slot != slotIndex) {
        int32_t kind = 0;
        // Alliances have their own pair of events, chosen whenever the old or the new level is the
        // allied one. Setting the allied level again on an alliance still records that it holds,
        // while repeating another level records nothing.
        if (level == kRelationAllied || old == kRelationAllied) {
            kind = level < old ? kStoryAllianceEnds : kStoryAllianceHolds;
        } else if (level != old) {
            kind = level < old ? kStoryRelationFell : kStoryRelationRose;
        }
        if (kind != 0) {
            RecordStory(kind, {slotIndex, slot}, {level, old});
        }
    }
    if ((slot == g_currentPlayer || slotIndex == g_currentPlayer) && InterfaceHooks().NoticesOn()) {
        InterfaceHooks().ChooseMusic();
    }
}

void classCivilization::ImproveRelation(int32_t slot) {
    int32_t level = 0;
    if (slot == slotIndex) {
        level = 6;
    } else if (slot < 0 || slot >= kMaxCivs) {
        level = kRelationWar;
    } else {
        const int32_t current = relations[static_cast<size_t>(slot)];
        // Steps stop at 8, so this method does not make an alliance, and a level already above 8
        // is kept: 7 becomes 8, and 8 stays 8.
        level = current < 8 ? current + 1 : current;
    }
    // The player's side takes the level worked out from this side's table, not a step from its
    // own, which brings the two back together if they differed.
    if (slot == g_currentPlayer) {
        if (classCivilization* human = HumanCivilization()) {
            human->SetRelation(slotIndex, level);
        }
    }
    SetRelation(slot, level);
}

void classCivilization::WorsenRelation(int32_t slot) {
    int32_t level = 0;
    if (slot == slotIndex) {
        level = kRelationAfterPeace;
    } else if (slot < 0 || slot >= kMaxCivs) {
        level = kRelationNotMet;
    } else {
        const int32_t current = relations[static_cast<size_t>(slot)];
        // Level 2 is not lowered further: the call leaves a warning mark and returns before either
        // side is written. From 3, one call gives 2 and the next one only warns.
        if (current == 2) {
            warned[static_cast<size_t>(slot)] = 1;
            return;
        }
        // A level above 8 is outside the range and stays as it is, so an alliance does not wear
        // down step by step here.
        level = current >= 3 && current <= 8 ? current - 1 : current;
    }
    if (slot == g_currentPlayer) {
        if (classCivilization* human = HumanCivilization()) {
            human->SetRelation(slotIndex, level);
        }
    }
    SetRelation(slot, level);
}

// Counts living major civilizations this one has met. With none of them the result is the allied
// level, so a caller can't tell that case from a circle of allies.
int32_t classCivilization::GetLowestRelation() const {
    int32_t lowest = kRelationAllied;
    bool found = false;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        const int32_t relation = GetRelation(slot);
        if (IsLiving(civ) && civ != this && relation != kRelationNotMet && (!found || relation < lowest)) {
            lowest = relation;
            found = true;
        }
    }
    return lowest;
}

// Reads the other side of the relation, what the living major civilizations hold toward this one;
// those that have not met it add their level too.
int32_t classCivilization::SumRelationsTowardThis() const {
    int32_t sum = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        if (IsLiving(civ) && civ != this) {
            sum += civ->GetRelation(slotIndex);
        }
    }
    return sum;
}

bool classCivilization::HasMetMinorRace() const {
    classGalaxy* galaxy = GetGalaxy();
    for (int32_t slot = kMaxMajorCivs; slot < kMaxCivs; ++slot) {
        bool special = false;
        for (int32_t race : kSpecialRaces) {
            special = special || (galaxy != nullptr && galaxy->raceSlot[static_cast<size_t>(race)] == slot);
        }
        // The own slot counts as met, so an ordinary minor race gets true by itself. Slots of the
        // special races are passed over; without a galaxy no slot counts as special.
        if (!special && (slot == slotIndex || relations[static_cast<size_t>(slot)] != kRelationNotMet)) {
            return true;
        }
    }
    return false;
}

float classCivilization::GetStrengthRatio(classCivilization* other) {
    if (other == nullptr) {
        return 1.0f;
    }
    float a = static_cast<float>(GetAbilityBonus(kAbilityDiplomacy));
    float b = static_cast<float>(other->GetAbilityBonus(kAbilityDiplomacy));
    if (alignmentKind == kAlignmentGood) {
        a += 25.0f;
        b += 25.0f;
    }
    return (a + 100.0f) / (b + 100.0f);
}

int32_t classCivilization::GetEmbargo(int32_t slot) const {
    return slot >= 0 && slot < kMaxCivs ? embargo[static_cast<size_t>(slot)] : 0;
}

void classCivilization::SetEmbargo(int32_t slot, int32_t value) {
    classCivilization* other = CivilizationOfSlot(slot);
    if (other == nullptr || other == this) {
        return;
    }
    embargo[static_cast<size_t>(slot)] = value;
    // The embargo is stored on this side only, but trade routes are cancelled in both directions.
    // Setting it back to 0 does not bring the routes back.
    if (value != 0) {
        CancelTradeRoutesTo(other);
        other->CancelTradeRoutesTo(this);
    }
}

void classCivilization::SetGrudge(int32_t slot, float value) {
    if (slot >= 0 && slot < kMaxCivs) {
        grudge[static_cast<size_t>(slot)] = value;
    }
}

// RequestTalks measures its waiting time from the turn stored here.
void classCivilization::SetLastTalkTurn(int32_t slot) {
    if (slot >= 0 && slot < kMaxCivs) {
        lastTalkTurn[static_cast<size_t>(slot)] = CurrentTurn();
    }
}

// ------------------------------------------------------------------------------------------------
// First contact

void classCivilization::CheckFirstContacts() {
    // A cheap first pass over the slots: the walk through ships and planets is made only if some
    // living civilization has not met this one.
    bool unmet = false;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        unmet = unmet || (IsLiving(civ) && civ != this && civ->GetRelation(slotIndex) == kRelationNotMet);
    }
    classGalaxy* galaxy = GetGalaxy();
    if (!unmet || galaxy == nullptr) {
        return;
    }
    auto examine = [&](XRObject& object) {
        const int32_t owner = object.GetOwner();
        // The hasMet mark set by MakeFirstContact stops further objects of the same owner from
        // repeating the contact within this walk. Objects of the current player are passed over,
        // so another civilization's check does not start a meeting with the player.
        if (owner < 0 || owner >= kMaxCivs || owner == slotIndex || owner == g_currentPlayer ||
            object.IsHiddenByFog() != 0 || hasMet[static_cast<size_t>(owner)] != 0) {
            return;
        }
        const Vec3& position = object.GetPosition();
        DebugMessage("First contact: %s at position %f,%f rotation %f", object.GetName().c_str(),
                     static_cast<double>(position.x), static_cast<double>(position.y),
                     static_cast<double>(object.GetRotation().y));
        MakeFirstContact(owner, static_cast<int32_t>(position.x), static_cast<int32_t>(position.y));
    };
    // Ships come before planets, so an owner visible through both is met at the ship's position,
    // which is the place the greeting gets.
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (!ship->IsDestroyed()) {
            examine(*ship);
        }
    }
    for (int32_t id = 0, used = UsedPlanetIds(); id < used; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive()) {
            examine(*planet);
        }
    }
}

void classCivilization::MakeFirstContact(int32_t other, int32_t x, int32_t y) {
    classCivilization* civ = CivilizationOfSlot(other);
    if (civ == nullptr || civ == this) {
        return;
    }
    // The marks are set on both sides whatever the relation is, but the levels below change only
    // where a side still reads not met, so an existing relation survives a second call.
    hasMet[static_cast<size_t>(other)] = 1;
    civ->hasMet[static_cast<size_t>(slotIndex)] = 1;
    // The first contact turn (kept with the last peace turn) starts the acquaintance.
    if (GetRelation(other) == kRelationNotMet) {
        SetRelation(other, kRelationFirstContact);
        peaceTurn[static_cast<size_t>(other)] = CurrentTurn();
    }
    if (civ->GetRelation(slotIndex) == kRelationNotMet) {
        civ->SetRelation(slotIndex, kRelationFirstContact);
        civ->peaceTurn[static_cast<size_t>(slotIndex)] = CurrentTurn();
    }
    // From here on the work is for the player alone; a meeting of two computer players ends with
    // the marks and levels.
    classCivilization* human = slotIndex == g_currentPlayer ? this : other == g_currentPlayer ? civ : nullptr;
    if (human == nullptr) {
        return;
    }
    classCivilization* alien = human == this ? civ : this;
    if (!IsAloofRace(raceID) && !IsAloofRace(civ->raceID)) {
        std::string text;
        // The missing translator is tested first, so the garbled text wins even if a fitting
        // phrase exists. The plain welcome is used when the translator is known but no phrase is
        // found.
        if (!KnowsTranslator(*human)) {
            FormatString(text, GameString("Diplomacy", "WelcomeGarbled"), alien->displayName);
        } else if (CTopicPhrase* phrase = FindConversationPhrase("MISC_FIRST_CONTACT", alien->raceID, human->raceID,
                                                                 alien->alignmentScore)) {
            text = phrase->GetRandomText();
            ReplaceAllInString(text, "[SPEAKING_RACE_NAME]", alien->displayName.c_str());
            ReplaceAllInString(text, "[LISTENING_RACE_LEADER]", human->raceLeader.c_str());
            ReplaceAllInString(text, "[YourLeaderName]", human->raceLeader.c_str());
            ReplaceAllInString(text, "[YourEmpireName]", human->displayName.c_str());
        } else {
            FormatString(text, GameString("Diplomacy", "WelcomeMessage"), alien->displayName);
        }
        const std::string music = alien->raceMusic.empty() ? FormatText("Race%lu", alien->slotIndex) : alien->raceMusic;
        PopupHooks().QueueAlienGreeting(alien->portrait, text, music, alien->slotIndex, x, y);
    }
    // This runs for aloof races too, which get no greeting. The message goes straight to the
    // history without PostMessage, so it takes no record in the message log.
    classCivMessage message;
    message.type = kMessageFirstContact;
    std::string text;
    FormatString(text, GameString("Dialog", "FirstContact"), alien->raceLeader, alien->displayName);
    message.SetText(text.c_str());
    human->AddToMessageHistory(message, true);
}

// ------------------------------------------------------------------------------------------------
// War and peace

void classCivilization::DeclareWarOn(int32_t targetSlot) {
    classCivilization* target = CivilizationOfSlot(targetSlot);
    if (target == nullptr || target == this || target->IsDead()) {
        return;
    }
    const bool wasAtWar = GetRelation(targetSlot) == kRelationWar;
    const bool targetWasAtWar = target->GetRelation(slotIndex) == kRelationWar;
    // Only a war held by both sides ends the call. If one side alone is at war, the rest still
    // runs and brings the other side into line.
    if (wasAtWar && targetWasAtWar) {
        return;
    }
    const int32_t turn = CurrentTurn();
    // Starting a war counts as a talk on both sides, so RequestTalks makes them wait 16 turns from
    // now, or 8 for a diplomat.
    lastTalkTurn[static_cast<size_t>(targetSlot)] = turn;
    target->lastTalkTurn[static_cast<size_t>(slotIndex)] = turn;
    // Must come before the levels are set to war, since the event keeps the two relations as they
    // stood before the declaration.
    if (raceID != kRelationsPirateRace) {
        RecordStory(kStoryWarDeclared, {slotIndex, targetSlot},
                    {GetRelation(targetSlot), target->GetRelation(slotIndex)});
    }
    if (!wasAtWar) {
        // The target's own record of the last war between the two, read before it is overwritten
        // below. The grudge is held by reference, so the additions go straight into the target's
        // table.
        const int32_t declaredOn = target->warDeclaredTurn[static_cast<size_t>(slotIndex)];
        float& held = target->grudge[static_cast<size_t>(slotIndex)];
        if (declaredOn < 0 && target->intelligence > 40) {
            held += 0.25f;
        }
        if (std::abs(turn - declaredOn) < 24 && target->intelligence > 40) {
            held += 0.5f;
        }
        // The sign tells who declared: on turn 40 the attacker stores 40 and the target -40. The
        // negative test above depends on this.
        warDeclaredTurn[static_cast<size_t>(targetSlot)] = turn;
        target->warDeclaredTurn[static_cast<size_t>(slotIndex)] = -turn;
        if ((slotIndex == g_currentPlayer || targetSlot == g_currentPlayer) && InterfaceHooks().NoticesOn()) {
            InterfaceHooks().ChooseMusic();
        }
    }
    // A war that one side already held is not announced again.
    if (!IsAloofRace(raceID) && !IsAloofRace(target->raceID) && !wasAtWar && !targetWasAtWar) {
        PopupHooks().QueueCivilizationPopup(CivilizationPopup::WarDeclared, slotIndex, targetSlot);
    }
    if (IsLawInForce(kLawNeutralGround)) {
        const int32_t movedHere = MoveShipsOffNeutralGround(targetSlot, true);
        const int32_t movedThere = target->MoveShipsOffNeutralGround(slotIndex, true);
        const bool humanHere = slotIndex == g_currentPlayer;
        if (movedHere + movedThere > 0 && (humanHere || targetSlot == g_currentPlayer)) {
            const classCivilization* otherSide = humanHere ? target : this;
            std::string text;
            // The player's own count comes first whichever side declared. If the attacker moved 3
            // ships and the target 1, a player who was attacked reads 1, then 3.
            FormatString(text, GameString("DVLaws", "NeutralGround_Enforced"), humanHere ? movedHere : movedThere,
                         humanHere ? movedThere : movedHere, otherSide->displayName.c_str());
            PopupHooks().QueueMessageBoxAt("gfx\\TestFreeShip.png", text, std::string(), false, -1.0f, -1.0f, 0.0f);
        }
    }
    // Both sides must be at war before allies are called in: their declarations can run back to
    // this pair, and the early return at the top, which needs war on both sides, then ends the
    // chain.
    SetRelation(targetSlot, kRelationWar);
    target->SetRelation(slotIndex, kRelationWar);
    CancelTradeRoutesTo(target);
    target->CancelTradeRoutesTo(this);

    if (!IsAloofRace(raceID)) {
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            classCivilization* ally = CivilizationOfSlot(slot);
            if (!IsLiving(ally) || ally == this || ally == target) {
                continue;
            }
            // A level above 8 on either side is enough to count as the target's ally.
            const bool allied = ally->GetRelation(targetSlot) > 8 || target->GetRelation(slot) > 8;
            const int32_t towardThis = ally->GetRelation(slotIndex);
            // An ally that already fights this civilization has nothing to add, and one that is
            // allied with the attacker as well stays out of the war.
            if (!allied || towardThis == kRelationWar || towardThis >= kRelationAllied) {
                continue;
            }
            // The player is asked through a popup and not committed here; a computer player joins
            // at once below.
            if (slot == g_currentPlayer) {
                PopupHooks().QueueCivilizationPopup(CivilizationPopup::HonorAlliance, targetSlot, slotIndex);
                continue;
            }
            if (slotIndex == g_currentPlayer) {
                PopupHooks().QueueCivilizationPopup(CivilizationPopup::AllianceTriggeredWar, slot, slotIndex);
            } else if (targetSlot == g_currentPlayer) {
                PopupHooks().QueueCivilizationPopup(CivilizationPopup::AllianceAidPlayer, slot, slotIndex);
            }
            // Runs the whole method for the ally, so allies of this civilization may in turn
            // declare war on that ally before the loop goes on to the next slot.
            ally->DeclareWarOn(slotIndex);
            RecordStory(kStoryAllyJoinsWar, {slot, targetSlot, slotIndex}, {});
        }
    }
    if (GetSuperAbility() == kSuperAbilityDominator) {
        CreateDominatorSquadron(targetSlot);
    }
    if (target->GetSuperAbility() == kSuperAbilityOrganizer) {
        // The target's ability acts against the attacker, so the attacker's slot is passed:
        // organizer friends declare war on it, or a dominator's squadron is made for it.
        target->DrawInOrganizerAllies(slotIndex);
    } else if (target->GetSuperAbility() == kSuperAbilityDominator) {
        target->CreateDominatorSquadron(slotIndex);
    }

    // Looks for an active economy or research share this civilization grants to the target. It has
    // to be read before BreakTreatiesWith at the end.
    bool grantedByThis = false;
    for (ITreaty* treaty : target->treaties) {
        const int32_t kind = treaty->GetType();
        grantedByThis =
            grantedByThis || ((kind == kTreatyShareEconomy || kind == kTreatyShareResearch) && treaty->IsActive() &&
                              treaty->GetSourceCiv() == this && treaty->GetTargetCiv() == target);
    }
    // Attacking a partner one supports offends the living major civilizations, the target among
    // them if it is one: each adds 1.5 to its grudge.
    if (grantedByThis) {
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            classCivilization* civ = CivilizationOfSlot(slot);
            if (IsLiving(civ) && civ != this) {
                civ->grudge[static_cast<size_t>(slotIndex)] += 1.5f;
            }
        }
        if (slotIndex == g_currentPlayer) {
            if (GetGalaxy() != nullptr) {
                ShowUnplacedMessage(GetPortraitImage(1), GameString("Diplomacy", "Offended_Civ"), "");
            }
        }
    }
    BreakTreatiesWith(target, false);
}

void classCivilization::DrawInOrganizerAllies(int32_t targetSlot) {
    // An undecided alignment is judged by its score, so an undecided civilization with 55 counts
    // as neutral and can be joined by neutral ones. The same rule is used for the candidates
    // below.
    const int32_t band = GetAlignment(false) == kAlignmentUndecided ? ScoreBand(alignmentScore) : alignmentKind;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = CivilizationOfSlot(slot);
        // Helpers need a level of at least 4 toward the organizer. Those already at war with the
        // attacker are left out, which also keeps the popups from repeating for them.
        if (!IsLiving(civ) || civ == this || slot == targetSlot || civ->GetRelation(slotIndex) < 4 ||
            civ->GetRelation(targetSlot) == kRelationWar) {
            continue;
        }
        const int32_t theirs =
            civ->GetAlignment(false) == kAlignmentUndecided ? ScoreBand(civ->alignmentScore) : civ->alignmentKind;
        if (theirs != band) {
            continue;
        }
        if (slot == g_currentPlayer) {
            PopupHooks().QueueCivilizationPopup(CivilizationPopup::HelpSuperOrganizer, slotIndex, targetSlot);
            continue;
        }
        if (targetSlot == g_currentPlayer) {
            PopupHooks().QueueCivilizationPopup(CivilizationPopup::SuperOrganizerTriggeredWar, slot, slotIndex);
        } else if (slotIndex == g_currentPlayer) {
            PopupHooks().QueueCivilizationPopup(CivilizationPopup::HelpForTheSuperOrganizer, slot, targetSlot);
        }
        civ->DeclareWarOn(targetSlot);
    }
}

namespace {
bool BelongsTo(const XRObject* object, int32_t slot) {
    // An unset target belongs to nobody, so the pointers of a ship can be tested without checking
    // them first.
    return object != nullptr && object->GetOwner() == slot;
}

// Every ship of the owner that is not on a trade route and whose target belongs to the other side
// drops its orders.
void DropOrdersAgainst(int32_t owner, int32_t other) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != owner || ship->IsDestroyed() || ship->IsOnTradeRoute()) {
            continue;
        }
        const XRObject* targets[] = {ship->pTargetShip,       ship->pTargetPlanet,        ship->pTargetResource,
                                     ship->pTargetAnomaly,    ship->pTargetAsteroidField, ship->pTargetMiningBase,
                                     ship->pTargetRallyPoint, ship->pTargetCrystal};
        if (std::any_of(std::begin(targets), std::end(targets),
                        [other](const XRObject* target) { return BelongsTo(target, other); })) {
            ship->ClearOrders(1);
        }
    }
}
} // namespace

void classCivilization::MakePeace(int32_t otherSlot) {
    classCivilization* other = CivilizationOfSlot(otherSlot);
    if (other == nullptr || other == this || other->IsDead()) {
        return;
    }
    // Leaves only when both sides are above war. A war held by one side is still ended, but the
    // peace popup below needs both sides to have been at war.
    if (GetRelation(otherSlot) > kRelationWar && other->GetRelation(slotIndex) > kRelationWar) {
        return;
    }
    if (GetRelation(otherSlot) == kRelationWar && other->GetRelation(slotIndex) == kRelationWar) {
        PopupHooks().QueueCivilizationPopup(CivilizationPopup::PeaceMade, slotIndex, otherSlot);
    }
    SetRelation(otherSlot, kRelationAfterPeace);
    other->SetRelation(slotIndex, kRelationAfterPeace);
    peaceTurn[static_cast<size_t>(otherSlot)] = CurrentTurn();
    if ((slotIndex == g_currentPlayer || otherSlot == g_currentPlayer) && InterfaceHooks().NoticesOn()) {
        InterfaceHooks().ChooseMusic();
    }
    // Run once for each direction, so that ships already sent against the former enemy don't carry
    // on with those orders in peace.
    DropOrdersAgainst(slotIndex, otherSlot);
    DropOrdersAgainst(otherSlot, slotIndex);
}

void classCivilization::RequestTalks(int32_t otherSlot) {
    classCivilization* other = CivilizationOfSlot(otherSlot);
    classGalaxy* galaxy = GetGalaxy();
    if (other == nullptr || other == this || galaxy == nullptr) {
        return;
    }
    auto refuse = [&](const char* section, const char* key, const classCivilization& speaker) {
        ShowUnplacedMessage(speaker.portrait, GameString(section, key), "");
    };
    // The order decides which refusal is shown: a dead partner first, then the missing translator,
    // then the waiting time.
    if (other->IsDead()) {
        refuse("Diplomacy", "DeadCivsCannotSpeak", *other);
        return;
    }
    if (!KnowsTranslator(*this)) {
        refuse("Diplomacy", "CannotSpeak", *other);
        return;
    }
    const bool atWar = GetRelation(otherSlot) == kRelationWar;
    const bool diplomat = GetSuperAbility() == kSuperAbilityDiplomat;
    // The wait is 16 turns at war and 8 otherwise, halved for a diplomat. After a talk on turn 50
    // in wartime, turn 65 is refused and turn 66 opens the window.
    int32_t limit = atWar ? 16 : 8;
    if (diplomat) {
        limit /= 2;
    }
    // Allies skip the wait. Opening the window does not store a new talk turn here.
    if (galaxy->turn - lastTalkTurn[static_cast<size_t>(otherSlot)] < limit &&
        GetRelation(otherSlot) < kRelationAllied) {
        const char* key = atWar ? (diplomat ? "Trade_WarDiplomat" : "Trade_War")
                                : (diplomat ? "Trade_TooOftenDiplomat" : "Trade_TooOften");
        refuse("TradeWnd", key, *other);
        return;
    }
    PopupHooks().QueueCivilizationPopup(CivilizationPopup::TradeWindow, otherSlot, -1);
}

// ------------------------------------------------------------------------------------------------
// Messages

classCivMessage& classCivilization::TakeMessageRecord() {
    // A released record is reused before the list grows, so the log need not be in order of time.
    // The record comes back with its old contents and still marked free; the caller must fill it
    // and set inUse.
    for (auto& record : messageLog) {
        if (record->inUse == 0) {
            return *record;
        }
    }
    messageLog.push_back(std::make_unique<classCivMessage>());
    return *messageLog.back();
}

void classCivilization::PostMessage(const classCivMessage& message) {
    classCivMessage& record = TakeMessageRecord();
    ++messageLogInUse;
    // The flags are set after Assign, so the copied message can't leave the record marked free or
    // old.
    record.Assign(message);
    record.inUse = 1;
    record.isNew = 1;
    record.important = classCivMessage::IsImportantType(record.type) ? 1 : 0;
    AddToMessageHistory(record, true);
}

// Finished buildings and ships and available agents are kept out of the history, though
// PostMessage has put them in the log. Without a stamp the message's own turn is kept.
void classCivilization::AddToMessageHistory(const classCivMessage& message, bool stamp) {
    if (message.type == kMessageImprovementBuilt || message.type == kMessageShipBuilt ||
        message.type == kMessageAgentAvailable) {
        return;
    }
    messageHistory.Add(message.type, stamp ? CurrentTurn() : message.turn, message.objectId, message.text);
}

void classCivilization::PostBuildComplete(classPlanet* planet, classStarShip* ship, IPlanetImprovement* improvement,
                                          const char* improvementKey) {
    // A ship, or a missing improvement, needs no names looked up, so it goes straight on.
    // Otherwise name and icon are local strings whose pointers are good only while the call below
    // runs.
    if (ship != nullptr || improvement == nullptr) {
        PostBuildComplete(planet, ship, nullptr, nullptr, improvementKey);
        return;
    }
    const std::string name = improvement->GetStringByName("S_Name", "");
    const std::string icon = improvement->GetStringByName("S_IconName", "");
    const CPlanetImpDBRecord* record = improvement->GetRecord();
    PostBuildComplete(planet, nullptr, name.c_str(), icon.c_str(), improvementKey,
                      record != nullptr ? record->GetKey() : -1);
}

void classCivilization::PostBuildComplete(classPlanet* planet, classStarShip* ship, const char* improvementName,
                                          const char* improvementIcon, const char* improvementKey, int32_t sender) {
    classCivMessage message;
    message.objectId = planet ? planet->GetId() : -1;
    message.objectKind = 0;
    const std::string planetName = planet ? planet->GetName() : std::string();
    std::string text;
    if (ship != nullptr) {
        message.type = kMessageShipBuilt;
        // The meaning of sender follows the type: a ship's id here, the improvement's database key
        // in the other branch, or -1 if it has no record.
        message.sender = ship->GetId();
        FormatString(text, GameString("Dialog", "ShipComplete"), ship->GetName(), planetName);
        message.SetPicture(ship->GetThumbnailPath().c_str());
    } else {
        message.type = kMessageImprovementBuilt;
        message.sender = sender;
        message.SetSubject(improvementKey);
        // What the colony builds next, or that it builds nothing.
        const classColony* colony = planet != nullptr ? planet->GetColony() : nullptr;
        const std::string next = colony != nullptr ? colony->GetConstructionName() : std::string();
        // The first line is the improvement, the completion text and the planet; the second says
        // what comes next. A null name is turned into an empty one, since a std::string can't be
        // built from a null pointer.
        text = std::string(improvementName ? improvementName : "") + " " + GameString("Dialog", "CompletedOn") + " " +
               planetName + ".\n" +
               (next.empty() ? std::string(GameString("SocialProjects", "NowIdle"))
                             : std::string(GameString("SocialProjects", "NowBuilding")) + " " + next);
        message.SetPicture(improvementIcon);
    }
    message.SetText(text.c_str());
    PostMessage(message);
}

void classCivilization::AgeMessages() {
    constexpr int32_t kShownTurns = 2;
    for (auto& record : messageLog) {
        const classColony* colony =
            record->objectId >= 0 && record->objectId < kMaxPlanets ? ColonyOfPlanet(record->objectId) : nullptr;
        if (colony != nullptr && colony->owner != slotIndex && record->type != kMessagePlanetLost) {
            // A message about a planet whose colony now has another owner is out of date. Age 3 is
            // over the limit, so it is released in this same pass; the notice of the planet's loss
            // is spared.
            record->age = 3;
        }
        if (record->inUse == 0) {
            continue;
        }
        // A message at age 0 is raised to 1, 2 and 3 by three calls and released by the fourth.
        // The record stays in the list, marked free, for TakeMessageRecord to reuse.
        if (record->age > kShownTurns) {
            record->inUse = 0;
            record->age = 0;
            messageLogInUse = messageLogInUse > 0 ? messageLogInUse - 1 : 0;
            record->positionX = -1.0f;
            record->positionY = -1.0f;
            record->link = 0;
        } else {
            ++record->age;
        }
    }
}

// The pointers lead into the log's own records, which may be released and filled with another
// message later, so don't keep them across turns. The new flag is not cleared: a second call gives
// the same messages again.
std::vector<classCivMessage*> classCivilization::GetNewMessages() {
    std::vector<classCivMessage*> fresh;
    for (auto& record : messageLog) {
        if (record->inUse != 0 && record->isNew != 0) {
            fresh.push_back(record.get());
        }
    }
    return fresh;
}

std::optional<CivMessageRecord> classCivilization::GetMessageHistoryEntry(int32_t index) const {
    // A negative index has to be caught before the cast, which would turn it into a huge position.
    return index >= 0 ? messageHistory.At(static_cast<size_t>(index)) : std::nullopt;
}

// ------------------------------------------------------------------------------------------------
// Influence

int32_t classCivilization::CalcInfluence() {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t ability = GetAbilityBonus(kAbilityInfluence);
    uint32_t sum = 0;
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || !planet->IsActive() || planet->GetOwner() != slotIndex) {
            continue;
        }
        const int32_t v = planet->GetBaseInfluence();
        // Whole-number arithmetic: a base of 15 with an ability of 10 gains 1, not 1.5, and counts
        // 16. A planet that a negative ability pushes below zero adds nothing.
        const int32_t c = v + v * ability / 100;
        sum += c > 0 ? static_cast<uint32_t>(c) : 0u;
    }
    // Popularity acts in steps of 100 on a base factor of 10: with 250 the factor is 12, so a sum
    // of 40 gives 480. The total is stored as well as returned.
    influenceTotal = static_cast<int32_t>(sum * (static_cast<uint32_t>(GetPopularity()) / 100u + 10u));
    return influenceTotal;
}

float classCivilization::GetInfluencePressure(int32_t row, int32_t column, int32_t bonus) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 0.0f;
    }
    const CZocMap& zoc = mapper->GetZocMap();
    // The map takes the column first, while this method takes the row first.
    float own = zoc.GetInfluence(column, row, slotIndex);
    const int32_t owner = zoc.GetOwner(column, row);
    if (owner == slotIndex) {
        // In an own sector the result is the strongest other layer divided by the own influence:
        // 10 against 40 gives 0.25, so a higher value means a closer rival. Without own influence
        // a tiny value stands in for the division by zero.
        float strongest = 0.0f;
        for (int32_t layer = 0; layer < kZocLayers; ++layer) {
            if (layer != slotIndex) {
                strongest = std::max(strongest, zoc.GetInfluence(column, row, layer));
            }
        }
        return own <= 0.0f ? 0.000001f : strongest / own;
    }
    if (bonus > 0) {
        // Both divisions drop their remainders before the sum: a bonus of 150 and a loyalty of 250
        // give (1 + 2) * 4 = 12, while a bonus below 100 adds nothing itself.
        own += static_cast<float>((bonus / 100 + GetAbilityBonus(kAbilityLoyalty) / 100) * 4);
    }
    const float theirs = zoc.GetInfluence(column, row, owner);
    // In another's sector the value falls toward 1 as the own influence catches up, and it stays 1
    // beyond that. With 20 against 50 it is 2.5; with none at all the large constant avoids a
    // division by zero.
    if (own > theirs) {
        return 1.0f;
    }
    return own <= 0.0f ? 99999.9f : theirs / own;
}
