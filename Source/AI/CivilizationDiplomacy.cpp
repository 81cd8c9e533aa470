// The computer players' diplomacy on the planner thread: the relation step toward the relation
// target, war declarations recorded for the main thread, alliances and calls for help, tribute,
// peace and share treaties.
#include "AI/AIDiplomacySupport.h"
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace ai;

namespace {

constexpr int32_t kProposalPeace = 8;
constexpr int32_t kProposalTribute = 9;
constexpr int32_t kProposalTeamUp = 12;
constexpr int32_t kProposalFlattery = 13;
constexpr int32_t kProposalHelp = 18;
constexpr int32_t kWarCodeMilitary = 1;
constexpr int32_t kWarCodeOther = 2;
constexpr int32_t kWarCodeAscension = 8;

// Alignment classes of the alliance rules: 99 good, 1 evil, 50 between (own and other bounds).
int32_t OwnClass(int32_t score) {
    return score > 65 ? 99 : score < 35 ? 1 : 50;
}
int32_t OtherClass(int32_t score) {
    return score > 60 ? 99 : score < 40 ? 1 : 50;
}

// Both relations drop one level, written directly.
void DropBoth(classCivilization& a, classCivilization& b) {
    a.relations[static_cast<size_t>(b.slotIndex)] = std::max(a.GetRelation(b.slotIndex) - 1, 0);
    b.relations[static_cast<size_t>(a.slotIndex)] = std::max(b.GetRelation(a.slotIndex) - 1, 0);
}

// The income of the trade routes between two civilizations, both ways.
int64_t RouteIncomeBetween(classCivilization& a, classCivilization& b) {
    return static_cast<int64_t>(a.GetRouteValueTo(b.slotIndex)) + b.GetRouteValueTo(a.slotIndex);
}

} // namespace

namespace ai {

bool HumanKnowsTranslator() {
    classCivilization* human = HumanCivilization();
    return human != nullptr && human->HasTechNamed("UniversalTranslator");
}

void ShowIntelMessage(const char* section, const char* key, const std::string& first, const std::string& second,
                      const std::string& third, const std::string& sound) {
    std::string text;
    FormatString(text, GameString(section, key), first, second, third);
    PopupHooks().QueueMessageBoxAt("gfx\\intel.png", text, sound, false, -1.0f, -1.0f, -1.0f);
}

void MakeAlliesMakePeace(classCivilization& s, classCivilization& o, int32_t lastSlot) {
    for (int32_t j = 0; j <= lastSlot; ++j) {
        if (CivilizationOfSlot(j) == nullptr) {
            continue;
        }
        if (s.GetRelation(j) >= kRelationAllied && o.GetRelation(j) == kRelationWar && DrawBelow(5) == 1) {
            o.MakePeace(j);
        }
        if (o.GetRelation(j) >= kRelationAllied && s.GetRelation(j) == kRelationWar && DrawBelow(5) == 1) {
            s.MakePeace(j);
        }
    }
}

} // namespace ai

