// An image chooser: the ".dds" and ".png" files of a folder paged through a row (or column) of
// picture slots. A click on a slot goes to the parent as 0x8051 with the slot's index, paging as
// 0x8052 with the first image shown.
#pragma once

#include "Window/PictureFrameWin.h"

#include <string>
#include <vector>

class ImageSelectWnd : public MWin {
public:
    // Slot window IDs start here.
    static constexpr uint32_t kFirstSlotId = 4;
    // Button IDs: a page forward, a page back, one forward, one back.
    static constexpr uint32_t kPageForward = 0, kPageBack = 1, kOneForward = 2, kOneBack = 3;

    explicit ImageSelectWnd(MWin* parent);
    ~ImageSelectWnd() override = default;

    // Horizontal when at least as wide as high.
    void SetSize(int16_t width, int16_t height) override;

    void SetFolder(const char* folder) { m_folder = folder != nullptr ? folder : ""; }
    // Adds the folder's files matching pattern + ".dds", then those matching pattern + ".png" that
    // have no ".dds" of the same name; files whose names hold the exclusion text are skipped.
    void LoadFolder(const char* pattern, int32_t clear);
    void SetExclusion(const char* text) { m_exclusion = text != nullptr ? text : ""; }
    // The first image whose name (no folder, no extension) begins with the name's becomes the first
    // shown.
    void SelectImage(const char* name);
    // Pages by delta images, wrapping at both ends.
    void Scroll(int32_t delta);
    // The image shown in a slot, or null for a slot past the slot count.
    const char* GetSlotImage(int32_t slot) const;
    // Orders the slots by position along the chooser and renumbers their IDs.
    void SortSlots();
    void AddSlot(PictureFrameWin* slot);
    void UpdateVisibleImages();

    int32_t GetFirstShown() const { return m_firstShown; }
    int32_t GetImageCount() const { return static_cast<int32_t>(m_images.size()); }
    int32_t GetSlotCount() const { return static_cast<int32_t>(m_slots.size()); }
    const std::vector<std::string>& GetImages() const { return m_images; }

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);
    // The callback of every slot: its events reach the chooser with the slot's ID.
    static int32_t SlotEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    int32_t m_firstShown = 0;
    std::string m_folder;
    std::vector<std::string> m_images;
    std::vector<std::string> m_shown;
    std::vector<PictureFrameWin*> m_slots;
    int32_t m_horizontal = 1;
    std::string m_exclusion;
};
