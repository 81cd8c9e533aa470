// Image choosers.
#include "Window/ImageSelectWnd.h"

#include "Window/AppHooks.h"
#include "Window/TexturePainter.h"

#include "Foundation/DebugLog.h"

#include "Platform/Os/Paths.h"

#include <algorithm>
#include <strings.h>

namespace {

constexpr int32_t kWheelNotch = 120;

// The file name without folder and extension.
std::string StemOf(const std::string& path) {
    // Both kinds of slash are accepted, since paths are joined here with backslashes but may come
    // in with either.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // Only the last dot counts: "art/Man.01.png" gives "Man.01".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

ImageSelectWnd::ImageSelectWnd(MWin* parent) : MWin(parent) {
    m_callback = &ImageSelectWnd::OnWindowEvent;
}

// The orientation follows the longer side, and a square counts as horizontal. SortSlots reads it,
// so the size should be set before the slots are sorted.
void ImageSelectWnd::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    m_horizontal = m_width >= m_height ? 1 : 0;
}

// The pattern comes without an extension, as both image types are searched with it. Without a
// folder or pattern the list stays as it was; with clear at 0 new files are added behind the old
// ones.
void ImageSelectWnd::LoadFolder(const char* pattern, int32_t clear) {
    if (m_folder.empty() || pattern == nullptr || *pattern == '\0') {
        return;
    }
    if (clear) {
        m_images.clear();
    }
    // Holds the stems of this call only, so files from earlier calls are not compared.
    std::vector<std::string> added;
    auto addMatching = [&](const char* extension, bool skipKnown) {
        for (const std::string& name : os::FindFiles(m_folder + "\\" + pattern + extension)) {
            // The exclusion matches anywhere in the file name, with case counting.
            if (!m_exclusion.empty() && name.find(m_exclusion) != std::string::npos) {
                continue;
            }
            const std::string stem = StemOf(name);
            if (skipKnown && std::any_of(added.begin(), added.end(),
                                         [&](const std::string& s) { return os::EqualNoCase(s, stem); })) {
                continue;
            }
            m_images.push_back(m_folder + "\\" + name);
            added.push_back(stem);
        }
    };
    // The .dds files go first so that they win over a .png of the same name: a.dds, a.png and
    // b.png give a.dds and b.png.
    addMatching(".dds", false);
    addMatching(".png", true);
    UpdateVisibleImages();
}

void ImageSelectWnd::SelectImage(const char* name) {
    if (name == nullptr) {
        return;
    }
    const std::string wanted = StemOf(name);
    for (size_t i = 0; i < m_images.size(); ++i) {
        // Compares without case and only over the length of the wanted stem, so "man" also finds
        // "Man_02". The first match in list order becomes the first image shown; without a match
        // the position stays.
        if (strncasecmp(StemOf(m_images[i]).c_str(), wanted.c_str(), wanted.size()) == 0) {
            m_firstShown = static_cast<int32_t>(i);
            break;
        }
    }
    UpdateVisibleImages();
}

void ImageSelectWnd::Scroll(int32_t delta) {
    const auto count = static_cast<int32_t>(m_images.size());
    m_firstShown += delta;
    // Handled apart because the loop below would never end when adding a count of 0.
    if (count == 0) {
        m_firstShown = 0;
    } else if (m_firstShown >= count) {
        // Going past the end returns to the first image and does not carry the rest over: with 10
        // images, 8 plus 4 gives 0.
        m_firstShown = 0;
    } else {
        // Fewer images than a page: wrapped fully, so no image is shown twice.
        while (m_firstShown < 0) {
            // Going back does wrap: with 10 images, 2 minus 4 gives 8. With 3 images and a page of
            // 5, 0 becomes -5, then -2, then 1.
            m_firstShown += count;
        }
    }
    UpdateVisibleImages();
    NotifyParent(EventCode(wevent::ImagesPaged, m_id), static_cast<uint32_t>(m_firstShown), 0);
}

const char* ImageSelectWnd::GetSlotImage(int32_t slot) const {
    if (slot < 0 || slot >= GetSlotCount() || static_cast<size_t>(slot) >= m_shown.size()) {
        return nullptr;
    }
    // The pointer leads into the list of shown names and must not be kept past the next update,
    // which refills that list. The name is empty when no images are loaded.
    return m_shown[static_cast<size_t>(slot)].c_str();
}

// Orders the slots by their place along the window's direction. The images do not move with them,
// so UpdateVisibleImages has to follow for the new order to show.
void ImageSelectWnd::SortSlots() {
    std::stable_sort(m_slots.begin(), m_slots.end(), [this](const PictureFrameWin* a, const PictureFrameWin* b) {
        return m_horizontal ? a->GetX() < b->GetX() : a->GetY() < b->GetY();
    });
    for (size_t i = 0; i < m_slots.size(); ++i) {
        // Ids must follow the vector's order, because a click is turned back into a slot index by
        // subtracting kFirstSlotId.
        m_slots[i]->SetId(static_cast<uint32_t>(i) + kFirstSlotId);
    }
}

void ImageSelectWnd::AddSlot(PictureFrameWin* slot) {
    if (slot == nullptr) {
        return;
    }
    slot->SetId(static_cast<uint32_t>(m_slots.size()) + kFirstSlotId);
    // SlotEvent finds the chooser through this owner, so it is set together with the callback.
    slot->SetOwner(this);
    slot->SetEventCallback(&ImageSelectWnd::SlotEvent);
    m_slots.push_back(slot);
    // Keeps one name for each slot; the new one stays empty until the next update.
    m_shown.resize(m_slots.size());
}

void ImageSelectWnd::UpdateVisibleImages() {
    m_shown.assign(m_slots.size(), std::string());
    if (m_images.empty()) {
        return;
    }
    const auto count = static_cast<uint32_t>(m_images.size());
    for (size_t i = 0; i < m_slots.size(); ++i) {
        PictureFrameWin* slot = m_slots[i];
        // The remainder keeps the index inside the list even when a reload left fewer images than
        // the old position: from 8 of 10 images, four slots show 8, 9, 0 and 1.
        const std::string& image = m_images[(static_cast<uint32_t>(m_firstShown) + static_cast<uint32_t>(i)) % count];
        // Stored before the painter is checked, so GetSlotImage gives the name even for a slot
        // that cannot draw it.
        m_shown[i] = image;
        TexturePainter* painter = slot->GetPainter();
        if (painter == nullptr) {
            DebugMessage("ImageSelectWnd:UpdateVisibleImages: Texture Painter is NULL");
            continue;
        }
        slot->SetImageName(image);
        painter->Clear();
        painter->SetImage(GetAppHooks()->GetDevice(), image.c_str(), painterstate::Normal, true);
        slot->SetVisualState(painterstate::Normal);
    }
}

// Passes a slot's event to its chooser with the code unchanged, so the low 16 bits still hold the
// slot's id, from which OnWindowEvent tells which slot was clicked.
int32_t ImageSelectWnd::SlotEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    MWin* chooser = window->GetOwner();
    if (chooser == nullptr || chooser->GetEventCallback() == nullptr) {
        return 0;
    }
    return chooser->GetEventCallback()(chooser, code, p1, p2);
}

