// The scripted victory and defeat events of a scenario: a condition on the galaxy and an outcome
// for the human player, one class per kind of condition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CScenario;
class ImageReader;
class ImageWriter;
class classCivilization;
class classGalaxy;

enum ScenarioEventKind : int32_t {
    kEventPlanetOwner = 0,
    kEventRaceEliminated = 1,
    kEventRelation = 2,
    kEventAgents = 3,
    kEventShipInSector = 4,
    kEventTeamEliminated = 5,
    kEventStarDestroyed = 6,
    kEventShipOnTile = 7,
    kEventKindCount = 8,
};

// Outcomes of an event for the human player.
constexpr int32_t kEventDefeat = 0;
constexpr int32_t kEventVictory = 1;
// The race id of the scenario's KeshVarin slot.
constexpr int32_t kKeshVarinRaceId = 23;

class CXREvent {
public:
    virtual ~CXREvent() = default;
    // The event as one English sentence.
    virtual std::string Describe() const = 0;
    virtual bool Check(const classGalaxy& galaxy) = 0;
    // The objective line of the event: its own description, else the sentence Describe makes.
    std::string GetObjectiveText() const { return description.empty() ? Describe() : description; }
    int32_t GetOutcome() const { return outcome; }
    int32_t GetKind() const { return kind; }
    // The game-end mode a met event sets: 11 + 2 x kind for a defeat, 12 + 2 x kind for a victory.
    int32_t GetEndMode() const { return 11 + 2 * kind + (outcome == kEventVictory ? 1 : 0); }

    // The fields after the kind, in the image's order, and the description last.
    virtual void SaveFields(ImageWriter& out) const = 0;
    virtual bool LoadFields(ImageReader& in) = 0;

    int32_t kind = 0;
    std::string description;
    int32_t race = -1;
    int32_t outcome = kEventDefeat;

protected:
    explicit CXREvent(int32_t eventKind) : kind(eventKind) {}
    // The civilization playing the event's race.
    const classCivilization* RaceCivilization(const classGalaxy& galaxy) const;
};

class CPlanetOwnerEvent : public CXREvent {
public:
    CPlanetOwnerEvent() : CXREvent(kEventPlanetOwner) {}
    std::string Describe() const override;
    bool Check(const classGalaxy& galaxy) override;
    void SaveFields(ImageWriter& out) const override;
    bool LoadFields(ImageReader& in) override;
    std::string planetName;
};

class CRaceElimEvent : public CXREvent {
public:
    CRaceElimEvent() : CXREvent(kEventRaceEliminated) {}
    std::string Describe() const override;
    bool Check(const classGalaxy& galaxy) override;
    void SaveFields(ImageWriter& out) const override;
    bool LoadFields(ImageReader& in) override;
};

class CDiploRelationEvent : public CXREvent {
public:
    CDiploRelationEvent() : CXREvent(kEventRelation) {}
    std::string Describe() const override;
    bool Check(const classGalaxy& galaxy) override;
    void SaveFields(ImageWriter& out) const override;
    bool LoadFields(ImageReader& in) override;
    int32_t relationLevel = 0;
    // 0 lower, 1 higher.
    int32_t comparison = 0;
};

class CAgentNumEvent : public CXREvent {
public:
    CAgentNumEvent() : CXREvent(kEventAgents) {}
    std::string Describe() const override;
    bool Check(const classGalaxy& galaxy) override;
    void SaveFields(ImageWriter& out) const override;
    bool LoadFields(ImageReader& in) override;
    int32_t agentCount = 0;
    std::string planetName;
};

// Kinds 4 and 7: a ship of the race on a sector, or on a tile.
class CShipLocationEvent : public CXREvent {
public:
    std::string Describe() const override;
    bool Check(const classGalaxy& galaxy) override;
    void SaveFields(ImageWriter& out) const override;
    bool LoadFields(ImageReader& in) override;
    int32_t column = 0;
    int32_t row = 0;

protected:
    using CXREvent::CXREvent;
};

class CShipSectorLocEvent : public CShipLocationEvent {
public:
    CShipSectorLocEvent() : CShipLocationEvent(kEventShipInSector) {}
};

class CShipTileLocEvent : public CShipLocationEvent {
public:
    CShipTileLocEvent() : CShipLocationEvent(kEventShipOnTile) {}
};

class CTeamElimEvent : public CXREvent {
public:
    CTeamElimEvent() : CXREvent(kEventTeamEliminated) {}
    std::string Describe() const override;
    bool Check(const classGalaxy& galaxy) override;
    void SaveFields(ImageWriter& out) const override;
    bool LoadFields(ImageReader& in) override;
    // Lists the civilizations of the team's members, once per team partner.
    void BuildTeamList(const classGalaxy& galaxy, const CScenario& scenario);
    int32_t CountEliminated(const classGalaxy& galaxy) const;
    void SetScenario(const CScenario* owner) { scenario = owner; }

    int32_t teamNumber = 0;
    std::vector<int32_t> members;
    bool listBuilt = false;

private:
    const CScenario* scenario = nullptr;
};

class CStarElimEvent : public CXREvent {
public:
    CStarElimEvent() : CXREvent(kEventStarDestroyed) {}
    std::string Describe() const override;
    bool Check(const classGalaxy& galaxy) override;
    void SaveFields(ImageWriter& out) const override;
    bool LoadFields(ImageReader& in) override;
    std::string planetName;
};

// A new event of a kind 0-7; null for any other.
std::unique_ptr<CXREvent> CreateScenarioEvent(int32_t kind);
