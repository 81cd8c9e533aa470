// The resource manager's getters: each resolves its file, answers from the cache, and loads on a
// miss when asked to; effects get the textures their annotations name or generate, and frame
// hierarchies their material textures, tangent frames and animations.
#include "Rendra/ResourceManager.h"

#include "Platform/Gfx/DeviceBase.h"
#include "Platform/Gfx/TangentFrames.h"
#include "Platform/Gfx/TextureFill.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/Paths.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Null becomes an empty string, because the cache entries keep their names as std::string, which
// cannot be built from a null pointer.
const char* Text(const char* s) {
    return s != nullptr ? s : "";
}

// The file name with its extension replaced: cut before the first "." of the name's own last
// component, so "Fleet.16.png" becomes "Fleet" and the other extension (a size suffix is not kept);
// a dot in a folder ("./Gfx/x.png", "gfx.v2/x.png") is never a cut. The whole name when it has none.
std::string WithExtension(const char* file, const char* extension) {
    // For "gfx.v2/Fleet.16.png" and ".dds" the last separator is at 6, so the search for a dot
    // starts at 7 and finds the one at 12; the result is "gfx.v2/Fleet.dds". Starting at 0 would
    // have cut the folder at its own dot.
    std::string name = Text(file);
    size_t separator = name.find_last_of("/\\");
    size_t dot = name.find('.', separator == std::string::npos ? 0 : separator + 1);
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    return name + Text(extension);
}

// A cached texture answers only the device that made it: another device (an editor's second view,
// a test's next device) cannot draw it and loads its own.
bool TextureOfDevice(const gfx::Texture* texture, gfx::Device* device) {
    // The cast gives null when the device is null or is not a DeviceBase. The texture is then
    // accepted, so a lookup made without a device can still be answered from the cache.
    const auto* base = dynamic_cast<gfx::DeviceBase*>(device);
    return base == nullptr || texture->OwnerHub() == base->Hub().get();
}

// The getters return cached objects through here, so the caller receives a reference of its own to
// release while the cache keeps the one in its entry.
template <class T> T* Share(T* object) {
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

} // namespace

// Tries the cache, then the file, then the same two steps for the alternate extension. A returned
// texture carries a reference the caller must release; null means that neither name gave one.
gfx::Texture* CResourceManager::GetTexture(gfx::Device* device, const char* folder, const char* file,
                                           const char* alternateExtension, int load) {
    if (file == nullptr) {
        return nullptr;
    }
    // With a folder, the key is the resolved path, so different spellings that lead to one
    // registered file share an entry. Without a folder the file name itself is the key and the
    // registry is not asked.
    std::string path = file;
    if (folder != nullptr) {
        ResolvePath(folder, file, &path);
    }
    auto it = m_textures.find(path);
    // Both the flag and the pointer are tested: after a device loss an entry remains with its
    // names but is marked not loaded, and AddTexture can store a loaded entry whose texture is
    // null.
    if (it != m_textures.end() && it->second.loaded && it->second.texture != nullptr &&
        TextureOfDevice(it->second.texture, device)) {
        return Share(it->second.texture);
    }
    if (load != 0 && device != nullptr) {
        gfx::Ref<gfx::Texture> texture;
        // The map is touched only after the load succeeds, so a missing file leaves no empty entry
        // behind and is tried again on the next request.
        if (gfx::Succeeded(gfx::CreateTextureFromFile(device, path, texture.Out()))) {
            TextureEntry& e = m_textures[path];
            // A loaded entry holds one reference: another device's texture is given back (an entry
            // the device's loss unloaded holds none).
            if (e.loaded && e.texture != nullptr) {
                e.texture->Release();
            }
            // Detach moves the load's own reference into the entry, and Share adds a second for
            // the caller. Keeping the folder, file and alternate extension lets
            // RestoreDeviceObjects repeat this very request after a device loss.
            e = TextureEntry{Text(folder), file, true, Text(alternateExtension), texture.Detach()};
            return Share(e.texture);
        }
    }
    // This also runs when load is 0, since the texture may be cached under its alternate name. For
    // "Hull.png" with ".dds" the second call asks for "Hull.dds"; passing an empty extension there
    // ends the recursion after one step.
    if (alternateExtension != nullptr && *alternateExtension != 0) {
        std::string other = WithExtension(file, alternateExtension);
        return GetTexture(device, folder, other.c_str(), "", load);
    }
    return nullptr;
}

