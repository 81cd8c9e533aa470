// The galaxy: the one object that holds a running game — its geometry, the tables of every map
// object, the rule definitions, the civilizations, the calendar and turn phase, per-game settings
// and the worker threads' handshake fields. Created once at start-up, cleared and refilled for
// each game, destroyed at shutdown; reached through GetGalaxy().
//
// Its operations are many; they live in source files grouped by job (GalaxyLifecycle.cpp,
// GalaxyRegistration.cpp, GalaxyLookups.cpp, ...), each declared in its own block below.
#pragma once

#include "Core/Limits.h"
#include "Foundation/TileDistanceTable.h"
#include "Rules/PlanetTypeRecord.h"
#include "Galaxy/AStarCalculator.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/ShipIdIndex.h"
#include "Galaxy/XRObject.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CAscensionCrystal;
class CAsteroidField;
class CFleet;
class CWorkerSignal;
class ITurnWorkerPasses;
struct WorkerThreads;
struct WorkerThreadsDeleter {
    void operator()(WorkerThreads* threads) const;
};
class CAsteroidFieldMiningBase;
class CAsteroidFieldMiningBaseModule;
class CCampaign;
class CCustomStarSystem;
class classTechIDList;
class CPlanetImpDatabase;
class CPropertyBucket;
class CScenario;
class CShipStyle;
class CStoryGenerator;
class CTechTree;
class CTechTreeEntry;
class CPlanetImpDBRecord;
class CTurnEventLog;
class IImprovementRules;
class IPlanetImprovement;
class IShipRules;
struct ShipCreationPlan;
class EventSem;
class MemBuffer;
class QVLinkedList;
class Thread;
class classAgent;
class classAnomaly;
class classCivilization;
class classColony;
class classDVIssue;
class classInvasionTactic;
class classPlanet;
class classPoliticalPartyType;
class classRallyPoint;
class classRandomEvent;
class classResource;
class classResourceType;
class classShipTypes;
class classStar;
class classStarShip;
class classStarType;
class classStarbaseModule;
class classTech;
struct AnomalyType;
struct NewGameSetup;
struct RulesLoadContext;

// Where a galaxy-unique improvement stands: planet index (5000 when not in the table), tile.
struct ImprovementLocation {
    int32_t planetIndex = kMaxPlanets;
    int32_t column = 0;
    int32_t row = 0;
};

// Words of the galaxy's event state that the map code reads.
constexpr int32_t kEventXenophobiaActive = 2;
constexpr int32_t kEventXenophileActive = 3;
constexpr int32_t kEventNativeCultureCiv = 11;
// The civilization the comeback event singled out (-1 none).
constexpr int32_t kEventComebackCiv = 10;

// One Davudi Vizuzid law; its words and the laws are named in Galaxy/CouncilLaws.h.
using UpLawRecord = std::array<int32_t, 16>;

// How the game in the galaxy came to be: made now from a new-game setup, or read from a saved game.
enum class GameStart { NewGame, LoadedGame };

class classGalaxy {
public:
    classGalaxy();
    ~classGalaxy();
    classGalaxy(const classGalaxy&) = delete;
    classGalaxy& operator=(const classGalaxy&) = delete;

    // --- lifecycle (GalaxyLifecycle.cpp)
    // Destroys everything the galaxy owns; called once before the object is freed.
    void KillGalaxy();
    // Resets every per-game setting; called by construction and at the end of every kill.
    void ClearGalaxySettings();
    // Stops the worker threads and deletes every object of the running game, then clears.
    void KillGame();
    // --- the start of a game (Turn/GalaxyNewGame.cpp)
    // Starts a new game from the setup: the game built (CreateNewGame), then readied for play
    // (ReadyForPlay). False, with nothing readied, when the galaxy could not be built.
    bool NewGame(const NewGameSetup& setup);
    // The new game's stamp and galaxy, nothing more; the program's galaxy-creation thread runs this
    // part and the main thread readies the game once the galaxy stands. False when not built.
    bool CreateNewGame(const NewGameSetup& setup);
    // Readies a galaxy just made or loaded for play, the one way every game begins: the turn's
    // worker passes and the story, the worker threads (unless the passes run inline), then for a
    // new game its first player turn, for a loaded one the turn's random streams as saved and, in
    // the player's phase, the worker passes the file does not hold. Main thread.
    void ReadyForPlay(GameStart start);
    // The first steps of a new game: the setup's format, the interface reset, the game id (one draw
    // of the calling thread's stream, before any draw of generation), the creation stamp of the
    // local time and the program's version.
    void StampNewGame(int32_t format);
    // Builds the galaxy of a new game (galaxy generation); 0 when it cannot.
    int32_t CreateGalaxy(const NewGameSetup* setup);
    // Enters a turn phase and attaches its process (Turn/TurnCycle.cpp); answers the attach's
    // result, or for a value outside 0-3 the value itself (stored, no process).
    int32_t SetTurnPhase(int32_t phase);

    // --- worker threads (TurnWorkers.cpp)
    // Starts the computer-player and culture workers unless they run.
    void StartWorkerThreads();
    // Asks both workers to stop and waits until neither touches the galaxy any more.
    void StopWorkerThreads();
    // Starts one pass of each worker (their done flags go to 0 until the pass ends).
    void StartCulturePass();
    void StartComputerPlayerPass();
    // Effects the workers' passes asked of the interface, handed over on the main thread.
    void DrainWorkerNotices();
    // Whether the player's phase has begun and its worker passes are still to start, one is under
    // way, or what the passes asked of the interface still waits to be handed over. The player's
    // input (the shell holds it) and the player's ship moves wait meanwhile, so that the passes
    // always plan on the turn as it began, however fast they run.
    bool WorkerPassesPending() const;

    // --- the turn cycle (Turn/TurnCycle.cpp); main thread only
    // The end-of-turn request: 0 when carried out (a phase set), nonzero when refused or postponed.
    int32_t RequestNextTurn();
    // At an End Turn press: the player's ships sent off this turn with moves left go on autopilot
    // into the move queue, so the turn plays their moves out before it ends.
    void QueueShipsSentThisTurn();
    // Keeps only the autopilot ships in the move queue; 1 when ships remain to be moved.
    int32_t PrepareMoveQueue();
    // The per-frame driver: 1 when it did move work this frame.
    int32_t UpdateTurn(float frameTime);
    void RemoveFromMoveQueue(classStarShip* ship);
    void RemoveFleetMembersFromMoveQueue();
    int32_t HasNoShipAwaitingOrders() const;
    // The human player's ship the requested end of the turn waits for: it stands ready with moves
    // left and no orders until it is given orders or rests (Skip); null when no ship holds the turn.
    classStarShip* GetShipHoldingTurn() const;
    // Closes the computer players' moves: their queued designs, help for allies, surrender; phase 3.
    void FinishComputerMoves();

    // The frame loop's rebuild of the zones of control and of the distance layers when they
    // changed, held while a worker pass runs (the workers read both; a rebuild half-way through a
    // pass would race them).
    void UpdateTerritoryIfDue();
    // The driver's ship steps for phases 0 and 2 (Turn/ShipMovePlayback.cpp).
    int32_t DriveShipMoves(float frameTime);
    // Refills the move queue at the start of phases 0 and 2.
    void RebuildMoveQueue();
    // Makes a ship (or none) the moving ship.
    int32_t SelectShip(classStarShip* ship);
    classStarShip* SelectNextShip();
    classStarShip* FindNearestMovableShip(classStarShip* from, int32_t markVisited);
    void KeepOrReplaceMovingShip();
    // The main screen's next-ship choices among the queued ships: the nearest idle or autopilot
    // ship to the active ship (or the view's centre), whose point goes to out (Turn/NextShipChoice.cpp).
    classStarShip* FindNearestIdleShip(Vec3* out);
    classStarShip* FindNearestAutopilotShip(Vec3* out);
    void ShowAttackView();
    int32_t PlayComputerMoves(float frameTime);
    void PlayerShipStep(float frameTime);
    // What the worker threads asked of the main thread: their interface effects and, in a game
    // without a human player, the request for the next turn. Called once per frame by the driver.
    void ServiceWorkerRequests();

    // --- end and start of the player turn (Turn/TurnSteps.cpp)
    void EndPlayerTurnUpdate();
    void BeginPlayerTurnChecks();
    void CleanUpDeadShips();
    void UpdateCivRanks();
    // The rank of a major slot (0-12); 36 for any other value.
    uint32_t GetCivRank(int32_t slot) const;
    void RefreshColonyScores();
    void RankColonies();
    void RankCivColonies(int32_t slot);
    int32_t RandomAbilityDrift();

    // The colony record of a planet id; null for ids outside 0-4999 and planets without one.
    classColony* GetColonyByPlanetID(int32_t planetId) const {
        return static_cast<uint32_t>(planetId) < static_cast<uint32_t>(kMaxPlanets)
                   ? colonies[static_cast<size_t>(planetId)]
                   : nullptr;
    }

    // --- culture defections (Turn/CultureDefection.cpp; the culture worker's pass)
    void RunCultureDefections();

