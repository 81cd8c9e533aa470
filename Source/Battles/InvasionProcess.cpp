// The planetary invasion: set-up of both sides, strengths, the tactic, the rounds and the outcome.
#include "Battles/InvasionProcess.h"

#include "Civs/CivMessage.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Rules/InvasionTactic.h"
#include "Rules/TechTree.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Resolves one invasion of a planet from the troops and strengths of two sides. Set-up fills both
// side records, settles the tactic and rolls its value; updates redraw the strengths until Kill
// fights the rounds, charges the tactic, logs the story and applies the outcome. The research
// factors must be known before a strength is drawn, and losses, story and landing are all worked
// out from troopsAtStart and troopsNow, so those two must move together when troops change sides.
// An invasion without the current player, or of an empty planet, is resolved on its update instead
// of waiting.
constexpr int32_t kColonyDefenseBonusKind = 4;
// The race whose invaders never land more than a handful of troops at once.
constexpr int32_t kSwarmRaceId = 23;
constexpr int32_t kSwarmTroopLimit = 20;
// The civilization statistic that collects the troops each side lost.
constexpr int32_t kInvasionStatKind = 23;
constexpr int32_t kCommittedAlignment = 1;
constexpr int32_t kPlanetCapturedNotice = 1039;
// The population given back when a repelled invasion leaves nobody on the planet.
constexpr int32_t kRepelledPopulationFloor = 10;
constexpr int32_t kMessageInvasionWonByPlayer = 37;
constexpr int32_t kMessageInvasionWon = 8;
constexpr int32_t kMessageInvasionLostByPlayer = 38;
constexpr int32_t kMessageInvasionLost = 36;

// Soldiering ability of one side against the other. The extra 15 goes only to a committed side
// facing one that is not, so two committed sides cancel out: an ability of 20 becomes 35 against
// an uncommitted side and stays 20 against a committed one. A missing opponent counts as
// uncommitted.
int32_t SoldieringOf(const classCivilization* side, const classCivilization* other) {
    if (side == nullptr) {
        return 0;
    }
    int32_t s = side->GetAbilityBonus(kAbilitySoldiering);
    const bool committed = side->GetAlignment(false) == kCommittedAlignment;
    const bool otherCommitted = other != nullptr && other->GetAlignment(false) == kCommittedAlignment;
    if (committed && !otherCommitted) {
        s += 15;
    }
    return s;
}

// Adds up what a civilization has put into research: the cost of each tech it owns and the
// progress made on the others. Ids start at 1 and techCount itself is excluded. No civilization or
// no tech tree gives 0, which ComputeResearchFactors treats as no basis for a ratio.
int32_t ResearchTotalOf(classCivilization* civ, int32_t techCount) {
    if (civ == nullptr || civ->GetTechTree() == nullptr) {
        return 0;
    }
    int32_t total = 0;
    for (int32_t id = 1; id < techCount; ++id) {
        const CTechTreeEntry* entry = civ->GetTechTree()->FindEntryByID(id, false);
        if (entry == nullptr) {
            continue;
        }
        // An id past the end of techProgress adds nothing, which keeps the index below in range.
        if (civ->HasTech(id)) {
            // A cost that cannot be priced (no current player to price it for) counts nothing.
            total += std::max(civ->GetResearchCost(entry), 0);
        } else if (id < static_cast<int32_t>(civ->techProgress.size())) {
            total += std::max(civ->techProgress[static_cast<size_t>(id)], 0);
        }
    }
    return total;
}
} // namespace

CInvasionProcess::CInvasionProcess(classPlanet* planet, classStarShip* ship, classInvasionTactic* tactic)
    : CProcess(kInvasionProcessType), m_planet(planet), m_ship(ship), m_tactic(tactic) {
    // Without a planet or a ship the slots are not read; the process only needs to end, and Kill
    // then applies no outcome.
    if (planet == nullptr || ship == nullptr) {
        m_resolveAtOnce = 1;
        return;
    }
    m_attackerSlot = ship->GetOwner();
    m_defenderSlot = planet->GetOwner();
    // Only an invasion that involves the current player is left waiting; others have nobody to
    // wait for.
    if (m_attackerSlot != g_currentPlayer && m_defenderSlot != g_currentPlayer) {
        m_resolveAtOnce = 1;
    }
}

