// Frame and mesh-container records and the hierarchy allocator.
#include "Rendra/FrameRecords.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/Paths.h"

#include <cstring>
#include <new>

// Builds, copies, searches and frees the linked records of a model hierarchy. Frames form a tree
// through first-child and next-sibling links, and a method called on one frame generally covers
// its later siblings and their subtrees too. Names and arrays belong to one record and are
// duplicated by the deep clones, while meshes, textures and user objects are shared by reference
// count. The frame destructor leaves mesh containers alone, so Destroy has to delete them before
// the frames. The allocator makes and frees single records and leaves walking the tree to its
// caller.
char* CopyRecordText(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    // The count includes the terminator, so "Hip" takes 4 bytes and an empty text still gets a
    // 1-byte copy.
    size_t n = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy != nullptr) {
        std::memcpy(copy, text, n);
    }
    return copy;
}

namespace {

// Takes the pointer by reference and nulls it, so a second call on the same field does nothing.
template <class T> void Release(T*& p) {
    if (p != nullptr) {
        p->Release();
        p = nullptr;
    }
}

} // namespace

D3DXMESHCONTAINER_EX::~D3DXMESHCONTAINER_EX() {
    if (pTextures != nullptr) {
        // NumMaterials bounds both this loop and the one over the materials, so it may be zeroed
        // only after both have run.
        for (uint32_t i = 0; i < NumMaterials; ++i) {
            Release(pTextures[i]);
        }
        delete[] pTextures;
        pTextures = nullptr;
    }
    delete[] Name;
    Name = nullptr;
    Release(pUserObjects[0]);
    Release(pUserObjects[1]);
    if (pMaterials != nullptr) {
        for (uint32_t i = 0; i < NumMaterials; ++i) {
            delete[] pMaterials[i].pTextureFilename;
        }
        delete[] pMaterials;
        pMaterials = nullptr;
    }
    NumMaterials = 0;
    delete[] pEffects;
    pEffects = nullptr;
    delete[] pAdjacency;
    pAdjacency = nullptr;
    delete[] ppFrameMatrices;
    ppFrameMatrices = nullptr;
    delete[] pBoneMatrices;
    pBoneMatrices = nullptr;
    Release(MeshData.pMesh);
    Release(pSkinInfo);
    Release(pSkinMesh);
    // The rest of the chain, one container at a time.
    D3DXMESHCONTAINER_EX* next = Next();
    // Each following container is cut from its successor before it is deleted. Its own destructor
    // then finds no chain, and the depth of nested destructor calls stays constant however long
    // the chain is.
    pNextMeshContainer = nullptr;
    while (next != nullptr) {
        D3DXMESHCONTAINER_EX* after = next->Next();
        next->pNextMeshContainer = nullptr;
        delete next;
        next = after;
    }
}

// A shallow copy: no reference is added, and what the target pointed to before is not released.
// Afterwards both records hold the same pointers, so just one of them may still carry them when it
// is destroyed.
D3DXMESHCONTAINER_EX& D3DXMESHCONTAINER_EX::operator=(const D3DXMESHCONTAINER_EX& other) {
    if (this != &other) {
        static_cast<gfx::MeshContainer&>(*this) = other;
        pTextures = other.pTextures;
        pSkinMesh = other.pSkinMesh;
        ppFrameMatrices = other.ppFrameMatrices;
        pBoneMatrices = other.pBoneMatrices;
        pUserObjects[0] = other.pUserObjects[0];
        pUserObjects[1] = other.pUserObjects[1];
    }
    return *this;
}