    // --- random events (Turn/RandomEvents.cpp); each event answers 1 when it happened
    void RunRandomEvents();
    int32_t RunPhilosophyEvent();
    int32_t RunComebackEvent();
    int32_t RunGaiaEvent();
    int32_t RunMiracleWorldEvent();
    int32_t RunAssassinationEvent();
    int32_t RunAlienInsultEvent();
    int32_t RunPlayerInsultEvent();
    // The events that place ships or change the map (Turn/RandomShipEvents.cpp).
    int32_t RunCometEvent();
    int32_t RunPrisonBreakoutEvent();
    int32_t RunShipFoundEvent();
    int32_t RunPiratesEvent();
    int32_t RunVengeanceEvent();
    classCivilization* PickEspionageMinorRace(int32_t slot);
    // New civilizations (Turn/NewCivilizations.cpp).
    int32_t RunIndependentLeagueEvent();
    classCivilization* RunNewCivilizationEvent();
    int32_t RunReligiousWarEvent();
    int32_t RunRebellionEvent();
    int32_t RunMoralUprisingEvent();
    // --- mega events (Turn/MegaEvents.cpp): at most one a call; force skips the year and chance
    // gates. 1 when an event happened.
    int32_t RunMegaEvent(int32_t force);

    // --- victory and game end (Turn/Victory.cpp)
    // 1 when the game has ended (endMode and winnerSlot set).
    int32_t CheckVictory();
    // Mode 0 asks CheckVictory; another mode forces that end. Nothing in a computer-test game.
    int32_t EndGame(uint32_t mode);
    int32_t IsHumanVictory() const;
    int32_t IsGameOver() const { return endMode != 0 ? 1 : 0; }
    int32_t CheckComputerTechVictory();
    void WarnCulturalDefeat(int32_t slot);
    // In a computer-test game: the end by one major left, research, ascension or the turn limit.
    int32_t CheckComputerTestEnd();
    // --- held map notices and the ships' turn start (Turn/GalaxyMapFlush.cpp)
    // Sends the notices asteroid fields and mining bases hold; the number sent.
    int32_t FlushGraphicUpdates();
    // Sends the information-changed notices the planets hold.
    void FlushPlanetInfoUpdates();
    void BeginPlayerShipTurns(int32_t slot);
    void BeginComputerShipTurns();
    // --- victory progress (Turn/VictoryProgress.cpp): percent per victory kind with its text
    // ("N%", "0%" or the switched-off text); civ -1 is the human player. Kinds: 0 culture,
    // 1 research, 2 alliance, 3 conquest, 4 ascension, 5 planet share.
    uint32_t GetVictoryProgress(int32_t kind, std::string& text, int32_t civ);
    uint32_t GetCultureProgress(std::string& text, int32_t civ);
    uint32_t GetResearchProgress(std::string& text, int32_t civ);
    uint32_t CheckStatusOfAllianceVictory(std::string& text, int32_t civ) const;
    uint32_t GetAscensionProgress(std::string& text, int32_t civ);
    uint32_t GetPlanetShare(std::string& text, int32_t civ);
    // The living major civilization nearest an ascension victory; turnsLeft: -1 without a leader
    // or crystals, 0 once it has won, else the turns its crystals need.
    classCivilization* GetAscensionLeader(int32_t* turnsLeft) const;
    // Research-path measures over a technology's prerequisites in the civilization's tree.
    int32_t CountMissingPrerequisites(classTech* tech, classCivilization* civ);
    int32_t CountMissingResearch(classTech* tech, classCivilization* civ);
    int32_t CountKnownResearch(classTech* tech, classCivilization* civ);

    // --- ship designs, civilizations and info cards (GalaxyShipDesigns.cpp, GalaxyCivilizations.cpp,
    //     GalaxyInfoTexts.cpp)
    // Files a design (a design carrying the id of a listed one replaces it: the old one is renamed
    // "<name>*<revision>") or a template ("<name>_t<revision>") under a fresh design id.
    void AddShipType(classShipTypes* design);
    void AddShipTemplate(classShipTypes* shipTemplate);
    // The base module of a mining kind (1 research, 2 morale, 3 population, 4 industry).
    CAsteroidFieldMiningBaseModule* GetMiningBaseModule(uint32_t kind) const;
    // Note a completed galaxy-unique improvement (type 2) or trade good (type 3).
    void IndexGalacticAchievement(const IImprovementRules* improvement);
    void IndexTradeGood(const IImprovementRules* improvement);
    // Empties the component registry and deletes every design, template and ship style (the
    // design screens are told to drop their caches first).
    void ClearShipDefinitions();
    // The same without a word to the interface or the log, for the galaxy's destruction.
    void FreeShipDefinitions();
    // The loader's steps for the ship and race families (GalaxyShipRulesLoading.cpp), in their order.
    void LoadShipComponents(RulesLoadContext& load);
    void LoadShipHulls(RulesLoadContext& load);
    void LoadPlayerShipDesigns(RulesLoadContext& load);
    void LoadShipTemplates(RulesLoadContext& load);
    void LoadShipStyles(RulesLoadContext& load);
    void LoadRaces(RulesLoadContext& load);
    void LoadShipConfigurations(RulesLoadContext& load);
    // Every style looks its computer-player templates up again.
    void LinkShipStyleTemplates();
    // The style list: the first style of that name (null for null), adding a style (a listed one
    // of the same name is deleted first; the new one takes the next index) and deleting one.
    CShipStyle* FindShipStyle(const char* name) const;
    void AddShipStyle(CShipStyle* style);
    void RemoveShipStyle(const char* name);
    // The visible design (template) of that name, emptied and renamed again with reload, when
    // register is set; otherwise, or when there is none, a new one carrying the found design's id
    // (filed with register).
    classShipTypes* RegisterShipTypeFromConfig(const char* name, bool registerDesign, bool reload);
    classShipTypes* RegisterShipTemplateFromConfig(const char* name, bool registerDesign, bool reload);
    // Builds the designs and templates from the "Ship" and "ShipTemplate" definitions and the
    // ship configuration registry. Configuration files of the player's design folder that belong
    // to no design are reported and kept.
    void RegisterShipConfigurations(const std::string& userDesignFolder, bool modsActive, const std::string& modFolder);
    // Links every ship and template definition to the design or template of its name and back (a
    // loaded game's definitions and designs are read apart); a definition without one links none.
    void LinkDesignComponents();
    // Everything a new ship of the design (or none) for the owner slot takes before the ship object
    // exists: key and name from the ship id, the creation year, the owner's style (or the design
    // owner's for a foreign player or computer design), module style and thumbnail.
    void PlanShipCreation(const classShipTypes* design, int32_t ownerSlot, int32_t shipId, ShipCreationPlan& plan);
    // A new civilization of the personality in the race's slot, its race applied; null (and
    // "DANGER: Ran out of slots.") when no slot is free.
    classCivilization* CreateCivilization(const char* raceName, int32_t raceId, int32_t personality,
                                          const char* description);
    // Intelligence, starting treasury and ability bonuses from the difficulty chosen for the
    // setup row (difficulties: the setup record's 13 difficulty indexes).
    void SetupCivilizationDifficulty(const int32_t* difficulties, int32_t row, classCivilization* civ);
    // The info cards: text with line feeds.
    void DesignAbilityText(std::string& text, const classShipTypes* design) const;
    void ShipAbilityText(std::string& text, classStarShip* ship);
    void DesignInfoText(std::string& text, const classShipTypes* design);
    void FleetInfoText(std::string& text, classStarShip* fleet);
    void ObjectInfoText(std::string& text, classStarShip* object);
    void ImprovementInfoText(std::string& text, const IImprovementRules* improvement);

    // --- rule data loading (GalaxyRulesLoading.cpp)
    // Fills the rule definitions for a data mode (0 normal, 1 ranked online, 3 tournament,
    // 4 mission of a campaign); keeps what is loaded when the loaded mode serves. Always 0.
    int32_t LoadGameData(int32_t mode);
    // Deletes every rule definition and empties the data digests.
    void ClearDataDefinitions();
    // Frees the definition tables and lists (the clear without its log, digests and hooks).
    void FreeDefinitionLists();
    // The steps of the load, in their order (see Rules/RulesLoader.h).
    void LoadTechnologies(RulesLoadContext& load);
    void LoadTechTrees(RulesLoadContext& load);
    void LinkTechnologies();
    void LoadFleetFormationFiles(RulesLoadContext& load);
    void LoadCustomPlanets(RulesLoadContext& load);
    void CountPlanetPictures(RulesLoadContext& load);
    void LoadPlanetImprovements(RulesLoadContext& load);
    void LoadTerrainData(RulesLoadContext& load);
    void LoadAbilityBonuses(RulesLoadContext& load);
    void LoadPlanetDescriptions(RulesLoadContext& load);
    void LoadRecordFamilies(RulesLoadContext& load);

    // --- technologies (GalaxyTechs.cpp)
    // The technology of that name, reset to be read again, or a new one with the next id.
    classTech* FindOrAddTech(const char* name);
    // Null for an empty list or name, and for an excluded match unless asked for.
    classTech* FindTech(const char* name, bool includeDisabled) const;
    int32_t GetTechId(const char* name, bool includeDisabled) const;
    classTech* GetTech(int32_t index, bool includeDisabled) const;
    void CacheSpecialTechIds();
    void DeleteTechs();