// Puts a texture made elsewhere under the key GetTexture would compute for the same folder and
// file, replacing what the entry held. The caller keeps its own reference, because the entry takes
// another through Share.
gfx::Result CResourceManager::AddTexture(gfx::Device*, const char* folder, const char* file,
                                         const char* alternateExtension, gfx::Texture* texture) {
    if (file == nullptr) {
        return gfx::kInvalidArg;
    }
    std::string path = file;
    if (folder != nullptr) {
        ResolvePath(folder, file, &path);
    }
    TextureEntry& e = m_textures[path];
    // The texture an entry held is given back: the cache holds one reference per entry.
    if (e.loaded && e.texture != nullptr && e.texture != texture) {
        // Adding the texture that a loaded entry already holds returns early below without a new
        // reference; taking one would leave the entry with two, and Flush would then no longer see
        // it as unused.
        e.texture->Release();
    } else if (e.texture == texture && e.loaded) {
        return gfx::kOk;
    }
    e = TextureEntry{Text(folder), file, true, Text(alternateExtension), Share(texture)};
    return gfx::kOk;
}

// Reads the information from the file on every call; no cache is asked or filled, so no device is
// needed.
gfx::Result CResourceManager::GetImageInfo(gfx::ImageInfo* out, const char* folder, const char* file,
                                           const char* alternateExtension) {
    if (out == nullptr || file == nullptr) {
        return gfx::kInvalidArg;
    }
    std::string path;
    ResolvePath(folder, file, &path);
    gfx::Result r = gfx::GetImageInfoFromFile(path, out);
    // The alternate name is resolved from the original file name and tried only after the first
    // read failed. The result returned is then that of the second attempt.
    if (gfx::Failed(r) && alternateExtension != nullptr && *alternateExtension != 0) {
        std::string other = WithExtension(file, alternateExtension);
        ResolvePath(folder, other.c_str(), &path);
        r = gfx::GetImageInfoFromFile(path, out);
    }
    return r;
}

// Surfaces are keyed by the path as given, without the registry. The size and format are not part
// of the key: once a path is loaded, a later request with other dimensions gets the surface made
// by the first.
gfx::Surface* CResourceManager::GetSurface(gfx::Device* device, const char* path, uint32_t width, uint32_t height,
                                           gfx::Format format, int load) {
    if (path == nullptr) {
        return nullptr;
    }
    auto it = m_surfaces.find(path);
    if (it != m_surfaces.end() && it->second.loaded && it->second.surface != nullptr) {
        return Share(it->second.surface);
    }
    if (load == 0 || device == nullptr) {
        return nullptr;
    }
    // The Ref owns the new surface until the file has been read into it, so a failed read frees it
    // on return and leaves the cache unchanged.
    gfx::Ref<gfx::Surface> surface;
    if (gfx::Failed(device->CreateOffscreenPlainSurface(width, height, format, gfx::Pool::SystemMem, surface.Out())) ||
        gfx::Failed(
            gfx::LoadSurfaceFromFile(surface.Get(), nullptr, path, nullptr, gfx::imagefilter::None, 0, nullptr))) {
        return nullptr;
    }
    SurfaceEntry& e = m_surfaces[path];
    // Width, height and format are stored because RestoreDeviceObjects must pass them again; the
    // file alone does not tell which size was asked for.
    e = SurfaceEntry{"", path, true, surface.Detach(), width, height, format};
    return Share(e.surface);
}

// Works as the texture getter does for its key and its references: a hit returns a shared
// reference, and a load stores one in the entry and hands out another.
gfx::VolumeTexture* CResourceManager::GetVolumeTexture(gfx::Device* device, const char* folder, const char* file,
                                                       const char* alternateExtension, int load) {
    if (file == nullptr) {
        return nullptr;
    }
    std::string path;
    ResolvePath(folder, file, &path);
    auto it = m_volumes.find(path);
    if (it != m_volumes.end() && it->second.loaded && it->second.texture != nullptr) {
        return Share(it->second.texture);
    }
    if (load == 0 || device == nullptr) {
        return nullptr;
    }
    gfx::Ref<gfx::VolumeTexture> volume;
    if (gfx::Failed(gfx::CreateVolumeTextureFromFile(device, path, volume.Out()))) {
        return nullptr;
    }
    // Reached only after a successful load, when the entry is new or was emptied by Flush or by
    // the device's loss, so there is no older reference to give back.
    VolumeEntry& e = m_volumes[path];
    e = VolumeEntry{Text(folder), file, true, Text(alternateExtension), volume.Detach()};
    return Share(e.texture);
}

