// The copy of a whole civilization record into another object: the race and every value of its
// state, its messages as copies of their own.
#include "Civs/Civilization.h"

#include <memory>

namespace {

// Overwrites one civilization record with the values of another, while the target keeps its own
// slot. The copy is a single pass: a self-check, the race part through the base class, then the
// remaining members one at a time. Two of them need more than an assignment: the message log,
// whose entries are held by unique_ptr and are cloned by the helper here, and the government
// record, whose owner is set back to the target's slot. The helper empties its target before it
// reads the source, so the two lists must be different objects.
void CopyMessages(std::vector<std::unique_ptr<classCivMessage>>& to,
                  const std::vector<std::unique_ptr<classCivMessage>>& from) {
    // The list owns its messages, so this destroys the ones the target held; a pointer kept to one
    // of them dangles from here on.
    to.clear();
    // Room for the final size is taken at once, so the list does not regrow while it is filled.
    to.reserve(from.size());
    for (const auto& message : from) {
        // Made before the null test, so an empty source entry turns into a default-constructed
        // message instead of being skipped. A source of message, null, message gives three
        // entries, the middle one a fresh object, and positions and size still match the source.
        auto copy = std::make_unique<classCivMessage>();
        if (message != nullptr) {
            copy->CopyFrom(*message);
        }
        to.push_back(std::move(copy));
    }
}

} // namespace