    // --- tech trees (GalaxyTechs.cpp)
    CTechTree* FindTechTreeDef(const char* name) const;
    CTechTree* FindGameTechTree(const char* name) const;
    CTechTree* FindOrAddTechTreeDef(const char* name);
    CTechTree* FindOrAddGameTechTree(const char* name);
    // A new entry registered in gameTreeTechs; from a technology (by index, else by name) when asked.
    CTechTreeEntry* CreateTechTreeEntry(const char* name, int32_t index, bool fromTech);
    CTechTree* CreateGameTechTree(const char* definitionName);
    void GenerateDefaultTechTree();
    void MarkTechTreeDefsReadOnly();
    void DeleteTechTreeDefs();
    void DeleteGameTechTrees();
    void DeleteGameTreeTechs();
    void RemoveGameTreeTech(classTech* tech);
    int32_t GetGameTechTreeCount() const;
    int32_t GetGameTreeTechCount() const;
    int32_t GetTechTreeCount() const;
    CTechTree* GetGameTechTree(int32_t index) const;
    classTech* GetGameTreeTech(int32_t index) const;
    CTechTree* GetTechTreeDef(int32_t index) const;

    // --- rule definition registration and lookups (Galaxy/GalaxyRegistration.cpp)
    // Record callbacks of the rule files: find or create by "InternalName", then read the record.
    void RegisterPoliticalParty(const CPropertyBucket& record);
    void RegisterAnomalyType(const CPropertyBucket& record);
    void RegisterStarbaseModule(const CPropertyBucket& record);
    void RegisterDVIssue(const CPropertyBucket& record);
    void RegisterResourceType(const CPropertyBucket& record);
    void RegisterMiningModule(const CPropertyBucket& record);
    void RegisterRandomEvent(const CPropertyBucket& record);
    void RegisterInvasionTactic(const CPropertyBucket& record);
    classPoliticalPartyType* FindOrCreatePoliticalParty(const char* name);
    // Null (logged) when the table of 300 is full.
    AnomalyType* FindOrCreateAnomalyType(const char* name);
    classStarbaseModule* FindOrCreateStarbaseModule(const char* name);
    // Null (logged) when the table of 500 is full.
    classDVIssue* FindOrCreateDVIssue(const char* name);
    // Null (logged) when the table of 1000 is full.
    classRandomEvent* FindOrAddRandomEvent(const char* name);
    // Null (logged) when the table of 100 is full.
    classInvasionTactic* FindOrAddInvasionTactic(const char* name);
    classResourceType* FindOrAddResourceType(const char* name, int32_t typeId);
    CAsteroidFieldMiningBaseModule* AddMiningModule(const char* internalName, const char* displayName,
                                                    const char* nextModule, int32_t turnsToComplete, int32_t bonusValue,
                                                    int32_t cost, const char* techRequirement, const char* description,
                                                    const char* model, const char* thumbnail);
    classPoliticalPartyType* FindPoliticalPartyByName(const char* name) const;
    classPoliticalPartyType* FindPoliticalParty(int32_t id) const;
    void LinkOpposingParties();
    classStarbaseModule* FindStarbaseModuleByName(const char* name) const;
    classStarbaseModule* FindStarbaseModule(int32_t id) const;
    CAsteroidFieldMiningBaseModule* FindMiningModuleByName(const char* name) const;
    AnomalyType* GetAnomalyType(int32_t id) const;
    AnomalyType* FindAnomalyTypeByName(const char* name) const;
    // A random anomaly type of the table, null when there is none.
    AnomalyType* PickRandomAnomalyType() const;
    classDVIssue* FindDVIssueByName(const char* name) const;
    // The issue at an index of the table, null outside the issues read.
    classDVIssue* GetDVIssue(int32_t index) const;
    // A random issue (the neutral-zone issue comes up more often while its law is not in force);
    // null when there is none.
    classDVIssue* PickDVIssue() const;
    classRandomEvent* FindRandomEvent(const char* name) const;
    // A random event definition of the kind; null when no definition has that kind.
    classRandomEvent* PickRandomEvent(int32_t kind) const;
    classInvasionTactic* FindInvasionTactic(const char* name) const;
    classResourceType* FindResourceType(int32_t id) const;
    classResourceType* FindResourceTypeByName(const char* name) const;
    classStarType* FindStarType(int32_t id) const;
    int32_t GetShipStyleCount() const { return static_cast<int32_t>(shipStyles.size()); }
    // Sets the improvement record's technology id from its technology name (-1 when unknown).
    void ResolveImprovementTech(CPlanetImpDBRecord* record) const;

    // --- definition lists and improvement locations (Galaxy/GalaxyDefinitionLists.cpp)
    CShipStyle* GetShipStyle(int32_t index) const;
    classStarType* AddStarType(const char* name);
    void RegisterStarType(const CPropertyBucket& record);
    int32_t AddCreatedPlanet(classPlanet* planet);
    // Records where an improvement of that name stands (an existing name keeps its record).
    void RecordImprovementLocation(const std::string& name, const classPlanet* planet, int32_t column, int32_t row,
                                   std::map<std::string, ImprovementLocation>& map) const;
    void SaveImprovementLocations(MemBuffer& buffer, const std::map<std::string, ImprovementLocation>& map) const;
    // Reads what SaveImprovementLocations wrote (replacing the map); false when cut short.
    bool LoadImprovementLocations(MemBuffer& buffer, std::map<std::string, ImprovementLocation>& map) const;

    // --- built improvement lookups (GalaxyImprovementLookups.cpp)
    // The built improvement of exactly that internal name standing where the map records the name,
    // or null.
    IPlanetImprovement* FindImprovementAtLocation(const std::string& name,
                                                  const std::map<std::string, ImprovementLocation>& map) const;
    IPlanetImprovement* FindGalacticWonder(const std::string& name) const;
    IPlanetImprovement* FindTradeGood(const std::string& name) const;

    // --- ability texts (GalaxyInfoTexts.cpp)
    void BuildPartyAbilityText(std::string& text, const classPoliticalPartyType* party) const;
    // One line per ability a starbase's modules give ("<name>: <+value>"), in name order; a
    // mining starbase names what its resource feeds. Nothing for a ship without a starbase record.
    void BuildStarbaseAbilityText(std::string& text, const classStarShip* starbase) const;

    // --- story events (Galaxy/GalaxyStoryEvents.cpp)
    // Empties the story history and reads a story event file into it; false without a galaxy
    // story generator.
    bool ReadStoryEventFile(const char* path);
    void ReadStoryEventRecord(const CPropertyBucket& record);

    // --- lookups (GalaxyLookups.cpp)
    // Civilizations: slots below kMaxCivs, or kMaxCivs for the observed slot in a computer-test game.
    classCivilization* GetCivilization(int32_t slot) { return SlotCivilization(slot); }
    const classCivilization* GetCivilization(int32_t slot) const { return SlotCivilization(slot); }
    classCivilization* GetCivilizationByRace(int32_t raceId) { return CivilizationOfRace(raceId); }
    const classCivilization* GetCivilizationByRace(int32_t raceId) const { return CivilizationOfRace(raceId); }
    classCivilization* FindCivilizationByNameHash(uint32_t hash) const;
    int32_t GetCreationSlot(int32_t slot) const;
    // The first empty slot from the given one up to the last slot (23 only when asked for first); kMaxCivs when none.
    int32_t FindFreeMinorSlot(int32_t firstSlot) const;
    int32_t GetRelationWithPlayer(int32_t slot) const;
    int32_t HasPlayerMetMajorRace() const;
    int32_t CountLivingMajorCivilizations() const;
    int32_t CalcAverageIntelligence() const;
    // Map objects by id.
    classStar* GetStar(int32_t id) { return StarAt(id); }
    const classStar* GetStar(int32_t id) const { return StarAt(id); }
    CAscensionCrystal* GetAscensionCrystal(int32_t index) { return CrystalAt(index); }
    const CAscensionCrystal* GetAscensionCrystal(int32_t index) const { return CrystalAt(index); }
    CAsteroidField* GetAsteroidField(int32_t index) const;
    CAsteroidFieldMiningBase* GetMiningBase(int32_t index) const;
    classStarShip* FindShip(int32_t id) { return ShipWithId(id); }
    const classStarShip* FindShip(int32_t id) const { return ShipWithId(id); }
    XRObject* FindRallyPoint(int32_t id) const;
    // 5000 when the planet is not in the table.
    int32_t GetPlanetIndex(const classPlanet* planet) const;
    classStarShip* FindShipWorkingOnAsteroidField(int32_t index) const;
    int32_t IsAsteroidFieldTargeted(int32_t index) const;
    // By map-object kind and id; null for kinds and ids that name no object.
    XRObject* FindObject(int32_t kind, int32_t id) const;
    // The planet of the table slot; null for an id outside the table (negative or 5000 and more).
    classPlanet* GetPlanet(int32_t id) { return PlanetAt(id); }
    const classPlanet* GetPlanet(int32_t id) const { return PlanetAt(id); }
    // Names.
    classPlanet* FindPlanetByName(const char* name) { return PlanetNamed(name); }
    const classPlanet* FindPlanetByName(const char* name) const { return PlanetNamed(name); }
    classStar* FindStarByBaseName(const char* name) const;
    classStarShip* FindShipByName(const char* name) { return ShipNamed(name); }
    const classStarShip* FindShipByName(const char* name) const { return ShipNamed(name); }
    // The visible object named by the text (ignoring case), else with allowPartial the one sharing
    // the longest start with it; scroll moves the map to it and selects stars and planets.
    classStar* SearchStar(const char* text, int32_t allowPartial, int32_t scroll);
    classPlanet* SearchPlanet(const char* text, int32_t allowPartial, int32_t scroll);
    classStarShip* SearchShip(const char* text, int32_t allowPartial, int32_t scroll);
    // Lists and iteration.
    classStarShip* GetFirstShip() const;
    XRObject* GetFirstRallyPoint() const;
    // The sector map's starbases; nonzero when there are any.
    int32_t GetStarbases(std::list<classStarShip*>::const_iterator& first,
                         std::list<classStarShip*>::const_iterator& end) const;
    classStarShip* GetPreviousShipOf(const classStarShip* ship, int32_t owner) const;
    // The next (previous) active planet of the owner after (before) the start id, wrapping
    // around; null when none, and at once for a start beyond the planet count.
    classPlanet* GetNextPlanetOfCivilization(int32_t startId, int32_t owner, int32_t starportOnly) const;
    classPlanet* GetPreviousPlanetOfCivilization(int32_t startId, int32_t owner, int32_t starportOnly) const;
    int32_t CountShipsAtStar(const classStar* star, int32_t owner, int32_t includeSystem) const;
    int32_t CountShipsInSector(int32_t owner, int32_t sectorKey) const;
    // The smallest tile distance from a planet of the owner to the tile; the largest value when none.
    uint32_t GetDistanceToCivilizationPlanets(int32_t owner, int32_t x, int32_t y) const;
    bool IsWonderBuilt(int32_t improvementId) const { return builtWonders.count(improvementId) != 0; }
    bool IsTradeGoodTaken(int32_t id) const { return takenTradeGoods.count(id) != 0; }
    // Selection kept for the interface: the previous object loses its mark, the new one gets it.
    void SetSelectedShip(classStarShip* ship);
    // The computer players' level the new game was set up with.
    void SetSetupLevel(int32_t level) { setupLevel = level; }
    // The selected ship becomes this one (or none) without changing any ship's selected mark: a
    // stack of ships keeps several marked while one of them is the selection.
    void SetSelectedShipKeepingMarks(classStarShip* ship) { selectedShip = ship; }
    void SetSelectedPlanet(XRObject* planet);
    void SetSelectedStar(XRObject* star);
    void SetSelectedObjectA(XRObject* object);
    void SetSelectedObjectB(XRObject* object);
    void ClearShipMarks();