gfx::Texture* CResourceManager::GetTextureFromResource(gfx::Device* device, const gfx::ModuleResources* module,
                                                       const char* name, int load) {
    if (name == nullptr) {
        return nullptr;
    }
    // The module is part of the key, so two modules may each have a resource of the same name
    // without sharing a texture.
    ResourceKey key(module, name);
    auto it = m_resourceTextures.find(key);
    if (it != m_resourceTextures.end() && it->second != nullptr) {
        return Share(it->second);
    }
    if (load == 0 || device == nullptr) {
        return nullptr;
    }
    gfx::Ref<gfx::Texture> texture;
    if (gfx::Failed(gfx::CreateTextureFromResource(device, module, name, texture.Out()))) {
        return nullptr;
    }
    // The map holds bare pointers, and a null one stands for "not loaded". A new key starts as
    // null, and Flush and ReleaseDeviceObjects put null back, which is why the lookup above tests
    // the pointer.
    gfx::Texture*& slot = m_resourceTextures[key];
    slot = texture.Detach();
    return Share(slot);
}

// Creates an effect and applies its annotations without entering it in the cache. On success the
// single reference in out belongs to the caller; the outcome of the annotations does not change
// the result.
gfx::Result CResourceManager::LoadEffect(gfx::Device* device, const std::string& path, const char* folder,
                                         const char* file, gfx::Effect** out) {
    // The compiler's complaints are logged by the effect; nothing else reads them.
    gfx::Result r = gfx::Effect::CreateFromFile(device, path, out, nullptr);
    if (gfx::Failed(r)) {
        return r;
    }
    ApplyEffectAnnotations(*out, folder, file);
    return gfx::kOk;
}

// Returns the one shared effect for a path, so parameter values set by one user are seen by the
// others. A user who needs values of its own takes GetEffectInstance instead.
gfx::Effect* CResourceManager::GetEffect(gfx::Device* device, const char* folder, const char* file, int load) {
    if (file == nullptr) {
        return nullptr;
    }
    std::string path;
    ResolvePath(folder, file, &path);
    auto it = m_effects.find(path);
    if (it != m_effects.end() && it->second.loaded && it->second.effect != nullptr) {
        return Share(it->second.effect);
    }
    if (load == 0 || device == nullptr) {
        return nullptr;
    }
    gfx::Ref<gfx::Effect> effect;
    if (gfx::Failed(gfx::Effect::CreateFromFile(device, path, effect.Out(), nullptr))) {
        return nullptr;
    }
    // The entry is made before the annotations are applied.
    EffectEntry& e = m_effects[path];
    e = EffectEntry{Text(folder), file, true, effect.Detach()};
    // The entry already owns the load's reference; this second one is for the caller, and it also
    // keeps the effect alive while its annotations load textures through this same manager.
    gfx::Effect* result = Share(e.effect);
    ApplyEffectAnnotations(result, folder, file);
    return result;
}

// Compiles a fresh effect on every call and never looks in the cache, so the caller holds the only
// reference to the effect. Its named textures still come from the cache through
// ApplyEffectAnnotations.
gfx::Effect* CResourceManager::GetEffectInstance(gfx::Device* device, const char* folder, const char* file) {
    if (file == nullptr || device == nullptr) {
        return nullptr;
    }
    std::string path;
    ResolvePath(folder, file, &path);
    gfx::Effect* effect = nullptr;
    return gfx::Succeeded(LoadEffect(device, path, folder, file, &effect)) ? effect : nullptr;
}

