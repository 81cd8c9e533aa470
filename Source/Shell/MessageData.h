// The record behind every message and prompt: the picture and texts to show, the buttons to offer,
// an optional entry field and map position, and the action a prompt runs with the player's answer.
#pragma once

#include <cstdint>
#include <string>

// The answers of the message box: its left button ("Yes" or "Cancel") and its right one ("No" or
// "Done").
enum MessageAnswer : int32_t {
    kAnswerCancel = 1,
    kAnswerOk = 2,
};

class CMessageData {
public:
    static constexpr size_t kFileChars = 260;

    CMessageData();
    virtual ~CMessageData() = default;
    CMessageData(const CMessageData&) = delete;
    CMessageData& operator=(const CMessageData&) = delete;

    // The prompt's action with the entry field's text and the answer; a plain record only informs.
    virtual void OnResult(const std::string& entryText, int32_t answer);

    // Copies at most 260 characters of name; null clears the field.
    void SetPicture(const char* name);
    void SetSecondFile(const char* name);
    // Store the text; null stores the empty string.
    void SetText(const char* text);
    void SetSecondText(const char* text);
    void SetSound(const char* text);
    void SetEntryText(const char* text);
    void SetCaption(const char* text);

    const char* GetPicture() const { return pictureFile; }

    char pictureFile[kFileChars + 1] = {};
    char secondFile[kFileChars + 1] = {};
    std::string text;
    std::string secondText;
    std::string entryText;
    std::string caption;
    std::string sound;
    int32_t mapX = -1;
    int32_t mapY = -1;
    int32_t yesNo = 0;
    int32_t cancelDone = 0;
    int32_t noButtons = 0;
    int32_t entry = 0;
    int32_t pictureMode = 0;
    int32_t spare1 = 0;
    int32_t spare2 = 0;
    int32_t raceNumber = -1;
};