    // --- lookups that read civilizations, ships and campaigns (GalaxyStandings.cpp)
    // The sum of every slot's trade income.
    int32_t SumTradeIncome() const;
    void UpdateAllStatistics();
    // The smallest and largest range measure toward the target over the owner's ships of the
    // fleet; both -1 when no ship matches.
    void GetFleetMemberRange(int32_t owner, const classStarShip* fleet, const classStarShip* target, int32_t& least,
                             int32_t& most) const;
    // The running campaign's name; null outside a campaign.
    const char* GetCampaignName() const;

    // --- lookups of the new map objects (GalaxyMapObjects.cpp)
    void UpdateAllDesignCosts();
    // The race id of a race named in a configuration without an id: the race table's, else 12 for
    // a major race, else the next custom race id.
    int32_t GetDefaultRaceId(const char* raceName, int32_t raceCategory);
    // anomalies[index] for 0-299, null otherwise.
    classAnomaly* GetAnomaly(int32_t index) const;
    // resources[index] below resourceCount, null otherwise.
    classResource* GetResource(int32_t index) const;
    // The first living mining base whose field is the id; null for an id not below the field count.
    CAsteroidFieldMiningBase* FindMiningBaseOfAsteroidField(int32_t fieldId) const;
    // The first field whose name equals the name ignoring case.
    CAsteroidField* FindAsteroidFieldByName(const char* name) const;
    // The galaxy's count of graphic variants of an anomaly model: its own, else model 0's, else 1.
    int32_t GetAnomalyVariantCount(int32_t model) const;
    // A random planet picture index; 0 when no picture was found.
    int32_t PickPlanetPictureIndex() const;
    // A random unowned planet whose quality lies between low and high (both included); null when none.
    classPlanet* PickRandomFreePlanet(int32_t low, int32_t high) const;
    // A random anomaly type, accepted with the chance 1 in its rarity (a rarity of 1 or less
    // always); null when the table holds none.
    AnomalyType* DrawAnomalyTypeByRarity() const;

    // --- creating objects and keeping orders consistent (GalaxyServices.cpp)
    classRallyPoint* CreateRallyPoint(int32_t owner);
    classStar* CreateStarObject(int32_t id);
    // A crystal with the next crystal id, attached to the sector map and active; placing and
    // storing it is the caller's.
    CAscensionCrystal* CreateAscensionCrystal();
    // The five crystals of a new map, each in a sector of its own.
    void PlaceAscensionCrystals();
    // Gives the ship the owner's colony of highest planet id when its home is missing or foreign.
    void AssignHomeColony(classStarShip* ship);
    // Every planet of the owner (owner -1: every planet) tells the map view its information changed.
    void NotifyOwnerPlanets(int32_t owner);
    void ReleaseAsteroidFieldsOfPlanet(const classPlanet* planet, int32_t previousOwner);
    void ReassignMiningBasesOfPlanet(const classPlanet* planet, int32_t previousOwner);
    void CancelOrdersToPlanet(const classPlanet* planet);
    void CancelOrdersToAnomaly(const XRObject* anomaly);
    void CancelOrdersToTarget(const XRObject* object);
    void CancelOrdersToStarbaseSite(const XRObject* object);
    void RetargetResourceOrders(const classResource* resource);
    void CancelInvasionOrders(const classPlanet* planet);

    // --- colonies (GalaxyColonies.cpp)
    classColony* ColonizePlanet(classPlanet* planet, int32_t owner, int32_t population);
    void RemoveColony(int32_t planetId);

    // --- ships made by the galaxy (GalaxyShipObjects.cpp; CreateShip in GalaxyShipCreation.cpp)
    // A new ship of the design (or none) for the owner, built at the planet (or none), with a new
    // id, its key, name, creation year and home colony, kept in the galaxy's list of ships.
    classStarShip* CreateShip(const classShipTypes* design, int32_t owner, classPlanet* planet);
    // A colony ship settles the planet: the colony is made or reused and the ship consumed.
    classColony* ColonizePlanetWithShip(classPlanet* planet, classStarShip* ship);
    // Removes a design (its ships' refits to it cancelled) or a template, with the caches of its
    // files, and deletes it.
    void DeleteShipDesign(classShipTypes* design);
    void DeleteShipTemplate(classShipTypes* shipTemplate);
    // --- refits of a whole design (Ships/GalaxyShipRefits.cpp)
    // Ships of the design that are not destroyed, of the owner or (owner -1) of anyone.
    int32_t CountLivingShipsOfDesign(int32_t designId, int32_t owner = -1) const;
    // The fewest and most turns a refit from the source to the target design takes over the
    // owner's living ships of the source; false (both 0) when the owner has none.
    bool GetUpgradeTimeRange(int32_t owner, const classShipTypes* source, const classShipTypes* target,
                             int32_t& fastest, int32_t& slowest) const;
    // Starts the refit to the target of every living ship of the owner and the source design that
    // is not refitting already and not on a trade route; answers how many were started.
    int32_t BeginUpgradeOfDesign(int32_t owner, const classShipTypes* source, const classShipTypes* target);
    // The owner's next (forward) or previous ship after the given one that a refit could take:
    // not refitting, not a starbase, not on a trade route, not destroyed. One lap at most: null
    // when the walk comes back to the start.
    classStarShip* FindNextRefitShip(const classStarShip* from, int32_t owner, bool forward) const;
    // The shipyard's deletion of a user design or template (Ships/GalaxyDesignDeletion.cpp): marked
    // deleted and obsolete, its design file removed from its user folder (only a plain file name,
    // so the name cannot reach outside the folder), its owner's build queues cleared of it (a
    // missing owner is skipped), and, once no living ship of it remains, removed from the galaxy
    // and freed. True when it was removed (the pointer is then no longer valid).
    bool DeleteUserDesign(classShipTypes* design);
    classStarShip* NewShip(const char* designName, int32_t owner, classPlanet* planet);
    CFleet* CreateFleetForLoad(MemBuffer& block);
    classStarShip* CreateShipForLoad(MemBuffer& block);
    // The same for an image of the given saved-game version; a ship whose image is refused is left
    // out (null).
    CFleet* CreateFleetForLoad(MemBuffer& block, int32_t version);
    classStarShip* CreateShipForLoad(MemBuffer& block, int32_t version);
    // Every planet of the turn phase's orbit fleets gives up its fleet.
    void DisbandOrbitFleets();
    // Gathers the owner's ships on the tile into its fleet of that number (a new one for -1).
    CFleet* FormFleetAtTile(int32_t column, int32_t row, int32_t owner, int32_t number);
    // --- fleets and random picks (GalaxyFleetFormation.cpp); slot 36 is the observed civilization
    // The owner's fleet of that number on the position's tile, else a new one (the next number for
    // -1); null without a civilization or without logistics.
    CFleet* CreateFleet(const Vec3& position, int32_t owner, int32_t number);
    // A lone ship wrapped for a fleet battle: a new inactive fleet of the next number, named after
    // the ship, where the ship stands, holding it with its moves and battle log. Needs no logistics
    // (any ship can fight); null without a ship.
    CFleet* WrapShipInFleet(classStarShip* ship);
    // The listed ships of the owner in the list's first fleet, or in a new one.
    CFleet* FormFleetFromShips(int32_t column, int32_t row, const std::vector<classStarShip*>& ships, int32_t owner);
    // The active ship of highest power rating on the tile, starbases and the excluded owner's left out.
    classStarShip* FindStrongestShipAt(int32_t column, int32_t row, int32_t excluded) const;
    // A new ship of a random cheap warship design the civilization can build; null when no design qualifies.
    classStarShip* GrantRandomShip(int32_t slot);
    // A formed fleet without members is destroyed (null); else its move is queued and the story told.
    CFleet* FinishFormedFleet(CFleet* fleet, int32_t column, int32_t row);
    // Whether the current turn phase belongs to the civilization; puts a ship that can move in
    // the move queue once (autopilot ships at the back, others at the front).
    bool IsCivsTurnPhase(int32_t slot) const;
    int32_t QueueShipMove(classStarShip* ship);