// 0 means no tactic. Types 1 and 2 raise the attack, 3 and 4 lower the defense, and 5 brings part
// of the population over to the attackers.
int32_t CInvasionProcess::TacticBonusType() const {
    return m_tactic != nullptr ? m_tactic->bonusType : 0;
}

// Draws a new random strength on each call, so two calls seldom agree. Soldiering counts in whole
// tens: 35 gives 3, and with a roll of 10 and a research factor of 1 the strength is 13 * 1.1 =
// 14.3. A tactic value of 20 under type 1 or 2 raises that to 17.16. The power of 0.2 flattens a
// research lead: a factor of 32 only doubles the strength.
float CInvasionProcess::DrawAttackStrength() const {
    const int32_t r = RuntimeRand() % 15 + 5;
    const int32_t s = SoldieringOf(m_attacker.civ, m_defender.civ);
    float strength = std::pow(m_attacker.researchFactor, 0.2f) * static_cast<float>(s / 10 + r) * 1.1f;
    const int32_t bonus = TacticBonusType();
    if (bonus == 1 || bonus == 2) {
        strength += strength * static_cast<float>(m_tacticValue) / 100.0f;
    }
    return strength;
}

// The planet's defense and colony bonus work as a percentage on the soldiering tens. With defense
// 50, colony bonus 25 and soldiering 35 the base is 175 * 3 / 100 = 5 in whole numbers; the roll
// adds 1 to 3 and an even research factor adds 1. Soldiering from 0 to 9 gives a base of 0,
// whatever the planet's defense.
float CInvasionProcess::DrawDefenseStrength() const {
    const int32_t s = SoldieringOf(m_defender.civ, m_attacker.civ);
    const int32_t defense = m_planet != nullptr ? m_planet->GetDefenseValue() : 0;
    const int32_t colonyBonus = static_cast<int32_t>(m_defender.colonyDefenseBonus);
    const int32_t base = ((defense + colonyBonus + 100) * (s / 10)) / 100;
    float strength = static_cast<float>(base) + static_cast<float>(RuntimeRand() % 3 + 1) +
                     std::pow(m_defender.researchFactor, 0.2f);
    const int32_t bonus = TacticBonusType();
    if (bonus == 3 || bonus == 4) {
        strength -= static_cast<float>(m_tacticValue) * strength / 100.0f;
    }
    // A tactic value above 100 would turn the strength negative, and a negative volley would add
    // troops to the attackers.
    return std::max(strength, 0.0f);
}

// Gives the side with more research the ratio of the totals and leaves the other at 1: 3000
// against 1000 makes 3 and 1. Equal totals, or a total of 0 on either side, leave both at 1, which
// also avoids a division by zero.
void CInvasionProcess::ComputeResearchFactors() {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t techCount = galaxy != nullptr ? galaxy->techCount : 0;
    m_attacker.researchTotal = ResearchTotalOf(m_attacker.civ, techCount);
    m_defender.researchTotal = ResearchTotalOf(m_defender.civ, techCount);
    m_attacker.researchFactor = 1.0f;
    m_defender.researchFactor = 1.0f;
    const int32_t a = m_attacker.researchTotal;
    const int32_t d = m_defender.researchTotal;
    if (a > d && d != 0) {
        m_attacker.researchFactor = static_cast<float>(a) / static_cast<float>(d);
    } else if (d > a && a != 0) {
        m_defender.researchFactor = static_cast<float>(d) / static_cast<float>(a);
    }
    if (m_planet != nullptr) {
        m_defender.colonyDefenseBonus =
            static_cast<float>(std::max(m_planet->GetColonyAbilityBonus(kColonyDefenseBonusKind), 0));
    }
}

