// The computer players' help for their friends (main thread, after the computer moves) and their
// surrender when all is lost.
#include "AI/AIDiplomacySupport.h"
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetSurface.h"
#include "Foundation/FormatString.h"
#include "Rules/SuperAbilities.h"
#include "Ships/StarShip.h"

#include <cstdlib>

using namespace ai;

namespace {

// These codes reach pendingWar only when the target is the human player, through
// ScheduleWarWithCode. They tell apart defending an ally, joining an ally's war, and a war in
// which money may change hands.
constexpr int32_t kWarCodeDefendAlly = 3;
constexpr int32_t kWarCodeJoinAlly = 4;
constexpr int32_t kWarCodePaid = 5;
constexpr uint32_t kAnnounceHelpsPlayer = 73;
constexpr uint32_t kAnnounceGoesToWar = 74;
constexpr uint32_t kAnnounceHelpsPlayerNoWar = 75;
constexpr int32_t kShipsToGive = 4;
constexpr size_t kHistoryColonyTable = 2;

// The civilization schedules war on the target; toward the human player with the given code.
void ScheduleWarWithCode(classCivilization& civ, classCivilization& target, int32_t humanCode) {
    // The code is written after ScheduleWarDeclaration, so whatever that call leaves in the slot,
    // the code is the value that remains.
    civ.ScheduleWarDeclaration(&target);
    if (IsHuman(&target)) {
        civ.pendingWar[static_cast<size_t>(target.slotIndex)] = humanCode;
    }
}

// Reads a's relation toward b; the opposite entry is not consulted, so the order of the arguments
// matters.
bool AtWar(const classCivilization& a, const classCivilization& b) {
    return a.GetRelation(b.slotIndex) == kRelationWar;
}

} // namespace

namespace ai {

void ShowSpeakerMessage(const classCivilization& speaker, const std::string& text) {
    // A speaker without raceMusic gets a track name built from its slot, so slot 3 asks for Race3.
    const std::string music = speaker.raceMusic.empty() ? FormatText("Race%lu", speaker.slotIndex) : speaker.raceMusic;
    PopupHooks().QueueAlienGreeting(speaker.portrait, text, music, speaker.slotIndex, -1, -1);
}

} // namespace ai

