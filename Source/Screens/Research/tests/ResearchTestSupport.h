// What the research screens' tests share: a seeded computer game on the default content with
// slot 0 as the player, the content fixture's off-screen device and working folder, the shell's
// services over a temporary user folder, the game's texts and a captured log.
#pragma once

#include "ShellGameFixture.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Rules/TechTree.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/TechCategoryColours.h"
#include "Screens/Research/TechTreeNode.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "TestSupport/ComputerTestGame.h"
#include "Core/ModelHooks.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/ShipDesigner.h"
#include "Graphics/ShipConfig.h"
#include "Rules/ShipDesignFile.h"
#include "Platform/Os/Paths.h"
#include <filesystem>
#include "Window/EditFieldWin.h"

#include "Rendra/ResourceManager.h"
#include "Window/WindowEvents.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ResearchScreenTest : public ShellGameFixture {
protected:
    void SetUp() override {
        EnterUserFolder();
        ResetTechCategoryColours();
        ComputerTestGameSetup setup;
        setup.civilizations = 3;
        setup.seed = 11;
        game = std::make_unique<ComputerTestGame>(setup);
        ASSERT_NO_FATAL_FAILURE(OpenShell(ScreenWidth(), ScreenHeight()));
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        civ = game->Galaxy().GetCivilization(0);
        ASSERT_NE(civ, nullptr);
        ASSERT_NE(civ->GetTechTree(), nullptr);
        civ->researchPoints = 40;
    }
    void TearDown() override {
        // The process-wide entry cache names the component definitions of the game that ends here;
        // the program empties it when a game ends.
        ClearShipDesignEntryCache();
        ShellGameFixture::TearDown();
        ResetTechCategoryColours();
    }
    // A user design of the player made from the components of a design the player can build (or of
    // the base given), entered as a component, with its ship configuration and design file written
    // into the user folder as the design screen saves them.
    classShipTypes* MakeUserDesign(const char* name, classShipTypes* base = nullptr) {
        for (QVLinkedList* node = game->Galaxy().shipTypes; node != nullptr && base == nullptr;
             node = node->GetNext()) {
            auto* design = static_cast<classShipTypes*>(node);
            if (design->hidden == 0 && civ->CanBuildType(design) && !design->GetComponents().empty()) {
                base = design;
            }
        }
        if (base == nullptr || civ->GetShipStylePrefix() == nullptr) {
            return nullptr;
        }
        auto* design = new classShipTypes();
        design->name = name;
        design->displayName = name;
        design->model = name;
        design->userDefined = 1;
        design->ownerKey = static_cast<int32_t>(civ->GetNameHash());
        std::string hull;
        for (CComponentDef* component : base->GetComponents()) {
            design->AddComponent(component);
            if (hull.empty() && component->GetClass() == 6) {
                // The hull in the player's style, else the base style's.
                hull = std::string(civ->GetShipStylePrefix()) + "_" + component->GetModel() + ".x";
                if (ResourceManagerFileExists(("./gfx/models/" + hull).c_str()) == 0) {
                    hull = "S0_" + component->GetModel() + ".x";
                }
            }
        }
        const std::string folder = os::ResolvePath(GameFolders().GetShipDesignFolder());
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WriteShipConfigFile(folder + "/" + civ->GetShipStylePrefix() + "_" + name + ".shipcfg", 26, "HULL",
                                        hull, {}));
        RegisterShipConfigFolders(false, nullptr);
        game->Galaxy().AddShipType(design);
        RegisterDesignAsComponent(design);
        EXPECT_EQ(design->WriteDesignFile(0), 0);
        return design;
    }
    // The screen size the test draws at.
    virtual uint32_t ScreenWidth() const { return 1024; }
    virtual uint32_t ScreenHeight() const { return 768; }
    CTechTreeEntry* TreeEntry(int32_t id) const { return civ->GetTechTree()->FindEntryByID(id, true); }
    // Every node of a chart below the root, depth first (a node before its children).
    static void ForEachChartNode(CTechTreeNode* root, const std::function<void(CTechTreeNode*)>& visit) {
        for (int32_t i = 0; root != nullptr && i < root->GetChildCount(); ++i) {
            visit(root->GetChild(i));
            ForEachChartNode(root->GetChild(i), visit);
        }
    }
    // The first node in that order that the test takes, or null.
    static CTechTreeNode* FirstChartNode(CTechTreeNode* root, const std::function<bool(CTechTreeNode*)>& takes) {
        for (int32_t i = 0; root != nullptr && i < root->GetChildCount(); ++i) {
            CTechTreeNode* child = root->GetChild(i);
            if (takes(child)) {
                return child;
            }
            if (CTechTreeNode* below = FirstChartNode(child, takes)) {
                return below;
            }
        }
        return nullptr;
    }

    classCivilization* civ = nullptr;
};