    // --- standings and sector influence (GalaxyStandings.cpp)
    int32_t CalcScore(int32_t slot, int32_t endMode, void* unused) const;
    void AddCivilizationStat(int32_t slot, int32_t kind, int32_t amount);
    // abilityBonus[index]; 0 (asserted) for an index outside 0-37.
    int32_t GetAbilityBonus(int32_t index) const;
    int32_t GetLeadingCivilization() const;
    int32_t FindStrongestRival(int32_t slot) const;
    int32_t GetPowerRank(int32_t slot, int32_t& livingCount) const;
    void RateMilitaryStrength(int32_t slots);
    void RateEconomicStrength(int32_t slots);
    int32_t FindBestContactFor(int32_t slot, int32_t statistic) const;
    void UpdateSectorInfluence(int32_t sx, int32_t sy);
    int32_t GetSectorDominantCiv(int32_t sx, int32_t sy) const;
    int32_t MarkExploredSector(int32_t sx, int32_t sy);
    int32_t MarkBorderSectors();
    // The start of a player turn: dominant civilizations, explored and border sectors.
    void RefreshSectors();

    // --- periodic status report (GalaxyStatusReport.cpp)
    void ShowYearlyStatus();
    // The report's case: 0 until the first standing report of the first year, else a draw 0-9;
    // a case drawn twice running becomes the standard report (100).
    int32_t DrawReportCase() const;
    // The report on a civilization's rivals and wars; false (and its log line written) when no
    // living civilization was found to report on, for the empire report instead.
    bool ShowRivalReport(classCivilization* rival, std::string& title, std::string& message);

    // --- technology unlock text (GalaxyTechUnlockText.cpp)
    void BuildTechUnlockText(std::string& text, const classTech* tech) const;

    // --- queries and accessors (GalaxyQueries.cpp)
    int32_t GetZocOwner(int32_t column, int32_t row) const;
    // The first free tile of the rings around the tile that the civilization does not control;
    // column -1 when none.
    PathTile FindFreeTileNear(int32_t column, int32_t row, int32_t civ) const;
    // How far the tile lies from the civilization's territory.
    int32_t GetDistanceFromCivilization(int32_t slot, int32_t column, int32_t row) const;
    // The smallest Chebyshev tile distance from the tile to a planet the civilization owns; the
    // largest unsigned value when it owns none (GalaxyQueries.cpp).
    uint32_t GetDistanceToNearestPlanetOf(int32_t slot, int32_t column, int32_t row) const;
    // The resource slots the smaller civilizations' constructors look at: 2 per sector across, at
    // most 30 (GalaxyQueries.cpp).
    int32_t GetResourceSlotCount() const;
    classShipTypes* FindShipTypeById(int32_t id, bool includeHidden) const;
    classShipTypes* FindShipTemplateById(int32_t id) const;
    classShipTypes* FindShipType(const char* name, uint8_t includeHidden, int32_t minRevision) const;
    classShipTypes* FindShipTemplate(const char* name, uint8_t includeHidden, int32_t minRevision) const;
    // The folder of a design's ship configuration file.
    std::string GetShipConfigFolder(const classShipTypes* design) const;
    // 5-14 rocks for a new asteroid field's graphic.
    int32_t RollAsteroidCount() const;
    int32_t GetGameOption(int32_t index) const;
    int32_t SetGameOption(int32_t index, int32_t value);
    int32_t IsRangeDisabled() const { return disableRangeRules; }
    int32_t IsEspionageDisabled() const { return disableEspionage; }
    CPlanetImpDatabase* GetImprovementDatabase() const { return improvementDb; }
    CTurnEventLog* GetTurnEventLog() const { return turnEventLog; }
    int32_t GetTradeRouteBase() const { return tradeRouteBase; }
    void SetBuildListTab(int32_t tab);
    int32_t SetQuickBuildTab(int32_t tab);
    int32_t SetAutosaveInterval(int32_t turns);
    // The player's option of that number in the options table whose value the galaxy keeps (the
    // automatic turn, focus and launches, the defenders kept in orbit, the autosave interval, the
    // computer players' time, the designs made for the player); false for an option it keeps none of.
    bool SetPlayerOption(int32_t option, int32_t value);
    int32_t IsCampaignComplete() const;
    int32_t UpdateTotalPopulation();
    bool PlayAlignmentClick(int32_t click) const;
    // Chooses the music for the human player's situation and starts it on the services' sound
    // manager; nothing without one or with the music switched off (GalaxyMusic.cpp). Main thread
    // only: the model's other callers go through InterfaceHooks().ChooseMusic().
    void ChooseMusic(bool force, bool pickAnew);
    void ShowMapMessage(const std::string& picture, const std::string& message, const std::string& extra,
                        const Vec3& position) const;
    int32_t QueueRaceMessage(const char* picture, const char* message, const char* sound, int32_t raceId, int32_t first,
                             int32_t second) const;
    void NoteOrbitFleetPlanet(classPlanet* planet);
    classPlanet* PopCreatedPlanet();
    void ClearCreatedPlanets();

