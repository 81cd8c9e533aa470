// The civilizations' link for the rules: it makes the civilization objects of the galaxy and
// hands out their rules' view. The computer players' personality classes derive from
// classCivilization; every personality makes the base class here.
#include "Civs/Civilization.h"

namespace {

class CivilizationsLink : public IRulesModelLink {
public:
    ICivilizationRules* CivilizationRules(classCivilization* civ) override { return civ; }
    classCivilization* NewCivilization(int32_t, int32_t raceId, int32_t slot) override {
        auto* civ = new classCivilization(slot);
        civ->raceID = raceId;
        return civ;
    }
};

} // namespace

IRulesModelLink& DefaultRulesModelLink() {
    static CivilizationsLink link;
    return link;
}
