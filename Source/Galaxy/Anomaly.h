// An anomaly: a point of interest on the map that a ship explores once, with an outcome drawn from
// the anomaly types of the rules data.
#pragma once

#include "Galaxy/AStarCalculator.h"
#include "Galaxy/XRObject.h"

#include <cstdint>

struct AnomalyType;
class MemBuffer;
class classCivilization;
class classStarShip;

// Width of the definition's name in an anomaly's image.
constexpr uint32_t kAnomalyNameWidth = 50;

// Anomaly type numbers with an outcome the map code decides on.
enum AnomalyOutcome : int32_t {
    kAnomalyMoney = 0,
    kAnomalyPopulation = 2,
    kAnomalyResearch = 3,
    kAnomalyFreePlanet = 4,
    kAnomalyNeverOffered = 5,
    kAnomalyShipBonus = 6,
    kAnomalyJump = 8,
    kAnomalyUsableTile = 9,
    kAnomalyAbility = 11,
    kAnomalyMonster = 12,
};

class classAnomaly : public XRObject {
public:
    classAnomaly();
    // Leaves the anomaly bucket.
    ~classAnomaly() override;

    void UpdateSector() override;

    AnomalyType* GetDefinition() const { return m_definition; }
    void SetDefinition(AnomalyType* definition) { m_definition = definition; }
    // Stores the definition and names the anomaly after its model, a drawn graphic variant and
    // its id.
    void AssignDefinition(AnomalyType* definition);

    // Whether the outcome of a definition may befall the ship's owner.
    bool IsDefinitionAllowed(const AnomalyType* definition, const classStarShip* ship) const;
    // While the definition is not allowed the anomaly takes random definitions of the table; the
    // draws end after the table's size in tries and, when none of them fits, with the first
    // allowed definition of the table, or none (false) when the table offers none.
    bool ChooseAllowedDefinition(const classStarShip* ship);
    // The tile a jumping ship of this owner draws before it lands on a free tile.
    PathTile DrawJumpTile(const classStarShip* ship) const;
    // The destination of a jump: a random free tile of the map, (0, 0) when there is none.
    PathTile ChooseJumpDestination() const;

    // The outcome for the ship's owner, by the definition's type.
    void GetRandomAnomaly(classStarShip* ship);
    // The ship explores the anomaly: a story event, the outcome, and the anomaly is gone.
    void Explore(classStarShip* ship);
    // The id of the ship sent to survey the anomaly; -1 for none (kept by the ships' orders).
    int32_t GetSurveyingShipId() const { return surveyingShipId; }
    void SetSurveyingShipId(int32_t id) { surveyingShipId = id; }

    // One length-prefixed chunk: the base image, then the definition's internal name.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image (the bytes after its length field); a name no definition carries gives a
    // random definition. False when the image is cut short.
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

private:
    void ApplyOutcome(classStarShip* ship, classCivilization* civ);
    // A monster of the monsters' civilization comes out beside the ship.
    void ReleaseMonster(classStarShip* ship);

    AnomalyType* m_definition = nullptr;
    int32_t surveyingShipId = -1;
};