// Order matters here: the research factors come before the first strength draw, and the troop
// counts before the tactic is chosen, because the choice is based on them.
void CInvasionProcess::OnInitialize() {
    if (m_planet == nullptr || m_ship == nullptr) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    m_attacker.civ = galaxy != nullptr ? galaxy->GetCivilization(m_attackerSlot) : nullptr;
    m_defender.civ = galaxy != nullptr ? galaxy->GetCivilization(m_defenderSlot) : nullptr;
    ComputeResearchFactors();

    m_defender.troopsAtStart = m_planet->GetPopulation();
    // An empty planet needs no waiting, even when the current player takes part.
    if (m_defender.troopsAtStart <= 0) {
        m_resolveAtOnce = 1;
    }
    // A fleet brings the cargo of all its troop ships.
    int32_t troops = m_ship->IsFleet() ? static_cast<CFleet*>(m_ship)->GetTotalTroops() : m_ship->nCargo;
    // A hold above the limit is replaced by a draw from 0 to 19; 20 troops or fewer land as they
    // are.
    if (m_attacker.civ != nullptr && m_attacker.civ->raceID == kSwarmRaceId && troops > kSwarmTroopLimit) {
        troops = RuntimeRand() % kSwarmTroopLimit;
    }
    m_attacker.troopsAtStart = troops;
    for (InvasionSide* side : {&m_attacker, &m_defender}) {
        side->troopsNow = side->troopsAtStart;
        side->troopsShown = side->troopsAtStart;
    }
    m_attacker.strength = static_cast<int32_t>(DrawAttackStrength());
    m_defender.strength = static_cast<int32_t>(DrawDefenseStrength());

    // Without a tactic from the caller the attacking civilization picks one, judging by strengths
    // drawn separately from those stored above. It may still end up with none, so later code
    // checks m_tactic again.
    if (m_tactic == nullptr && m_attacker.civ != nullptr) {
        const auto attack = static_cast<uint32_t>(DrawAttackStrength());
        const auto defense = static_cast<uint32_t>(DrawDefenseStrength());
        m_tactic =
            m_attacker.civ->ChooseInvasionTactic(m_attacker.troopsNow, m_defender.troopsNow, attack, defense, m_planet);
    }
    // The maximum must exceed the minimum, or the modulus would be zero. The upper end is never
    // drawn: 10 and 30 give 10 to 29.
    if (m_tactic != nullptr && m_tactic->bonusValueMax > 0 && m_tactic->bonusValueMax > m_tactic->bonusValueMin) {
        m_tacticValue = static_cast<uint32_t>(m_tactic->bonusValueMin +
                                              RuntimeRand() % (m_tactic->bonusValueMax - m_tactic->bonusValueMin));
    }
    m_attacker.troopsGained = 0;
    // The people who join change sides in both the starting and the current counts, so they are
    // not taken for losses later. With 100 defenders, 50 attackers and 20 joining, the fight
    // starts at 80 against 70. troopsGained remembers them because they never were in the ship's
    // hold.
    if (TacticBonusType() == 5) {
        const int32_t joined = m_planet->GetPopulationShare(static_cast<int32_t>(m_tacticValue));
        m_defender.troopsAtStart -= joined;
        m_defender.troopsNow -= joined;
        m_attacker.troopsAtStart += joined;
        m_attacker.troopsNow += joined;
        m_attacker.troopsGained = joined;
    }
}

// Either resolves the invasion in this update with the strengths set-up drew, or redraws both and
// keeps waiting. The strengths of the last update before Kill are the ones the fight uses.
void CInvasionProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (m_resolveAtOnce) {
        Kill();
        return;
    }
    m_attacker.strength = static_cast<int32_t>(DrawAttackStrength());
    m_defender.strength = static_cast<int32_t>(DrawDefenseStrength());
}

