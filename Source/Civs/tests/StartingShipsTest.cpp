// The ships every major civilization starts with: a computer player's are built from a copy of
// the shared design in its own ship style, the shared design serving when the style gives the
// same model; the model a style gives for a role is its template's.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/CivTestSupport.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {
TEST(StartingShips, AComputerPlayersStartingShipsWearItsOwnStyle) {
    ComputerTestGameSetup setup;
    setup.seed = 77;
    setup.civilizations = 4;
    setup.generatedMajors = true;
    ComputerTestGame game(setup);
    classGalaxy& galaxy = game.Galaxy();
    const std::map<std::string, int32_t> styleRoles = {{"ColonyShip", 0}, {"SurveyShip", 24}, {"SpaceMiner", 23}};
    int32_t styled = 0;
    int32_t checked = 0;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        const classShipTypes* design = ship->GetDesign();
        classCivilization* civ = galaxy.GetCivilization(ship->GetOwner());
        if (design == nullptr || civ == nullptr) {
            continue;
        }
        const std::string suffix = "_" + civ->displayName;
        std::string shared = design->name;
        if (shared.size() > suffix.size() &&
            shared.compare(shared.size() - suffix.size(), suffix.size(), suffix) == 0) {
            shared.resize(shared.size() - suffix.size());
        }
        const auto role = styleRoles.find(shared);
        if (role == styleRoles.end()) {
            continue;
        }
        ++checked;
        SCOPED_TRACE(design->name + " of slot " + std::to_string(ship->GetOwner()));
        std::string model;
        civ->ApplyShipStyleName(model, role->second, 0);
        EXPECT_EQ(design->model, model) << "the ship looks like its owner's style";
        if (design->name != shared) {
            ++styled;
            EXPECT_EQ(design->IsAutoDesigned(), 1);
            EXPECT_EQ(design->ownerKey, static_cast<int32_t>(civ->GetNameHash()));
            EXPECT_EQ(galaxy.FindShipType(design->name.c_str(), 1, 0), design) << "listed with the designs";
            const classShipTypes* original = galaxy.FindShipType(shared.c_str(), 1, 0);
            ASSERT_NE(original, nullptr);
            EXPECT_EQ(design->GetComponents(), original->GetComponents()) << "a copy of the shared design";
            EXPECT_EQ(design->currentStats.cost, original->currentStats.cost);
            EXPECT_NE(design->designId, original->designId);
        }
    }
    EXPECT_EQ(checked, 3 * 4);
    // The styles name their templates' models, and every shipped style's starting templates have
    // the shared designs' models: the shared designs serve every civilization.
    EXPECT_EQ(styled, 0);
}

TEST_F(CivTest, AStyleGivesTheModelOfItsTemplateForARole) {
    classCivilization& civ = Civ(0);
    CShipStyle style;
    classShipTypes defender;
    defender.name = "DefenderTemplate1_t";
    defender.model = "Defender";
    style.SetTemplate(1, 0, &defender);
    civ.shipStyle = &style;
    std::string model = "old";
    civ.ApplyShipStyleName(model, 1, 0);
    EXPECT_EQ(model, "Defender") << "the configuration files go by the model, not the template's name";
    civ.ApplyShipStyleName(model, 2, 0);
    EXPECT_EQ(model, "") << "a slot without a template";
    civ.shipStyle = nullptr;
}
} // namespace