// Weighs the might on both sides, then walks the major slots for a civilization C to act against
// on the ally's behalf. For each C the ways of helping are tried in a fixed order, and nearly all
// end the call when they fire. Chance draws stand inside the conditions, so reordering the tests
// changes how many draws are made.
void classCivilization::OfferAllyHelp(classCivilization* ally) {
    classCivilization* A = ally;
    if (!IsLiving(A) || A->civType != kCategoryMajor || A == this || A->GetRelation(slotIndex) < 5 ||
        A->civType == kCategoryMonsters) {
        return;
    }
    const uint32_t Am = Might(A);
    const uint32_t AE = A->CalcEnemyMight();
    const uint32_t Sm = Might(this);
    const uint32_t SE = CalcEnemyMight();
    const int32_t sS = GetMilitaryStrengthRating();
    // W is the candidate for a hired third party. The human player is never hired, so W becomes
    // null in that case and every later use has to test for it.
    classCivilization* W = FindStrongestOtherCivilization();
    if (IsHuman(W)) {
        W = nullptr;
    }
    classCivilization* X = CivilizationOfSlot(A->FindStrongestEnemy());
    // W's might counts only if it is not the ally's strongest enemy; otherwise the enemy's own
    // strength would be added to the friendly side.
    const uint32_t Wm = W != nullptr && X != nullptr && W != X ? Might(W) : 0;
    // Help is refused when the ally's enemies exceed twice the joined might: with Wm 40, Sm 60 and
    // Am 50 the limit is 300, so 301 is too much. A weak or itself threatened helper also stays
    // out. A Patron ally is excused from the lower bound on enemiesMight.
    if (AE > 2 * (Wm + Sm + Am) || sS < 30 || SE > 50 ||
        (static_cast<uint32_t>(A->enemiesMight) < 50 && A->GetSuperAbility() != kSuperAbilityPatron) ||
        (threatLevel > 30 && X != nullptr && !IsHuman(X))) {
        return;
    }
    // With f set, civilizations the ally is not at war with are considered as well.
    const bool f = A->GetSuperAbility() == kSuperAbilityPatron || A->GetSuperAbility() == kSuperAbilityDiplomat;
    const bool allyIsHuman = IsHuman(A);
    // A human ally gets the help message, except when helpNeedsNoWar is set and the ally already
    // fights C. In that case the general war message follows, unless C is the human player. Each
    // path that announces sets allysEnemy and helpedAlly first.
    auto announce = [&](classCivilization& C, bool helpNeedsNoWar) {
        if (allyIsHuman && (!helpNeedsNoWar || !AtWar(*A, C))) {
            Announce(kAnnounceHelpsPlayer);
        } else if (!IsHuman(&C)) {
            Announce(kAnnounceGoesToWar);
        }
    };
    // Dereferences W without a test, so callers must have passed willingThirdParty before.
    auto paidCoalition = [&](classCivilization& C, bool helpNeedsNoWar) {
        allysEnemy = &C;
        helpedAlly = A;
        announce(C, helpNeedsNoWar);
        ScheduleWarWithCode(*this, C, kWarCodeJoinAlly);
        ScheduleWarWithCode(*W, C, kWarCodePaid);
        W->AddMoney(2000);
        // The 2000 that W receives is covered either way: by the ally alone if it holds more than
        // 2000, otherwise 1500 from this civilization and 500 from the ally.
        if (A->treasury > 2000) {
            A->AddMoney(-2000);
        } else {
            AddMoney(-1500);
            A->AddMoney(-500);
        }
    };
    auto join = [&](classCivilization& C) {
        helpedAlly = A;
        allysEnemy = &C;
        announce(C, false);
        ScheduleWarWithCode(*this, C, kWarCodeJoinAlly);
    };
    const int32_t turn = Turn();
    for (int32_t i = 0; i < kMaxMajorCivs; ++i) {
        classCivilization* C = CivilizationOfSlot(i);
        if (!IsLiving(C) || C == this || C == A) {
            continue;
        }
        const int32_t toC = GetRelation(i);
        const int32_t toA = GetRelation(A->slotIndex);
        if (toC >= 6 || toC == kRelationWar || !(AtWar(*A, *C) || f)) {
            continue;
        }
        // A civilization liked better than the ally is spared as long as it has eliminated nobody:
        // toC 5 against toA 4 skips it, but one elimination lifts that protection.
        if (toC > toA && C->civsEliminated == 0) {
            continue;
        }
        const uint32_t Cm = Might(C);
        // warDeclaredTurn can be negative, so abs turns it into a plain turn number before the gap
        // of more than 10 turns is measured.
        if (A->GetRelation(slotIndex) >= kRelationAllied && AtWar(*A, *C) &&
            turn - std::abs(warDeclaredTurn[static_cast<size_t>(i)]) > 10 && DrawBelow(20) == 4) {
            helpedAlly = A;
            ScheduleWarWithCode(*this, *C, kWarCodeDefendAlly);
            if (allyIsHuman) {
                std::string text;
                FormatString(text, GameString("Diplomacy", "DefendHumanAlly"), C->displayName);
                ShowSpeakerMessage(*this, text);
            }
            return;
        }
        // The sign matters here: only a positive war turn of C against the ally makes it
        // dangerous, whereas the test above ignores the sign.
        const bool dangerous = C->warDeclaredTurn[static_cast<size_t>(A->slotIndex)] > 0 || C->civsEliminated > 2;
        if (!dangerous && !(turn > 60 && f && !allyIsHuman && A->GetRelation(i) <= 5)) {
            continue;
        }
        if (C->civsEliminated > 1 && DrawBelow(20) == 5 && Sm + Am > Cm) {
            ScheduleWarWithCode(*this, *C, kWarCodeJoinAlly);
            allysEnemy = C;
            helpedAlly = A;
            announce(*C, false);
            return;
        }
        // W must be neither side of the conflict, must not already fight C, and must be strong
        // enough. The treasury tested is this civilization's own, even though the ally may end up
        // paying.
        auto willingThirdParty = [&](int32_t highestRelation, int32_t treasuryNeeded) {
            return W != nullptr && W != C && W != A && W->GetRelation(i) <= highestRelation &&
                   W->GetRelation(i) != kRelationWar && W->GetMilitaryStrengthRating() > 100 &&
                   treasury > treasuryNeeded;
        };
        // Counting its own might three times accepts fights the previous branch refuses: with Sm
        // 20, Am 30 and Cm 80, the plain sum 50 is too small but 90 suffices.
        if (C->civsEliminated > 1 && DrawBelow(20) == 5 && 3 * Sm + Am > Cm && willingThirdParty(5, 2000)) {
            paidCoalition(*C, true);
            return;
        }
        // This branch does not return, so the later branches and the remaining slots can still act
        // in the same call. The ally's 500 changes hands only when C is not the human player.
        if (!allyIsHuman && A->GetSuperAbility() == kSuperAbilityPatron && Cm < 2 * Sm && A->GetRelation(i) <= 4 &&
            A->treasury > 500 && DrawBelow(30) == 1 && A->intelligence > 60) {
            allysEnemy = C;
            helpedAlly = A;
            if (!IsHuman(C)) {
                AddMoney(500);
                A->AddMoney(-500);
            }
            ScheduleWarWithCode(*this, *C, kWarCodePaid);
        }
        if (intelligence > 50 && sS > 150 && Sm > Cm && toA >= 6 && toC < 5 && DrawBelow(20) == 5) {
            allysEnemy = C;
            helpedAlly = A;
            if (allyIsHuman) {
                Announce(AtWar(*A, *C) ? kAnnounceHelpsPlayer : kAnnounceHelpsPlayerNoWar);
            } else if (!IsHuman(C)) {
                Announce(kAnnounceGoesToWar);
            }
            ScheduleWarWithCode(*this, *C, kWarCodeDefendAlly);
            return;
        }
        // Here this civilization stays out of the war itself: W fights alone and gets 4000, half
        // from the ally and half from this civilization.
        if (C->civsEliminated > 0 && DrawBelow(20) == 5 && intelligence >= 65 && W != nullptr && W != C && W != A &&
            W->enemiesMight == 0 && W->GetRelation(i) <= 5 && W->GetRelation(i) != kRelationWar &&
            W->GetMilitaryStrengthRating() > 100 && treasury > 1500 && A->treasury > 1500) {
            ScheduleWarWithCode(*W, *C, kWarCodePaid);
            W->AddMoney(4000);
            A->AddMoney(-2000);
            AddMoney(-2000);
            return;
        }
        // Ships instead of war: its own enemies must amount to less than half its might, and the
        // ally must be weaker than C.
        if (2 * SE < Sm && Am < Cm && DrawBelow(15) == 10) {
            GiveShipsTo(*A, *C);
            return;
        }
        // A draw below civsEliminated + 1 can be at most civsEliminated, so exceeding 2 takes at
        // least three eliminations. With exactly three, only the draw 3 passes.
        if (DrawBelow(static_cast<uint32_t>(C->civsEliminated) + 1) > 2 && DrawBelow(10) == 2 &&
            Wm + 3 * Sm + Am > Cm && willingThirdParty(7, 2000)) {
            paidCoalition(*C, false);
            return;
        }
        // By the same reckoning, exceeding 4 takes at least five eliminations.
        if (DrawBelow(static_cast<uint32_t>(C->civsEliminated) + 1) > 4 && DrawBelow(10) == 2 &&
            Wm + 4 * Sm + Am > Cm && toC < 6 && toA > 5) {
            join(*C);
            return;
        }
        // The last resort has no chance draw: for a Diplomat ally the relation and might tests
        // alone decide.
        if (A->GetSuperAbility() == kSuperAbilityDiplomat && Cm < 2 * Sm && toC < 6 && toA > 5) {
            join(*C);
            return;
        }
    }
}

