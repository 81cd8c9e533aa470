// Property lookups through the parent chain.
#include "Foundation/CorePropertyHolder.h"

#include <algorithm>
#include <vector>

bool CCorePropertyHolder::QueryInterface(const CoreGuid& iid, void** out) {
    return AnswerInterface(iid, IID_ICorePropertyHolder, out);
}

bool CCorePropertyHolder::HasOwnProperty(std::string_view name) {
    return m_properties.find(name) != m_properties.end();
}

// The search starts at the parent and does not look at this holder first, so callers check their
// own map before calling.
ICorePropertyHolder* CCorePropertyHolder::FindOwnerUpChain(std::string_view name) {
    std::vector<ICorePropertyHolder*> visited;
    CoreRef<ICorePropertyHolder> current = m_parent;
    while (current && std::find(visited.begin(), visited.end(), current.Get()) == visited.end()) {
        if (current->HasOwnProperty(name)) {
            return current.Detach();
        }
        // These plain pointers hold no references; they are only compared, never followed.
        visited.push_back(current.Get());
        // GetParent already hands over a reference, so Adopt takes it without adding another. The
        // assignment then gives up the holder just left.
        current = CoreRef<ICorePropertyHolder>::Adopt(current->GetParent());
    }
    return nullptr;
}

bool CCorePropertyHolder::HasProperty(std::string_view name) {
    // The temporary CoreRef gives back the reference from FindOwnerUpChain once the test is done.
    return HasOwnProperty(name) || CoreRef<ICorePropertyHolder>::Adopt(FindOwnerUpChain(name));
}

void CCorePropertyHolder::GetProperty(CCorePropertyValue& out, std::string_view name) {
    if (auto own = m_properties.find(name); own != m_properties.end()) {
        out.Assign(own->second);
        return;
    }
    if (auto owner = CoreRef<ICorePropertyHolder>::Adopt(FindOwnerUpChain(name))) {
        // The owner has the name in its own right, so its lookup normally ends there without
        // climbing further.
        owner->GetProperty(out, name);
        return;
    }
    out.Clear();
}

// The first access to an inherited name pins it: later changes in the parent no longer show
// through here. A name found nowhere gets an empty entry, which HasOwnProperty then reports as
// present. The reference stays valid until that entry is removed, since map insertions do not move
// entries.
CCorePropertyValue& CCorePropertyHolder::GetPropertyRef(std::string_view name) {
    if (auto own = m_properties.find(name); own != m_properties.end()) {
        return own->second;
    }
    CCorePropertyValue inherited;
    if (m_parent) {
        m_parent->GetProperty(inherited, name);
    }
    return m_properties.emplace(std::string(name), inherited).first->second;
}

bool CCorePropertyHolder::CopyPropertyFrom(std::string_view name, ICorePropertyHolder* source) {
    // Inherited names count too, so a holder can be its own source to turn an inherited value into
    // an own one.
    if (source == nullptr || !source->HasProperty(name)) {
        return false;
    }
    CCorePropertyValue value;
    source->GetProperty(value, name);
    SetProperty(name, value);
    return true;
}

CCorePropertyValue& CCorePropertyHolder::SetProperty(std::string_view name, const CCorePropertyValue& value) {
    auto entry = m_properties.find(name);
    if (entry == m_properties.end()) {
        // Adding an entry leaves references to the others valid, so value may itself be an entry
        // of this map.
        entry = m_properties.emplace(std::string(name), CCorePropertyValue()).first;
    }
    entry->second.Assign(value);
    return entry->second;
}

// Removing an override lets the parent's value for the name show again.
void CCorePropertyHolder::RemoveProperty(std::string_view name) {
    if (auto entry = m_properties.find(name); entry != m_properties.end()) {
        m_properties.erase(entry);
    }
}

ICorePropertyHolder* CCorePropertyHolder::GetParent() {
    if (m_parent) {
        m_parent->AddRef();
    }
    return m_parent.Get();
}

void CCorePropertyHolder::SetParent(ICorePropertyHolder* parent) {
    m_parent = CoreRef<ICorePropertyHolder>(parent);
}

void CCorePropertyHolder::ForEach(CorePropertyVisitor visit, void* userData) {
    if (visit == nullptr) {
        return;
    }
    // The visitor must not remove the property it is being shown, as that would invalidate the
    // iteration.
    for (const auto& [name, value] : m_properties) {
        visit(name, value, userData);
    }
}

bool CCorePropertyHolder::CopyAllFrom(ICorePropertyHolder* source) {
    SetParent(nullptr);
    RemoveAll();
    if (source != nullptr && source != this) {
        // A lambda without captures converts to the plain function pointer ForEach takes, so this
        // holder travels as userData. Values the source merely inherits are not visited, and its
        // parent is not taken over.
        source->ForEach([](const std::string& name, const CCorePropertyValue& value,
                           void* self) { static_cast<CCorePropertyHolder*>(self)->SetProperty(name, value); },
                        this);
    }
    return true;
}
