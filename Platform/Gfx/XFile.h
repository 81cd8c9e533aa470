// The ".x" model file reader: templates (the standard ones and those a file declares), data objects
// with their children and references, in text or binary form, with 32- or 64-bit floats, plain or
// compressed. Reading a file yields an enumerator of its top-level data objects; each object gives
// its template's identifier, its name, its children and its data, laid out as its template says
// (WORD 2 bytes, DWORD and FLOAT 4, DOUBLE 8, CHAR and UCHAR 1, strings as a pointer to text the
// object owns; floats are always 4 bytes whatever the file's float size, members of template type
// nested in place, arrays packed). A damaged or truncated file, an unknown template or a reference to
// no object is refused with a logged error.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/RefCounted.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class XFileData;
struct XFileContents;
struct XTemplateSet;

// Identifiers of the standard templates.
namespace xtemplate {
constexpr Guid Make(uint32_t a, uint16_t b, uint16_t c, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t d4,
                    uint8_t d5, uint8_t d6, uint8_t d7) {
    return Guid{a, b, c, {d0, d1, d2, d3, d4, d5, d6, d7}};
}
constexpr Guid Header = Make(0x3D82AB43, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
constexpr Guid Vector = Make(0x3D82AB5E, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
constexpr Guid Coords2d = Make(0xF6F23F44, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid Matrix4x4 = Make(0xF6F23F45, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid ColorRGBA = Make(0x35FF44E0, 0x6C7C, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid ColorRGB = Make(0xD3E16E81, 0x7835, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid IndexedColor = Make(0x1630B820, 0x7842, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid Boolean = Make(0x4885AE61, 0x78E8, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid Boolean2d = Make(0x4885AE63, 0x78E8, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid MaterialWrap = Make(0x4885AE60, 0x78E8, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid TextureFilename = Make(0xA42790E1, 0x7810, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid Material = Make(0x3D82AB4D, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
constexpr Guid MeshFace = Make(0x3D82AB5F, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
constexpr Guid MeshFaceWraps = Make(0x4885AE62, 0x78E8, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid MeshTextureCoords = Make(0xF6F23F40, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid MeshMaterialList = Make(0xF6F23F42, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid MeshNormals = Make(0xF6F23F43, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid MeshVertexColors = Make(0x1630B821, 0x7842, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid Mesh = Make(0x3D82AB44, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
constexpr Guid FrameTransformMatrix = Make(0xF6F23F41, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid Frame = Make(0x3D82AB46, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
constexpr Guid FloatKeys = Make(0x10DD46A9, 0x775B, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid TimedFloatKeys = Make(0xF406B180, 0x7B3B, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid AnimationKey = Make(0x10DD46A8, 0x775B, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid AnimationOptions = Make(0xE2BF56C0, 0x840F, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
constexpr Guid Animation = Make(0x3D82AB4F, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
constexpr Guid AnimationSet = Make(0x3D82AB50, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
constexpr Guid AnimTicksPerSecond = Make(0x9E415A43, 0x7BA6, 0x4A73, 0x87, 0x43, 0xB7, 0x3D, 0x47, 0xE8, 0x84, 0x76);
constexpr Guid XSkinMeshHeader = Make(0x3CF169CE, 0xFF7C, 0x44AB, 0x93, 0xC0, 0xF7, 0x8F, 0x62, 0xD1, 0x72, 0xE2);
constexpr Guid SkinWeights = Make(0x6F0D123B, 0xBAD2, 0x4167, 0xA0, 0xD0, 0x80, 0x22, 0x4F, 0x25, 0xFA, 0xBB);
constexpr Guid VertexDuplicationIndices =
    Make(0xB8D65549, 0xD7C9, 0x4995, 0x89, 0xCF, 0x53, 0xA9, 0xA8, 0xB0, 0x31, 0xE3);
constexpr Guid FVFData = Make(0xB6E70A0E, 0x8EF9, 0x4E83, 0x94, 0xAD, 0xEC, 0xC8, 0xB0, 0xC0, 0x48, 0x97);
constexpr Guid DeclData = Make(0xBF22E553, 0x292C, 0x4781, 0x9F, 0xEA, 0x62, 0xBD, 0x55, 0x4B, 0xDD, 0x93);
} // namespace xtemplate

// Forms a file can be written in.
enum class XFormat : uint8_t { Text, Binary, CompressedText, CompressedBinary };

// The objects of one file, as the reader hands them out.
class XFileEnumObject : public RefCounted {
public:
    Result GetChildren(size_t* count) const;
    // The child with a reference added for the caller.
    Result GetChild(size_t index, XFileData** out);
    // A top-level object by name (case matters), with a reference added.
    Result GetDataObjectByName(std::string_view name, XFileData** out);

private:
    friend class XFile;
    explicit XFileEnumObject(std::shared_ptr<XFileContents> contents);
    std::shared_ptr<XFileContents> m_contents;
};

// One data object (or a reference to one). It keeps the whole file's contents alive.
class XFileData : public RefCounted {
public:
    Result GetType(Guid* out) const;
    // The template's name.
    const std::string& TemplateName() const;
    // Copies the name with its terminator into name when size is large enough (the size needed is
    // written either way); a nameless object has the name "" (size 1).
    Result GetName(char* name, size_t* size) const;
    const std::string& Name() const;
    Result GetId(Guid* out) const;
    // The object's data: valid while this object lives. Lock and Unlock do not nest.
    Result Lock(size_t* size, const void** data);
    Result Unlock();
    Result GetChildren(size_t* count) const;
    Result GetChild(size_t index, XFileData** out);
    // Whether this object was reached through a reference ("{ Name }") rather than defined here.
    bool IsReference() const { return m_reference; }

private:
    friend class XFile;
    friend class XFileEnumObject;
    XFileData(std::shared_ptr<XFileContents> contents, size_t object, bool reference);
    std::shared_ptr<XFileContents> m_contents;
    size_t m_object;
    bool m_reference;
    bool m_locked = false;
};

// The reader: a set of registered templates, and the files read with them.
class XFile : public RefCounted {
public:
    // A reader with no templates registered.
    static Result Create(XFile** out);

    // Registers the templates declared in a block written like a file (text or binary, with its
    // header); a template already known by name is replaced.
    Result RegisterTemplates(const void* data, size_t size);
    // Registers the standard templates (those named in xtemplate).
    Result RegisterStandardTemplates();
    // Reads a whole file (the path goes through the game's path resolution) or a file's bytes in
    // memory. kFileNotFound when the file cannot be read; kInvalidData, with the reason logged and
    // in error, for anything wrong inside it.
    Result CreateEnumObject(std::string_view path, XFileEnumObject** out, std::string* error = nullptr);
    Result CreateEnumObjectFromMemory(const void* data, size_t size, XFileEnumObject** out,
                                      std::string* error = nullptr, std::string_view nameForLog = "memory");

    // Writes objects read from a file (top-level objects of an enumerator, with their children and
    // references) in a form, with 32- or 64-bit floats; the templates they use that are not standard
    // are declared in the output.
    Result Save(const std::vector<XFileData*>& objects, XFormat format, bool doubles, std::vector<uint8_t>* out);

    // The standard templates as the text block they are registered from.
    static std::string_view StandardTemplatesText();

private:
    XFile();
    ~XFile() override;
    std::unique_ptr<XTemplateSet> m_templates;
};

// Reads the members of a locked object's data in order, never past its end.
class XDataCursor {
public:
    XDataCursor(const void* data, size_t size) : m_at(static_cast<const uint8_t*>(data)), m_end(m_at + size) {}
    bool ReadU32(uint32_t* out);
    bool ReadU16(uint16_t* out);
    bool ReadFloat(float* out);
    bool ReadFloats(float* out, size_t count);
    // A string member: the text it points to (empty for a null pointer).
    bool ReadString(std::string* out);
    bool ReadBytes(void* out, size_t bytes);
    bool Skip(size_t bytes);
    size_t Left() const { return static_cast<size_t>(m_end - m_at); }

private:
    const uint8_t* m_at;
    const uint8_t* m_end;
};

} // namespace gfx
