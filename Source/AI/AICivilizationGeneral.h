// The computer players' classes. classAICivilization_General plans a major civilization with
// scored colony production, budget, planet improvements and ship missions; the five personalities
// derive from it and override a few planning decisions each. None adds data: every piece of
// planning state lives in the civilization record.
#pragma once

#include "Civs/Civilization.h"

class classAICivilization_General : public classCivilization {
public:
    explicit classAICivilization_General(int32_t slot = 0) : classCivilization(slot) {}
    ~classAICivilization_General() override;

    int32_t ManageColonyProduction() override;
    int32_t PlanPlanetImprovements() override;
    int32_t ManageBudget() override;
    void AssignShipMissions() override;
    void ExecuteShipMissions() override;

    // Chooses what a colony builds (scored roles, a draw among them, a purchase).
    virtual void ChooseColonyBuild(classColony* colony);
    // Colony ships in the colony's orbit.
    virtual int32_t CountColonyDefenders(classColony* colony);
    // 1 when the colony is judged at risk.
    virtual int32_t EvalColonyRisk(classColony* colony);
    // 1 when the own ships chasing the target carry enough attack.
    virtual int32_t HaveEnoughForceAgainst(classStarShip* target);
};

class classAICivilization_Dividez : public classAICivilization_General {
public:
    using classAICivilization_General::classAICivilization_General;
    classShipTypes* DesignShipForRole(uint32_t role, int32_t previousDesignId) override;
    int32_t PlanPlanetImprovements() override;
    int32_t ManageBudget() override;
    int32_t AssessThreats() override;
    void ChooseResearch() override;
    void ChooseWeaponFocus() override;
    int32_t OrderColonyShip(classStarShip* ship) override;
    int32_t OrderConstructor(classStarShip* ship) override;
    void UpgradeObsoleteShips() override;
    void ChooseColonyBuild(classColony* colony) override;
    int32_t EvalColonyRisk(classColony* colony) override;
};

class classAICivilization_KeshVarin : public classAICivilization_General {
public:
    using classAICivilization_General::classAICivilization_General;
    classShipTypes* DesignShipForRole(uint32_t role, int32_t previousDesignId) override;
    int32_t PlanPlanetImprovements() override;
    int32_t ManageBudget() override;
    void ChooseResearch() override;
    int32_t OrderConstructor(classStarShip* ship) override;
    void ChooseColonyBuild(classColony* colony) override;
    int32_t EvalColonyRisk(classColony* colony) override;
};

class classAICivilization_MinorRace : public classAICivilization_General {
public:
    using classAICivilization_General::classAICivilization_General;
    int32_t PlanPlanetImprovements() override;
    int32_t ManageBudget() override;
    void ChooseResearch() override;
    int32_t OrderConstructor(classStarShip* ship) override;
    void ChooseColonyBuild(classColony* colony) override;
    int32_t EvalColonyRisk(classColony* colony) override;
};

class classAICivilization_Diplomat : public classAICivilization_General {
public:
    using classAICivilization_General::classAICivilization_General;
    classShipTypes* DesignShipForRole(uint32_t role, int32_t previousDesignId) override;
    int32_t PlanPlanetImprovements() override;
    int32_t ManageBudget() override;
    void ChooseResearch() override;
    int32_t EvalMilitaryFactor(classCivilization* other) override;
    int32_t EvalTradeFactor(classCivilization* other) override;
    int32_t OrderConstructor(classStarShip* ship) override;
    void ChooseColonyBuild(classColony* colony) override;
    int32_t EvalColonyRisk(classColony* colony) override;
};

class classAICivilization_Crazy : public classAICivilization_General {
public:
    using classAICivilization_General::classAICivilization_General;
    int32_t PlanPlanetImprovements() override;
    int32_t ManageBudget() override;
    void ChooseResearch() override;
    int32_t OrderConstructor(classStarShip* ship) override;
    void ChooseColonyBuild(classColony* colony) override;
    int32_t EvalColonyRisk(classColony* colony) override;
};

// Personality codes and the class each one makes.
constexpr int32_t kPersonalityKeshVarin = 3;
constexpr int32_t kPersonalityMinorRace = 5;
constexpr int32_t kPersonalityDividez = 7;
constexpr int32_t kPersonalityDiplomat = 8;
constexpr int32_t kPersonalityCrazy = 10;
constexpr int32_t kPersonalityGeneral = 11;

// A new civilization object of the class the personality code chooses (any code without a
// computer-player class makes a plain classCivilization), for the slot, with the code stored.
classCivilization* NewCivilizationForPersonality(int32_t personality, int32_t slot);