D3DXMESHCONTAINER_EX* D3DXMESHCONTAINER_EX::DeepClone() const {
    auto* c = new (std::nothrow) D3DXMESHCONTAINER_EX();
    if (c == nullptr) {
        return nullptr;
    }
    // The count is copied only together with both arrays, because the destructor uses it to walk
    // whichever of them is set.
    if (pTextures != nullptr && pMaterials != nullptr) {
        c->NumMaterials = NumMaterials;
        c->pTextures = new gfx::Texture*[NumMaterials];
        c->pMaterials = new gfx::ExtendedMaterial[NumMaterials];
        for (uint32_t i = 0; i < NumMaterials; ++i) {
            c->pTextures[i] = pTextures[i];
            if (c->pTextures[i] != nullptr) {
                // The clone's destructor releases its textures, so each shared one needs a
                // reference of its own.
                c->pTextures[i]->AddRef();
            }
            c->pMaterials[i].MatD3D = pMaterials[i].MatD3D;
            c->pMaterials[i].pTextureFilename = CopyRecordText(pMaterials[i].pTextureFilename);
        }
    }
    for (int i = 0; i < 2; ++i) {
        c->pUserObjects[i] = pUserObjects[i];
        if (c->pUserObjects[i] != nullptr) {
            c->pUserObjects[i]->AddRef();
        }
    }
    c->Name = CopyRecordText(Name);
    c->MeshData.type = MeshData.type;
    c->MeshData.pMesh = MeshData.pMesh;
    if (c->MeshData.pMesh != nullptr) {
        c->MeshData.pMesh->AddRef();
        // The array's length is known only through the mesh, at three neighbours per face: 12
        // faces give 36 entries. Without a mesh the adjacency is therefore not copied.
        if (pAdjacency != nullptr) {
            size_t n = size_t{MeshData.pMesh->GetNumFaces()} * 3;
            c->pAdjacency = new uint32_t[n];
            std::memcpy(c->pAdjacency, pAdjacency, n * sizeof(uint32_t));
        }
    }
    return c;
}

D3DXMESHCONTAINER_EX* D3DXMESHCONTAINER_EX::Find(char* name) {
    for (D3DXMESHCONTAINER_EX* c = this; c != nullptr; c = c->Next()) {
        // Unnamed containers are passed over, and a null name matches nothing.
        if (c->Name != nullptr && name != nullptr && std::strcmp(c->Name, name) == 0) {
            return c;
        }
    }
    return nullptr;
}

// The record must have come from new and may not be touched after the call. The containers chained
// after it go with it.
void D3DXMESHCONTAINER_EX::Destroy() {
    delete this;
}

D3DXFRAME_EX::~D3DXFRAME_EX() {
    // Later siblings one at a time, so that a long row of them does not nest destructor calls.
    D3DXFRAME_EX* sibling = Sibling();
    pFrameSibling = nullptr;
    while (sibling != nullptr) {
        D3DXFRAME_EX* next = sibling->Sibling();
        sibling->pFrameSibling = nullptr;
        delete sibling;
        sibling = next;
    }
    // The child's destructor removes its own later siblings, so this one delete clears the whole
    // row of children. Destructor calls nest by the depth of the tree, not by its width.
    delete Child();
    pFrameFirstChild = nullptr;
    delete[] Name;
    Name = nullptr;
    pFrameParent = nullptr;
}

D3DXFRAME_EX& D3DXFRAME_EX::operator=(const D3DXFRAME_EX& other) {
    if (this != &other) {
        static_cast<gfx::Frame&>(*this) = other;
        matCombined = other.matCombined;
        matSaved = other.matSaved;
        pFrameParent = other.pFrameParent;
        bSpecial = other.bSpecial;
    }
    return *this;
}

D3DXFRAME_EX* D3DXFRAME_EX::Find(const char* name, int skipSpecial) {
    if (Name != nullptr && name != nullptr && os::EqualNoCase(Name, name)) {
        return this;
    }
    D3DXFRAME_EX* sibling = Sibling();
    if (sibling != nullptr && (!skipSpecial || !sibling->IsSpecial())) {
        // The recursive calls pass 0, so skipSpecial guards only the direct sibling and first
        // child of the starting frame. Special frames further down are searched.
        if (D3DXFRAME_EX* found = sibling->Find(name, 0)) {
            return found;
        }
    }
    D3DXFRAME_EX* child = Child();
    if (child != nullptr && (!skipSpecial || !child->IsSpecial())) {
        return child->Find(name, 0);
    }
    return nullptr;
}

// Covers this frame, its later siblings and all their descendants; a null frame gives false.
bool D3DXFRAME_EX::ContainsFrame(D3DXFRAME_EX* frame) {
    for (D3DXFRAME_EX* f = this; f != nullptr; f = f->Sibling()) {
        if (f == frame || (f->Child() != nullptr && f->Child()->ContainsFrame(frame))) {
            return true;
        }
    }
    return false;
}

