// The scene's walks over a tree of bounded nodes on the recording null device (recording off): a
// render of sectors of nodes, most of them outside the view and culled a whole sector at a time,
// and a frame move that recomputes every sector's bounds.
#include "Rendra/Scene.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/NullDevice.h"

#include <benchmark/benchmark.h>

namespace {

// A scene of sectors x nodes per sector, the sectors 400 units apart on a grid in the ground plane,
// under a camera that sees most of the first sector and nothing of the others.
struct SectorScene {
    explicit SectorScene(int sectors, int perSector) {
        gfx::PresentParams params;
        gfx::NullDevice::Create(params, device.Out());
        device->SetRecording(false);
        scene = CreateScene(device.Get());
        scene->GetCamera()->SetViewport({0, 0, 640, 480, 1.0f, 5000.0f});
        scene->GetCamera()->SetTopView();
        for (int s = 0; s < sectors; ++s) {
            auto* sector = new CSceneNode();
            gfx::Matrix at;
            gfx::MatrixTranslation(&at, static_cast<float>(s % 10) * 400.0f - 45.0f,
                                   static_cast<float>(s / 10) * 400.0f - 45.0f, 0.0f);
            sector->SetLocalTransform(&at);
            for (int n = 0; n < perSector; ++n) {
                auto* node = new CSceneNode();
                gfx::Matrix place;
                gfx::MatrixTranslation(&place, static_cast<float>(n % 10) * 10.0f, static_cast<float>(n / 10) * 10.0f,
                                       0.0f);
                node->SetLocalTransform(&place);
                CBoundBox box;
                box.Set({-1, -1, -1}, {1, 1, 1});
                node->SetLocalBounds(&box);
                sector->AddChild(node);
            }
            scene->AddNode(sector);
        }
        scene->FrameMove(0);
    }
    ~SectorScene() {
        scene->ReleaseDeviceObjects();
        scene->Destroy();
    }
    gfx::Ref<gfx::NullDevice> device;
    IScene* scene = nullptr;
};

void BM_RenderCulledSectors(benchmark::State& state) {
    SectorScene world(static_cast<int>(state.range(0)), 100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.scene->Render());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 100);
}
BENCHMARK(BM_RenderCulledSectors)->Arg(10)->Arg(100);

void BM_FrameMoveWithDirtyBounds(benchmark::State& state) {
    SectorScene world(static_cast<int>(state.range(0)), 100);
    ISceneNode* root = world.scene->GetRoot();
    for (auto _ : state) {
        for (int i = 0; i < root->GetChildCount(); ++i) {
            root->GetChild(i)->InvalidateBounds();
        }
        root->InvalidateBounds();
        benchmark::DoNotOptimize(world.scene->FrameMove(0.016f));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 100);
}
BENCHMARK(BM_FrameMoveWithDirtyBounds)->Arg(10)->Arg(100);

} // namespace
