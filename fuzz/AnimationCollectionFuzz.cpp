// The scene library's animation sets of an ".x" file (read beside every frame hierarchy the resource
// manager loads): the keys the file gives are read only as far as its data holds, every set and
// animation it reports has what it promises, and a pose at any time of any set, bound to frames of
// the animations' own names, stays inside the keys.
#include "FuzzSupport.h"

#include "Rendra/AnimationCollection.h"
#include "Rendra/FrameRecords.h"

#include <cstring>
#include <string>

namespace {
// A row of sibling frames, one per animation that names a frame: what a hierarchy of the same model
// would give the collection to pose.
D3DXFRAME_EX* FramesNamedByAnimations(const CAnimationCollection& collection) {
    D3DXFRAME_EX* first = nullptr;
    for (const CAnimationCollection::AnimationSet& set : collection.Sets()) {
        for (const CAnimationCollection::Animation& animation : set.animations) {
            if (animation.frameName == nullptr) {
                continue;
            }
            auto* frame = new D3DXFRAME_EX;
            const size_t length = std::strlen(animation.frameName.get());
            frame->Name = new char[length + 1];
            std::memcpy(frame->Name, animation.frameName.get(), length + 1);
            frame->pFrameSibling = first;
            first = frame;
        }
    }
    return first;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchPath("fuzzed_animation.x");
    fuzz::Input input(data, size);
    const uint32_t time = input.Number<uint32_t>();
    const int loop = input.Flag() ? 1 : 0;
    const std::vector<uint8_t> file = input.RestBytes();
    if (!fuzz::WriteScratchFile(path, file.data(), file.size())) {
        return 0;
    }
    auto* collection = new CAnimationCollection;
    collection->AddRef();
    collection->LoadFromFile(path.c_str());
    FUZZ_CHECK(collection->GetSetCount() == collection->Sets().size());
    FUZZ_CHECK(collection->GetSetName(collection->GetSetCount()) == nullptr);
    D3DXFRAME_EX* frames = FramesNamedByAnimations(*collection);
    collection->BindFrames(frames);
    for (uint32_t index = 0; index < collection->GetSetCount(); ++index) {
        const CAnimationCollection::AnimationSet& set = collection->Sets()[index];
        for (const CAnimationCollection::Animation& animation : set.animations) {
            FUZZ_CHECK(animation.frameName == nullptr || animation.frame != nullptr);
        }
        collection->Apply(collection->GetSetName(index), time, loop);
        collection->Apply(collection->GetSetName(index), set.length, 0);
        collection->Apply(collection->GetSetName(index), 0xffffffffu, 1);
    }
    collection->Apply(nullptr, time, loop);
    collection->BindFrames(nullptr);
    delete frames;
    collection->Release();
    return 0;
}
