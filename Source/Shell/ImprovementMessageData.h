// The record of an achievement popup: a finished super project, galactic achievement or trade good,
// with a counted reference to the improvement. The base's race number holds the builder's
// civilization.
#pragma once

#include "Shell/MessageData.h"

#include <cstdint>

class IPlanetImprovement;
class classPlanet;

class CImprovementMessageData : public CMessageData {
public:
    CImprovementMessageData() = default;
    ~CImprovementMessageData() override;

    // Takes a reference to the new improvement and releases the old one.
    void SetImprovement(IPlanetImprovement* improvement);
    IPlanetImprovement* GetImprovement() const { return m_improvement; }

private:
    IPlanetImprovement* m_improvement = nullptr;
};

// Queues the achievement popup (kind 38) for a finished super project, galactic achievement or trade good, only after
// the galaxy's second turn; false when nothing was queued (no popup manager, no improvement or planet, too early).
bool QueueAchievementPopup(IPlanetImprovement* improvement, int32_t owner, classPlanet* planet);
