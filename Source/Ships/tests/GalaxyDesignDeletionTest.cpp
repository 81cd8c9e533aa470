// The shipyard's deletion of a user design: its file, its owner, and when it leaves the galaxy.
#include "Rules/ShipTypes.h"
#include "ShipTestSupport.h"

#include <filesystem>
#include <fstream>

namespace {

// Checks what DeleteUserDesign does to the design's file, its marks and its place in the galaxy's
// list. Each test enters a heap-allocated design, usually with a matching file in the ships
// folder, and reads the result: false while a ship still uses the design, which then stays listed,
// true once it is removed and freed. After true the design pointer must not be used again.
class DesignDeletionTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        owner = AddCiv(1);
        owner->slotIndex = 1;
        shipsFolder = std::filesystem::path(folder.Path()) / "ships";
        std::filesystem::create_directories(shipsFolder);
    }
    void TearDown() override {
        // Frees designs a test left listed, for instance after stopping early. Each is unlinked
        // before its deletion, which moves the list head on and ends the loop.
        while (galaxy->shipTypes != nullptr) {
            QVLinkedList* design = galaxy->shipTypes;
            design->RemoveFromList(galaxy->shipTypes);
            delete static_cast<classShipTypes*>(design);
        }
        ShipTest::TearDown();
    }

    // A user design of the owner in the galaxy's list (the galaxy frees it when it deletes it).
    classShipTypes* UserDesign(const char* name, int32_t id) {
        auto* design = new classShipTypes();
        design->name = name;
        design->designId = id;
        design->userDefined = 1;
        // The owner is recorded by the hash of its name, not by its slot.
        design->ownerKey = static_cast<int32_t>(owner->GetNameHash());
        design->AddToList(galaxy->shipTypes);
        return design;
    }
    static void Touch(const std::filesystem::path& path) { std::ofstream(path) << "<XR2Ships/>\n"; }

    classCivilization* owner = nullptr;
    std::filesystem::path shipsFolder;
};

TEST_F(DesignDeletionTest, TheDesignStaysUntilItsLastShipIsGone) {
    classShipTypes* design = UserDesign("Lancer", 40);
    Touch(shipsFolder / "Lancer.xml");
    classStarShip* ship = AddMovingShip(1, 0, 0, 3);
    // The ship is tied to the design by this id alone.
    ship->nShipTypeID = 40;

    EXPECT_FALSE(galaxy->DeleteUserDesign(design)) << "a ship of it still flies";
    EXPECT_FALSE(std::filesystem::exists(shipsFolder / "Lancer.xml")) << "the file goes at once";
    EXPECT_EQ(design->deleted, 1);
    EXPECT_EQ(design->hidden, 1);
    EXPECT_EQ(galaxy->FindShipTypeById(40, true), design);

    // Marking the ship destroyed is enough; it needn't be deleted first.
    ship->SetDestroyed(1);
    EXPECT_TRUE(galaxy->DeleteUserDesign(design));
    EXPECT_EQ(galaxy->FindShipTypeById(40, true), nullptr) << "removed and freed";
}

TEST_F(DesignDeletionTest, ANameLeadingOutOfTheFolderDeletesNoFile) {
    // A design name from a saved game that climbs out of the ships folder.
    Touch(std::filesystem::path(folder.Path()) / "Keep.xml");
    // Seen from the ships folder, this name plus .xml would lead to the Keep.xml one level up.
    classShipTypes* design = UserDesign("..\\Keep", 41);
    EXPECT_TRUE(galaxy->DeleteUserDesign(design));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "Keep.xml"));
}

TEST_F(DesignDeletionTest, ADesignWithoutAnOwnerIsStillDeleted) {
    classShipTypes* design = UserDesign("Orphan", 42);
    // A key other than the owner's name hash stands for a design whose owner can't be found.
    design->ownerKey = 12345;
    Touch(shipsFolder / "Orphan.xml");
    EXPECT_TRUE(galaxy->DeleteUserDesign(design));
    EXPECT_FALSE(std::filesystem::exists(shipsFolder / "Orphan.xml"));
    EXPECT_FALSE(galaxy->DeleteUserDesign(nullptr));
}

} // namespace
