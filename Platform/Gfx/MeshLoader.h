// Meshes and frame hierarchies from ".x" files: the materials and texture names of each mesh, the
// frames with their transformations, the meshes hung on them (through an allocator the caller
// supplies, which builds the records it wants), and the animation sets as an animation controller.
#pragma once

#include "Platform/Gfx/AnimationController.h"
#include "Platform/Gfx/Mesh.h"

#include <string_view>

namespace gfx {

// A material and the texture file it names (null for none); the text lives in the same buffer.
struct ExtendedMaterial {
    Material MatD3D;
    char* pTextureFilename = nullptr;
};

// An effect file a material asks for, with its parameter defaults; files name none here.
struct EffectDefault {
    char* pParamName = nullptr;
    uint32_t Type = 0;
    uint32_t NumBytes = 0;
    void* pValue = nullptr;
};
struct EffectInstance {
    char* pEffectFilename = nullptr;
    uint32_t NumDefaults = 0;
    EffectDefault* pDefaults = nullptr;
};

// Skinning data of a mesh; files read here carry none that is kept.
class SkinInfo : public RefCounted {};

struct MeshData {
    enum Type : uint32_t { Plain = 1, Progressive = 2, Patch = 3 };
    Type type = Plain;
    Mesh* pMesh = nullptr;
};

struct MeshContainer {
    char* Name = nullptr;
    gfx::MeshData MeshData;
    ExtendedMaterial* pMaterials = nullptr;
    EffectInstance* pEffects = nullptr;
    uint32_t NumMaterials = 0;
    uint32_t* pAdjacency = nullptr;
    SkinInfo* pSkinInfo = nullptr;
    MeshContainer* pNextMeshContainer = nullptr;
};

struct Frame {
    char* Name = nullptr;
    Matrix TransformationMatrix = Matrix::Identity();
    MeshContainer* pMeshContainer = nullptr;
    Frame* pFrameSibling = nullptr;
    Frame* pFrameFirstChild = nullptr;
};

// Builds and frees the frames and containers of a hierarchy; the loader links them.
class AllocateHierarchy {
public:
    virtual Result CreateFrame(const char* name, Frame** out) = 0;
    // The mesh is the loader's: a container that keeps it adds a reference.
    virtual Result CreateMeshContainer(const char* name, const MeshData* meshData, const ExtendedMaterial* materials,
                                       const EffectInstance* effects, uint32_t materialCount, const uint32_t* adjacency,
                                       SkinInfo* skin, MeshContainer** out) = 0;
    virtual Result DestroyFrame(Frame* frame) = 0;
    virtual Result DestroyMeshContainer(MeshContainer* container) = 0;

protected:
    ~AllocateHierarchy() = default;
};

// Every mesh of a file (meshes in frames placed by their frames' transformations) as one mesh.
// adjacency (3 uint32 per face), materials (ExtendedMaterial array) and effect instances (one per
// material) are written when asked for. kFileNotFound, kInvalidData (logged), or the device's
// failure.
Result LoadMeshFromX(std::string_view path, uint32_t options, Device* device, DataBuffer** adjacency,
                     DataBuffer** materials, DataBuffer** effectInstances, uint32_t* materialCount, Mesh** out);
Result LoadMeshFromXInMemory(const void* data, size_t size, uint32_t options, Device* device, DataBuffer** adjacency,
                             DataBuffer** materials, DataBuffer** effectInstances, uint32_t* materialCount, Mesh** out);

// The frames of a file with their meshes, and (when the file has animation sets and controller is
// given) an animation controller whose outputs are the frames' transformations. Meshes outside
// any frame hang on a frame of their own, first of the top level; top-level frames are siblings.
// On failure everything made is destroyed through the allocator.
Result LoadMeshHierarchyFromX(std::string_view path, uint32_t options, Device* device, AllocateHierarchy* allocator,
                              Frame** root, AnimationController** controller);
Result LoadMeshHierarchyFromXInMemory(const void* data, size_t size, uint32_t options, Device* device,
                                      AllocateHierarchy* allocator, Frame** root, AnimationController** controller);

// Destroys a hierarchy (frames and their container chains) through the allocator.
Result FrameDestroy(Frame* root, AllocateHierarchy* allocator);
// The frame of a hierarchy with the name, or null.
Frame* FrameFind(Frame* root, const char* name);

} // namespace gfx
