// The entries of the ship design family's component lists. CComponentEntryWnd shows one ship
// component, hull, ship design or ship template: picture, name and a one-line statistics text; it
// also composes the multi-line details text. It is reference-counted: the design screen's cache,
// the lists and the entry sets each hold a reference. CShipDesignSlotWnd is one cell of the design
// screen's slots grid.
#pragma once

#include "Foundation/CoreRefCount.h"
#include "Window/CustomListBox.h"

#include <cstdint>
#include <string>

class CComponentDef;
class classShipTypes;

// The model file of a component in a style: "<style>_<Model>.x", or ".shipcfg" for ships and
// templates; empty without a model.
std::string GetComponentModelFileName(const CComponentDef& component, const std::string& styleName);

class CComponentEntryWnd : public CCustomListBoxEntry, public CCoreRefCount {
public:
    CComponentEntryWnd(CCustomListBox* list, CComponentDef* component, const char* styleName, int32_t styleIndex);
    ~CComponentEntryWnd() override;

    int32_t AddRef() override { return CCoreRefCount::AddRef(); }
    int32_t Release() override { return CCoreRefCount::Release(); }

    int32_t GetComponentClass() const;
    CComponentDef* GetComponent() const { return m_component; }
    void SetFavorite(int32_t flag) { m_favorite = flag; }
    int32_t IsFavorite() const { return m_favorite; }
    int32_t GetStyleIndex() const { return m_styleIndex; }
    const char* GetStyleName() const { return m_styleName.c_str(); }
    void SetDesign(classShipTypes* design);
    classShipTypes* GetDesign() const { return m_design; }
    const char* GetThumbnailPath() const { return m_thumbnailPath.c_str(); }
    const char* GetModelFileName() const { return m_modelFileName.c_str(); }
    const std::string& GetDisplayName() const { return m_displayName; }
    const std::string& GetShownName() const { return m_shownName; }
    const std::string& GetStatisticsText() const { return m_statistics; }
    int32_t GetCost() const { return m_cost; }
    void SetCost(int32_t cost) { m_cost = cost; }
    int32_t GetShownSize() const { return m_shownSize; }

    // 0 shows the display name, 1 the shown name.
    void SetNameMode(int32_t mode);
    // Shown name = display name + " (n <TimeUnit>)".
    void SetTurnsSuffix(int32_t turns);
    // Shown name = display name + " (n)", except for templates.
    void SetCountSuffix(int32_t count);
    // The entry for no component.
    void SetNothing(int32_t on);
    int32_t IsNothing() const { return m_nothing; }
    // The size shown in the texts; the statistics text becomes the one-line text alone.
    void SetShownSize(int32_t size);
    // Shows the thumbnail: the cached texture, else the picture file; without either the thumbnail
    // is wanted: the list's owner draws it from the model (outside a frame being drawn).
    void RefreshThumbnail(int32_t force);
    bool IsThumbnailWanted() const { return m_thumbnailWanted != 0; }
    // Draws the model's thumbnail into the texture cache under the thumbnail's name; false when it
    // cannot be drawn.
    bool DrawMissingThumbnail(gfx::Device* device);
    void DeleteThumbnail(int32_t release);
    bool IsThumbnailStale() const { return m_thumbnailStale != 0; }

    std::string GetDescriptionText() const;
    std::string GetDetailsText() const;

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    void ShowTexts();
    bool ThumbnailFileExists() const;
    // The cached texture, else the picture file; without either the frame stays empty and the
    // thumbnail is wanted.
    void ShowThumbnailPicture();

    CComponentDef* m_component = nullptr;
    std::string m_displayName;
    std::string m_statistics;
    std::string m_thumbnailPath;
    std::string m_modelFileName;
    std::string m_shownName;
    std::string m_styleName;
    int32_t m_styleIndex = 0;
    int32_t m_nothing = 0;
    int32_t m_shownSize = 0;
    int32_t m_thumbnailStale = 1;
    int32_t m_thumbnailWanted = 0;
    int32_t m_nameMode = 0;
    int32_t m_favorite = 0;
    classShipTypes* m_design = nullptr;
    int32_t m_cost = 0;
    bool m_structure = false;
};

class CShipDesignSlotWnd : public CCustomListBoxEntry {
public:
    explicit CShipDesignSlotWnd(CCustomListBox* grid);

    void SetPicture(const char* path);
    void SetTooltip(const char* text);
    void SetSlotIndex(int32_t index) {
        m_slotIndex = index;
        SetEntryData(index);
    }
    int32_t GetSlotIndex() const { return m_slotIndex; }
    void SetComponent(CComponentDef* component) { m_component = component; }
    CComponentDef* GetComponent() const { return m_component; }
    const std::string& GetPicturePath() const { return m_picture; }
    const std::string& GetTooltip() const { return m_tooltip; }

private:
    int32_t m_slotIndex = -1;
    CComponentDef* m_component = nullptr;
    std::string m_picture;
    std::string m_tooltip;
};
