// What the ship, race and style rules need of a civilization, and how they reach the
// civilizations of the galaxy. The civilization class implements ICivilizationRules; the module
// that owns it installs an IRulesModelLink, through which the rules find a civilization's view,
// make a civilization object for a personality and reach the running scenario. Without a link the
// galaxy holds no civilization the rules can see.
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstdint>
#include <string>

class CCampaign;
class CScenario;
class CShipStyle;
class ICustomMapRules;
class IScenarioRules;
class classCivilization;
class classShipTypes;

constexpr int32_t kRaceAbilityCount = kAbilityCount;

// The values a civilization takes from its race configuration.
struct CivilizationRace {
    // Texts of at most 31 characters: display name, short empire name, leader, homeworld, homestar.
    static constexpr size_t kShortTextLimit = 31;
    // File names of at most 259 characters.
    static constexpr size_t kFileNameLimit = 259;

    std::string name;
    std::string displayName;
    std::string shortEmpireName;
    std::string raceLeader;
    std::string homeworld;
    std::string homestar;
    std::string portrait;
    std::string logo;
    std::string robotImage;
    std::string robotMovie;
    std::string defaultTradePortrait;
    std::string defaultTradeMovie;
    std::string friendlyTradeMovie;
    std::string unfriendlyTradeMovie;
    std::string davudiVizuzidMovie;
    std::string raceMusic;
    int32_t raceID = 12;
    int32_t civType = 4;
    int32_t aiPersonality = 11;
    int32_t leaderGender = 0;
    int32_t generatedDescription = 0;
    std::string description;
    std::string dialogueTag;
    int32_t dialogueIndex = 0;
    int32_t superAbility = -1;
    int32_t aiAbilities = 50;
    int32_t aggression = 50;
    int32_t financialResources = 100;
    int32_t cpuUsage = 0;
    std::string researchAdvantage;
    std::string abilitiesDescription;
    int32_t alignmentScore = 50;
    CShipStyle* shipStyle = nullptr;
    int32_t moduleStyle = 0;
    uint32_t baseColor = 0;
    uint32_t interfaceColor = 0;
    uint32_t trimColor = 0;
    uint32_t engineColor = 0;
    uint32_t raceColor = 0;
    uint32_t shadowColor = 0;
    uint32_t undefendedStarColor = 0;
    uint32_t defendedStarColor = 0;
    uint32_t sectorColor = 0;
    std::string techTreeName;
    std::array<int32_t, kRaceAbilityCount> inherentAbilities{};
    std::array<int32_t, kRaceAbilityCount> assignedAbilities{};
    int32_t politicalPartyID = 0;

    // --- the player's edits of a race (the race page and the race designer); texts are cut at
    // their limits.
    // The empire's name: display name and name, and the short name too when shortToo.
    void SetEmpireName(const std::string& text, bool shortToo);
    // The display name alone, as its field is typed in.
    void SetDisplayName(const std::string& text);
    void SetLeaderName(const std::string& text);
    // Empire (display name and name), short empire name, leader and homeworld at once.
    void SetIdentity(const std::string& empire, const std::string& shortName, const std::string& leader,
                     const std::string& homeworldName);
    // No empire, leader or homeworld name (the short name stays), no home star, and the party a new
    // race takes.
    void ClearIdentity();
    void SetRaceId(int32_t id) { raceID = id; }
    void SetLogo(const std::string& file);
    // The portrait; with its trade files, the trade portrait beside it and the trade movies named
    // after its stem.
    void SetPortrait(const std::string& path, bool withTradeFiles);
    // The description and whether it was made from the personality (1) or written (0).
    void SetRaceDescription(const std::string& text, int32_t generated);
    // The computer player's behaviour and the dialogue tag that goes with it, its aggression,
    // alignment score and processor share.
    void SetBehaviour(int32_t personality, const std::string& tag, int32_t aggressionValue, int32_t alignment,
                      int32_t cpu);
    // The computer player's abilities and financial resources.
    void SetAiStrength(int32_t abilities, int32_t money);
    // The hull, trim, engine, race and interface colours; the sector takes the race colour and the
    // stars the interface colour.
    void SetColours(uint32_t hull, uint32_t trim, uint32_t engine, uint32_t race, uint32_t interface);
    // The interface colour alone, as it is picked.
    void SetInterfaceColour(uint32_t colour) { interfaceColor = colour; }
    void SetModuleStyle(int32_t style) { moduleStyle = style; }
};

// Alignment kinds.
constexpr int32_t kAlignmentGood = 0;
constexpr int32_t kAlignmentNeutral = 1;
constexpr int32_t kAlignmentEvil = 2;
constexpr int32_t kAlignmentUndecided = 3;

class ICivilizationRules {
public:
    virtual ~ICivilizationRules() = default;

    // --- identity and race
    virtual CivilizationRace& Race() = 0;
    virtual const CivilizationRace& Race() const = 0;
    virtual int32_t GetSlot() const = 0;
    virtual void SetSlot(int32_t slot) = 0;
    // The cached hash of the civilization's name: the owner key of ship designs.
    virtual uint32_t GetNameHash() const = 0;
    // Back to a new civilization's state before a race is applied.
    virtual void ResetState() = 0;

    // --- abilities: the effective value after recalculation
    // Recomputes and caches one ability total; answers it.
    virtual int32_t RecalcAbility(int32_t index) = 0;
    virtual int32_t GetAbilityBonus(int32_t index) = 0;
    // Zeroes the assigned and inherent values.
    virtual void ClearAbilities() = 0;