// Both sides fire at once with strengths that stay fixed for the whole fight. Attackers 100 at
// strength 4 against defenders 90 at strength 3 go to 70 and 50, 40 and 10, then 10 and -30.
// Counts may end below zero; Kill needs that overshoot to settle the result.
void CInvasionProcess::FightRounds() {
    int32_t& attackers = m_attacker.troopsNow;
    int32_t& defenders = m_defender.troopsNow;
    // The first round always runs, so an empty planet or an empty troop hold still exchange one volley.
    do {
        const int32_t attackersBefore = attackers;
        const int32_t defendersBefore = defenders;
        attackers -= 10 * m_defender.strength;
        defenders -= 10 * m_attacker.strength;
        // Without this exit two sides of strength 0 would loop forever.
        if (attackers == attackersBefore && defenders == defendersBefore) {
            // Neither side can hurt the other: the defenders hold the planet.
            attackers = 0;
            break;
        }
    } while (attackers > 0 && defenders > 0);
}

// Settles the invasion exactly once. The flag is set before any work, so a further call only
// reaches the base class and cannot charge the tactic or apply the outcome again.
void CInvasionProcess::Kill() {
    if (m_resolved) {
        CProcess::Kill();
        return;
    }
    m_resolved = true;
    if (m_planet == nullptr || m_ship == nullptr) {
        CProcess::Kill();
        return;
    }
    FightRounds();
    int32_t& attackers = m_attacker.troopsNow;
    int32_t& defenders = m_defender.troopsNow;
    int32_t code = kStoryInvasionTied;
    // The higher count wins, even when both are below zero, and the difference is what survives.
    // Attackers at 10 and defenders at -30 leave 40 attackers; -5 against -20 leaves 15. Equal
    // counts wipe out both sides, and ApplyOutcome then leaves the planet with its owner.
    if (defenders > attackers) {
        defenders = std::max(defenders - attackers, 1);
        attackers = 0;
        code = kStoryInvasionFailed;
    } else if (attackers > defenders) {
        attackers = std::max(attackers - defenders, 1);
        defenders = 0;
        code = kStoryInvasionSucceeded;
    } else {
        attackers = 0;
        defenders = 0;
    }
    // Subtracting a negative count can give the winner more troops than it brought, for example 5
    // - (-50) = 55 from a start of 10; the cap brings that back to 10 and keeps losses from going
    // negative.
    attackers = std::min(attackers, m_attacker.troopsAtStart);
    defenders = std::min(defenders, m_defender.troopsAtStart);
    m_storyCode = code;

    // The tactic is paid for whether the invasion succeeds or not.
    if (m_tactic != nullptr && m_attacker.civ != nullptr) {
        m_attacker.civ->SetTreasury(m_attacker.civ->GetTreasury() - m_tactic->GetCost(m_attacker.civ));
        if (m_attackerSlot == g_currentPlayer) {
            InterfaceHooks().RequestMainScreenStatusRefresh();
        }
    }
    // Logged before the outcome is applied, so the story reads the planet's morale and name as
    // they stood before a conquest.
    LogStory(code);
    ApplyOutcome(code);
    CProcess::Kill();
}

// Values are added in a fixed order: attackers at start and left, defenders at start and left,
// then morale. A missing tactic still adds two empty texts so that the star's name keeps its
// place; the star comes last and can be left out without shifting anything.
void CInvasionProcess::LogStory(int32_t storyCode) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr) {
        return;
    }
    auto* event = new CStoryEvent(storyCode, galaxy->turn, m_planet->GetTileX(), m_planet->GetTileY());
    event->AddPlayer(m_attackerSlot, -1);
    event->AddPlayer(m_defenderSlot, -1);
    event->AddNumber(m_attacker.troopsAtStart, -1);
    event->AddNumber(m_attacker.troopsNow, -1);
    event->AddNumber(m_defender.troopsAtStart, -1);
    event->AddNumber(m_defender.troopsNow, -1);
    event->AddNumber(m_planet->GetMorale(), -1);
    event->AddText(m_planet->GetName(), -1);
    event->AddText(m_tactic != nullptr ? m_tactic->description : std::string(), -1);
    event->AddText(m_tactic != nullptr ? m_tactic->displayName : std::string(), -1);
    if (const classStar* star = m_planet->GetStar()) {
        event->AddText(star->GetName(), -1);
    }
    galaxy->storyGenerator->AddEvent(event);
}

