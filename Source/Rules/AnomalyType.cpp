// Anomaly type records.
#include "Rules/AnomalyType.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/SavedImage.h"

// Keeps one anomaly record: it fills the fields from a property bucket, writes them to a saved
// image and reads them back. Read takes the rule values but leaves index alone, so whoever fills
// the table sets that separately. Save and Load share a fixed field order with no names stored, so
// a change to one must be mirrored in the other.
void AnomalyType::Reset() {
    *this = AnomalyType();
}

void AnomalyType::Read(const CPropertyBucket& record) {
    CopyTextField(image, record.GetString("Image", ""));
    SetTitle(record.GetString("Title", ""));
    SetDescription(record.GetString("Description", ""));
    CopyTextField(model, record.GetString("Model", ""));
    anomalyClass = record.GetInt("Class", 0);
    quantity = record.GetInt("Quantity", 0);
    type = record.GetInt("Type", 0);
    // The key is spelled "Commoness" in the records, and the lookup depends on that spelling.
    commonness = record.GetInt("Commoness", 0);
    power = record.GetFloat("Power", 0.0f);
    CopyTextField(internalName, record.GetString("InternalName", ""));
}

void AnomalyType::SetDescription(const char* text) {
    CopyTextField(description, text);
}

void AnomalyType::SetTitle(const char* text) {
    CopyTextField(title, text);
}

uint32_t AnomalyType::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    for (const char* text : {image, title, description, model}) {
        out.TextField(text);
    }
    for (int32_t value : {anomalyClass, quantity, type, commonness}) {
        out.Value<int32_t>(value);
    }
    out.Value<float>(power);
    out.TextField(internalName);
    out.Value<int32_t>(index);
    return out.EndBlock(start);
}

// Text reads are bounded by the size of their arrays. The consumed count is given even on failure,
// so the result has to be checked before the fields are used.
bool AnomalyType::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t) {
    ImageReader reader(data, length);
    reader.TextField(image, sizeof image);
    reader.TextField(title, sizeof title);
    reader.TextField(description, sizeof description);
    reader.TextField(model, sizeof model);
    for (int32_t* value : {&anomalyClass, &quantity, &type, &commonness}) {
        reader.Int(*value);
    }
    reader.Float(power);
    reader.TextField(internalName, sizeof internalName);
    reader.Int(index);
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return !reader.Failed();
}