    // --- technologies (ids are the galaxy's technology ids)
    virtual bool HasTechTree() const = 0;
    // The id of the technology of that name in the civilization's tree, -1 when it has none.
    virtual int32_t FindTreeTechId(const char* name) const = 0;
    virtual bool TreeHasTech(int32_t techId) = 0;
    virtual void AddTechToTree(int32_t techId) = 0;
    virtual void ExcludeTreeTech(int32_t techId) = 0;
    // New game: selects (cloning when needed) the tree of that name for the civilization.
    virtual void SetTechTree(const char* treeName) = 0;
    // Loaded game or temporary civilization: points at the galaxy's tree of that name.
    virtual void UseGalaxyTechTree(const char* treeName) = 0;
    virtual void CompleteResearchOnTech(int32_t techId) = 0;
    virtual void MarkTechKnown(int32_t techId) = 0;
    virtual bool IsTechKnown(int32_t techId) = 0;
    virtual bool IsTechAllowed(int32_t techId) = 0;
    // Whether the civilization may build the design: available to it, and its alignment allows it.
    virtual bool CanBuildShipType(const classShipTypes* design) const = 0;
    virtual void ResizeTechProgress(int32_t count) = 0;
    virtual void ResetTechProgress() = 0;

    // --- computer player values
    virtual int32_t GetIntelligence() = 0;
    virtual void SetIntelligence(int32_t value) = 0;
    // The budget value that an intelligence above 5 raises by half at creation.
    virtual int32_t GetBudgetValue() = 0;
    virtual void SetBudgetValue(int32_t value) = 0;
    // Seven planning tendencies, each 0-9.
    virtual int32_t GetTendency(int32_t index) = 0;
    virtual void SetTendency(int32_t index, int32_t value) = 0;
    virtual int32_t GetTreasury() = 0;
    virtual void SetTreasury(int32_t value) = 0;

    // --- the rest
    virtual int32_t GetDefaultPoliticalParty() = 0;
    virtual void AddEspionageAgents(int32_t count) = 0;
    // The alignment kind; with resolve, an undecided one is read from the alignment score.
    virtual int32_t GetAlignment(bool resolve) const = 0;
    // Whether the civilization owns the galaxy-unique improvement, or the trade good, of that name.
    virtual bool OwnsGalacticAchievement(const char* name) const = 0;
    virtual bool OwnsTradeGood(const char* name) const = 0;
    // Whether it owns the galaxy-unique improvement of that name standing on a planet surface with
    // no espionage agent on its tile (an agent there keeps it from working for its owner).
    virtual bool OwnsAgentFreeAchievement(const char* name) = 0;
    // Relation level (0-10, 1 war) and relation score toward another slot.
    virtual void SetRelation(int32_t otherSlot, int32_t level) = 0;
    virtual void SetRelationScore(int32_t otherSlot, float score) = 0;
};

// Stores the alignment score, at most 100.
void SetAlignmentScore(ICivilizationRules& civ, int32_t score);
// The prefix of the civilization's ship style; null (and a logged warning) when it has none.
const char* GetShipStylePrefix(const ICivilizationRules& civ);

class IRulesModelLink {
public:
    virtual ~IRulesModelLink() = default;
    // The rules' view of a civilization object of the galaxy; null for null.
    virtual ICivilizationRules* CivilizationRules(classCivilization* civ);
    // A new civilization object of the personality's class for the slot (which chooses its
    // default pictures), with the race id; null when no civilization module is installed.
    virtual classCivilization* NewCivilization(int32_t personality, int32_t raceId, int32_t slot);
    // The rules' view of a scenario, and a scenario read from its file (null when none).
    virtual IScenarioRules* ScenarioRules(CScenario* scenario);
    virtual CScenario* LoadScenario(const char* path);
    // Gives up the galaxy's hold on its scenario or its campaign as its game is killed; the last
    // hold frees the object. Null does nothing; the base link makes neither and frees nothing.
    virtual void ReleaseScenario(CScenario* scenario);
    virtual void ReleaseCampaign(CCampaign* campaign);
    // Takes the galaxy's own hold on a scenario or a campaign the new-game setup hands it (the
    // setup keeps its hold); given back through the releases above. Null does nothing.
    virtual void HoldScenario(CScenario* scenario);
    virtual void HoldCampaign(CCampaign* campaign);
    // The name the galaxy keeps for a running campaign; empty for null.
    virtual std::string CampaignName(const CCampaign* campaign);
    // The custom map readers; null when no saved-game library is installed (custom maps refused).
    virtual ICustomMapRules* CustomMaps();
};

// The services record's link, or else the civilizations' own link (DefaultRulesModelLink).
IRulesModelLink& RulesModelLink();
// The link the civilization module installs by default: it makes and views real civilizations.
IRulesModelLink& DefaultRulesModelLink();

// The civilization of a slot: below kMaxCivs directly, kMaxCivs the observed slot in a computer-test game.
ICivilizationRules* CivilizationAt(int32_t slot);
// The human player's civilization, or null.
ICivilizationRules* CurrentPlayerCivilization();
// The first civilization of slots 0-35 whose name hash equals the value.
ICivilizationRules* FindCivilizationRulesByNameHash(uint32_t hash);