// Expects slotIndex to be set on the target already, because it is read further down and not
// written here. Outside the race part each member is named by hand, so a member added to the class
// keeps the target's old value after a copy until it gets its own line here. If an allocation
// throws halfway, the target is left with a mix of new and old values, as nothing is rolled back.
void classCivilization::CopyFrom(const classCivilization& other) {
    // More than a shortcut: copying the message log clears the target first, so a copy onto itself
    // would lose its messages.
    if (&other == this) {
        return;
    }
    // The race values the rules read and write.
    static_cast<CivilizationRace&>(*this) = static_cast<const CivilizationRace&>(other);

    // Identity. The slot stays this object's own: the factory and the galaxy's table file it there.
    portraitVariant = other.portraitVariant;
    movieVariant = other.movieVariant;
    reservedSaveValue = other.reservedSaveValue;
    pendingDesignsOwned = other.pendingDesignsOwned;
    retired = other.retired;
    acceptedSurrender = other.acceptedSurrender;
    dead = other.dead;
    solarWingTurn = other.solarWingTurn;
    // Taken over as it stands, with no entry moved to suit this object's slot, so when the two
    // slots differ the entries keep the positions they had in the source.
    relations = other.relations;
    nameHash = other.nameHash;
    // Has to travel with the hash above: one without the other would pair the flag with a hash it
    // was not set for.
    nameHashValid = other.nameHashValid;

    // Economy, research and counters.
    treasury = other.treasury;
    techCount = other.techCount;
    colonyCount = other.colonyCount;
    planetCount = other.planetCount;
    techProgress = other.techProgress;
    currentResearch = other.currentResearch;
    researchApplications = other.researchApplications;
    researchCarry = other.researchCarry;
    techsChanged = other.techsChanged;
    designsPending = other.designsPending;
    messageLogInUse = other.messageLogInUse;
    surrenderedTo = other.surrenderedTo;
    planetTable = other.planetTable;
    bonusLevels = other.bonusLevels;
    civsEliminated = other.civsEliminated;
    planetsLostTo = other.planetsLostTo;
    transferMark = other.transferMark;

    // Budget.
    militaryShare = other.militaryShare;
    socialShare = other.socialShare;
    researchShare = other.researchShare;
    taxRate = other.taxRate;
    spendingRate = other.spendingRate;
    taxIncome = other.taxIncome;
    tradeIncome = other.tradeIncome;
    warProfitIncome = other.warProfitIncome;
    otherIncome = other.otherIncome;
    // Totals are copied beside the figures they go with and not added up again, so they agree with
    // each other exactly as far as they did in the source.
    grossIncome = other.grossIncome;
    baseGrossIncome = other.baseGrossIncome;
    grossIncomeThisTurn = other.grossIncomeThisTurn;
    lastGrossIncome = other.lastGrossIncome;
    totalExpenses = other.totalExpenses;
    otherExpensesNegated = other.otherExpensesNegated;
    leasePayments = other.leasePayments;
    paymentSum = other.paymentSum;
    leaseObligations = other.leaseObligations;
    espionageCost = other.espionageCost;
    totalForeignAid = other.totalForeignAid;
    debtTurns = other.debtTurns;
    territoryShare = other.territoryShare;
    mayTrade = other.mayTrade;
    territoryWarValue = other.territoryWarValue;
    councilValue = other.councilValue;
    colonyMilitarySum = other.colonyMilitarySum;
    colonySocialSum = other.colonySocialSum;
    colonyResearchSum = other.colonyResearchSum;
    productionCost = other.productionCost;
    researchPoints = other.researchPoints;
    foreignAidPercent = other.foreignAidPercent;
    destabilization = other.destabilization;
    destabilizationTotal = other.destabilizationTotal;
    aidGiven = other.aidGiven;
    espionageSpending = other.espionageSpending;
    scoreCounters = other.scoreCounters;
    averageApprovalRunning = other.averageApprovalRunning;

    // Abilities and statistics.
    abilityTotals = other.abilityTotals;
    bonusRecords = other.bonusRecords;
    statistics = other.statistics;
    // Ranks are carried over as stored, not worked out anew, so source and copy hold equal ranks
    // right after the call.
    statisticRanks = other.statisticRanks;
    militaryMight = other.militaryMight;
    enemiesMight = other.enemiesMight;
    militaryRating = other.militaryRating;
    economicRating = other.economicRating;
    industrySum = other.industrySum;
    ownedCrystals = other.ownedCrystals;
    ascensionPoints = other.ascensionPoints;
    atWarWithMajor = other.atWarWithMajor;
    accumulatedInfluence = other.accumulatedInfluence;
    influenceTotal = other.influenceTotal;
    history = other.history;
    summaryRecords = other.summaryRecords;
    summaryValues = other.summaryValues;
    numTotalShips = other.numTotalShips;
    numAttackers = other.numAttackers;
    numDefenders = other.numDefenders;
    numSpecialShips = other.numSpecialShips;
    numStarbases = other.numStarbases;
    numStarbasesByType = other.numStarbasesByType;
    starbaseModuleCount = other.starbaseModuleCount;
    starbaseBuildableModules = other.starbaseBuildableModules;
    numUndefendedPlanets = other.numUndefendedPlanets;
    numTransports = other.numTransports;
    numFreighters = other.numFreighters;
    colonyGroups = other.colonyGroups;

    // Diplomacy and messages.
    hasMet = other.hasMet;
    warDeclaredTurn = other.warDeclaredTurn;
    peaceTurn = other.peaceTurn;
    grudge = other.grudge;
    embargo = other.embargo;
    warned = other.warned;
    diplomacyMemory = other.diplomacyMemory;
    tendencies = other.tendencies;
    // A vector of unique_ptr has no copy assignment, so the log cannot be assigned like its
    // neighbours. After the call the two records own separate message objects, and changing or
    // deleting one leaves the other's in place.
    CopyMessages(messageLog, other.messageLog);
    messageHistory = other.messageHistory;

    // Government and alignment: the senate record member by member, owned by this slot.
    government = other.government;
    nextElectionTurn = other.nextElectionTurn;
    governmentRecord = other.governmentRecord;
    // Must follow the assignment above, which brings in the source's owner. Copying the
    // civilization in slot 3 into the object in slot 5 first makes the owner 3, and this line
    // turns it into 5.
    governmentRecord.owner = slotIndex;
    alignmentKind = other.alignmentKind;

    // Espionage (the agents stay where they are placed: they belong to one owner).
    agentBudget = other.agentBudget;
    agentsTrained = other.agentsTrained;
    agentsAvailable = other.agentsAvailable;
    espionagePoints = other.espionagePoints;
    agentsOn = other.agentsOn;
    espionageLevel = other.espionageLevel;
    lastTalkTurn = other.lastTalkTurn;
    intelligencePoints = other.intelligencePoints;
    intelligence = other.intelligence;

    // Special improvements, capital and tree.
    builtSuperProjects = other.builtSuperProjects;
    builtGalacticAchievements = other.builtGalacticAchievements;
    builtTradeGoods = other.builtTradeGoods;
    obsoleteImprovements = other.obsoleteImprovements;
    namedImprovements = other.namedImprovements;
    capitalPlanet = other.capitalPlanet;
    techTree = other.techTree;

    // The computer players' planning state and record.
    planningTriples = other.planningTriples;
    // Planning state comes along too, so the target goes on from the source's targets, counts and
    // queued work instead of starting afresh.
    planningValues = other.planningValues;
    designRoleTurns = other.designRoleTurns;
    designRoleFlags = other.designRoleFlags;
    designTable = other.designTable;
    currentDesigns = other.currentDesigns;
    warTargetSlot = other.warTargetSlot;
    threatLevel = other.threatLevel;
    lastDesignYear = other.lastDesignYear;
    transportCount = other.transportCount;
    escortCount = other.escortCount;
    militaryFocus = other.militaryFocus;
    colonizationNeeds = other.colonizationNeeds;
    starbaseUpgradeNeed = other.starbaseUpgradeNeed;
    starbaseSiteWeights = other.starbaseSiteWeights;
    idleColonyPercent = other.idleColonyPercent;
    colonyTargetCount = other.colonyTargetCount;
    freeResourceCount = other.freeResourceCount;
    lastResearchElement = other.lastResearchElement;
    lastResearchCategory = other.lastResearchCategory;
    announcedTech = other.announcedTech;
    pendingWar = other.pendingWar;
    relationTarget = other.relationTarget;
    helpRequestYear = other.helpRequestYear;
    proposalYear = other.proposalYear;
    trespassCount = other.trespassCount;
    dealingsBalance = other.dealingsBalance;
    helpReceived = other.helpReceived;
    trespassWarningYear = other.trespassWarningYear;
    starbaseWarningYear = other.starbaseWarningYear;
    noticedOutpost = other.noticedOutpost;
    noticedBase = other.noticedBase;
    allysEnemy = other.allysEnemy;
    helpedAlly = other.helpedAlly;
    queuedDesigns = other.queuedDesigns;
    queuedFieldWork = other.queuedFieldWork;
    warshipPositions = other.warshipPositions;
    ownScoutCount = other.ownScoutCount;
    ownConstructorCount = other.ownConstructorCount;
    ownFreighterCount = other.ownFreighterCount;
    ownColonyShipCount = other.ownColonyShipCount;
    ownSpaceMinerCount = other.ownSpaceMinerCount;
    undefendedEnemyPlanetFlag = other.undefendedEnemyPlanetFlag;
    exploreCandidates = other.exploreCandidates;
    colonyGroupSectors = other.colonyGroupSectors;
    enemyShipCandidates = other.enemyShipCandidates;
    enemyShipCandidateWars = other.enemyShipCandidateWars;
    enemyShipCandidatesActive = other.enemyShipCandidatesActive;
    designPendingFlags = other.designPendingFlags;
    lastDesignTurn = other.lastDesignTurn;
    referenceColony = other.referenceColony;
    // Nothing is recalculated after these last assignments, so a caller that needs figures fitted
    // to the target's own slot has to refresh them after the call.
    loadedPlanningRefs = other.loadedPlanningRefs;
    loadedStatistics = other.loadedStatistics;
    loadedTurnFigures = other.loadedTurnFigures;
    loadedIndustry = other.loadedIndustry;
    loadedShareBonuses = other.loadedShareBonuses;
    loadedTroopsHeading = other.loadedTroopsHeading;
}