// Walks the effect's top-level parameters and reads their annotations. A parameter with a resource
// name gets a cached or loaded texture; otherwise one with a known function name gets a generated
// texture; the rest are left as they are.
gfx::Result CResourceManager::ApplyEffectAnnotations(gfx::Effect* effect, const char* folder, const char*) {
    if (effect == nullptr) {
        return gfx::kPointer;
    }
    gfx::EffectDesc desc;
    if (gfx::Failed(effect->GetDesc(&desc))) {
        return gfx::kFail;
    }
    gfx::Device* device = effect->GetDevice();
    for (uint32_t i = 0; i < desc.parameters; ++i) {
        gfx::EffectHandle parameter = effect->GetParameter(nullptr, i);
        gfx::ParameterDesc pd;
        effect->GetParameterDesc(parameter, &pd);
        std::string name, function, target, type;
        // -1 stands for "not given". Only sizes above 0 are used further down, so a missing, zero
        // or negative size falls back to 64.
        int32_t width = -1, height = -1, depth = -1;
        for (uint32_t a = 0; a < pd.annotations; ++a) {
            gfx::EffectHandle annotation = effect->GetAnnotation(parameter, a);
            gfx::ParameterDesc ad;
            effect->GetParameterDesc(annotation, &ad);
            const char* text = nullptr;
            int32_t number = -1;
            // Each annotation is read both as a string and as a number, since its key decides
            // below which of the two counts. The starting values of null and -1 mark what could
            // not be read.
            effect->GetString(annotation, &text);
            effect->GetInt(annotation, &number);
            auto is = [&](const char* key) { return ad.name != nullptr && os::EqualNoCase(ad.name, key); };
            if ((is("name") || is("resourcename")) && text != nullptr) {
                name = text;
            } else if (is("function") && text != nullptr) {
                function = text;
            } else if (is("target") && text != nullptr) {
                target = text;
            } else if (is("type") && text != nullptr) {
                type = text;
            } else if (is("width")) {
                width = number;
            } else if (is("height")) {
                height = number;
            } else if (is("depth")) {
                depth = number;
            }
        }
        // A resource name wins over a function: once there is one, the parameter is finished here,
        // even if the texture could not be loaded, and nothing is generated in its place.
        if (!name.empty()) {
            if (type.empty()) {
                gfx::Texture* texture = GetTexture(device, folder, name.c_str(), "", 1);
                if (texture != nullptr) {
                    effect->SetTexture(parameter, texture);
                    // The getter's reference is given back at once: the effect holds the texture
                    // set on its parameter, and the cache holds its own. Without this release the
                    // texture would never drop to the cache's single reference and Flush could not
                    // free it.
                    texture->Release();
                }
            } else if (os::EqualNoCase(type, "volume")) {
                gfx::VolumeTexture* volume = GetVolumeTexture(device, folder, name.c_str(), "", 1);
                if (volume != nullptr) {
                    effect->SetTexture(parameter, volume);
                    volume->Release();
                }
            }
            continue;
        }
        if (function.empty()) {
            continue;
        }
        // The texture functions are C++ functions named by the annotation; the profile a shader
        // compiler would have wanted has nothing to choose here.
        gfx::TextureFunction fill = gfx::FindTextureFunction(function);
        if (fill == nullptr) {
            continue;
        }
        // A width of 128 with no height gives a 128 by 64 texture. The depth matters for volumes
        // alone, and a cube takes its edge from the width.
        uint32_t w = width > 0 ? static_cast<uint32_t>(width) : 64;
        uint32_t h = height > 0 ? static_cast<uint32_t>(height) : 64;
        uint32_t d = depth > 0 ? static_cast<uint32_t>(depth) : 64;
        // The three kinds are made through their own types and then shared as the base type. The
        // inner Ref releases its reference at the end of its block, so "made" carries the texture
        // to the call that sets it.
        gfx::Ref<gfx::BaseTexture> made;
        if (type.empty()) {
            gfx::Ref<gfx::Texture> t;
            if (gfx::Succeeded(device->CreateTexture(w, h, 0, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, t.Out())) &&
                gfx::Succeeded(gfx::FillTexture(t.Get(), fill, nullptr))) {
                made = gfx::Ref<gfx::BaseTexture>::Share(t.Get());
            }
        } else if (os::EqualNoCase(type, "volume")) {
            gfx::Ref<gfx::VolumeTexture> t;
            if (gfx::Succeeded(
                    device->CreateVolumeTexture(w, h, d, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, t.Out())) &&
                gfx::Succeeded(gfx::FillVolumeTexture(t.Get(), fill, nullptr))) {
                made = gfx::Ref<gfx::BaseTexture>::Share(t.Get());
            }
        } else if (os::EqualNoCase(type, "cube")) {
            gfx::Ref<gfx::CubeTexture> t;
            if (gfx::Succeeded(
                    device->CreateCubeTexture(w, 0, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, t.Out())) &&
                gfx::Succeeded(gfx::FillCubeTexture(t.Get(), fill, nullptr))) {
                made = gfx::Ref<gfx::BaseTexture>::Share(t.Get());
            }
        }
        // "made" is null when creating or filling failed or the type is none of those above; the
        // parameter is then set to null. Otherwise the reference in "made" ends with this pass of
        // the loop, and the effect's own keeps the texture.
        effect->SetTexture(parameter, made.Get());
    }
    return gfx::kOk;
}

