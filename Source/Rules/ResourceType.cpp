// Resource type records.
#include "Rules/ResourceType.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/SavedImage.h"

// Fills a resource type from a rule record or a saved image and writes it to such an image. The
// image carries no field names, so Save and Load must keep the same order: type, the five texts,
// value, id. A rule record does not set the id, which comes from this constructor or from an
// image. A null name becomes an empty string.
classResourceType::classResourceType(const char* name, int32_t typeId) : internalName(name ? name : ""), id(typeId) {}

void classResourceType::ReadDefinition(const CPropertyBucket& record) {
    type = record.GetInt("Type", 0);
    description = record.GetString("Description", "");
    model = record.GetString("Model", "");
    internalName = record.GetString("InternalName", "");
    title = record.GetString("Title", "");
    image = record.GetString("Image", "");
    value = record.GetInt("Value", 0);
}

uint32_t classResourceType::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value<int32_t>(type);
    // Load walks the same five members in the same order; a change here needs the same change in
    // both of its loops, and a way to tell the older images apart.
    for (const std::string* text : {&description, &model, &internalName, &title, &image}) {
        out.Text(*text);
    }
    out.Value<int32_t>(value);
    out.Value<int32_t>(id);
    return out.EndBlock(start);
}

bool classResourceType::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version) {
    ImageReader reader(data, length);
    reader.Int(type);
    if (version <= 11) {
        // Older images hold the five texts as blocks of one width.
        int32_t width = 0;
        reader.Int(width);
        // A negative width counts as 0; cast directly, -1 would become 4294967295.
        uint32_t n = width > 0 ? static_cast<uint32_t>(width) : 0;
        for (std::string* text : {&description, &model, &internalName, &title, &image}) {
            reader.FixedText(*text, n);
        }
    } else {
        for (std::string* text : {&description, &model, &internalName, &title, &image}) {
            reader.Text(*text);
        }
    }
    reader.Int(value);
    reader.Int(id);
    // The position is reported after a failed read too. Errors are not tested between the reads,
    // so when this returns false some fields may already have changed.
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return !reader.Failed();
}