    // --- galaxy generation (GalaxyGeneration*.cpp); every draw comes from the game's own stream
    // The random map's objects in their order: stars, planets, anomalies, resources, crystals and
    // the planets' bonuses (the first map steps of CreateGalaxy).
    void CreateRandomMap();
    void CreateStars();
    void CreatePlanets();
    // Five planets with ids firstId.. for a star without planets; 5, or 0 when it had planets.
    int32_t ReserveStartSystem(classStar* star, int32_t firstId);
    // Orbit, tile, link, starting influence and name of a new planet; its active flag.
    int32_t AttachPlanetToStar(classStar* star, classPlanet* planet);
    int32_t RollPlanetQuality();
    void RollNewPlanet(classPlanet* planet);
    // kind -1 random, 1 moon, 2 ring.
    void RollPlanetSatellite(classPlanet* planet, int32_t kind);
    void SpreadStartSystems();
    void SpreadStartPlanets();
    void BuildAvailablePlanetLists(int32_t skipReserved, uint32_t minQuality, int32_t shuffle);
    classPlanet* TakeAvailablePlanet(int32_t rebuild, uint32_t minQuality, int32_t scan);
    void ResetStarSystem(classStar* star);
    // --- predefined star systems (GalaxyGenerationHomeSystems.cpp)
    // The system's planets on the star's five places (null: ResetStarSystem).
    void ApplyCustomStarSystem(classStar* star, const CCustomStarSystem* system);
    // A random map's predefined home system of a race: by its home star name, its home planet
    // name, its race id's entry of the registry (unless -1), then "CustomDefault"; null for none.
    static const CCustomStarSystem* FindHomeStarSystem(const std::string& homestar, const std::string& homeworld,
                                                       int32_t raceId);
    void DistributePlanetBonuses(uint32_t minQuality);
    int32_t CalcAnomalyCount() const;
    void CreateAnomalies();
    classAnomaly* NewAnomaly(const char* name, int32_t activate);
    void RespawnAnomalies(int32_t chanceDivisor);
    void CreateAnomalyAt(int32_t column, int32_t row);
    void CreateResources();
    classResource* NewResource();
    int32_t CalcAsteroidFieldCount() const;
    void CreateAsteroidFieldGroups(int32_t activeMajors);
    int32_t CreateAsteroidFieldGroup(classStar* star, int32_t first, const char* baseName, int32_t count,
                                     int32_t numberOffset);
    int32_t CreateAsteroidFieldGroupAt(classStar* star, int32_t first, const char* baseName, int32_t count,
                                       int32_t column, int32_t row, int32_t numberOffset);
    CAsteroidField* NewAsteroidField();
    CAsteroidFieldMiningBase* NewMiningBase();
    // True when the custom map name is set and is not the "None" text.
    bool IsCustomMap() const;
    // --- custom maps (GalaxyGenerationCustomMap.cpp)
    // The map's stars, planets, bonuses, resources, crystals, asteroid fields and anomalies through
    // the rules link's map readers; false when there are none or the map cannot be read.
    bool CreateCustomMap(const std::string& path);
    // Every planet of the map owner index becomes the civilization's (colonised with 1000, the
    // map's homeworld its capital and its name the home planet name); the number of planets.
    int32_t GiveMapPlanetsToCivilization(int32_t ownerIndex, classCivilization* civ);
    // The map owner index each major slot plays (-1 none), matched by race id first.
    std::array<int32_t, kMaxMajorCivs> MatchMapOwners() const;
    // The first planet the map marked as a start planet (an unowned homeworld), its mark taken
    // off; null when there is none.
    classPlanet* TakeMapStartPlanet();
    // Map planets left without a player: unowned start planets and owned planets without a
    // colony lose their owner and homeworld mark.
    void ReleaseUnplayedMapPlanets();
    // The map's ships of each major slot's owner index (-1: none) made for that slot, then the
    // localized copy's ship names; a map brings a civilization no other starting ships.
    void CreateCustomMapShips(const std::string& path, const std::array<int32_t, kMaxMajorCivs>& ownerOfSlot);
    // The map file of the active display language, empty when the default language is active or
    // the map lies outside the data folder it replaces.
    std::string LocalizedCustomMapPath(const std::string& path) const;
    // The map owner index of each planet as the map gave it (by planet id; -1 unowned), taken
    // before any planet changes hands so that owner indices and civilization slots never mix.
    std::vector<int32_t> mapPlanetOwners;
    // The galaxy's list of traded technology ids, made for each new game (null before one).
    classTechIDList* techIdList = nullptr;
    // --- civilizations of a new game (GalaxyGenerationCivs.cpp)
    // The major civilizations with their home planets, the start systems' bonuses, relations,
    // the pirates, the first surfaces and the starting ships.
    void CreateCivilizationsOfSetup(const NewGameSetup& setup);
    // The colony ship, survey ship and space miner of a major civilization, beside its capital.
    void CreateStartingShips(classCivilization* civ, classPlanet* capital);
    // The ship on the first free neighbour tile of the planet, from the start direction on.
    void PlaceShipNearPlanet(classStarShip* ship, classPlanet* planet, int32_t startDirection);
    // A major race's home in its reserved start system (planets reset, best or named planet), and
    // a home taken from the available planets (its system filled to three asteroid fields when
    // asked): both colonised, capital and homeworld.
    void SettleReservedHomePlanet(classCivilization* civ, classStar* star, int32_t configRaceId);
    void SettleQueuedHomePlanet(classCivilization* civ, classPlanet* home, int32_t population, bool addFields);
    // Zones of control rebuilt now and every distance layer marked for rebuilding.
    void UpdateGeneratedTerritory();
    // The setup's scenario file applied when it opens, the setup's scenario kept, and the three
    // agents of the "Spies" scenario.
    void ApplySetupScenario(const NewGameSetup& setup);
    // --- KeshVarins and minor races (GalaxyGenerationRaces.cpp)
    // The KeshVarins in slot 23 with every technology but the technology victory; midGame set
    // for an arrival during the game. 1 when they got a home planet, else 0.
    int32_t CreateKeshVarins(int32_t midGame, int32_t unused);
    // The setup's number of minor races (above 8: by the galaxy's size) on planets outside the
    // start systems.
    void CreateMinorRaces(int32_t requested);
    // --- start systems (GalaxyGenerationStartSystems.cpp)
    // The reserved start systems' bonus counts, taken off their planets and shuffled; handed out
    // again over those systems' planets of quality 5 or more.
    std::vector<int32_t> CollectStartSystemBonuses();
    void HandOutStartSystemBonuses(std::vector<int32_t>& pool);
    // Adds asteroid fields around a start system until it has three.
    void CompleteStartSystemFields(classStar* star);
    // The pirates: slot 26, at war with every slot.
    void CreatePirates();

    // --- calendar, galaxy size and star names (GalaxyCalendar.cpp)
    // Month 1-12 (0: the current month); null for other values.
    const char* GetMonthName(int32_t month) const;
    // "%2lu %s %lu": day of month, month name and year of a week index (0: the first week of 2227).
    void FormatWeekDate(int32_t weekIndex, std::string& out) const;
    int32_t GetDayOfMonth() const { return week * 7 - 6; }
    int32_t GetElectionTurn() const { return turn + 25; }
    // The weekly step run at the start of every player turn.
    void AdvanceWeek();
    // 0, or 1 when refused (a size index or sector count of 7 or more).
    int32_t SetGalaxySize(int32_t size, int32_t sizeIsSectors);
    void CalcStarCount();
    void CalcPlanetCount();
    void UpdateGalaxySizeBonus();
    int32_t GetSectorCount() const { return sectorsAcross * sectorsAcross; }
    int32_t GetRangeLimit() const;
    float GetTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    // The distance table's value for an offset; -1 when no galaxy exists.
    static int32_t GetTileDistanceAtOffset(int32_t dx, int32_t dy);
    // Fills the star name table from a text file; 0 on success, 1 on failure.
    int32_t ReadStarNames(const char* path);

    // --- saved games (Saves/SaveGameWriter.cpp, SaveGameReader.cpp, SaveGameObjects.cpp,
    //     SaveGameDefinitions.cpp) and the start-of-turn purge (Ships/RetireIdleShipTypes.cpp, in
    //     the model because the turn's first phase runs it)
    // Writes the running game to the file (created or truncated); false when the image or the
    // file could not be had, or the file was not written whole.
    bool SaveGame(const char* path);
    // The running game's saved image, built once the computer players' workers are idle; null
    // when it could not be had (why says which).
    enum class SaveImageFailure { kNoMemory, kWorkersBusy, kUnwritten };
    std::unique_ptr<MemBuffer> TakeSaveImage(SaveImageFailure* why = nullptr);
    // What a save of the galaxy is likely to need, in bytes.
    uint32_t EstimateSaveBytes() const;
    // Has the memory of the running game's first save image made ahead, off the main thread.
    void PrepareSaveImageMemory() const;
    // The whole saved-game image, checksum included, appended to the buffer; false when a
    // section's object could not give its image.
    bool BuildSaveImage(MemBuffer& buffer);
    // The definition chunk (its checksum out) and the Galaxy chunk; each answers its length.
    int32_t SaveDataDefs(MemBuffer& buffer, uint32_t& checksumOut);
    int32_t SaveGalaxySection(MemBuffer& buffer);
    // Reads a saved game; 1 when read, 0 when it was refused. A file that cannot be opened or is
    // not whole (cut short, or longer than its end) is refused before the running game is touched;
    // one refused half-way leaves an empty galaxy. loadFailure says why, in the player's words.
    int32_t LoadGame(const char* path);
    // After a refused load: the key of the player's text that says why ("SaveGame" table), and
    // whether the file was refused before the running game was let go of. Not saved.
    std::string loadFailure;
    bool loadKeptGame = false;
    // Reads a saved game from its bytes. lateVersion66: a file of version 66 written on or after
    // the day version 67 came out, which holds the newer layout.
    int32_t LoadGameImage(const uint8_t* bytes, uint32_t size, bool lateVersion66);
    int32_t LoadDataDefs(const uint8_t* block, uint32_t length, uint32_t* consumed, int32_t version);
    int32_t LoadGalaxySection(const uint8_t* block, uint32_t length, uint32_t* consumed, int32_t version);
    // The start of the human player's turn: removed objects are freed and idle designs retired.
    void RetireIdleShipTypes();
    // Set while the start-of-turn purge runs, so that it never runs twice at once; cleared when
    // the worker threads start. Not saved.
    int32_t retirePassBusy = 0;
    // Writes the running galaxy as a custom map "<user folder>\CustomMaps\<title>.XR2Map"
    // (Saves/CustomMapWriter.cpp); 0 when written.
    int32_t SaveCustomMap(const char* title, const char* description);

    // ------------------------------------------------------------------------------------------
    // Rule definitions of the running game
    int32_t galaxyFormat = 1;
    int32_t techCountCopy = 0;
    int32_t techCount = 0;
    std::vector<classTech*> techs;
    std::vector<CTechTree*> techTrees;
    std::vector<CTechTree*> gameTechTrees;
    std::vector<classTech*> gameTreeTechs;
    std::set<int32_t> builtWonders;
    std::set<int32_t> takenTradeGoods;
    int32_t planetPictureCount = 0;
    CTileDistanceTable tileDistances;