void classCivilization::ConductDiplomacy() {
    ChooseWarTarget();
    SelectInvasionTargets();
    const int32_t turn = Turn();
    const int32_t year = Year();
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* other = CivilizationOfSlot(slot);
        if (!IsLiving(other) || other == this || GetRelation(slot) == kRelationNotMet) {
            continue;
        }
        if (DrawBelow(static_cast<uint32_t>(intelligence + 50)) <= 15) {
            continue;
        }
        OfferAllyHelp(other);
        DemandTributeFrom(other);
        ConsiderEndingWar(other);
        TradeTechnologies(other);
        ConsiderShareTreaties(other);
        SeekAllies(other);

        const int32_t rel = GetRelation(slot);
        if (turn <= 10 || rel == kRelationWar || rel >= kRelationAllied ||
            std::abs(turn - peaceTurn[static_cast<size_t>(slot)]) < 21) {
            continue;
        }
        const int32_t t = CalcRelationTarget(other);
        relationTarget[static_cast<size_t>(slot)] = t;
        if (IsHuman(other)) {
            DebugMessage("Eval");
        }
        const uint32_t M = Might(this);
        const uint32_t E = static_cast<uint32_t>(enemiesMight);
        const uint32_t Om = Might(other);
        if (t == 1 && rel == 2 && year > 2228 && Scaled(M, 0.75) > E + Om && M > 100 && DrawBelow(10) == 1) {
            ScheduleWarDeclaration(other);
            continue;
        }
        if (aggression > 2 && t == 1 && rel < 6 && turn > 120 && Scaled(M, 0.6) > E + Om && M > 200 &&
            DrawBelow(15) == 3) {
            ScheduleWarDeclaration(other);
            continue;
        }
        if (rel != 2 && t < rel) {
            const bool draw = DrawBelow(10) == 1;
            if (draw || t - rel < -1) {
                if (IsHuman(other)) {
                    LowerRelation(slot);
                } else {
                    SetRelation(slot, rel - 1);
                }
            }
        } else if (t > rel && rel != 8) {
            if (DrawBelow(5) == 1 && (rel < 7 || (year >= 2230 && DrawBelow(100) > static_cast<uint32_t>(t)))) {
                if (IsHuman(other)) {
                    RaiseRelation(slot);
                } else if (rel == 7) {
                    if (year > 2232) {
                        SetRelation(slot, 8);
                    }
                } else {
                    SetRelation(slot, rel + 1);
                }
            }
        }
    }
}

void classCivilization::ScheduleWarDeclaration(classCivilization* other) {
    if (other == nullptr || other == this) {
        return;
    }
    int32_t& code = pendingWar[static_cast<size_t>(other->slotIndex)];
    if (code == 0) {
        code = EvalMilitaryFactor(other) < EvalEthicsFactor(other) ? kWarCodeMilitary : kWarCodeOther;
    }
    if (other->CountAscensionCrystals() > 0) {
        code = kWarCodeAscension;
    }
}

void classCivilization::DeclarePendingWars() {
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const int32_t code = pendingWar[static_cast<size_t>(slot)];
        classCivilization* other = CivilizationOfSlot(slot);
        if (code == 0 || other == nullptr) {
            continue;
        }
        pendingWar[static_cast<size_t>(slot)] = 0;
        // A civilization never met cannot be warred on: the declaration is dropped.
        if (GetRelation(slot) == kRelationNotMet) {
            continue;
        }
        if (IsHuman(other) && other->HasTechNamed("UniversalTranslator")) {
            Announce(static_cast<uint32_t>(code));
        }
        DeclareWarOn(slot);
    }
}