// Returns the shared mesh for a model file and, when asked, its material count. The count is
// written on success only, so a caller that gets null must not read it.
gfx::Mesh* CResourceManager::GetMesh(gfx::Device* device, const char* folder, const char* file, int load,
                                     uint32_t* materialCount) {
    if (file == nullptr) {
        return nullptr;
    }
    std::string path;
    ResolvePath(folder, file, &path);
    auto it = m_meshes.find(path);
    if (it != m_meshes.end() && it->second.loaded && it->second.mesh != nullptr) {
        if (materialCount != nullptr) {
            *materialCount = it->second.materialCount;
        }
        return Share(it->second.mesh);
    }
    if (load == 0 || device == nullptr) {
        return nullptr;
    }
    // The entry is filled as a local and copied into the map after the load has succeeded. It then
    // owns the adjacency, materials and effect instances along with the mesh; ReleaseDeviceObjects
    // gives back all four.
    MeshEntry e{Text(folder), file, true};
    gfx::Ref<gfx::Mesh> mesh;
    if (gfx::Failed(gfx::LoadMeshFromX(path, gfx::meshflag::Managed, device, &e.adjacency, &e.materials,
                                       &e.effectInstances, &e.materialCount, mesh.Out()))) {
        ReportUnreadableModel(path);
        return nullptr;
    }
    e.mesh = mesh.Detach();
    m_meshes[path] = e;
    if (materialCount != nullptr) {
        *materialCount = e.materialCount;
    }
    return Share(e.mesh);
}

// Goes through siblings in a loop and children by recursion, so the call depth follows the depth
// of the hierarchy and not the number of frames on one level.
void CResourceManager::LoadMaterialTextures(gfx::Device* device, const char* textureFolder,
                                            const char* alternateExtension, D3DXFRAME_EX* frame) {
    for (D3DXFRAME_EX* f = frame; f != nullptr; f = f->Sibling()) {
        // Only each frame's first container: containers chained after it are not visited.
        D3DXMESHCONTAINER_EX* c = f->Container();
        if (c != nullptr && c->pMaterials != nullptr && c->pTextures != nullptr) {
            for (uint32_t i = 0; i < c->NumMaterials; ++i) {
                // Slots that already hold a texture are skipped, so a repeated call neither loads
                // again nor overwrites a reference. The reference from GetTexture stays in the
                // slot and belongs to the container; a failed load leaves null there.
                if (c->pMaterials[i].pTextureFilename != nullptr && c->pTextures[i] == nullptr) {
                    c->pTextures[i] =
                        GetTexture(device, textureFolder, c->pMaterials[i].pTextureFilename, alternateExtension, 1);
                }
            }
        }
        LoadMaterialTextures(device, textureFolder, alternateExtension, f->Child());
    }
}

