// Civilization messages: copies, the important kinds and the saved image.
#include "Civs/CivMessage.h"

#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"

#include <algorithm>
#include <cstring>

// Copies civilization messages, sorts out the important kinds, saves and loads their image and
// packs the texts of past messages. CopyFrom builds on Assign and adds the subject, age and new
// flag that Assign leaves alone. Save and Load must walk the same fields in the same order,
// because the image carries no field names, only a width before each text. The history keeps a
// small entry per message whose offset points into one shared string.
void classCivMessage::Assign(const classCivMessage& other) {
    type = other.type;
    sender = other.sender;
    inUse = other.inUse;
    objectId = other.objectId;
    objectKind = other.objectKind;
    positionX = other.positionX;
    positionY = other.positionY;
    link = other.link;
    turn = other.turn;
    important = other.important;
    std::memcpy(text, other.text, sizeof(text));
    std::memcpy(picture, other.picture, sizeof(picture));
    std::memcpy(extra, other.extra, sizeof(extra));
}

void classCivMessage::CopyFrom(const classCivMessage& other) {
    Assign(other);
    std::memcpy(subject, other.subject, sizeof(subject));
    age = other.age;
    isNew = other.isNew;
}

// A kind missing from the list is not important: 20 (surrendered) answers true, 5 (civilization
// destroyed) false.
bool classCivMessage::IsImportantType(int32_t type) {
    switch (type) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 32:
    case 36:
    case 37:
    case 38:
        return true;
    default:
        return false;
    }
}

// A null is passed on as empty text, here and in the three setters below.
void classCivMessage::SetText(const char* value) {
    CopyTextField(text, value ? value : "");
}
void classCivMessage::SetPicture(const char* value) {
    CopyTextField(picture, value ? value : "");
}
void classCivMessage::SetExtra(const char* value) {
    CopyTextField(extra, value ? value : "");
}
void classCivMessage::SetSubject(const char* value) {
    CopyTextField(subject, value ? value : "");
}

namespace {

// A text field as its width (always the whole field) and its bytes.
void WriteTextBlock(ImageWriter& out, const char (&field)[kMessageTextBytes]) {
    out.Int(kMessageTextBytes);
    out.Bytes(field, kMessageTextBytes);
}

// A width and that many bytes into the field; a width past the field is refused instead of
// written over the fields after it.
bool ReadTextBlock(ImageReader& in, char (&field)[kMessageTextBytes]) {
    int32_t width = 0;
    if (!in.Int(width)) {
        return false;
    }
    // A width of 260 still fits and 261 is refused. A negative width has to stop here too, since
    // the cast to unsigned below would turn it into a huge count.
    if (width < 0 || width > kMessageTextBytes) {
        DebugError("Message text of %d bytes does not fit its field of %d.", width, kMessageTextBytes);
        return false;
    }
    // The width may be smaller than the field, so clearing first keeps the tail of an earlier text
    // from showing behind the new one.
    std::memset(field, 0, sizeof(field));
    if (!in.Bytes(field, static_cast<uint32_t>(width))) {
        return false;
    }
    // A block of full width can arrive without a zero byte; its last byte is given up to end the
    // text.
    field[kMessageTextBytes - 1] = '\0';
    return true;
}

} // namespace

uint32_t classCivMessage::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    uint32_t start = out.BeginBlock();
    out.Int(type);
    WriteTextBlock(out, text);
    WriteTextBlock(out, picture);
    out.Int(objectId);
    out.Int(objectKind);
    WriteTextBlock(out, extra);
    out.Float(positionX);
    out.Float(positionY);
    out.Int(link);
    out.Bytes(reserved, sizeof(reserved));
    out.Int(sender);
    out.Int(important);
    return out.EndBlock(start);
}

// Each read runs only while the ones before it succeeded, so a false answer leaves the record
// partly overwritten.
bool classCivMessage::Load(const uint8_t* bytes, uint32_t count, int32_t version) {
    ImageReader in(bytes, count);
    bool ok = in.Int(type);
    ok = ok && ReadTextBlock(in, text);
    ok = ok && ReadTextBlock(in, picture);
    ok = ok && in.Int(objectId) && in.Int(objectKind);
    ok = ok && ReadTextBlock(in, extra);
    ok = ok && in.Float(positionX) && in.Float(positionY) && in.Int(link) && in.Bytes(reserved, sizeof(reserved));
    ok = ok && in.Int(sender);
    // Images before the important flag start as not important.
    important = 0;
    if (ok && version >= kVersionMessageImportant) {
        ok = in.Int(important);
    }
    return ok;
}

void CivMessageHistory::Add(int32_t type, int32_t turn, int32_t objectId, std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), static_cast<size_t>(kMessageTextBytes - 1)));
    // The offset is taken before the text is appended, so it marks the text's first byte: after
    // "abc" goes into an empty history, the next entry starts at 4.
    m_entries.push_back({type, turn, objectId, static_cast<uint32_t>(m_texts.size())});
    m_texts.append(text);
    m_texts.push_back('\0');
}

void CivMessageHistory::Clear() {
    m_entries = {};
    m_texts = {};
}

std::optional<CivMessageRecord> CivMessageHistory::At(size_t index) const {
    if (index >= m_entries.size()) {
        return std::nullopt;
    }
    return Record(m_entries[index]);
}
