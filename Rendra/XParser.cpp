// The ".x" object walker.
#include "Rendra/XParser.h"

#include "Rendra/FrameRecords.h"

#include "Platform/Os/DebugOutput.h"

#include <string>

// Answering false here makes ParseFile skip all objects, yet OnParseEnd still runs and ParseFile
// still returns true.
bool cXParser::OnParseBegin(void*) {
    return true;
}

bool cXParser::OnParseEnd(void*) {
    return true;
}

// This call closes the recursion: WalkChildren hands each child back to HandleObject. An override
// that does not call WalkChildren leaves the objects below unvisited, while its siblings still
// follow if it returns true.
bool cXParser::HandleObject(gfx::XFileData* object, gfx::XFileData*, uint32_t depth, void* userData, bool reference) {
    return WalkChildren(object, depth, userData, reference);
}

bool cXParser::ParseFile(const char* path, void* userData) {
    if (path == nullptr) {
        return false;
    }
    gfx::Ref<gfx::XFile> file;
    // The templates are registered before the file is opened because its objects are read against
    // them. The short circuit keeps a failed Create from being followed by a call on an empty
    // reference.
    if (gfx::Failed(gfx::XFile::Create(file.Out())) || gfx::Failed(file->RegisterStandardTemplates())) {
        return false;
    }
    gfx::Ref<gfx::XFileEnumObject> objects;
    std::string error;
    if (gfx::Failed(file->CreateEnumObject(path, objects.Out(), &error))) {
        os::DebugOutput("X file parser: " + error + "\n");
        return false;
    }
    if (OnParseBegin(userData)) {
        size_t count = 0;
        objects->GetChildren(&count);
        for (size_t i = 0; i < count; ++i) {
            gfx::Ref<gfx::XFileData> object;
            if (gfx::Failed(objects->GetChild(i, object.Out()))) {
                // An object that cannot be fetched is passed over and the next one is tried; only
                // a handler's false ends the loop.
                continue;
            }
            if (!HandleObject(object.Get(), nullptr, 0, userData, false)) {
                break;
            }
        }
    }
    // Runs after a refused begin and after a stopped walk too, so an override can release here
    // what OnParseBegin set up. Its answer is not used.
    OnParseEnd(userData);
    return true;
}

bool cXParser::WalkChildren(gfx::XFileData* object, uint32_t depth, void* userData, bool reference) {
    if (object == nullptr) {
        return true;
    }
    // Top-level objects have depth 0, so a parent at depth 63 can still hand over a child at depth
    // 64, but that child's own children are not walked. The false travels up through the default
    // handlers and ends the whole walk, not just this branch.
    if (depth >= kMaxWalkDepth) {
        os::DebugOutput("X file parser: objects nest deeper than " + std::to_string(kMaxWalkDepth) +
                        " (a reference leading back into its own ancestors?); the rest is skipped\n");
        return false;
    }
    size_t count = 0;
    object->GetChildren(&count);
    for (size_t i = 0; i < count; ++i) {
        gfx::Ref<gfx::XFileData> child;
        if (gfx::Failed(object->GetChild(i, child.Out()))) {
            continue;
        }
        // The flag is inherited: everything below a reference counts as referenced, even a child
        // that is not a reference itself.
        if (!HandleObject(child.Get(), object, depth + 1, userData, child->IsReference() || reference)) {
            return false;
        }
    }
    return true;
}

gfx::Guid cXParser::ReadTemplateId(gfx::XFileData* object) {
    gfx::Guid id;
    if (object != nullptr) {
        object->GetType(&id);
    }
    return id;
}

char* cXParser::ReadObjectName(gfx::XFileData* object) {
    if (object == nullptr || object->Name().empty()) {
        return nullptr;
    }
    return CopyRecordText(object->Name().c_str());
}

// A non-null result must be paired with UnlockObjectData once the data has been read. On failure
// the caller's size is left as it was; size may be null when it is not wanted.
const void* cXParser::LockObjectData(gfx::XFileData* object, size_t* size) {
    if (object == nullptr) {
        return nullptr;
    }
    const void* data = nullptr;
    size_t n = 0;
    if (gfx::Failed(object->Lock(&n, &data))) {
        return nullptr;
    }
    if (size != nullptr) {
        *size = n;
    }
    return data;
}

void cXParser::UnlockObjectData(gfx::XFileData* object) {
    if (object != nullptr) {
        object->Unlock();
    }
}