int32_t ImageSelectWnd::OnWindowEvent(MWin* window, uint32_t code, EventParam, EventParam p2) {
    auto* self = static_cast<ImageSelectWnd*>(window);
    const uint32_t kind = EventKind(code);
    // Relies on the numeric order of the event kinds; those outside the range are left unhandled,
    // even when the window is disabled.
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    if (self->IsDisabled()) {
        // A disabled chooser reports the event as handled, so nothing scrolls or gets selected.
        return 1;
    }
    // A page is as many images as there are slots.
    const int32_t page = self->GetSlotCount();
    switch (kind) {
    case wevent::MouseMove:
        return 1;
    case wevent::LeftClick: {
        const uint32_t id = code & 0xFFFF;
        if (id >= kFirstSlotId && id < kFirstSlotId + static_cast<uint32_t>(page)) {
            // The parent receives the slot's index counted from 0, not its id, and can pass it to
            // GetSlotImage.
            self->NotifyParent(EventCode(wevent::SlotClicked, self->m_id), id - kFirstSlotId, p2);
        }
        return 1;
    }
    case wevent::Wheel:
        self->Scroll(GetAppHooks()->GetWheelDelta() / kWheelNotch > 0 ? page : -page);
        return 1;
    case wevent::ButtonClicked:
        switch (code & 0xFFFF) {
        case kPageForward:
            self->Scroll(page);
            break;
        case kPageBack:
            self->Scroll(-page);
            break;
        case kOneForward:
            self->Scroll(1);
            break;
        case kOneBack:
            self->Scroll(-1);
            break;
        default:
            break;
        }
        return 1;
    default:
        return 0;
    }
}
