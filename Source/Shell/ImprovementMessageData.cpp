// The achievement popup's record.
#include "Shell/ImprovementMessageData.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImprovement.h"
#include "Shell/PopupManager.h"

CImprovementMessageData::~CImprovementMessageData() {
    // Setting null takes no new reference and releases the one held.
    SetImprovement(nullptr);
}

void CImprovementMessageData::SetImprovement(IPlanetImprovement* improvement) {
    // The new reference is taken before the old one is released; in the other order, setting the
    // same improvement again could free it in between.
    if (improvement != nullptr) {
        improvement->AddRef();
    }
    if (m_improvement != nullptr) {
        m_improvement->Release();
    }
    m_improvement = improvement;
}

bool QueueAchievementPopup(IPlanetImprovement* improvement, int32_t owner, classPlanet* planet) {
    PopupManager* popups = GetPopupManager();
    classGalaxy* galaxy = GetGalaxy();
    if (popups == nullptr || galaxy == nullptr || improvement == nullptr || planet == nullptr || galaxy->turn <= 2) {
        return false;
    }
    auto* message = new CImprovementMessageData();
    // The message holds its own counted reference, so the improvement outlives the caller's
    // reference for as long as the message exists.
    message->SetImprovement(improvement);
    message->raceNumber = owner;
    PopupRequest request;
    request.Message = message;
    request.Planet = planet;
    request.Civ = owner;
    popups->Add(kPopupAchievement, request);
    return true;
}