void classCivilization::SeekAllies(classCivilization* other) {
    if (!IsLiving(other) || DrawBelow(20) > 10) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    const int32_t year = Year();
    const int32_t own = OwnClass(alignmentScore);
    const int32_t theirs = OtherClass(other->alignmentScore);
    const int32_t leader = galaxy ? galaxy->GetLeadingCivilization() : -1;
    const int32_t o = other->slotIndex;
    const int32_t theirRelation = other->GetRelation(slotIndex);

    if (helpRequestYear[static_cast<size_t>(o)] != year && theirRelation > 5 &&
        GetCivilizationPowerScore(*other) > 200 && DrawBelow(6) == 2) {
        classCivilization* enemy = CivilizationOfSlot(FindStrongestEnemy());
        if (enemy != nullptr && Might(enemy) > 2 * Might(this) + 50) {
            if (IsHuman(other)) {
                if (other->HasTechNamed("UniversalTranslator")) {
                    helpRequestYear[static_cast<size_t>(o)] = year;
                    PopupHooks().QueueTradeProposal(slotIndex, kProposalHelp);
                }
            } else {
                helpRequestYear[static_cast<size_t>(o)] = year;
                if (classStarShip* ship = other->PickShipToGive()) {
                    ship->SetToNewOwner(slotIndex);
                }
                if (other->treasury > 1000 && treasury < 100) {
                    other->AddMoney(-300);
                    AddMoney(300);
                }
            }
        }
    }
    if (civType != kCategoryMajor) {
        return;
    }
    if (!IsHuman(other) && theirRelation < 9 && theirRelation > 6 &&
        (other->HasTechNamed("Alliances") || HasTechNamed("Alliances"))) {
        const bool leaderNotEnemy = other->FindStrongestEnemy() != leader && FindStrongestEnemy() != leader;
        const bool ally = (year > 2232 && own == 99 && theirs == 99 && DrawBelow(5) == 1) ||
                          (year > 2234 && own >= 50 && theirs >= 50 && DrawBelow(10) == 1 && leaderNotEnemy) ||
                          (year > 2234 && DrawBelow(30) == 1 && leaderNotEnemy);
        if (ally) {
            SetRelation(o, kRelationAllied);
            other->SetRelation(slotIndex, kRelationAllied);
            return;
        }
    }
    if (DrawBelow(30) == 1 && IsHuman(other) && o == leader && year > 2227 && theirs <= 50) {
        if (proposalYear[static_cast<size_t>(o)] != year && theirRelation > 2 &&
            grudge[static_cast<size_t>(o)] < 1.2f && other->HasTechNamed("UniversalTranslator")) {
            PopupHooks().QueueTradeProposal(slotIndex, kProposalFlattery);
            proposalYear[static_cast<size_t>(o)] = year;
        }
        return;
    }
    if (DrawBelow(16) == 2 && IsHuman(other) && o != leader && slotIndex != leader && year > 2229 && own == theirs &&
        theirRelation > 4 && proposalYear[static_cast<size_t>(o)] != year && GetRelation(leader) < 9 &&
        other->HasTechNamed("UniversalTranslator")) {
        PopupHooks().QueueTradeProposal(slotIndex, kProposalTeamUp);
        proposalYear[static_cast<size_t>(o)] = year;
    }
}

void classCivilization::DemandTributeFrom(classCivilization* other) {
    if (other == nullptr || civType != kCategoryMajor || other == this || Might(this) < 30) {
        return;
    }
    const uint32_t alignmentBound = static_cast<uint32_t>(alignmentScore) + 1;
    if (DrawBelow(alignmentBound) > 30) {
        return;
    }
    const uint32_t sS = static_cast<uint32_t>(GetMilitaryStrengthRating());
    const uint32_t oS = static_cast<uint32_t>(other->GetMilitaryStrengthRating());
    const uint32_t sE = static_cast<uint32_t>(GetEconomicStrengthRating());
    const uint32_t oE = static_cast<uint32_t>(other->GetEconomicStrengthRating());
    if (sS < 100 || DrawBelow(alignmentBound) + 20 > 50) {
        return;
    }
    if (alignmentScore > 50 && other->alignmentScore > 50 && DrawBelow(5) > 2) {
        return;
    }
    const int32_t rel = GetRelation(other->slotIndex);
    if (oS > 100 || rel <= 2 || rel >= 9) {
        return;
    }
    const uint32_t w = static_cast<uint32_t>(std::pow(2.0 * rel, 1.7));
    if (DrawBelow(w) > 20) {
        return;
    }
    const int32_t year = Year();
    int32_t& theirYear = other->proposalYear[static_cast<size_t>(slotIndex)];
    if (theirYear > year) {
        theirYear = 0;
    }
    if (theirYear == year) {
        return;
    }
    const double q = 1.0 + 5.0 * static_cast<double>(RouteIncomeBetween(*this, *other)) / (grossIncome + 1.0);
    if (q > 1.05 && DrawBelow(3) != 0) {
        return;
    }
    double d = other->GetDiplomacyRatio(this);
    d = d > 0.0 ? std::sqrt(d) : 1.0;
    const uint32_t a = static_cast<uint32_t>(1.1 * sS + sE);
    const uint32_t b = static_cast<uint32_t>(std::pow(q, 1.2) * d * (1.1 * oS + oE));
    if (!(1.5 * b < a)) {
        return;
    }
    theirYear = year;
    const std::string& sName = displayName;
    const std::string& oName = other->displayName;
    if (IsHuman(other)) {
        if (other->HasTechNamed("UniversalTranslator")) {
            PopupHooks().QueueTradeProposal(slotIndex, kProposalTribute);
        } else if (other->GetRelation(slotIndex) > 2) {
            DropBoth(*this, *other);
        }
        return;
    }
    const int32_t T = other->treasury;
    if (T > 0) {
        int32_t x = static_cast<int32_t>(DrawBelow(static_cast<uint32_t>(T)) / 5);
        if (other->civType == kCategoryMinorRace) {
            x *= 4;
        }
        if (x > 0.5 * T && 2 * b + 10 > a && DrawBelow(5) == 1) {
            if (DrawBelow(10) == 2) {
                ShowIntelMessage("EventScreen", "Report_Tribute_4", oName, sName);
            }
            DebugMessage("AI: %s told the %s to kiss off in response to a tribute demand.", oName.c_str(),
                         sName.c_str());
            if (DrawBelow(5) > 2) {
                DropBoth(*this, *other);
            }
        } else if (DrawBelow(3) == 1 || other->civType == kCategoryMinorRace) {
            AddMoney(x + 100);
            other->AddMoney(-x);
            if (DrawBelow(6) == 2) {
                ShowIntelMessage("EventScreen", "Report_Tribute_2", oName, sName);
            }
            DebugMessage("AI: %s blackmailed %s for $ %d!", sName.c_str(), oName.c_str(), x);
        }
        return;
    }
    if (other->GetRelation(slotIndex) > 2) {
        DropBoth(*this, *other);
        if (DrawBelow(12) == 2) {
            ShowIntelMessage("EventScreen", "Report_Tribute_3", oName, sName, sName);
        }
        DebugMessage("AI: %s blackmailed %s. But they were too poor to pay so relations have deteriorated!",
                     sName.c_str(), oName.c_str());
    } else {
        ScheduleWarDeclaration(other);
        if (DrawBelow(2) == 1) {
            ShowIntelMessage("EventScreen", "Report_Tribute_1", sName, oName, oName);
        }
        DebugMessage("AI: %s blackmailed %s. But they were too poor to pay so relations have deteriorated! They are "
                     "now at war!",
                     sName.c_str(), oName.c_str());
    }
}

