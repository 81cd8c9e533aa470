// A small walker over the objects of an ".x" file: every data object, depth first, is handed to an
// overridable handler, which returns false to stop the whole walk. References are walked like
// the objects they name, flagged as references.
#pragma once

#include "Rendra/RendraApi.h"

#include "Platform/Gfx/XFile.h"

#include <cstdint>

class RENDRA_API cXParser {
public:
    virtual ~cXParser() = default;

    virtual bool OnParseBegin(void* userData);
    virtual bool OnParseEnd(void* userData);
    // The default walks the object's children.
    virtual bool HandleObject(gfx::XFileData* object, gfx::XFileData* parent, uint32_t depth, void* userData,
                              bool reference);

    // False for a null path or a file that cannot be read (the reason is logged); true when the
    // file was walked, whatever the handlers answered.
    bool ParseFile(const char* path, void* userData);
    // Hands every child to HandleObject with depth + 1; false as soon as a handler says so. Objects
    // nest at most kMaxWalkDepth deep: references can lead back into their own ancestors.
    bool WalkChildren(gfx::XFileData* object, uint32_t depth, void* userData, bool reference);

    // The object's template identifier; all zero for a null object.
    static gfx::Guid ReadTemplateId(gfx::XFileData* object);
    // A copy of the object's name (delete[] it), or null for a null or nameless object.
    static char* ReadObjectName(gfx::XFileData* object);
    static const void* LockObjectData(gfx::XFileData* object, size_t* size);
    static void UnlockObjectData(gfx::XFileData* object);

    static constexpr uint32_t kMaxWalkDepth = 64;
};