namespace {

// Byte offsets of position, normal and texture coordinates in a declaration (the last matching
// element wins; a missing one gives 0).
void ElementOffsets(const gfx::VertexElement* decl, uint32_t* position, uint32_t* normal, uint32_t* texCoord) {
    *position = *normal = *texCoord = 0;
    // The length limit stops the loop even if a declaration has no end marker.
    for (uint32_t i = 0; i < gfx::kMaxDeclLength && !gfx::IsDeclEnd(decl[i]); ++i) {
        const gfx::VertexElement& e = decl[i];
        if (e.usage == gfx::elemusage::Position) {
            *position = e.offset;
        } else if (e.usage == gfx::elemusage::Normal) {
            *normal = e.offset;
        } else if (e.usage == gfx::elemusage::TexCoord &&
                   (e.method == gfx::elemmethod::Default || e.method == gfx::elemmethod::UV)) {
            *texCoord = e.offset;
        }
    }
}

// Position, normal, three texture coordinate sets: s and t, the tangent, the binormal.
constexpr uint32_t kTangentFrameFvf =
    gfx::fvf::Xyz | gfx::fvf::Normal | gfx::fvf::Tex3 | gfx::fvf::TexCoordSize3(1) | gfx::fvf::TexCoordSize3(2);
// The bits add up as 0x2 for the position, 0x10 for the normal, 0x300 for three sets, and 0x40000
// and 0x100000 for sets 1 and 2 with three components. That makes a vertex of 12 + 12 + 8 + 12 +
// 12 = 56 bytes, which MenderVertex must match, as it is copied whole.
static_assert(kTangentFrameFvf == 0x140312);

// The mesh of a container rebuilt with tangent frames, range by range; null when it cannot be.
gfx::Ref<gfx::Mesh> MendMesh(gfx::Mesh* old) {
    // Works in two passes: the old mesh is copied out and mended range by range with the totals
    // counted, then a new mesh of exactly that size is created and filled. The old mesh is only
    // read, so the caller can keep it when null comes back.
    gfx::VertexElement decl[gfx::kMaxDeclLength];
    if (gfx::Failed(old->GetDeclaration(decl))) {
        return nullptr;
    }
    uint32_t posAt = 0, normalAt = 0, uvAt = 0;
    ElementOffsets(decl, &posAt, &normalAt, &uvAt);
    uint32_t tableSize = 0;
    // The first call, without a buffer, asks for the number of ranges; the second fills the table.
    // An empty table leads to no faces and so to a null result below.
    old->GetAttributeTable(nullptr, &tableSize);
    std::vector<gfx::AttributeRange> table(tableSize);
    old->GetAttributeTable(table.data(), &tableSize);
    uint32_t stride = old->GetNumBytesPerVertex();
    void* locked = nullptr;
    if (gfx::Failed(old->LockVertexBuffer(gfx::lock::ReadOnly, &locked))) {
        return nullptr;
    }
    const auto* vertices = static_cast<const uint8_t*>(locked);
    std::vector<std::vector<gfx::MenderVertex>> rangeVertices;
    std::vector<std::vector<uint32_t>> rangeIndices;
    uint32_t faces = 0, vertexTotal = 0;
    bool ok = true;
    for (const gfx::AttributeRange& r : table) {
        std::vector<gfx::MenderVertex> v(r.vertexCount);
        for (uint32_t i = 0; i < r.vertexCount; ++i) {
            // With a first vertex of 10, i = 2 and a stride of 32, the vertex starts at byte 384.
            // The fields are copied with memcpy because the source layout is known only through
            // offsets found at run time.
            const uint8_t* at = vertices + static_cast<size_t>(r.vertexStart + i) * stride;
            std::memcpy(&v[i].position, at + posAt, 12);
            std::memcpy(&v[i].normal, at + normalAt, 12);
            // Eight bytes fill both s and t, so the two must stay next to each other in
            // MenderVertex.
            std::memcpy(&v[i].s, at + uvAt, 8);
        }
        std::vector<uint32_t> indices(size_t{r.faceCount} * 3);
        for (uint32_t i = 0; i < r.faceCount * 3; ++i) {
            // Indices are made relative to the range, because v holds only that range's vertices:
            // with a vertex start of 100, index 103 becomes 3. The second pass adds the range's
            // new start back.
            indices[i] = old->IndexAt(r.faceStart * 3 + i) - r.vertexStart;
        }
        // After one failure the later ranges are no longer mended, but the loop runs on rather
        // than returning, so that the vertex buffer is unlocked below.
        ok = ok && gfx::MendTangents(v, indices, nullptr);
        // Faces and vertices are counted from the arrays after mending, not from the table, so the
        // new mesh fits whatever sizes the arrays then have.
        faces += static_cast<uint32_t>(indices.size() / 3);
        vertexTotal += static_cast<uint32_t>(v.size());
        rangeVertices.push_back(std::move(v));
        rangeIndices.push_back(std::move(indices));
    }
    old->UnlockVertexBuffer();
    gfx::Ref<gfx::Mesh> mesh;
    uint32_t options = old->GetOptions();
    // A 16-bit index reaches 65535 at most. Up to 65535 vertices the highest index is 65534 and
    // the old mesh's options stand; above that the new mesh needs 32-bit indices.
    if (vertexTotal > 0xFFFF) {
        options |= gfx::meshflag::Use32Bit;
    }
    if (!ok || faces == 0 ||
        gfx::Failed(gfx::Mesh::CreateFVF(faces, vertexTotal, options, kTangentFrameFvf, old->DeviceOf(), mesh.Out()))) {
        return nullptr;
    }
    uint8_t* vb = nullptr;
    uint8_t* ib = nullptr;
    uint32_t* attributes = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vb));
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
    mesh->LockAttributeBuffer(0, &attributes);
    // The index width is read from the mesh that was created, not from the options asked for,
    // since the copy below must match the real buffer.
    bool wide = (mesh->GetOptions() & gfx::meshflag::Use32Bit) != 0;
    uint32_t vertexStart = 0, faceStart = 0;
    for (size_t r = 0; r < rangeVertices.size(); ++r) {
        std::memcpy(vb + static_cast<size_t>(vertexStart) * sizeof(gfx::MenderVertex), rangeVertices[r].data(),
                    rangeVertices[r].size() * sizeof(gfx::MenderVertex));
        for (size_t i = 0; i < rangeIndices[r].size(); ++i) {
            // The range's local index is moved to where its vertices now begin. If the first range
            // has 40 vertices, local index 3 of the second becomes 43.
            uint32_t index = rangeIndices[r][i] + vertexStart;
            size_t at = size_t{faceStart} * 3 + i;
            if (wide) {
                std::memcpy(ib + at * 4, &index, 4);
            } else {
                auto s = static_cast<uint16_t>(index);
                std::memcpy(ib + at * 2, &s, 2);
            }
        }
        auto rangeFaces = static_cast<uint32_t>(rangeIndices[r].size() / 3);
        for (uint32_t f = 0; f < rangeFaces; ++f) {
            // The face's material is its range's position in the table.
            attributes[faceStart + f] = static_cast<uint32_t>(r);
        }
        // Both starts move on after the range is written, because its indices and attributes were
        // placed relative to the old values.
        vertexStart += static_cast<uint32_t>(rangeVertices[r].size());
        faceStart += rangeFaces;
    }
    mesh->UnlockAttributeBuffer();
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return mesh;
}

} // namespace

