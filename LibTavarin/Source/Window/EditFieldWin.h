// The layout window: every screen, popup and list entry is one. It takes a fresh window ID, covers
// the screen, owns the control set its layout builds, maps layout object names to layout IDs,
// reaches controls by layout ID or name, binds program data to fields, routes control events
// through the control set to its own OnEvent, and owns a named key map.
#pragma once

#include "Window/KeyMapManager.h"
#include "Window/MWinEditFields.h"
#include "Window/MWin.h"

#include <memory>
#include <string>

namespace gfx {
class Texture;
}

class classEditFieldWin : public MWin {
public:
    // Hidden, as large as the screen, with the next window ID.
    explicit classEditFieldWin(MWin* parent);
    // Destroys the controls, leaves the tick list.
    ~classEditFieldWin() override;

    int32_t Create() override;
    void OnLostDevice() override { MWin::OnLostDevice(); }
    void OnResetDevice() override { MWin::OnResetDevice(); }
    // Stores the popup flag and raises the window; a default key map follows the flag.
    void SetPopup(int32_t on) override;
    int32_t Hide(int32_t alsoParent) override;
    void Show() override;

    virtual void ActivateKeyMap();
    virtual void DeactivateKeyMap();
    virtual void Update();
    virtual void Refresh();
    virtual void RefreshField(uint32_t layoutId);
    virtual void ApplyTint();
    virtual void SetTintPending(int32_t value);
    virtual void EnableTickEvents();
    virtual void DisableTickEvents();
    virtual void SetFieldToolTip(uint32_t layoutId, const char* text);
    // The default: swallows moves, clicks, the wheel and button clicks over the window, passes keys
    // (except Escape and Enter) to the key target.
    virtual int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2);

    // Builds the window's controls from a layout (MWinEditFields::CreateDX); 0 on success.
    int32_t LoadLayout(const char* path, int32_t tooltips, std::vector<EditFieldDef>* recordCache = nullptr);

    MWin* GetField(uint32_t layoutId) const;
    void SetFieldText(uint32_t layoutId, const char* text);
    std::string QueryFieldText(uint32_t layoutId) const;
    std::string GetFieldText(uint32_t layoutId) const;
    // The number as decimal text, unsigned when asked, with a suffix after a blank.
    void SetFieldNumber(uint32_t layoutId, int32_t value, int32_t isSigned, const char* suffix);
    void SetFieldTextLimited(uint32_t layoutId, const char* text, int32_t length);
    void SetFieldReadOnly(uint32_t layoutId, int32_t on);
    char* GetFieldBuffer(uint32_t layoutId) const;
    void SetFieldFormattedText(uint32_t layoutId, const char* text);
    void SetFormattedTextByName(const char* name, const char* text);
    void SetFieldAutoHeight(uint32_t layoutId, int32_t on, int32_t maximum);
    void FitToField(uint32_t layoutId);
    void SetFieldValue(uint32_t layoutId, int32_t value, int32_t maximum);
    void SetFieldTransparent(uint32_t layoutId, int32_t on, int32_t update);
    void SetFieldTextColor(uint32_t layoutId, uint32_t argb);
    void SetFieldTextColorRGBA(uint32_t layoutId, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void SetFieldDisabled(uint32_t layoutId, int32_t disabled, int32_t dim);
    void SetFieldChecked(uint32_t layoutId, int32_t checked);
    int32_t IsFieldChecked(uint32_t layoutId) const;
    void SetFieldHidden(uint32_t layoutId, int32_t hide, int32_t parentInstead);
    // 0 when bound, 1 when no descriptor has the layout ID; a null pointer unbinds.
    int32_t BindField(uint32_t layoutId, void* data);
    void SetPictureFrame(uint32_t layoutId, const char* file);
    void SetPictureFrameByName(const char* name, const char* file, int32_t flag);
    void SetPictureFrameTexture(uint32_t layoutId, const char* name, gfx::Texture* texture, int32_t forgetFirst,
                                int32_t option);
    // The layout ID of an object name in the low 16 bits, 0xFFFF (logged) when unknown.
    uint32_t GetObjId(const char* name) const;
    int32_t FindObjIdShort(const char* name, int16_t* out) const;
    int32_t FindObjIdInt(const char* name, int32_t* out) const;
    uint32_t SetNamedFieldText(const char* name, const char* text);
    uint32_t SetFieldTextByName(const char* name, const char* text);

    void UseDefaultKeyMap(int32_t on);
    void SetKeyMap(const char* name, const KeyBindingEntry* table, KeyCallback callback);
    const std::string& GetKeyMapName() const { return m_keyMapName; }
    KeyCallback GetKeyCallback() const { return m_keyCallback; }

    MWinEditFields* GetControlSet() const { return m_controlSet.get(); }
    EditFieldGroup& GetFieldGroup() { return m_group; }
    const MWinEditFields::NameMap& GetObjIdMap() const { return m_objIds; }
    int32_t IsDataBound() const { return m_dataBound; }
    int32_t IsTintPending() const { return m_tintPending; }
    int32_t IsPopupWindow() const { return m_popup; }
    bool IsTicking() const { return m_ticking; }

    // Every layout window's event callback: the control set sees the event first.
    static int32_t EventCallback(MWin* window, uint32_t code, EventParam p1, EventParam p2);
    static void PopupKeyCallback(MWin* window, int32_t command, intptr_t pressed);
    static void DefaultKeyCallback(MWin* window, int32_t command, intptr_t pressed);

protected:
    MWinEditFields::NameMap m_objIds;
    std::unique_ptr<MWinEditFields> m_controlSet;
    EditFieldGroup m_group;
    int32_t m_tintPending = 1;
    int32_t m_dataBound = 0;
    int32_t m_popup = 0;
    int32_t m_keyMapEnabled = 0;
    std::string m_keyMapName;
    KeyCallback m_keyCallback = nullptr;
    const KeyBindingEntry* m_keyTable = nullptr;
    bool m_ticking = false;
};

// The key tables of popups (Escape, Space, Y and N close) and of other layout windows (Escape).
const KeyBindingEntry* PopupKeyTable();
const KeyBindingEntry* DefaultEditFieldKeyTable();
