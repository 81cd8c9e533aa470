// The message record's setters and the information message's empty answer.
#include "Shell/MessageData.h"

#include <cstring>

namespace {
// Fills the record a message or prompt is shown from. File names go through one bounded copy into
// fixed arrays of 261 bytes, the other texts into strings, and a null argument leaves either kind
// empty.
void CopyMessageFileName(char* field, const char* name) {
    if (name == nullptr) {
        std::memset(field, 0, CMessageData::kFileChars + 1);
        return;
    }
    std::strncpy(field, name, CMessageData::kFileChars);
    // strncpy writes no terminator when the name has 260 characters or more, so the last byte is
    // set here: a 300-character name keeps its first 260.
    field[CMessageData::kFileChars] = '\0';
}
} // namespace

CMessageData::CMessageData() = default;

void CMessageData::OnResult(const std::string& /*entryText*/, int32_t /*answer*/) {}

void CMessageData::SetPicture(const char* name) {
    CopyMessageFileName(pictureFile, name);
}
void CMessageData::SetSecondFile(const char* name) {
    CopyMessageFileName(secondFile, name);
}
void CMessageData::SetText(const char* value) {
    text = value != nullptr ? value : "";
}
void CMessageData::SetSecondText(const char* value) {
    secondText = value != nullptr ? value : "";
}
void CMessageData::SetSound(const char* value) {
    sound = value != nullptr ? value : "";
}
void CMessageData::SetEntryText(const char* value) {
    entryText = value != nullptr ? value : "";
}
void CMessageData::SetCaption(const char* value) {
    caption = value != nullptr ? value : "";
}