void classCivilization::ConsiderEndingWar(classCivilization* other) {
    if (other == nullptr || other->GetRelation(slotIndex) != kRelationWar) {
        return;
    }
    if (raceID == kRaceKeshVarin || other->raceID == kRaceKeshVarin || civType == kCategoryMonsters ||
        other->civType == kCategoryMonsters) {
        return;
    }
    const int32_t o = other->slotIndex;
    const float g = grudge[static_cast<size_t>(o)];
    if (g > 3.0f || other->grudge[static_cast<size_t>(slotIndex)] > 3.0f) {
        return;
    }
    // A grudge below 1 truncates g^5 to 0: it counts as no grudge (a bound of 1) rather than a
    // division by zero.
    const uint32_t x = std::max<uint32_t>(1, static_cast<uint32_t>(std::pow(static_cast<double>(g), 5.0)));
    if (DrawBelow(x) != 0) {
        return;
    }
    const int32_t turn = Turn();
    const uint32_t M = Might(this);
    const uint32_t Om = Might(other);
    if (std::abs(turn - std::abs(warDeclaredTurn[static_cast<size_t>(o)])) < 2 * SectorsAcross() + 18 ||
        (M > 4 * Om && intelligence >= 80)) {
        return;
    }
    for (int32_t j = 0; j < kMaxMajorCivs; ++j) {
        if ((GetRelation(j) >= kRelationAllied && other->GetRelation(j) == kRelationWar) ||
            (other->GetRelation(j) >= kRelationAllied && GetRelation(j) == kRelationWar)) {
            if (DrawBelow(5) == 1) {
                return;
            }
        }
    }
    if (CalcRelationTarget(other) == 1 || DrawBelow(5) <= static_cast<uint32_t>(other->civsEliminated)) {
        return;
    }
    if (IsHuman(other)) {
        if (DrawBelow(10) == 4) {
            PopupHooks().QueueTradeProposal(slotIndex, kProposalPeace);
        }
        return;
    }
    classCivilization* human = HumanCivilization();
    const bool humanWatches = human != nullptr && human->espionagePoints[static_cast<size_t>(slotIndex)] > 0;
    auto peace = [&](const char* key) {
        MakePeace(o);
        if (humanWatches) {
            ShowIntelMessage("Diplomacy", key, displayName, other->displayName, "", "mw");
        }
    };
    if (DrawBelow(5) == 2 && Om < M) {
        peace("Espionage_WarEnd");
        MakeAlliesMakePeace(*this, *other, kMaxMajorCivs - 1);
        return;
    }
    const int32_t sS = GetMilitaryStrengthRating();
    if (sS < 150 && intelligence > 40 && other->GetMilitaryStrengthRating() < sS) {
        if (DrawBelow(static_cast<uint32_t>(sS) + 1) < 30) {
            peace("Espionage_WarEnd");
        }
        return;
    }
    if (M < Om && DrawBelow(10) == 4 && IsHuman(other)) {
        PopupHooks().QueueTradeProposal(slotIndex, kProposalPeace);
        return;
    }
    if (DrawBelow(50) == 1) {
        const int32_t T = treasury;
        if (T > 0) {
            other->treasury += T / 2 + 500;
            treasury = T / 2 - 500;
        }
        peace("Espionage_WarEnd2");
        MakeAlliesMakePeace(*this, *other, kMaxCivs - 1);
        return;
    }
    if ((threatLevel > 15 || other->threatLevel > 15) && !IsHuman(other)) {
        const uint32_t H = Might(human);
        const uint32_t E = CalcEnemyMight();
        const bool makePeace = (H > Om + M && DrawBelow(25) == 1) || (E > M && M > Om && DrawBelow(23) == 1) ||
                               (threatLevel > 25 && M > Om && M < 4 * Om && DrawBelow(20) == 1) ||
                               (threatLevel > 30 && M > Om && H > M && DrawBelow(20) == 1) ||
                               (threatLevel > 30 && other->threatLevel > 35 && DrawBelow(20) == 1);
        if (makePeace) {
            MakePeace(o);
        }
    }
}