    // ------------------------------------------------------------------------------------------
    // Galaxy-wide state and settings
    std::array<int32_t, kSpecialTechCount> specialTechIds{};
    int32_t autosaveInterval = 12;
    int32_t autosaveCountdown = 12;
    int32_t reservedA = 0;
    int32_t reservedB = 0;
    int32_t reservedC = 0;
    int32_t turnProcessState = 0;
    std::atomic<int32_t> nextTurnRequested = 0;
    int32_t reservedD = 0;
    int32_t sectorsAcross = 0;
    int32_t worldSize = 0;
    int32_t tilesAcross = 0;
    int32_t setupValue1 = 0;
    int32_t habitablePlanetSetting = 0;
    int32_t anomalySetting = 0;
    int32_t starFrequency = 0;
    int32_t planetFrequency = 0;
    int32_t asteroidFieldSetting = 0;
    int32_t setupValue7 = 0;
    int32_t techRate = 2;
    int32_t totalPopulation = 0;
    int32_t starCount = 0;
    int32_t starCountUncapped = 0;
    int32_t planetCount = 0;
    int32_t anomalyCount = 0;
    int32_t anomalyTypeCount = 0;
    int32_t reservedE = 0;
    int32_t resourceCount = 0;
    int32_t crystalCount = 0;
    int32_t nextCrystalId = 0;
    std::array<int32_t, kEventStateWords> eventState{};
    int32_t reservedL = 0;
    int32_t stuckMoveFrames = 0;
    // The game is marked as tampered with: a checksum or rule data that does not match, a rule file
    // marked modified, a victory within twelve weeks, the player's planet-quality ability out of
    // bounds. Saved with the game; the game report carries it.
    int32_t invalidDataFlag = 0;
    int32_t invalidDataLatch = 0;
    int32_t starTypeCount = 0;
    int32_t planetTypeCount = 0;
    int32_t starbaseModuleCount = 0;
    int32_t miningModuleCount = 0;
    int32_t randomEventDefCount = 0;
    int32_t politicalPartyCount = 0;
    int32_t upIssueCount = 0;
    int32_t invasionTacticCount = 0;
    int32_t rallyPointCount = 0;
    int32_t nextRallyPointId = 0;
    int32_t asteroidFieldCount = 0;
    int32_t miningBaseCount = 0;
    // [row][column][major slot]
    int32_t sectorInfluence[kMaxSectors][kMaxSectors][kMaxMajorCivs]{};
    int32_t sectorOwner[kMaxSectors][kMaxSectors]{};
    int32_t year = 2227;
    int32_t month = 1;
    int32_t turn = 0;
    // The turn whose pass of the computer players has run (its diplomacy is in the game); -1 none.
    // Written by the planner worker at its pass's end, read on the main thread once it is idle.
    int32_t plannedTurn = -1;
    int32_t week = 1;
    int32_t zocDirty = 0;
    int32_t setupLevel = 0;
    int32_t reportValue = 0;
    int32_t tradeRouteBase = 1;
    int32_t sectorDominantCiv[kMaxSectors][kMaxSectors]{};
    int32_t sectorExplored[kMaxSectors][kMaxSectors]{};
    std::vector<int32_t> sectorList;
    int32_t gameId = 0;
    char gameTimestamp[260]{};
    char createdVersion[260]{};
    std::array<int32_t, 5> anomalyTypeFlags{};
    std::array<UpLawRecord, kMaxUpLaws> upLaws{};
    std::array<int32_t, kMaxFirstTimeEvents> firstTimeEvents{};
    // The running scenario's six victory rules as the scenario gives them. Nothing reads them: the
    // game plays by victorySwitches, which the setup fills from the same scenario and the save keeps.
    std::array<int32_t, 6> firstEventData{};
    int32_t galaxyModifier = 0;
    // Drawn from the game's stream when a galaxy is made; each planet's surface seed mixes it with
    // the planet's id, so a surface comes out the same whenever and on whichever thread it is built.
    uint32_t surfaceSeedBase = 0;
    char scenarioName[52]{};
    // The planet whose influence counts half again (designatedPlanetId when the switch is on).
    int32_t designatedPlanetSwitch = 0;
    int32_t designatedPlanetId = -1;

    // ------------------------------------------------------------------------------------------
    // Map object tables, indexed by id (owning; null = empty entry)
    std::array<classStar*, kMaxStars> stars{};
    std::array<classColony*, kMaxPlanets> colonies{};
    std::array<classPlanet*, kMaxPlanets> planets{};
    std::array<classAnomaly*, kMaxAnomalies> anomalies{};
    std::array<classResource*, kMaxResources> resources{};
    std::array<CAsteroidField*, kMaxAsteroidFields> asteroidFields{};
    std::array<CAsteroidFieldMiningBase*, kMaxAsteroidFields> miningBases{};
    std::array<CAscensionCrystal*, kMaxCrystals> crystals{};
    int32_t startSpacing = 0;
    std::deque<XRObject*> startPlanetQueue;
    std::deque<XRObject*> startStarQueue;
    std::array<classStar*, kMaxMajorCivs> reservedStartStars{};
    // Heads of the intrusive lists of ships and fleets, of rally points, and of other map objects.
    // Whoever links or unlinks a ship of shipList calls ShipLinked or ShipUnlinked after it, and
    // ShipListChanged after any other change (a listed ship renumbered, the head set anew), so that
    // the lookups by id see the change.
    QVLinkedList* shipList = nullptr;
    void ShipLinked(XRObject* ship) const { shipIndex.Added(shipList, ship); }
    void ShipUnlinked(const XRObject* ship) const { shipIndex.Removed(shipList, ship); }
    void ShipListChanged() const { shipIndex.Forget(); }
    QVLinkedList* rallyPointList = nullptr;
    QVLinkedList* otherObjectList = nullptr;
    std::vector<classStarShip*> deadShips;

    // ------------------------------------------------------------------------------------------
    // Definition tables and lists
    std::array<classRandomEvent*, kMaxRandomEventDefs> randomEventDefs{};
    std::array<AnomalyType*, kMaxAnomalyTypes> anomalyTypes{};
    std::array<classDVIssue*, kMaxDVIssues> upIssues{};
    std::array<classInvasionTactic*, kMaxInvasionTactics> invasionTactics{};
    std::vector<void*> vectorA;
    std::vector<classStarType*> starTypes;
    // The "Planet Types" records of a loaded game, written back unchanged.
    std::vector<PlanetTypeRecord> planetTypes;
    QVLinkedList* shipTypes = nullptr;     // classShipTypes
    QVLinkedList* shipTemplates = nullptr; // classShipTypes
    std::vector<CShipStyle*> shipStyles;
    QVLinkedList* starbaseModules = nullptr;  // classStarbaseModule
    QVLinkedList* resourceTypes = nullptr;    // classResourceType
    QVLinkedList* politicalParties = nullptr; // classPoliticalPartyType
    QVLinkedList* miningModules = nullptr;    // CAsteroidFieldMiningBaseModule
    int32_t buildListTab = 0;
    int32_t quickBuildTab = 0;
    std::array<int32_t, 3> shipTypeCounters{};
    std::array<std::array<char, kStarNameSize>, kMaxStarNames> starNames{};
    std::array<int32_t, 4> fleetCounters{};
    int32_t nextCustomRaceId = 31;

    // ------------------------------------------------------------------------------------------
    // Game end, threads and turn phase
    int32_t endMode = 0;
    int32_t reservedF = 0;
    int32_t threadSlot = 0;
    std::unique_ptr<Thread> cultureThread;
    std::unique_ptr<Thread> aiThread;
    std::unique_ptr<CWorkerSignal> aiStartEvent;
    std::unique_ptr<CWorkerSignal> cultureStartEvent;
    std::unique_ptr<WorkerThreads, WorkerThreadsDeleter> workerThreads;
    // Hand-shake with the worker threads: each worker sets its done flag, the main thread reads it.
    std::atomic<int32_t> cultureDone = 1;
    std::atomic<int32_t> aiDone = 1;
    // 1 from the start of the player's phase until its worker passes are started (main thread).
    int32_t workerPassDue = 0;
    int32_t turnFlagA = 1;
    std::atomic<int32_t> threadsRestarted = 0;
    int32_t turnPhase = 0;
    int32_t autosaveDue = 0;
    int32_t turnFlagB = 0;
    classStarShip* activeShip = nullptr;
    classStarShip* selectedShip = nullptr;
    XRObject* selectedPlanet = nullptr;
    XRObject* selectedStar = nullptr;
    XRObject* selectedObjectA = nullptr;
    XRObject* selectedObjectB = nullptr;
    std::vector<int32_t> shipIdsInUse;
    std::deque<classStarShip*> moveQueue;
    std::deque<classStarShip*> moveQueueB;
    std::vector<uint8_t> turnScratch = std::vector<uint8_t>(kTurnScratchBytes, 0);
    std::array<int32_t, kMaxCivs> civRank{};
    int32_t reservedG = 0;
    int32_t reservedH = 0;
    int32_t reservedI = 0;
    std::array<int32_t, kMaxCivs> raceSlot{};

    // ------------------------------------------------------------------------------------------
    // Options
    // The options table's numbers of the player's options the galaxy keeps (SetPlayerOption).
    static constexpr int32_t kOptionAutoTurn = 31;
    static constexpr int32_t kOptionAutoFocus = 32;
    static constexpr int32_t kOptionAutosaveInterval = 46;
    static constexpr int32_t kOptionAutoLaunch = 48;
    static constexpr int32_t kOptionRallyPointsUseAutoLaunch = 49;
    static constexpr int32_t kOptionMinDefendersInOrbit = 50;
    static constexpr int32_t kOptionAutoLaunchTransports = 51;
    static constexpr int32_t kOptionAiMaxCpu = 93;
    static constexpr int32_t kOptionDesignShipsForPlayer = 99;
    int32_t autoTurn = 0;
    int32_t autoTurnActive = 0;
    int32_t autoFocus = 1;
    int32_t focusOption2 = 1;
    int32_t focusOption3 = 0;
    int32_t autoLaunch = 0;
    int32_t rallyPointsUseAutoLaunch = 0;
    int32_t minDefendersInOrbit = 3;
    int32_t autoLaunchTransports = 0;

