// The player's saving of an edited ship design and of its template, without any window: the record
// entered in the galaxy as the next revision of the design it replaces, its component entry, the
// replaced design hidden and the history told.
#include "TestSupport/CivTestSupport.h"

#include "Rules/ComponentDef.h"
#include "Ships/ShipDesigner.h"

namespace {

class CivUserDesignsTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        CComponentDef entry;
        entry.SetString("Name", "PlainHull");
        entry.SetInt("ComponentClass", kComponentHull);
        entry.CacheValues();
        RegisterComponentDef(entry);
        hull = FindComponentDef("PlainHull");
        ASSERT_NE(hull, nullptr);
        civ = &Civ(0, "Zeriru");
    }

    CComponentDef* hull = nullptr;
    classCivilization* civ = nullptr;
};

} // namespace

TEST_F(CivUserDesignsTest, ASavedDesignIsTheNextRevisionOfTheOneItReplaces) {
    auto* old = new classShipTypes();
    old->name = "Lancer";
    old->displayName = "Lancer";
    old->userDefined = 1;
    galaxy->AddShipType(old);
    const int32_t history = civ->GetMessageHistoryCount();

    classShipTypes* saved =
        civ->SaveUserShipDesign(NewShipDesignOnHull(hull, -1), "Lancer", "Lancer", old->designId, old);

    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(galaxy->FindShipType("Lancer", 1, 0), saved);
    EXPECT_EQ(saved->displayName, "Lancer");
    EXPECT_EQ(saved->revision, 1);
    EXPECT_EQ(saved->model, "UD_Lancer1");
    EXPECT_EQ(saved->userDefined, 1);
    EXPECT_EQ(saved->isTemplate, 0);
    EXPECT_EQ(saved->hidden, 0);
    EXPECT_EQ(saved->ownerKey, static_cast<int32_t>(civ->GetNameHash()));
    ASSERT_NE(saved->designComponent, nullptr);
    EXPECT_EQ(saved->designComponent->GetClass(), kComponentShip);
    EXPECT_EQ(saved->designComponent->linkedDesign, saved);
    // The old design shows the same name: it is hidden, and the history tells of the improvement.
    EXPECT_EQ(old->hidden, 1);
    ASSERT_EQ(civ->GetMessageHistoryCount(), history + 1);
}

TEST_F(CivUserDesignsTest, ANewDesignReplacesNothingAndItsTemplateKeepsTheHullAlone) {
    classShipTypes* saved = civ->SaveUserShipDesign(NewShipDesignOnHull(hull, -1), "Wasp", "Wasp Mk I", -1, nullptr);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->revision, 0);
    EXPECT_EQ(saved->model, "UD_Wasp0");

    classShipTypes* shipTemplate = civ->SaveUserShipTemplate(*saved, "Wasp", "Wasp Mk I", -1);
    ASSERT_NE(shipTemplate, nullptr);
    EXPECT_EQ(shipTemplate->name, "Wasp_t");
    EXPECT_EQ(shipTemplate->displayName, "Wasp Mk I");
    EXPECT_EQ(shipTemplate->isTemplate, 1);
    EXPECT_EQ(shipTemplate->model, "UD_T_Wasp0");
    EXPECT_EQ(galaxy->FindShipTemplate("Wasp_t", 1, 0), shipTemplate);
    ASSERT_NE(shipTemplate->designComponent, nullptr);
    EXPECT_EQ(shipTemplate->designComponent->GetClass(), kComponentShipTemplate);

    // Saved again, the template is the next revision and the old one is hidden.
    classShipTypes* again = civ->SaveUserShipTemplate(*saved, "Wasp", "Wasp Mk I", shipTemplate->designId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(shipTemplate->hidden, 1);
    EXPECT_EQ(again->revision, 1);
    EXPECT_EQ(again->model, "UD_T_Wasp1");
}
