// The entries of the options screen: one per option, each bound to a section and key of the
// preferences. A change the user makes is written to the preferences at once and then applied by
// the options screen (COptionsWnd::ApplyOption). Headers and dividers only show.
#pragma once

#include "Window/CustomListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class SliderWin;
class SpinnerWin;

class COptionsEntryWnd : public CCustomListBoxEntry {
public:
    ~COptionsEntryWnd() override;

    void SetSettingKey(const std::string& section, const std::string& key);
    const std::string& GetSection() const { return m_section; }
    const std::string& GetKey() const { return m_key; }
    void SetOptionId(int16_t id) { m_optionId = id; }
    int16_t GetOptionId() const { return m_optionId; }
    MWin* GetControl() const { return m_control; }
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override = 0;

protected:
    COptionsEntryWnd();
    // Loads the package (parsed once per cache), names the entry and takes its frame's size.
    void LoadEntry(const char* package, const char* windowName, const char* frame,
                   std::vector<EditFieldDef>* layoutCache);
    // Writes the value to the entry's section and key, then applies the option.
    void WriteAndApply(int32_t value, bool userChange);

    std::string m_section;
    std::string m_key;
    int16_t m_optionId = 0;
    MWin* m_control = nullptr;
};

class CCheckboxOptionsEntryWnd : public COptionsEntryWnd {
public:
    explicit CCheckboxOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache);
    void SetTitleAndValue(const char* title, int32_t value);
    // The tooltip of the title and the box.
    void SetToolTipText(const char* tip);
    int32_t GetValue() const;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
};

class CSliderOptionsEntryWnd : public COptionsEntryWnd {
public:
    explicit CSliderOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache);
    virtual void SetTitleAndValue(const char* title, int32_t value, int32_t maximum);
    int32_t GetValue() const;
    std::string GetValueText() const;
    SliderWin* Slider() const;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

protected:
    virtual void ShowValue();

private:
    // A slider over ten thousandths (the volumes) shows its value as a percentage: "7500" means
    // nothing to a player.
    static constexpr int32_t kFractionScale = 10000;
    int32_t m_maximum = 0;
};

class CNotchSliderOptionsEntryWnd : public CSliderOptionsEntryWnd {
public:
    explicit CNotchSliderOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache);
    void SetTitleAndValue(const char* title, int32_t value, int32_t maximum, int32_t steps,
                          const std::vector<std::string>* stepNames);

protected:
    void ShowValue() override;

private:
    const std::vector<std::string>* m_stepNames = nullptr;
};

class CSpinnerOptionsEntryWnd : public COptionsEntryWnd {
public:
    explicit CSpinnerOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache);
    void SetTitleAndRange(const char* title, int32_t minimum, int32_t maximum, int32_t step, int32_t value);
    void SetTitle(const char* title);
    SpinnerWin* Spinner() const;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
};

class CTextSpinnerOptionsEntryWnd : public COptionsEntryWnd {
public:
    explicit CTextSpinnerOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache);
    void SetTitle(const char* title);
    SpinnerWin* Spinner() const;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
};

class CHeaderOptionsEntryWnd : public COptionsEntryWnd {
public:
    explicit CHeaderOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache);
    void SetTitle(const char* title);
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
};

class CDividerOptionsEntryWnd : public COptionsEntryWnd {
public:
    explicit CDividerOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache);
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
};

// The mods entry: the mod folder in use, its description, and the button that opens the folder
// browser.
class COptionsModsWnd : public COptionsEntryWnd {
public:
    COptionsModsWnd();
    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetDescription() const { return m_description; }

private:
    std::string m_folder;
    std::string m_description;
    bool m_created = false;
};