    // ------------------------------------------------------------------------------------------
    // Mods, scenario, civilizations and the rest
    char modFolder[260]{};
    int32_t modsActive = 0;
    std::string modName;
    std::string modDescription;
    std::array<int32_t, kAbilityCount> abilityBonus{};
    // The rule that abilities need a technology: that technology's id, -1 while the rule is off.
    int32_t abilityTechId = -1;
    CScenario* scenario = nullptr;
    CCampaign* campaign = nullptr;
    // The running campaign's name, set with the campaign by whoever sets it.
    std::string campaignTitle;
    std::array<classCivilization*, kMaxCivs> civs{};
    char clearedText[260]{};
    char customMapName[260]{};
    int32_t reservedM = 0;
    int32_t disableRangeRules = 0;
    int32_t minorRacesEnabled = 1;
    int32_t disableEspionage = 0;
    std::string dataChecksumA;
    CPlanetImpDatabase* improvementDb = nullptr;
    std::string dataChecksumB;
    std::map<std::string, ImprovementLocation> wondersByName;
    std::map<std::string, ImprovementLocation> tradeGoodsByName;
    std::array<int32_t, kGameOptionCount> gameOptions{};
    CStoryGenerator* storyGenerator = nullptr;
    CTurnEventLog* turnEventLog = nullptr;
    int32_t designShipsForPlayer = 1;
    // A copy of the "AIMaxCPU" preference: computer players plan at full effort.
    int32_t aiMaxCpu = 0;
    std::vector<void*> raceList;
    std::array<int32_t, kMaxCivs> creationSlot{};
    int32_t mapGivesKeshVarinPlanets = 0;
    int32_t mapKeepsPlayerPlanets = 0;
    std::vector<classPlanet*> createdPlanets;
    std::set<classPlanet*> orbitFleetPlanets;
    int32_t loadedDataType = 5;
    std::string missionName;

    // ------------------------------------------------------------------------------------------
    // Added with the map objects, territory and workers
    // Graphic variants of each anomaly model number, filled by whoever knows the models.
    std::map<int32_t, int32_t> anomalyVariantCounts;
    // What the turn's worker passes run (installed by the turn engine; null: passes end at once).
    ITurnWorkerPasses* workerPasses = nullptr;

    // ------------------------------------------------------------------------------------------
    // The turn engine's state
    // The civilization whose turn the interface treats as current (its queued moves play in phase 2).
    int32_t movingCivilization = -1;
    int32_t endTurnRequested = 0;
    // The id of the ship last shown to the player as holding the requested end of the turn (-1:
    // none), so that it is selected on the map once as it begins to wait, not on every frame.
    int32_t turnHoldingShipId = -1;
    int32_t handMovedThisTurn = 0;
    // The ship the driver is carrying out now.
    classStarShip* movingShip = nullptr;
    // A pass over the computer players' move queue that a shown battle stopped: where it goes on once
    // the battle has ended, so that the pass runs as it does when battles are settled at once (the
    // ship that fought prepares its next move after the battle's outcome, the ships after it follow in
    // the same pass). No ship: no pass waits.
    struct ComputerMovePass {
        classStarShip* ship = nullptr;
        size_t index = 0;
        size_t size = 0;
        int32_t handled = 0;
        int32_t stillMoving = 0;
        bool animated = false;
        // The stopped ship's move is prepared already: only the pass's count of it is left.
        bool prepared = false;
        // The battle stopped the ship on its way: its move goes on along the path it kept.
        bool midMove = false;
    };
    ComputerMovePass stoppedMovePass;
    // The human player's ships given one destination together.
    std::deque<classStarShip*> groupOrderList;
    // The workers' passes run inline on the main thread (tests, headless games): same game, same seed.
    int32_t synchronousWorkers = 0;
    int32_t statisticsReady = 0;
    // Ranks per planet id over the whole galaxy (the ranks among an owner's colonies are its
    // colony groups).
    std::vector<int32_t> colonyRanks = std::vector<int32_t>(kMaxPlanets, 0);
    // Victory state.
    int32_t winnerSlot = -1;
    int32_t cultureWinCountdown = 0;
    int32_t cultureLeadAnnounced = 0;
    int32_t cultureDefeatWarned = 0;
    int32_t aiTechWinAnnounced = 0;
    int32_t terrorStarLossFlag = 0;
    int32_t terrorStarWinFlag = 0;
    // Civilizations may appear during play (a game made with minor races).
    int32_t newCivilizationsAllowed = 0;
    // Numbers the texts of the next new minor civilization; per game, from 1, not saved.
    int32_t newCivilizationCounter = 1;
    // A computer-test game ends after this many turns (0: no limit).
    int32_t computerTestTurnLimit = 0;

    // ------------------------------------------------------------------------------------------
    // Set by galaxy generation from the new-game setup
    std::array<int32_t, 6> victorySwitches = {1, 1, 1, 1, 1, 1};
    int32_t ruleSwitchOverride = 0;
    std::array<int32_t, 25> ruleSwitches{};
    char campaignFileName[260]{};

    // ------------------------------------------------------------------------------------------
    // Kept by the saved game (its Galaxy section) beside the fields above
    int32_t difficultyLevel = 0;
    int32_t nextShipId = 0;
    int32_t nextObjectId = 0;
    int32_t nextCivilizationId = 0;
    // The checksum of the definition chunk last written or read, and 2 once a saved game's
    // definitions are in.
    uint32_t dataDefsChecksum = 0;
    int32_t definitionState = 0;
    // Passes each ship of deadShips has spent there (the purge deletes it on the fifth).
    std::map<const classStarShip*, int32_t> deadShipTurns;

private:
    // The lookups' bodies: the public lookups answer a changeable object on a changeable galaxy and a
    // const one on a const galaxy (the view screens read through).
    classCivilization* SlotCivilization(int32_t slot) const;
    classCivilization* CivilizationOfRace(int32_t raceId) const;
    classStar* StarAt(int32_t id) const;
    CAscensionCrystal* CrystalAt(int32_t index) const;
    classStarShip* ShipWithId(int32_t id) const;
    // The ship list by id (see ShipListChanged).
    mutable ShipIdIndex shipIndex;
    classPlanet* PlanetAt(int32_t id) const;
    classPlanet* PlanetNamed(const char* name) const;
    classStarShip* ShipNamed(const char* name) const;
};

// 1 when there is no sector map, the tile lies outside the map or something stands on it.
int32_t IsTileBlocked(int32_t column, int32_t row);
// The direction 0-8 from the signs of (x1 - x2, y1 - y2) (8: the same tile).
int32_t GetDirectionIndex(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The neighbour direction 0-7 nearest to the way from one position to another; 8 when they coincide.
int32_t GetNearestDirectionIndex(const Vec3& from, const Vec3& to);
// The (dx, dy, 0) step of a direction 0-7; (0, 0, 0) for 8 and above.
Vec3& GetDirectionVector(Vec3& out, int32_t index);
// Reads the tutorials files once per run into the tutorial screen's list.
void LoadTutorialList();
void ForgetTutorialList();
// Copies the text into the buffer, which grows (and becomes owned) when the text does not fit;
// false for a null argument or when no buffer can be had.
bool SetTextBuffer(const char* text, char** buffer, int32_t* notOwned);
// Forgets which reports were shown (the model reset).
void ResetStatusReportFlags();
// "%04d%02d%02d%02d%02d%02d%02d" of the local date and time with milliseconds.
std::string FormatGameTimestamp(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                                int32_t milliseconds);

// How a computer-test game ended: a computer civilization researched the victory technology or
// reached ascension (the modes of those ends without a human player), one major civilization is
// left, or the setup's turn limit came.
constexpr int32_t kEndModeComputerTestResearch = 7;
constexpr int32_t kEndModeComputerTestAscension = 29;
constexpr int32_t kEndModeComputerTestConquest = 32;
constexpr int32_t kEndModeComputerTestTurnLimit = 33;

// Set by battle presentation while a battle is shown: no ship moves (defined with the ship moves).
extern int32_t g_bPreventMoveShip;

// The map object a ship is, and the ship a map object of the ship kind is (null for any other);
// defined with the ships, for the galaxy's own code, which does not see the ship class.
XRObject* ShipMapObject(classStarShip* ship);
classStarShip* MapObjectShip(XRObject* object);

// The one galaxy, or null before start-up and after shutdown.
classGalaxy* GetGalaxy();
void SetGalaxy(classGalaxy* galaxy);

// The human player's civilization slot (-1 when no game runs; kMaxCivs in a game without a human).
extern int32_t g_currentPlayer;
// The slot whose view is shown when no human plays.
extern int32_t g_observedPlayer;
// Set by the command line: the game has no human player and turns advance by themselves.
extern bool g_computerTestGame;
// Set by the clear; cleared by the first next-turn request and the first weekly step.
extern int32_t g_firstTurnPending;
// The worker threads were started once.
extern std::atomic<int32_t> g_workerThreadsStarted;
// Grows with the galaxy size; read by ship speed and range.
extern int32_t g_galaxySizeBonus;

// The standard galaxy sizes in sectors across, by size index.
constexpr int32_t kStandardGalaxySizes[7] = {3, 4, 5, 8, 12, 18, 22};
