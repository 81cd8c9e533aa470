// The computer players' ship designs: one current design per role, made on the planner thread and
// installed on the main thread.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
classShipTypes* classCivilization::DesignShipForRole(uint32_t, int32_t) {
    return nullptr;
}
// Not built yet.
classShipTypes* classCivilization::UpgradeShipDesign(uint32_t, classShipTypes*) {
    return nullptr;
}
// Not built yet.
void classCivilization::UpdateShipDesigns() {}
// Not built yet.
void classCivilization::FormatDesignFileName(std::string&, const std::string&, uint32_t) {}
// Not built yet.
void classCivilization::FormatDesignName(std::string&, const std::string&, uint32_t) {}
// Not built yet.
int32_t classCivilization::SpawnEventWarships(EventWarshipRequest) {
    return 0;
}
// Not built yet.
void classCivilization::ApplyQueuedDesignUpdates() {}
// Not built yet.
classColony* classCivilization::PickReferenceColony() {
    return nullptr;
}
// Not built yet.
classShipTypes* classAICivilization_Dividez::DesignShipForRole(uint32_t, int32_t) {
    return nullptr;
}
// Not built yet.
classShipTypes* classAICivilization_KeshVarin::DesignShipForRole(uint32_t, int32_t) {
    return nullptr;
}
// Not built yet.
classShipTypes* classAICivilization_Diplomat::DesignShipForRole(uint32_t, int32_t) {
    return nullptr;
}