void D3DXFRAME_EX::DetachFrame(gfx::Frame* frame) {
    for (D3DXFRAME_EX* f = this; f != nullptr && frame != nullptr; f = f->Sibling()) {
        if (f->pFrameFirstChild == frame) {
            // The next sibling moves up into the vacated place: with children A, B, C, detaching A
            // makes B the first child. The detached frame loses its sibling link, so deleting it
            // later does not take B and C along.
            f->pFrameFirstChild = frame->pFrameSibling;
            frame->pFrameSibling = nullptr;
            return;
        }
        if (f->pFrameSibling == frame) {
            f->pFrameSibling = frame->pFrameSibling;
            frame->pFrameSibling = nullptr;
            return;
        }
        // Only the branch that holds the frame is entered. The recursion starts at the first
        // child, which cannot be the wanted frame because the first test has already ruled that
        // out. pFrameParent of the detached frame keeps its value.
        if (f->Child() != nullptr && f->Child()->ContainsFrame(static_cast<D3DXFRAME_EX*>(frame))) {
            f->Child()->DetachFrame(frame);
            return;
        }
    }
}

// Combined matrices are left as they were and follow only at the next UpdateHierarchy.
void D3DXFRAME_EX::Reset() {
    for (D3DXFRAME_EX* f = this; f != nullptr; f = f->Sibling()) {
        f->TransformationMatrix = f->matSaved;
        if (f->Child() != nullptr) {
            f->Child()->Reset();
        }
    }
}

void D3DXFRAME_EX::UpdateHierarchy(gfx::Matrix* parent) {
    gfx::Matrix identity = gfx::Matrix::Identity();
    const gfx::Matrix* p = parent != nullptr ? parent : &identity;
    for (D3DXFRAME_EX* f = this; f != nullptr; f = f->Sibling()) {
        // The combined matrix must be ready before the children are visited, as it is passed to
        // them as their parent. Siblings all multiply by the same p, not by one another.
        gfx::MatrixMultiply(&f->matCombined, &f->TransformationMatrix, p);
        if (f->Child() != nullptr) {
            f->Child()->UpdateHierarchy(&f->matCombined);
        }
    }
}

// Adds to the value already there, so the caller sets it to zero first. A root with two children
// and no siblings adds 3.
void D3DXFRAME_EX::Count(unsigned long* counter) {
    if (counter == nullptr) {
        return;
    }
    for (D3DXFRAME_EX* f = this; f != nullptr; f = f->Sibling()) {
        ++*counter;
        if (f->Child() != nullptr) {
            f->Child()->Count(counter);
        }
    }
}

void D3DXFRAME_EX::AddNamePrefix(const char* prefix) {
    if (prefix == nullptr) {
        return;
    }
    for (D3DXFRAME_EX* f = this; f != nullptr; f = f->Sibling()) {
        if (f->Name != nullptr && f->Name[0] != 0) {
            // The new text is built before the old name is freed, since it reads from it. Prefix
            // "L" turns "Arm" into "L|Arm", and a second call with "X" gives "X|L|Arm".
            std::string named = std::string(prefix) + "|" + f->Name;
            delete[] f->Name;
            f->Name = CopyRecordText(named.c_str());
        }
        if (f->Child() != nullptr) {
            f->Child()->AddNamePrefix(prefix);
        }
    }
}

// Every frame of the hierarchy gets the same parent, descendants included, rather than the frame
// directly above it.
void D3DXFRAME_EX::SetParentFrame(D3DXFRAME_EX* parent) {
    for (D3DXFRAME_EX* f = this; f != nullptr; f = f->Sibling()) {
        f->pFrameParent = parent;
        if (f->Child() != nullptr) {
            f->Child()->SetParentFrame(parent);
        }
    }
}

D3DXFRAME_EX* D3DXFRAME_EX::DeepClone() const {
    D3DXFRAME_EX* first = nullptr;
    // next points at the link that the following copy must fill: first at the start, then the
    // sibling link of the latest copy. A row A, B, C thus comes out in the same order without a
    // special case for its head.
    D3DXFRAME_EX** next = &first;
    for (const D3DXFRAME_EX* f = this; f != nullptr; f = f->Sibling()) {
        auto* c = new (std::nothrow) D3DXFRAME_EX();
        if (c == nullptr) {
            // When memory runs out the row ends here, and the copies linked so far are returned,
            // or null if there are none.
            break;
        }
        c->Name = CopyRecordText(f->Name);
        c->TransformationMatrix = f->TransformationMatrix;
        c->matCombined = f->matCombined;
        c->matSaved = f->matSaved;
        if (f->Container() != nullptr) {
            c->pMeshContainer = f->Container()->DeepClone();
        }
        if (f->Child() != nullptr) {
            c->pFrameFirstChild = f->Child()->DeepClone();
        }
        *next = c;
        next = reinterpret_cast<D3DXFRAME_EX**>(&c->pFrameSibling);
    }
    return first;
}

