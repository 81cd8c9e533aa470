// Star type records.
#include "Rules/StarType.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/SavedImage.h"

#include <cstdlib>
#include <cstring>

// Fills a star type from a rule record and carries it to and from a saved image. ReadRecord hands
// each colour text to ReadStarColor, which changes only the components it can read. Save and Load
// walk the same fields in the same order, so a change to one needs the same change in the other.
// The model comes from here or from Load, since no record key names it.
classStarType::classStarType() {
    CopyTextField(model, "Star");
}

void ReadStarColor(const char* text, std::array<float, 4>& color) {
    if (text == nullptr) {
        return;
    }
    const char* cursor = text;
    for (float& component : color) {
        char* end = nullptr;
        float value = std::strtof(cursor, &end);
        // No number could be read, so this component and those after it keep what they had:
        // "0.5,,1" sets the first one only.
        if (end == cursor) {
            return;
        }
        component = value;
        cursor = end;
        // strtof skips blanks before a number but not after it, so "1 , 0" would end at the blank
        // without this loop.
        while (*cursor == ' ' || *cursor == '\t') {
            ++cursor;
        }
        if (*cursor != ',') {
            return;
        }
        ++cursor;
    }
}

void classStarType::ReadRecord(const CPropertyBucket& record) {
    type = record.GetInt("Type", 0);
    CopyTextField(texture, record.GetString("Texture", ""));
    CopyTextField(halo, record.GetString("Halo", ""));
    // White goes in first because ReadStarColor leaves unread components alone; a reused object
    // would otherwise keep parts of its old colour.
    starColor = {1.0f, 1.0f, 1.0f, 1.0f};
    ReadStarColor(record.GetString("F_StarColor", "1.0,1.0,1.0,1.0"), starColor);
    lightColor = {1.0f, 1.0f, 1.0f, 1.0f};
    ReadStarColor(record.GetString("F_LightColor", "1.0,1.0,1.0,1.0"), lightColor);
}

uint32_t classStarType::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value<int32_t>(50);
    out.Bytes(internalName, 50);
    // This one width serves the three texts that follow it.
    out.Value<int32_t>(260);
    out.Bytes(texture, 260);
    out.Bytes(halo, 260);
    out.Bytes(model, 260);
    for (int32_t value : {type, valueA, valueB, valueC, valueD, valueE}) {
        out.Value<int32_t>(value);
    }
    return out.EndBlock(start);
}

bool classStarType::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t) {
    ImageReader reader(data, length);
    int32_t width = 0;
    reader.Int(width);
    reader.FixedText(internalName, sizeof internalName, width > 0 ? static_cast<uint32_t>(width) : 0);
    reader.Int(width);
    uint32_t textWidth = width > 0 ? static_cast<uint32_t>(width) : 0;
    reader.FixedText(texture, sizeof texture, textWidth);
    reader.FixedText(halo, sizeof halo, textWidth);
    reader.FixedText(model, sizeof model, textWidth);
    for (int32_t* value : {&type, &valueA, &valueB, &valueC, &valueD, &valueE}) {
        reader.Int(*value);
    }
    starColor = {1.0f, 1.0f, 1.0f, 1.0f};
    lightColor = {1.0f, 1.0f, 1.0f, 1.0f};
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return !reader.Failed();
}
