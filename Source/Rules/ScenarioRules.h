// What applying a scenario to a new game reads of the scenario object. The scenario class
// implements it; the rules reach it through the model link (CivilizationRules.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class classGalaxy;

class IScenarioRules {
public:
    virtual ~IScenarioRules() = default;

    // Readies a scenario object handed in by the setup screens for a new game.
    virtual void PrepareForNewGame() = 0;
    // Reads the scenario's texts again from a translated copy of its file.
    virtual void LoadTexts(const char* path) = 0;
    // Readies the scenario's events of kind 5.
    virtual void PrepareKind5Events() = 0;

    virtual bool DisablesRange() = 0;
    virtual bool DisablesMinorRaces() = 0;
    virtual bool DisablesEspionage() = 0;
    // The conversation file the scenario names (relative to the language data folder).
    virtual std::string GetConversationFile() = 0;

    // The relation the scenario sets between two race slots; -1 is war with full scores.
    virtual int32_t GetRelation(int32_t raceSlot, int32_t otherRaceSlot) = 0;
    virtual int32_t GetKeshVarinSlot() = 0;
    // Universe values, indexed like the abilities (50 is neutral).
    virtual int32_t GetUniverseValue(int32_t index) = 0;
    // Victory rules 0-5.
    virtual int32_t GetVictoryRule(int32_t index) = 0;
    // The ascension points the scenario's ascension victory needs.
    virtual int32_t GetAscensionTarget() { return 1000; }
    virtual bool IsRaceActive(int32_t raceSlot) = 0;
    virtual std::vector<std::string> GetStartingTechs() = 0;
    virtual std::vector<std::string> GetRestrictedTechs() = 0;
    // The scenario's title and its picture (the loading screen's hint while its mission loads).
    virtual std::string GetScenarioTitle() const { return ""; }
    virtual std::string GetScenarioImage() const { return ""; }
    // The scenario file's base name ("Spies" gives a race three agents); empty when unknown.
    virtual const char* GetBaseName() const { return ""; }
    // The movie the scenario plays as its game begins; empty when it names none.
    virtual std::string GetOpeningMovie() { return {}; }
    // The movie the scenario plays when the human player wins it; empty when it names none.
    virtual std::string GetEndingMovie() { return {}; }

    // The planet names of the scenario's conditions that ask for a star's destruction, in the
    // scenario's order (a terror star may strike such a star whoever holds it).
    virtual std::vector<std::string> GetStarTargetPlanets() { return {}; }

    // The first of the scenario's victory conditions (in its order) that the galaxy meets: its
    // kind and its outcome for the human player. False when none is met.
    virtual bool FindMetCondition(classGalaxy& galaxy, int32_t& kind, int32_t& outcome) {
        (void)galaxy;
        (void)kind;
        (void)outcome;
        return false;
    }
};