void classCivilization::GiveShipsTo(classCivilization& ally, classCivilization& enemy) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    int32_t given = 0;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr && given < kShipsToGive;) {
        // The successor is fetched before the ship changes owner, so the walk does not depend on
        // the node after the transfer.
        classStarShip* next = static_cast<classStarShip*>(ship->GetNext());
        if (ship->GetOwner() == slotIndex && !ship->IsOnTradeRoute() && !ship->IsStarbase() && !ship->IsFleet() &&
            !ship->IsInFleet() && !ship->IsDestroyed() && ship->IsActive() && ship->GetAttack(-1) > 2) {
            ship->SetToNewOwner(ally.slotIndex);
            // Tied to the first ship handed over, the message appears once, and not at all when no
            // ship qualifies.
            if (given == 0 && IsHuman(&ally)) {
                std::string text;
                FormatString(text, GameString("Diplomacy", "HelpMessage"), enemy.displayName);
                ShowSpeakerMessage(*this, text);
            }
            ++given;
        }
        ship = next;
    }
}

// Passes through a chain of reasons to fight on, then picks a recipient, hands over through
// SurrenderTo and announces the result. Each early return leaves the civilization in play until
// the next call.
void classCivilization::ConsiderSurrender() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || GameOption(4) == 0 || Turn() < 200 || civType != kCategoryMajor) {
        return;
    }
    const uint32_t M = Might(this);
    const uint32_t E = CalcEnemyMight();
    // The colony counts the statistics history recorded for the previous turn.
    const int32_t previous = Turn() - 1;
    auto coloniesOf = [previous](const classCivilization& civ) {
        return previous >= 0 && previous < kHistoryTurns
                   ? static_cast<uint32_t>(civ.history[kHistoryColonyTable][static_cast<size_t>(previous)])
                   : 0u;
    };
    const uint32_t h = coloniesOf(*this);
    uint32_t sum = 0;
    uint32_t n = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* other = CivilizationOfSlot(slot);
        if (IsLiving(other) && other != this && other->civType == kCategoryMajor &&
            other->GetRelation(slotIndex) == kRelationWar) {
            sum += coloniesOf(*other);
            ++n;
        }
    }
    // Comparing n * h with sum compares the own colony count with the enemies' average without
    // dividing. Against three enemies with 10, 6 and 8 colonies, 9 own colonies give 27 against
    // 24, which is above average.
    const uint32_t Q = n * h;
    // Besides ending the call when no enemy has recorded colonies, this keeps the division by sum
    // below from dividing by zero.
    if (sum == 0) {
        return;
    }
    const int32_t rating = GetMilitaryStrengthRating();
    classCivilization* X = CivilizationOfSlot(FindStrongestEnemy());
    // A civilization without territory share and with at most half its enemies' might skips these
    // reasons to hold out.
    if (territoryShare > 0 || 2 * M > E) {
        if (X == nullptr || std::abs(warDeclaredTurn[static_cast<size_t>(X->slotIndex)]) < 20 || Q > sum ||
            (GetEconomicStrengthRating() > 80 && rating > 60) || rating > 30) {
            return;
        }
        // The remainders 36 to 99 refuse, 64 of 100 values; for raceID 1 below it is 39 to 99, 61
        // of 100.
        if (raceID == 0 && M > 50 && Draw() % 100 > 35) {
            return;
        }
        if (raceID == 1 && M > 100 && Draw() % 100 > 38) {
            return;
        }
    }
    // The combat score: the people the civilization lost with its ships (statistic kind 23).
    if (summaryRecords.soldiersKilled < 2500 && M > 100) {
        return;
    }
    // With 2 own colonies against two enemies holding 25 together, Q is 4 and the share 400 / 25 =
    // 16, under the bound of 20.
    const bool hopeless = (Q * 100 / sum < 20 && rating < 10) || (territoryShare < 5 && 5 * M < E);
    const bool beaten =
        X != nullptr && Turn() - std::abs(X->warDeclaredTurn[static_cast<size_t>(slotIndex)]) > 20 && rating < 10;
    if (!(beaten || hopeless) || Draw() % 5 != 1) {
        return;
    }
    // The recipient is sought in three steps: a drawn slot, then the owner of the planet with
    // HallOfEmpathy unless an agent sits on its tile, then the strongest enemy. A drawn
    // civilization that fails the check below ends the call; no substitute is sought.
    classCivilization* T = CivilizationOfSlot(static_cast<int32_t>(Draw() % 13));
    if (T == nullptr || T == this) {
        T = nullptr;
        const auto found = galaxy->wondersByName.find("HallOfEmpathy");
        if (found != galaxy->wondersByName.end() && found->second.planetIndex < kMaxPlanets) {
            classPlanet* planet = galaxy->planets[static_cast<size_t>(found->second.planetIndex)];
            CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
            classCivilization* owner = planet ? CivilizationOfSlot(planet->GetOwner()) : nullptr;
            if (owner != nullptr && owner != this && surface != nullptr &&
                !surface->HasAgent(found->second.column, found->second.row)) {
                T = owner;
            }
        }
    }
    if (T == nullptr) {
        T = X;
    }
    if (T == nullptr || T == this || !IsLiving(T) || T->civType != kCategoryMajor) {
        return;
    }
    if (X != nullptr && X->warDeclaredTurn[static_cast<size_t>(slotIndex)] > 0) {
        ++X->civsEliminated;
    }
    bool toAlly = false;
    // If the recipient is an enemy, a living ally takes its place. The loop does not stop at the
    // first, so of allies in slots 2 and 5, slot 5 is chosen.
    if (GetRelation(T->slotIndex) == kRelationWar) {
        for (int32_t j = 0; j < kMaxMajorCivs; ++j) {
            classCivilization* ally = CivilizationOfSlot(j);
            if (IsLiving(ally) && ally != this && GetRelation(j) >= kRelationAllied) {
                T = ally;
                toAlly = true;
            }
        }
    }
    // Read before SurrenderTo, so the announcement is chosen from the relations that held before
    // the surrender.
    const classCivilization* human = HumanCivilization();
    const bool atWarWithHuman = human != nullptr && GetRelation(human->slotIndex) == kRelationWar;
    const int32_t humanWarTurn = human ? std::abs(warDeclaredTurn[static_cast<size_t>(human->slotIndex)]) : 0;
    SurrenderTo(T->slotIndex);
    uint32_t code = 0;
    if (toAlly) {
        code = IsHuman(T) ? 16 : 17;
    } else if (atWarWithHuman) {
        // A war with the human player declared on turn 240 gives code 12 on turn 250, since 10 is
        // below 15, and code 11 from turn 255 on.
        code = IsHuman(T) ? 9 : Turn() - humanWarTurn < 15 ? 12 : 11;
    } else {
        code = IsHuman(T) ? 14 : 15;
    }
    Announce(code);
}
