// The research screens' costs: one frame of the technology chart (the default content's tree of a
// seeded game, and a synthetic tree of 500 entries) on the off-screen OpenGL device, choosing the
// name font after a zoom, and composing the effect list of every technology.
#include "WindowBenchSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Foundation/ZipPackage.h"
#include "Galaxy/Galaxy.h"
#include "Rules/TechTree.h"
#include "Screens/Research/ResearchTexts.h"
#include "Screens/Research/TechTreeBuilder.h"
#include "Screens/Research/TechTreeNode.h"
#include "Screens/Research/TechTreeViewWindow.h"
#include "TestSupport/ComputerTestGame.h"

#include "Rendra/Camera.h"
#include "Rendra/ResourceManager.h"

#include "Window/FontManager.h"
#include "Window/TextureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ResearchBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// A seeded game with slot 0 as the player, the content folder as the working folder, the device,
// fonts and texts, and a chart window of the research screen's enlarged size.
struct ResearchBenchScope {
    ResearchBenchScope() {
        ComputerTestGameSetup setup;
        setup.civilizations = 3;
        setup.seed = 11;
        game = std::make_unique<ComputerTestGame>(setup);
        g_currentPlayer = 0;
        previous = fs::current_path();
        fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        fonts.AddFont("fonts/BankGthd.ttf", nullptr);
        hooks.device = device.Get();
        hooks.fonts = &fonts;
        CreateZipPackageManager(&hooks.packages);
        SetAppHooks(&hooks);
        GameStrings().LoadFiles("Data/English/*.str");
        civ = game->Galaxy().GetCivilization(0);
        civ->researchPoints = 40;
        root = std::make_unique<MWin>(nullptr);
        root->SetSize(1024, 768);
        view = new CTechTreeViewWindow(root.get(), device.Get());
        view->SetPosition(16, 104);
        view->SetSize(992, 560);
        view->CreateSprite(device.Get());
        view->Show();
    }
    ~ResearchBenchScope() {
        root.reset();
        GameStrings().Clear();
        ClearTextureCache();
        DestroyGlobalResourceManager();
        SetAppHooks(nullptr);
        hooks.packages->Release();
        fs::current_path(previous);
        game.reset();
    }
    // The player's tree, as the research screen builds it.
    void BuildDefaultTree() {
        CTechTreeBuilder builder;
        for (int32_t id = 0; id < game->Galaxy().techCount; ++id) {
            builder.AddTechnology(id);
        }
        view->SetRoot(builder.GetRoot());
    }
    // 500 entries over the tree's technologies: 10 categories of 10 chains, 5 deep.
    void BuildSyntheticTree() {
        std::vector<CTechTreeEntry*> techs;
        for (CTechTreeEntry* tech : civ->GetTechTree()->entries) {
            if (tech->excluded == 0) {
                techs.push_back(tech);
            }
        }
        auto* top = new CTechTreeNode;
        top->ReplaceOrAddTech(nullptr);
        size_t next = 0;
        for (int32_t c = 0; c < 10; ++c) {
            auto* category = new CTechTreeNode;
            category->ReplaceOrAddTech(nullptr);
            top->AddChild(category);
            for (int32_t chain = 0; chain < 10; ++chain) {
                CTechTreeNode* parent = category;
                for (int32_t depth = 0; depth < 5; ++depth) {
                    auto* node = new CTechTreeNode;
                    node->ReplaceOrAddTech(techs[next++ % techs.size()]);
                    node->SetName(node->GetTech(0)->displayName.c_str());
                    node->SetColour(0xFF218AB5u);
                    parent->AddChild(node);
                    node->SetParent(parent == category ? category : parent);
                    parent = node;
                }
            }
        }
        view->SetRoot(top);
    }
    void Frame() {
        device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        view->Render(device.Get(), &fonts);
        device->EndScene();
        device->Finish();
    }

    std::unique_ptr<ComputerTestGame> game;
    fs::path previous;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    ResearchBenchHooks hooks;
    classCivilization* civ = nullptr;
    std::unique_ptr<MWin> root;
    CTechTreeViewWindow* view = nullptr;
};

void RunTreeFrames(benchmark::State& state, bool synthetic) {
    ResearchBenchScope scope;
    if (synthetic) {
        scope.BuildSyntheticTree();
    } else {
        scope.BuildDefaultTree();
    }
    scope.view->BuildUnlockTables();
    scope.view->GetCamera()->SetDistance(110.0f, true);
    scope.Frame(); // textures, fonts and the name font are made on the first frame
    scope.view->Tick();
    for (auto _ : state) {
        scope.Frame();
    }
    state.counters["entries"] = scope.view->GetDrawCounts().entries;
    state.counters["names"] = scope.view->GetDrawCounts().names;
}

void BM_TreeFrameDefaultTree(benchmark::State& state) {
    RunTreeFrames(state, false);
}
BENCHMARK(BM_TreeFrameDefaultTree)->Unit(benchmark::kMillisecond);

void BM_TreeFrameSynthetic500(benchmark::State& state) {
    RunTreeFrames(state, true);
}
BENCHMARK(BM_TreeFrameSynthetic500)->Unit(benchmark::kMillisecond);

void BM_NameFontChoice(benchmark::State& state) {
    ResearchBenchScope scope;
    scope.BuildDefaultTree();
    scope.view->GetCamera()->SetDistance(110.0f, true);
    scope.Frame();
    for (auto _ : state) {
        scope.view->ChooseNameFont(&scope.fonts);
        benchmark::DoNotOptimize(scope.view->GetFontIndex());
    }
}
BENCHMARK(BM_NameFontChoice)->Unit(benchmark::kMillisecond);

void BM_EffectListOfEveryTechnology(benchmark::State& state) {
    ResearchBenchScope scope;
    std::vector<std::string> lines;
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (CTechTreeEntry* tech : scope.civ->GetTechTree()->entries) {
            ComposeTechEffectLines(tech, lines);
            total += lines.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["technologies"] = static_cast<double>(scope.civ->GetTechTree()->entries.size());
    state.counters["lines"] = static_cast<double>(total);
}
BENCHMARK(BM_EffectListOfEveryTechnology)->Unit(benchmark::kMillisecond);

} // namespace