namespace {

// Destroys the container chains of every frame of a hierarchy and clears the links.
void DestroyContainers(D3DXFRAME_EX* frame) {
    for (D3DXFRAME_EX* f = frame; f != nullptr; f = f->Sibling()) {
        // Deleting the first container frees its whole chain. The link is then cleared so the
        // frame does not point at freed memory.
        delete f->Container();
        f->pMeshContainer = nullptr;
        DestroyContainers(f->Child());
    }
}

} // namespace

void D3DXFRAME_EX::Destroy() {
    // Has to come first: once the frames are gone, nothing leads to their containers any more.
    DestroyContainers(this);
    delete this;
}

gfx::Result CD3DXHierarchyAllocator_EX::CreateFrame(const char* name, gfx::Frame** out) {
    if (out == nullptr) {
        return gfx::kOk;
    }
    auto* frame = new (std::nothrow) D3DXFRAME_EX();
    if (frame != nullptr && name != nullptr) {
        frame->Name = CopyRecordText(name);
    }
    *out = frame;
    // The result is kOk even when no frame could be allocated, so callers must test the returned
    // pointer.
    return gfx::kOk;
}

gfx::Result CD3DXHierarchyAllocator_EX::CreateMeshContainer(const char* name, const gfx::MeshData* meshData,
                                                            const gfx::ExtendedMaterial* materials,
                                                            const gfx::EffectInstance*, uint32_t materialCount,
                                                            const uint32_t* adjacency, gfx::SkinInfo*,
                                                            gfx::MeshContainer** out) {
    if (out == nullptr) {
        return gfx::kOk;
    }
    *out = nullptr;
    auto* c = new (std::nothrow) D3DXMESHCONTAINER_EX();
    // Missing mesh data also ends in kOk with a null container. Deleting a null c is harmless.
    if (c == nullptr || meshData == nullptr || meshData->pMesh == nullptr) {
        delete c;
        return gfx::kOk;
    }
    c->Name = CopyRecordText(name);
    c->MeshData = *meshData;
    // Pays for the release in the container's destructor; the caller keeps its own reference.
    c->MeshData.pMesh->AddRef();
    gfx::Mesh* mesh = c->MeshData.pMesh;
    c->pAdjacency = new (std::nothrow) uint32_t[size_t{mesh->GetNumFaces()} * 3];
    if (c->pAdjacency != nullptr) {
        // Sorting reorders the faces, so the caller's adjacency serves as input and the one
        // matching the new order is written to the container. If the array could not be allocated,
        // the mesh stays unsorted and the container is built without adjacency.
        mesh->OptimizeInplace(gfx::meshopt::AttrSort | gfx::meshopt::VertexCache, adjacency, c->pAdjacency, nullptr,
                              nullptr);
    }
    c->NumMaterials = materialCount;
    // The trailing parentheses zero the entries, so the destructor can walk both arrays even if no
    // material is ever filled in. Texture pointers stay null here.
    c->pMaterials = new (std::nothrow) gfx::ExtendedMaterial[materialCount]();
    c->pTextures = new (std::nothrow) gfx::Texture*[materialCount]();
    if (c->pMaterials == nullptr || c->pTextures == nullptr) {
        c->Destroy();
        return gfx::kOk;
    }
    for (uint32_t i = 0; i < materialCount && materials != nullptr; ++i) {
        c->pMaterials[i].MatD3D = materials[i].MatD3D;
        c->pMaterials[i].pTextureFilename = CopyRecordText(materials[i].pTextureFilename);
    }
    *out = c;
    return gfx::kOk;
}

gfx::Result CD3DXHierarchyAllocator_EX::DestroyFrame(gfx::Frame* frame) {
    auto* f = static_cast<D3DXFRAME_EX*>(frame);
    if (f != nullptr) {
        // The destructor would delete siblings and children as well, so the links are cut first
        // and just this frame is freed. The caller must already hold any linked records it still
        // needs.
        f->pMeshContainer = nullptr;
        f->pFrameSibling = nullptr;
        f->pFrameFirstChild = nullptr;
        delete f;
    }
    return gfx::kOk;
}

gfx::Result CD3DXHierarchyAllocator_EX::DestroyMeshContainer(gfx::MeshContainer* container) {
    auto* c = static_cast<D3DXMESHCONTAINER_EX*>(container);
    if (c != nullptr) {
        // Cutting the chain limits the destruction to this one container.
        c->pNextMeshContainer = nullptr;
        c->Destroy();
    }
    return gfx::kOk;
}
