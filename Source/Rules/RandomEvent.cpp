// Random event records: reading and the saved image.
#include "Rules/RandomEvent.h"

#include "Foundation/Helpers.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/SavedImage.h"

#include <cstring>
#include <vector>

// Null and empty text give an empty string. The buffer is one byte longer than the text and starts
// out zeroed, so a terminator follows even a result of full length, and the returned string ends
// at the first zero.
std::string CleanDataText(const char* text) {
    if (text == nullptr || *text == '\0') {
        return {};
    }
    size_t length = std::strlen(text);
    std::vector<char> cleaned(length + 1, '\0');
    NormalizeTextWhitespace(text, cleaned.data(), static_cast<int32_t>(length));
    return std::string(cleaned.data());
}

// Missing entries become empty text or 0, so reading into a used object leaves no old values in
// these fields. The internal name is not part of the record and stays untouched. Description and
// options go through their setters to be cleaned, while title and image are stored as read.
void classRandomEvent::ReadRecord(const CPropertyBucket& record) {
    title = record.GetString("Title", "");
    SetDescription(record.GetString("Description", ""));
    SetGoodOption(record.GetString("GoodOption", ""));
    SetNeutralOption(record.GetString("NeutralOption", ""));
    SetEvilOption(record.GetString("EvilOption", ""));
    image = record.GetString("Image", "");
    goodAttribute = record.GetInt("GoodAttribute", 0);
    neutralAttribute = record.GetInt("NeutralAttribute", 0);
    evilAttribute = record.GetInt("EvilAttribute", 0);
    goodValue = record.GetInt("GoodValue", 0);
    neutralValue = record.GetInt("NeutralValue", 0);
    evilValue = record.GetInt("EvilValue", 0);
    goodPopChange = record.GetInt("GoodPopChange", 0);
    neutralPopChange = record.GetInt("NeutralPopChange", 0);
    evilPopChange = record.GetInt("EvilPopChange", 0);
    eventType = record.GetInt("EventType", 0);
    moralityWeight = record.GetInt("MoralityWeight", 0);
}

void classRandomEvent::SetDescription(const char* text) {
    description = CleanDataText(text);
}
void classRandomEvent::SetGoodOption(const char* text) {
    goodOption = CleanDataText(text);
}
void classRandomEvent::SetNeutralOption(const char* text) {
    neutralOption = CleanDataText(text);
}
void classRandomEvent::SetEvilOption(const char* text) {
    evilOption = CleanDataText(text);
}

// The order of the seven texts and eleven integers is the image format. Load reads them back in
// the same order for version 20 and up, so both lists must change together.
uint32_t classRandomEvent::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    for (const std::string* text :
         {&internalName, &title, &description, &goodOption, &neutralOption, &evilOption, &image}) {
        out.Text(*text);
    }
    for (int32_t value : {goodAttribute, neutralAttribute, evilAttribute, goodValue, neutralValue, evilValue,
                          goodPopChange, neutralPopChange, evilPopChange, eventType, moralityWeight}) {
        out.Value<int32_t>(value);
    }
    return out.EndBlock(start);
}

// Values go straight into the members, so after a result of false the event may be partly
// overwritten.
bool classRandomEvent::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version) {
    ImageReader reader(data, length);
    if (version >= 20) {
        for (std::string* text :
             {&internalName, &title, &description, &goodOption, &neutralOption, &evilOption, &image}) {
            reader.Text(*text);
        }
        for (int32_t* value : {&goodAttribute, &neutralAttribute, &evilAttribute, &goodValue, &neutralValue, &evilValue,
                               &goodPopChange, &neutralPopChange, &evilPopChange, &eventType, &moralityWeight}) {
            reader.Int(*value);
        }
    } else {
        // Older images hold the texts as fixed-size blocks, a skipped word among the integers
        // and four skipped blocks at the end.
        uint32_t n = reader.Width();
        // One width covers the internal name and the title. The description, the three options
        // together, and the image each bring a width of their own, so the reads must stay in this
        // order.
        reader.FixedText(internalName, n);
        reader.FixedText(title, n);
        n = reader.Width();
        reader.FixedText(description, n);
        n = reader.Width();
        reader.FixedText(goodOption, n);
        reader.FixedText(neutralOption, n);
        reader.FixedText(evilOption, n);
        n = reader.Width();
        reader.FixedText(image, n);
        reader.Int(goodAttribute);
        reader.Int(neutralAttribute);
        reader.Int(evilAttribute);
        // The unused word lies between the attributes and the values; without the skip, goodValue
        // and all later integers would be read four bytes too early.
        reader.Skip(4);
        for (int32_t* value : {&goodValue, &neutralValue, &evilValue, &goodPopChange, &neutralPopChange, &evilPopChange,
                               &eventType, &moralityWeight}) {
            reader.Int(*value);
        }
        for (int i = 0; i < 4; ++i) {
            // Each block starts with its own width, which is read first and then skipped, so that
            // the position ends behind the whole event.
            reader.Skip(reader.Width());
        }
    }
    // Set on failure as well, so check the result before relying on the position.
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return !reader.Failed();
}
