// The frame and mesh-container records of model hierarchies, as the library and its hosts share
// them: D3DXFRAME_EX extends the graphics layer's frame with its combined and saved transformations,
// the frame it hangs from and a flag that searches may skip by; D3DXMESHCONTAINER_EX extends the
// mesh container with a texture per material. Either side may create, copy and destroy the records;
// what their pointers own (names, arrays) is freed only by these operations. The allocator builds
// them when the resource manager loads a hierarchy.
#pragma once

#include "Rendra/RendraApi.h"

#include "Platform/Gfx/MeshLoader.h"
#include "Platform/Gfx/Texture.h"

struct RENDRA_API D3DXMESHCONTAINER_EX : public gfx::MeshContainer {
    // One texture per material (null where a material has none), one reference each.
    gfx::Texture** pTextures = nullptr;
    // Left null by the library; owned when a host sets them.
    gfx::Mesh* pSkinMesh = nullptr;
    gfx::Matrix** ppFrameMatrices = nullptr;
    gfx::Matrix* pBoneMatrices = nullptr;
    // Two objects of the host's, one reference each, shared by clones.
    gfx::RefCounted* pUserObjects[2] = {nullptr, nullptr};

    D3DXMESHCONTAINER_EX() = default;
    // Frees everything the record owns, the rest of the container chain included.
    ~D3DXMESHCONTAINER_EX();
    // Copies every field; pointers are shared, nothing duplicated.
    D3DXMESHCONTAINER_EX& operator=(const D3DXMESHCONTAINER_EX& other);

    // A copy of this container (not of its chain) owning its own name, materials, texture array and
    // adjacency, sharing the mesh, textures and user objects.
    D3DXMESHCONTAINER_EX* DeepClone() const;
    // This container or the first of the chain after it whose name equals name (case matters).
    D3DXMESHCONTAINER_EX* Find(char* name);
    // Destructor, then the record is deleted.
    void Destroy();

    D3DXMESHCONTAINER_EX* Next() const { return static_cast<D3DXMESHCONTAINER_EX*>(pNextMeshContainer); }
};

// The hierarchy of a frame: the frame, its later siblings and all their descendants.
struct RENDRA_API D3DXFRAME_EX : public gfx::Frame {
    // The transformation times the parent's combined transformation.
    gfx::Matrix matCombined = gfx::Matrix::Identity();
    // What Reset restores.
    gfx::Matrix matSaved = gfx::Matrix::Identity();
    // The frame this hierarchy hangs from; not owned.
    D3DXFRAME_EX* pFrameParent = nullptr;
    bool bSpecial = false;

    D3DXFRAME_EX() = default;
    // Deletes the later siblings and the children with their subtrees and frees the name; mesh
    // containers are not touched.
    ~D3DXFRAME_EX();
    D3DXFRAME_EX& operator=(const D3DXFRAME_EX& other);

    // Depth first, siblings before children: this frame when its name equals name without regard
    // to case, else a match among the later siblings, else among the children. With skipSpecial a
    // special next sibling (and so every later sibling) or special first child is not searched.
    D3DXFRAME_EX* Find(const char* name, int skipSpecial);
    bool ContainsFrame(D3DXFRAME_EX* frame);
    // Unlinks a frame of the hierarchy (not this one) from its parent's child list or its earlier
    // sibling; its children stay with it.
    void DetachFrame(gfx::Frame* frame);
    // Every frame's transformation becomes its saved one.
    void Reset();
    // Combined = transformation x parent (identity when null), down the hierarchy.
    void UpdateHierarchy(gfx::Matrix* parent);
    // Adds the number of frames of the hierarchy.
    void Count(unsigned long* counter);
    // Names become prefix + "|" + name (empty names stay empty).
    void AddNamePrefix(const char* prefix);
    void SetParentFrame(D3DXFRAME_EX* parent);
    // A copy of the hierarchy with its own names and containers (first container of each frame),
    // sharing meshes and textures; no parent, nothing special.
    D3DXFRAME_EX* DeepClone() const;
    // Destroys every container of the hierarchy, then the frames.
    void Destroy();
    bool IsSpecial() const { return bSpecial; }
    void SetSpecial(bool special) { bSpecial = special; }

    D3DXFRAME_EX* Sibling() const { return static_cast<D3DXFRAME_EX*>(pFrameSibling); }
    D3DXFRAME_EX* Child() const { return static_cast<D3DXFRAME_EX*>(pFrameFirstChild); }
    D3DXMESHCONTAINER_EX* Container() const { return static_cast<D3DXMESHCONTAINER_EX*>(pMeshContainer); }
};

// Builds D3DXFRAME_EX frames and D3DXMESHCONTAINER_EX containers; holds no state.
class RENDRA_API CD3DXHierarchyAllocator_EX : public gfx::AllocateHierarchy {
public:
    gfx::Result CreateFrame(const char* name, gfx::Frame** out) override;
    // The mesh is shared and sorted in place by attribute and for the vertex cache; materials and
    // their texture names are copied; effects and skinning are not kept.
    gfx::Result CreateMeshContainer(const char* name, const gfx::MeshData* meshData,
                                    const gfx::ExtendedMaterial* materials, const gfx::EffectInstance* effects,
                                    uint32_t materialCount, const uint32_t* adjacency, gfx::SkinInfo* skin,
                                    gfx::MeshContainer** out) override;
    gfx::Result DestroyFrame(gfx::Frame* frame) override;
    gfx::Result DestroyMeshContainer(gfx::MeshContainer* container) override;
};

// Library-heap copies of texts, freed with delete[] (null for null).
RENDRA_API char* CopyRecordText(const char* text);
