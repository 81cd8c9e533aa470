// The order in which a ship asks what stands on a tile, and where it stops asking.
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "ShipTestSupport.h"

#include <string>
#include <vector>

namespace {

// Records each reaction; the reaction named in stopAt stops the ship.
class AskedShip : public classStarShip {
public:
    // The overrides only record; the base reactions are not called. An encounter therefore has no
    // effects of its own here, and the order of the questions is tested alone.
    void OnEnterPlanet(classPlanet*) override { Asked("planet"); }
    void OnEnterStar(classStar*) override { Asked("star"); }
    void OnEnterAnomaly(XRObject*) override { Asked("anomaly"); }
    void OnEnterResource(XRObject*) override { Asked("resource"); }
    void OnEnterMiningBase(XRObject*) override { Asked("mining base"); }
    void OnEnterAsteroidField(XRObject*) override { Asked("asteroid field"); }
    void OnReachRallyPoint(XRObject*) override { Asked("rally point"); }
    // Records before it stops, so the reaction that stops the ship is still the last entry in the
    // list.
    void Asked(const std::string& what) {
        asked.push_back(what);
        if (what == stopAt) {
            Stop();
        }
    }
    std::vector<std::string> asked;
    std::string stopAt;
};

class EncounterTest : public ShipTest {
protected:
    // The object stays the caller's. UpdateSector comes last, so that the object is entered in the
    // sector of its new position.
    template <class Object> Object* Place(Object& object, int32_t column, int32_t row) {
        object.SetSectorMapper(mapper);
        object.SetPosition(TileCentre(column, row));
        object.SetActive(1);
        object.UpdateSector();
        return &object;
    }
};

TEST_F(EncounterTest, TheTileIsAskedInItsFixedOrderUntilTheShipStops) {
    AddCiv(0);
    AddStar(0, 7, 7)->SetActive(1);
    AddPlanet(0, 7, 7)->SetActive(1);
    classAnomaly anomaly;
    classResource resource;
    CAsteroidField field;
    CAsteroidFieldMiningBase base;
    classRallyPoint point;
    Place(anomaly, 7, 7);
    Place(resource, 7, 7);
    Place(field, 7, 7);
    Place(base, 7, 7);
    Place(point, 7, 7);
    auto* ship = AddShip<AskedShip>(0, 6, 7);
    ship->SetActive(1);
    ship->AddToList(galaxy->shipList);

    EXPECT_EQ(ship->ProcessTileContents(TileCentre(7, 7)), 0);
    // The objects were placed in another order, the star first and the mining base after the
    // field, so the sequence comes from the ship's own rule and not from the order of placing.
    EXPECT_EQ(ship->asked, (std::vector<std::string>{"planet", "mining base", "star", "anomaly", "resource",
                                                     "asteroid field", "rally point"}));
    EXPECT_EQ(ship->vLastVisitPos.x, TileCentre(7, 7).x);

    ship->asked.clear();
    ship->stopAt = "star";
    EXPECT_EQ(ship->ProcessTileContents(TileCentre(7, 7)), 1) << "stopped with hit points left";
    EXPECT_EQ(ship->asked, (std::vector<std::string>{"planet", "mining base", "star"}));

    // A computer player's ship stopped next to its target rally point destroys it.
    ship->asked.clear();
    // The ship stops at the first question and is not asked about the rally point, so the point is
    // destroyed by the stop itself and not by OnReachRallyPoint.
    ship->stopAt = "planet";
    ship->pTargetRallyPoint = &point;
    // The ship belongs to player 0; making 1 the current player turns it into a computer player's
    // ship.
    g_currentPlayer = 1;
    ship->ProcessTileContents(TileCentre(7, 7));
    EXPECT_EQ(ship->asked, (std::vector<std::string>{"planet"}));
    EXPECT_TRUE(point.IsDestroyed());
    EXPECT_EQ(ship->pTargetRallyPoint, nullptr);
    // The current player is a global, so it is put back for whatever runs next.
    g_currentPlayer = 0;
}

} // namespace