// Rebuilds the plain mesh in each frame's first container, reaching siblings by the loop and
// children by recursion. GetFrameHierarchy runs it once per load, before the hierarchy is cached
// or handed out, so nobody else yet holds the mesh being replaced.
void CResourceManager::ComputeTangentFrames(D3DXFRAME_EX* frame) {
    for (D3DXFRAME_EX* f = frame; f != nullptr; f = f->Sibling()) {
        D3DXMESHCONTAINER_EX* c = f->Container();
        if (c != nullptr && c->MeshData.pMesh != nullptr && c->MeshData.type == gfx::MeshData::Plain) {
            gfx::Ref<gfx::Mesh> mended = MendMesh(c->MeshData.pMesh);
            // A mesh that cannot be rebuilt keeps its loaded form.
            if (mended) {
                // The container's reference to the old mesh is given up, and Detach moves the new
                // one into its place.
                c->MeshData.pMesh->Release();
                c->MeshData.pMesh = mended.Detach();
                // The same adjacency array is passed as input and output, so the container's
                // adjacency is rewritten to follow the new face order.
                c->MeshData.pMesh->OptimizeInplace(gfx::meshopt::Compact | gfx::meshopt::AttrSort |
                                                       gfx::meshopt::VertexCache,
                                                   c->pAdjacency, c->pAdjacency, nullptr, nullptr);
            }
        }
        ComputeTangentFrames(f->Child());
    }
}

namespace {

// Keeps every frame's transformation as loaded in its saved matrix: animations of the shared frames
// rewrite the transformations, the saved matrices stay the model's rest pose.
void KeepLoadedPose(D3DXFRAME_EX* frame) {
    for (D3DXFRAME_EX* f = frame; f != nullptr; f = f->Sibling()) {
        f->matSaved = f->TransformationMatrix;
        KeepLoadedPose(f->Child());
    }
}

} // namespace

