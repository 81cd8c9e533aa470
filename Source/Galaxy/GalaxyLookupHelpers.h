// Helpers the galaxy's lookups share across the folders that hold them: the search of map objects by
// name, the selection swap that marks the new object and unmarks the old, and the selected planet.
#pragma once

#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/XRObject.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <strings.h>

// The text in lower case, for comparisons that ignore case.
inline std::string LowerCaseCopy(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Whether the planet is the galaxy's selected planet.
inline bool IsSelectedPlanet(const classPlanet* planet) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy && galaxy->selectedPlanet == planet;
}

// Asks the map view to centre on the object.
inline void ScrollMapViewTo(XRObject* object) {
    MapViewHooks().SendMapViewEvent(1055, 3, reinterpret_cast<intptr_t>(object));
}

// Picks among visible candidates: the first whose name equals the text ignoring case, else (when
// allowed) the one sharing the most leading characters, the earliest winning ties.
template <class T> class NameSearch {
public:
    NameSearch(const char* text, bool allowPartial) : m_text(text), m_partial(allowPartial) {
        if (m_partial) {
            m_lowerText = LowerCaseCopy(text);
        }
    }
    // True when the candidate matched exactly and the search is over.
    bool Offer(T* candidate) {
        // The current player's own objects are always known to it, whatever the fog cache last said
        // (it is stale after a change of owner or of player until the object is tested again).
        const bool hidden = candidate->IsHiddenByFog() && candidate->GetOwner() != g_currentPlayer;
        if (candidate->IsDestroyed() || !candidate->IsActive() || hidden) {
            return false;
        }
        if (strcasecmp(candidate->GetName().c_str(), m_text) == 0) {
            m_best = candidate;
            return true;
        }
        if (m_partial) {
            const std::string name = LowerCaseCopy(candidate->GetName());
            const size_t length = std::min(name.size(), m_lowerText.size());
            size_t shared = 0;
            while (shared < length && name[shared] == m_lowerText[shared]) {
                ++shared;
            }
            if (shared > m_bestShared) {
                m_bestShared = shared;
                m_best = candidate;
            }
        }
        return false;
    }
    T* Best() const { return m_best; }

private:
    const char* m_text;
    bool m_partial;
    std::string m_lowerText;
    T* m_best = nullptr;
    size_t m_bestShared = 0;
};

template <class T> void ReplaceSelection(T*& field, T* object) {
    if (field) {
        field->SetSelected(0);
    }
    field = object;
    if (field) {
        field->SetSelected(1);
    }
}
