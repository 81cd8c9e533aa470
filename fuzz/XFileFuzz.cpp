// Model files (.x, text, binary or compressed) read the three ways the game reads them: as objects
// walked by the reader and written back, as one mesh, and as a frame hierarchy with its animation;
// on the recording null device.
#include "FuzzSupport.h"

#include "Platform/Gfx/AnimationController.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/MeshLoader.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/XFile.h"

#include <cstdlib>
#include <cstring>

namespace {

// Frames and containers as plain allocations, counted so that a failed load is seen to free them.
class CountingAllocator : public gfx::AllocateHierarchy {
public:
    // The frame keeps its own strdup copy of the name, which DestroyFrame frees. A null name stays
    // null, and free accepts that.
    gfx::Result CreateFrame(const char* name, gfx::Frame** out) override {
        auto* frame = new gfx::Frame();
        frame->Name = name != nullptr ? strdup(name) : nullptr;
        ++live;
        *out = frame;
        return gfx::kOk;
    }
    // Copying the MeshData struct copies the mesh pointer without taking a reference, so AddRef is
    // called here and matched by the Release in DestroyMeshContainer. Of the materials only the
    // count is kept, and the unnamed arguments are ignored.
    gfx::Result CreateMeshContainer(const char* name, const gfx::MeshData* data, const gfx::ExtendedMaterial*,
                                    const gfx::EffectInstance*, uint32_t materials, const uint32_t*, gfx::SkinInfo*,
                                    gfx::MeshContainer** out) override {
        auto* container = new gfx::MeshContainer();
        container->Name = name != nullptr ? strdup(name) : nullptr;
        container->MeshData = *data;
        if (data->pMesh != nullptr) {
            data->pMesh->AddRef();
        }
        container->NumMaterials = materials;
        ++live;
        *out = container;
        return gfx::kOk;
    }
    gfx::Result DestroyFrame(gfx::Frame* frame) override {
        // The name came from strdup and goes to free, while the frame came from new and goes to
        // delete. The name has to go first, as it is reached through the frame.
        free(frame->Name);
        delete frame;
        --live;
        return gfx::kOk;
    }
    gfx::Result DestroyMeshContainer(gfx::MeshContainer* container) override {
        if (container->MeshData.pMesh != nullptr) {
            container->MeshData.pMesh->Release();
        }
        free(container->Name);
        delete container;
        --live;
        return gfx::kOk;
    }
    // Frames and containers share this count: three frames and two containers make 5, and it takes
    // five destroy calls to return to 0.
    int live = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    // Made on the first input and reused for later ones, so the device is not set up again on each
    // run.
    static gfx::NullDevice* device = [] {
        gfx::NullDevice* made = nullptr;
        gfx::PresentParams params;
        FUZZ_CHECK(gfx::NullDevice::Create(params, &made) == gfx::kOk);
        return made;
    }();
    fuzz::Input input(data, size);
    // The flag and the form only affect how Save writes further down; they are drawn first because
    // RestBytes takes what is left as the model file.
    bool doubles = input.Flag();
    const gfx::XFormat forms[] = {gfx::XFormat::Text, gfx::XFormat::Binary, gfx::XFormat::CompressedText,
                                  gfx::XFormat::CompressedBinary};
    gfx::XFormat form = input.Pick(forms);
    std::vector<uint8_t> file = input.RestBytes();

    gfx::Ref<gfx::XFile> reader;
    FUZZ_CHECK(gfx::XFile::Create(reader.Out()) == gfx::kOk);
    FUZZ_CHECK(reader->RegisterStandardTemplates() == gfx::kOk);
    gfx::Ref<gfx::XFileEnumObject> objects;
    std::string error;
    gfx::Result read = reader->CreateEnumObjectFromMemory(file.data(), file.size(), objects.Out(), &error);
    // Success and kInvalidData have their own checks; another failure code passes without one.
    if (read == gfx::kOk) {
        FUZZ_CHECK(objects);
        size_t count = 0;
        objects->GetChildren(&count);
        // Save takes raw pointers, so held keeps a reference to each child until the writing is
        // done. Without it a child's reference would be dropped at the end of its loop pass.
        std::vector<gfx::Ref<gfx::XFileData>> held;
        std::vector<gfx::XFileData*> top;
        for (size_t i = 0; i < count; ++i) {
            gfx::Ref<gfx::XFileData> child;
            if (objects->GetChild(i, child.Out()) == gfx::kOk) {
                // The raw pointer is taken before the move, which hands the child's reference over
                // to held.
                top.push_back(child.Get());
                held.push_back(std::move(child));
            }
        }
        // What was read is written and read back.
        std::vector<uint8_t> saved;
        // Save may refuse the objects, but bytes it did write must open again. The objects read
        // back are not compared with the first ones.
        if (reader->Save(top, form, doubles, &saved) == gfx::kOk) {
            gfx::Ref<gfx::XFileEnumObject> again;
            FUZZ_CHECK(reader->CreateEnumObjectFromMemory(saved.data(), saved.size(), again.Out()) == gfx::kOk);
        }
    } else if (read == gfx::kInvalidData) {
        FUZZ_CHECK(!error.empty());
    }

    gfx::Ref<gfx::Mesh> mesh;
    gfx::Ref<gfx::DataBuffer> adjacency, materials, effects;
    uint32_t materialCount = 0;
    // The mesh loader gets the same bytes whatever the object reader made of them. A load that
    // succeeds must give at least one face.
    if (!gfx::Failed(gfx::LoadMeshFromXInMemory(file.data(), file.size(), gfx::meshflag::Managed, device,
                                                adjacency.Out(), materials.Out(), effects.Out(), &materialCount,
                                                mesh.Out()))) {
        FUZZ_CHECK(mesh && mesh->GetNumFaces() > 0);
    }

    // Made afresh for each input, so its count starts at 0.
    CountingAllocator allocator;
    gfx::Frame* root = nullptr;
    gfx::Ref<gfx::AnimationController> controller;
    if (!gfx::Failed(gfx::LoadMeshHierarchyFromXInMemory(file.data(), file.size(), gfx::meshflag::Managed, device,
                                                         &allocator, &root, controller.Out()))) {
        // On success the hierarchy belongs to this function, and FrameDestroy gives its frames and
        // containers back through the allocator that made them.
        gfx::FrameDestroy(root, &allocator);
    }
    // One check covers both outcomes: after a success FrameDestroy has emptied the count, and
    // after a failure the loader must have destroyed whatever it had already created.
    FUZZ_CHECK(allocator.live == 0);
    return 0;
}
