// The save item dialog: a name, a longer description and an optional save-as-template choice
// asked before a custom map, a ship design or a custom race is saved. It saves nothing itself: OK
// and Cancel hand the answer to the prompt record it holds.
#pragma once

#include "Shell/PopupRecordWindow.h"
#include "Window/EditFieldWin.h"

#include <cstdint>

class CMessageData;

class CSaveItemWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    explicit CSaveItemWnd(MWin* parent);
    ~CSaveItemWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Load the layout first when it is not loaded yet.
    void SetName(const char* text);
    void SetDetails(const char* text);
    const char* GetName() const;
    const char* GetDetails() const;
    void SetTemplateOptionHidden(bool hidden);
    bool IsTemplateChecked() const;
    // Takes the record that receives the answer (owned; a record held before is deleted).
    void SetPrompt(CMessageData* prompt);
    CMessageData* GetPrompt() const { return m_prompt; }
    // A prompt handed on by the popup queue or at once: a custom map's starts with empty fields and
    // no template choice.
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadItemLayout();

    CMessageData* m_prompt = nullptr;
    bool m_layoutLoaded = false;
};