// Damage the tactic does to a captured planet. The results of an earlier run are cleared first, so
// without a tactic they read as no damage.
void CInvasionProcess::ApplyTacticPenalties() {
    m_qualityLost = 0;
    m_improvementsDestroyed = 0;
    m_influenceLost = 0;
    m_destroyedImprovements.clear();
    m_destroyedTiles.clear();
    if (m_tactic == nullptr || m_planet == nullptr) {
        return;
    }
    // A penalty maximum of 0 or less means no penalty of that kind (and no draw).
    if (m_tactic->planetQualityPenaltyMax > 0) {
        // This draw includes the maximum, unlike the two below. Quality 12 with 25 percent lost
        // becomes 12 - 3 = 9, and it never falls below 1.
        m_qualityLost = RuntimeRand() % (m_tactic->planetQualityPenaltyMax + 1);
        const int32_t quality = m_planet->GetQuality();
        m_planet->SetQuality(std::max(quality - quality * m_qualityLost / 100, 1));
    }
    if (m_tactic->improvementPenaltyMax > 0) {
        // The tiles that held an improvement before and none after are the destroyed ones' tiles.
        std::vector<std::pair<int32_t, int32_t>> built;
        CPlanetSurface* surface = m_planet->GetSurface();
        // Without a surface the size stays 0 by 0, so no tile is recorded and neither loop touches
        // the null pointer.
        int32_t width = 0, height = 0;
        if (surface != nullptr) {
            surface->GetSize(width, height);
        }
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t y = 0; y < height; ++y) {
                if (surface->GetImprovement(x, y) != nullptr) {
                    built.emplace_back(x, y);
                }
            }
        }
        m_improvementsDestroyed = m_planet->DestroyImprovementsPercent(RuntimeRand() % m_tactic->improvementPenaltyMax,
                                                                       m_destroyedImprovements);
        for (const auto& [x, y] : built) {
            if (surface->GetImprovement(x, y) == nullptr) {
                m_destroyedTiles.emplace_back(x, y);
            }
        }
    }
    if (m_tactic->influencePenaltyMax > 0) {
        // Draws from 0 to one below the maximum, capped at 99 percent. An influence of 50 with 30
        // percent lost becomes 35.
        m_influenceLost = std::min(RuntimeRand() % m_tactic->influencePenaltyMax, 99);
        const int32_t influence = m_planet->GetBaseInfluence();
        m_planet->SetBaseInfluence(std::max(influence - influence * m_influenceLost / 100, 0));
    }
}

