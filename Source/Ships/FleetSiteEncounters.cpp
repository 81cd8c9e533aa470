// A fleet at an anomaly (surveyed when a member can survey and the council leaves it to the
// fleet) and at an asteroid field (the field's arrival runs only where the fleet ends a step or is
// headed). At a rally point a fleet gathers as a lone ship does (the ship's own reaction). Unlike a lone ship, a fleet
// does not count an asteroid field in its way as blocking its path.
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/Fleet.h"
#include "Ships/ShipWorld.h"

void CFleet::OnEnterAnomaly(XRObject* object) {
    auto* anomaly = static_cast<classAnomaly*>(object);
    const bool dest = pDestinationCursor->GetDistanceTo(anomaly, kMetricChebyshev) == 0;
    const int32_t zone = ZoneOwnerAt(anomaly->GetTileX(), anomaly->GetTileY());
    const bool claimed = zone != -1 && zone != GetOwner() && IsLawInForce(kLawAnomalyOwnership);
    const bool surveyor = HasAbility(kShipAbilitySurvey) != 0;
    auto tellOwnership = [this]() {
        if (IsHumanPlayers()) {
            ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "AnomalyOwnership"), GetPosition());
        }
    };
    switch (nMoveMode) {
    case kMoveAnimatedEnter:
    case kMovePathCost:
        if (!surveyor) {
            Stop();
            if (nMoveMode == kMoveAnimatedEnter && dest) {
                if (IsHumanPlayers()) {
                    ShowPlayerMessageAt(PlayerMessagePortrait(), GameText("Dialog", "AnomalyBlocked"), GetPosition());
                }
                ClearOrders(1);
                bAutoSurvey = 0;
            }
            return;
        }
        if (claimed) {
            Stop();
            if (nMoveMode == kMoveAnimatedEnter) {
                tellOwnership();
                ClearOrders(1);
            }
        }
        if (!dest && (bAIMove || !IsHumanPlayers())) {
            Stop();
        }
        return;
    case kMoveStepEnded:
        anomaly->Explore(this);
        return;
    case kMoveInstantEnter:
        if (!surveyor) {
            Stop();
            if (dest) {
                ClearOrders(1);
            }
            return;
        }
        if (claimed) {
            Stop();
            if (dest) {
                if (nFleetID != 0) {
                    tellOwnership();
                }
                ClearOrders(1);
            }
        }
        if (dest || !bAIMove) {
            anomaly->Explore(this);
        }
        return;
    case kMoveHiddenEnd:
        if (!surveyor || claimed) {
            Stop();
            if (dest) {
                ClearOrders(1);
            }
        } else if (anomaly->GetTileDistanceToPoint(vLastVisitPos, kMetricChebyshev) == 0) {
            Stop();
        }
        return;
    default:
        return;
    }
}

void CFleet::OnEnterAsteroidField(XRObject* object) {
    auto* field = static_cast<CAsteroidField*>(object);
    const bool dest = pDestinationCursor->GetDistanceTo(field, kMetricChebyshev) == 0;
    switch (nMoveMode) {
    case kMoveStepEnded:
        field->OnShipArrived(this);
        return;
    case kMoveInstantEnter:
        if (dest) {
            field->OnShipArrived(this);
        }
        return;
    case kMoveHiddenEnd:
        if (field->GetTileDistanceToPoint(vLastVisitPos, kMetricChebyshev) == 0) {
            Stop();
        }
        return;
    default:
        return;
    }
}
