// The civilizations' link for the rules: it makes the civilization objects of the galaxy (the
// class the personality code chooses) and hands out their rules' view.
#include "AI/AICivilizationGeneral.h"
#include "Civs/Civilization.h"

namespace {

class CivilizationsLink : public IRulesModelLink {
public:
    ICivilizationRules* CivilizationRules(classCivilization* civ) override { return civ; }
    classCivilization* NewCivilization(int32_t personality, int32_t raceId, int32_t slot) override {
        classCivilization* civ = NewCivilizationForPersonality(personality, slot);
        civ->raceID = raceId;
        return civ;
    }
};

} // namespace

IRulesModelLink& DefaultRulesModelLink() {
    static CivilizationsLink link;
    return link;
}