// Carries the result over to the planet, the ship and the statistics. It relies on Kill having
// brought at least one side to 0 and both within their starting counts.
void CInvasionProcess::ApplyOutcome(int32_t storyCode) {
    (void)storyCode;
    classGalaxy* galaxy = GetGalaxy();
    const int32_t attackers = m_attacker.troopsNow;
    const int32_t defenders = m_defender.troopsNow;
    // The damage is done before the planet changes hands below.
    if (defenders == 0 && attackers > 0) {
        ApplyTacticPenalties();
    }
    const int32_t attackersLost = m_attacker.troopsAtStart - attackers;
    const int32_t defendersLost = m_defender.troopsAtStart - defenders;
    if (galaxy != nullptr) {
        galaxy->AddCivilizationStat(m_attackerSlot, kInvasionStatKind, attackersLost);
        galaxy->AddCivilizationStat(m_defenderSlot, kInvasionStatKind, defendersLost);
    }
    int32_t landing = attackers;
    // A single ship is used up by the invasion, won or lost, and is not used again after this; its
    // survivors are the landing force.
    if (!m_ship->IsFleet()) {
        m_ship->Destroy(0);
    } else {
        // The fleet's troop ships unload; the troops lost in the fighting are held back from what lands.
        landing = static_cast<CFleet*>(m_ship)->LandTroops(attackersLost - m_attacker.troopsGained);
    }

    const bool taken = attackers > defenders;
    // A tie lands here too, since the attackers need strictly more troops.
    if (!taken) {
        m_planet->ReducePopulation(defendersLost, -1);
        if (m_planet->GetPopulation() == 0) {
            m_planet->AddPopulation(kRepelledPopulationFloor, 0);
        }
        if (classColony* colony = m_planet->GetColony()) {
            colony->lastInvasionTurn = galaxy != nullptr ? galaxy->turn : 0;
            colony->lastInvader = m_attackerSlot;
        }
    } else {
        // Read before Conquer, which gives the planet a new owner; the list update below needs the
        // old one.
        const int32_t oldOwner = m_planet->GetOwner();
        m_planet->Conquer(m_attackerSlot, 0);
        if (classColony* colony = m_planet->GetColony()) {
            // A captured colony starts with at least one inhabitant, even if the fleet landed
            // nobody.
            colony->SetPopulation(static_cast<uint32_t>(std::max(landing, 1)));
            colony->lastInvasionTurn = -1;
            colony->lastInvader = -1;
            // The starport is one of the colony's improvements and passes with the planet; the
            // current player's planet and ship list shows it on the planet's entry.
            if (colony->HasStarport() && (oldOwner == g_currentPlayer || m_attackerSlot == g_currentPlayer)) {
                InterfaceHooks().UpdatePlanetInPlanetShipList(m_planet, false);
            }
            colony->BuildShip(nullptr, 0);
        }
        MapViewHooks().NotifyMapViewObject(kPlanetCapturedNotice, m_planet);
    }
    PostOutcomeMessages(taken);
    InterfaceHooks().RefreshMainScreenContext();
}

// Sends one and the same message to both civilizations. Its type is chosen once: a capture looks
// at whether the attacker is the current player, a repelled invasion at whether the defender is. A
// side without a civilization appears with an empty name and gets no message.
void CInvasionProcess::PostOutcomeMessages(bool taken) {
    classCivMessage message;
    message.inUse = 1;
    if (taken) {
        message.type = m_attackerSlot == g_currentPlayer ? kMessageInvasionWonByPlayer : kMessageInvasionWon;
    } else {
        message.type = m_defenderSlot == g_currentPlayer ? kMessageInvasionLostByPlayer : kMessageInvasionLost;
    }
    std::string text;
    const std::string invader = m_attacker.civ != nullptr ? m_attacker.civ->displayName : std::string();
    const std::string defender = m_defender.civ != nullptr ? m_defender.civ->displayName : std::string();
    FormatString(text, GameString("GNNWnd", taken ? "InvasionWin" : "InvasionLose"), invader, defender,
                 m_planet->GetName());
    // Both texts are cut one byte short of the limit, which leaves room for the terminating zero.
    message.SetText(text.substr(0, kMessageTextBytes - 1).c_str());
    message.SetExtra(m_planet->GetUniqueKey().substr(0, kMessageTextBytes - 1).c_str());
    message.objectId = m_planet->GetId();
    for (classCivilization* civ : {m_attacker.civ, m_defender.civ}) {
        if (civ != nullptr) {
            civ->PostMessage(message);
        }
    }
}

// Runs a whole invasion within the call, on a process that is never attached to the manager and is
// destroyed on return. True means that it was resolved, not that the planet was taken; false means
// that planet or ship was missing and nothing happened.
bool ResolveInvasionAtOnce(classPlanet* planet, classStarShip* ship, classInvasionTactic* tactic) {
    if (planet == nullptr || ship == nullptr) {
        return false;
    }
    auto process = std::make_unique<CInvasionProcess>(planet, ship, tactic);
    process->OnUpdate(0);
    // A human side keeps the process waiting for its screen; without one it is resolved here.
    if (!process->IsDead()) {
        process->Kill();
    }
    return true;
}