void CResourceManager::ReportUnreadableModel(const std::string& path) {
    // insert reports whether the path was new, so a model requested every frame is reported once
    // and not at each failed attempt.
    if (m_unreadableModels.insert(path).second) {
        os::DebugOutput("The model " + path + " is missing or damaged; it is not drawn.\n");
    }
}

// Loads a model's frames, prepares them and caches them together with their animations. The root
// is returned without a reference of its own: the cache owns the hierarchy, and the pointer holds
// until ReleaseDeviceObjects destroys it.
D3DXFRAME_EX* CResourceManager::GetFrameHierarchy(gfx::Device* device, const char* folder, const char* file,
                                                  const char* textureFolder, const char* alternateExtension, int load) {
    if (file == nullptr) {
        return nullptr;
    }
    std::string path;
    ResolvePath(folder, file, &path);
    auto it = m_frames.find(path);
    if (it != m_frames.end() && it->second.loaded && it->second.root != nullptr) {
        return it->second.root;
    }
    if (load == 0 || device == nullptr) {
        return nullptr;
    }
    CD3DXHierarchyAllocator_EX allocator;
    gfx::Frame* root = nullptr;
    gfx::Ref<gfx::AnimationController> controller;
    if (gfx::Failed(
            gfx::LoadMeshHierarchyFromX(path, gfx::meshflag::Managed, device, &allocator, &root, controller.Out()))) {
        ReportUnreadableModel(path);
        return nullptr;
    }
    auto* top = static_cast<D3DXFRAME_EX*>(root);
    // The pose is saved before the hierarchy is returned, and so before an animation can move its
    // frames. The textures and tangent frames that follow do not touch the matrices.
    KeepLoadedPose(top);
    LoadMaterialTextures(device, textureFolder, alternateExtension, top);
    ComputeTangentFrames(top);
    FrameEntry& e = m_frames[path];
    e = FrameEntry{Text(folder), file, true, Text(textureFolder), Text(alternateExtension), top};
    // If the allocation fails, the collection stays null and the frames and controller are cached
    // all the same; GetAnimationCollection then succeeds with a null result.
    auto* collection = new (std::nothrow) CAnimationCollection();
    if (collection != nullptr) {
        collection->AddRef();
        collection->LoadFromFile(path.c_str());
    }
    AnimationEntry& a = m_animations[path];
    // References left in the entry are given back before it is overwritten. After a device loss
    // both pointers are null, so a reload releases nothing twice.
    if (a.controller != nullptr) {
        a.controller->Release();
    }
    if (a.collection != nullptr) {
        a.collection->Release();
    }
    a = AnimationEntry{Text(folder), file, true, controller.Detach(), collection};
    return top;
}

// Gives the caller a controller of its own, with the same limits as the cached one. It does not
// load: GetFrameHierarchy must have run for the same file, and a model without a controller fails
// here.
gfx::Result CResourceManager::CloneAnimationController(gfx::AnimationController** out, const char* folder,
                                                       const char* file) {
    if (out == nullptr || file == nullptr) {
        return gfx::kFail;
    }
    std::string path;
    ResolvePath(folder, file, &path);
    auto it = m_animations.find(path);
    if (it == m_animations.end() || !it->second.loaded || it->second.controller == nullptr) {
        return gfx::kFail;
    }
    gfx::AnimationController* c = it->second.controller;
    return c->CloneAnimationController(c->GetMaxNumAnimationOutputs(), c->GetMaxNumAnimationSets(),
                                       c->GetMaxNumTracks(), c->GetMaxNumEvents(), out);
}

// Hands out the collection that GetFrameHierarchy stored, with a reference the caller must
// release. As with the controller, nothing is loaded here.
gfx::Result CResourceManager::GetAnimationCollection(IAnimationCollection** out, const char* folder, const char* file) {
    if (out == nullptr || file == nullptr) {
        return gfx::kFail;
    }
    *out = nullptr;
    std::string path;
    ResolvePath(folder, file, &path);
    auto it = m_animations.find(path);
    if (it == m_animations.end() || !it->second.loaded) {
        return gfx::kFail;
    }
    *out = Share(it->second.collection);
    return gfx::kOk;
}