void classCivilization::ConsiderShareTreaties(classCivilization* other) {
    if (other == nullptr || Turn() < 100 || GetRelationWith(other) < 5 || IsHuman(other)) {
        return;
    }
    auto fair = [](double r) { return r > 0.8 && r < 1.7; };
    if (IsTreatyAvailableWith(kTreatyShareEconomy, other) && other->IsTreatyAvailableWith(kTreatyShareEconomy, this)) {
        const double r = static_cast<double>(taxIncome) / (other->taxIncome + 1.0);
        if (fair(r) && DrawBelow(20) == 5) {
            GrantShareEconomy(other, 10);
            other->GrantShareEconomy(this, 10);
        }
        return;
    }
    if (IsTreatyAvailableWith(kTreatyShareResearch, other) &&
        other->IsTreatyAvailableWith(kTreatyShareResearch, this)) {
        const double r = static_cast<double>(researchPoints) / (other->researchPoints + 1.0);
        if (fair(r) && DrawBelow(20) == 5) {
            GrantShareResearch(other, 10);
            other->GrantShareResearch(this, 10);
        }
    }
}

namespace {

template <class Share> int32_t GrantShare(classCivilization& source, classCivilization* target, int32_t percent) {
    if (target == nullptr) {
        return 0;
    }
    ITreaty* treaty = Share::Create(&source, target, percent);
    if (treaty == nullptr) {
        return 0;
    }
    treaty->SetActive(true);
    source.AddTreaty(treaty);
    target->AddTreaty(treaty);
    treaty->Release();
    return 1;
}

} // namespace

int32_t classCivilization::GrantShareEconomy(classCivilization* target, int32_t percent) {
    return GrantShare<CShareEconomyTreaty>(*this, target, percent);
}

int32_t classCivilization::GrantShareResearch(classCivilization* target, int32_t percent) {
    return GrantShare<CShareResearchTreaty>(*this, target, percent);
}
