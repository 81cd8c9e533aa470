/*
 * Keeps the open tech tree and the base technologies side by side and moves the tree through load,
 * edit and save. LoadBaseTechs has to run before LoadFromPath, because the merge looks up base
 * records at load time and finds none in an empty list. The merge fills the gaps of the tree, and
 * Save hands both lists to the writer, which leaves out again what equals the base. Messages and
 * questions go through the prompt that the caller passes in.
 */
#include "BrevikDoc.h"

#include "EditorFileFault.h"
#include "TechTreeFile.h"

#include <cctype>

namespace {
constexpr const char* kBrevikTitle = "Brevik";
constexpr const char* kTreeInfoCaption = "Missing Tech Tree Info";

bool SameTechIdAnyCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, and a plain char above 127 may be
        // negative, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string LineBreaksFromBars(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Two bars give a blank line: "tech.||The" becomes "tech.", two line feeds and "The".
        out += c == '|' ? std::string("\n") : std::string(1, c);
    }
    return out;
}
} // namespace

bool CBrevikDoc::IsAcceptableNewTechID(const std::string& id, IEditorPrompt& prompt) {
    if (id.empty()) {
        prompt.Warn("Please fill in a value for Tech ID.", "Error!");
        return false;
    }
    // "None" is what Requires holds when nothing is required, so a technology of that name could
    // not be told from no requirement. "NONE" and "none" are refused too.
    for (const char* reserved : {"None", "ImpossibleTech"}) {
        if (SameTechIdAnyCase(id, reserved)) {
            prompt.Warn(std::string("The tech ID \"") + reserved +
                            "\" is reserved.  Please fill in a different value for Tech ID.",
                        "Error!");
            return false;
        }
    }
    return true;
}

int CBrevikDoc::AddTechnology(const std::string& id, const std::string& branch, const std::string& category,
                              IEditorPrompt& prompt) {
    if (!IsAcceptableNewTechID(id, prompt)) {
        return -1;
    }
    // Exact lookups would let "lasers" in beside "Lasers", so the whole list is compared without
    // case instead of calling FindByID.
    for (const TechRecord& record : m_tree.Records) {
        if (SameTechIdAnyCase(record.ID, id)) {
            prompt.Warn("The TechID you specified already exists in the Tech listbox.  TechIDs should be unique.",
                        "Non-Unique TechID.");
            return -1;
        }
    }
    TechRecord record;
    record.ID = id;
    record.DisplayName = id;
    record.Branch = branch;
    record.Category = category;
    record.Requires = "None";
    record.Alignment = "None";
    m_tree.Append(record);
    m_modified = true;
    // Append puts the record last: with three records before the call, the size is now 4 and the
    // index 3.
    return static_cast<int>(m_tree.Records.size()) - 1;
}

bool CBrevikDoc::DeleteTechnology(const std::string& id, IEditorPrompt& prompt) {
    const TechRecord* deleted = m_tree.FindByID(id);
    if (!deleted) {
        return false;
    }
    const std::string requirement = deleted->Requires;
    std::vector<TechRecord*> dependents;
    // These pointers stay valid because the list neither grows nor shrinks until RemoveByID, after
    // the last of them is used.
    for (TechRecord& record : m_tree.Records) {
        if (SameTechIdAnyCase(record.Requires, id)) {
            dependents.push_back(&record);
        }
    }
    if (!dependents.empty()) {
        const bool one = dependents.size() == 1;
        const std::string text =
            "The tech you are attempting to delete is a requirement of " + std::to_string(dependents.size()) +
            (one ? " other tech.||The application can \"Fix\" the child tech to require deleted tech's requirement "
                   "instead, or it can set the requirement to \"None\".||What would you like to do?"
                 : " other techs.||The application can \"Fix\" the child techs to require deleted tech's requirement "
                   "instead, or it can set the requirements to \"None\".||What would you like to do?");
        const int choice = prompt.Choose(LineBreaksFromBars(text), "Tech. Requirement Error",
                                         {"Fix Requirement(s)", "Set to \"None\"", "Don't Delete"});
        // Checked before the first dependent is touched, so backing out leaves the requirements
        // unchanged.
        if (choice != 0 && choice != 1) {
            return false;
        }
        for (TechRecord* record : dependents) {
            // If C requires B and B requires A, deleting B with choice 0 makes C require A; choice
            // 1 makes C require "None".
            record->Requires = choice == 0 ? requirement : std::string("None");
        }
    }
    TechRecord key;
    // RemoveByID compares nothing but the ID, exactly as FindByID did above, so it erases the same
    // first match.
    key.ID = id;
    m_tree.RemoveByID(key);
    m_modified = true;
    return true;
}

void CBrevikDoc::ReportLoadFailure(const std::string& path, IEditorPrompt& prompt) {
    prompt.Warn("Failed to load " + path, kBrevikTitle);
}

bool CBrevikDoc::LoadBaseTechs(const std::string& path, IEditorPrompt& prompt) {
    m_base.Clear();
    // Set before the read, so a failed attempt counts as read as well.
    m_baseRead = true;
    if (!ReadTechFile(m_base, path, TechFileKind::Technologies)) {
        m_base.Clear();
        ReportLoadFailure(path, prompt);
        return false;
    }
    return true;
}

void CBrevikDoc::NewDocument() {
    m_tree.Clear();
    m_modified = false;
}

bool CBrevikDoc::LoadFromPath(const std::string& path, IEditorPrompt& prompt) {
    // A file that is no tech tree is refused before the open tree is touched.
    if (const std::string fault = XmlFileFaultAt(path, "TechTree"); !fault.empty()) {
        prompt.Warn(OpenRefusedText(path, fault), kBrevikTitle);
        return false;
    }
    m_tree.Clear();
    bool read = ReadTechFile(m_tree, path, TechFileKind::TechTree);
    // A failed read may leave the names or some records behind; clearing again makes the result an
    // empty tree. The earlier tree is gone by now, unlike after the refusal above.
    if (!read) {
        m_tree.Clear();
        ReportLoadFailure(path, prompt);
    }
    MergeBaseTechs();
    // Cleared after the merge: values filled in from the base are no edits by the user.
    m_modified = false;
    return read;
}

TreeNameFault CBrevikDoc::CheckTreeNames(const std::string& internalName, const std::string& displayName,
                                         IEditorPrompt& prompt) {
    if (!IsUsableTreeName(internalName)) {
        prompt.Warn("Please specify an Internal Name for the tech tree.", kTreeInfoCaption);
        return TreeNameFault::InternalName;
    }
    if (!IsUsableTreeName(displayName)) {
        prompt.Warn("Please specify a Display Name for the tech tree.", kTreeInfoCaption);
        return TreeNameFault::DisplayName;
    }
    return TreeNameFault::None;
}

bool CBrevikDoc::Save(const std::string& path, IEditorPrompt& prompt) {
    // Names are checked before the file is opened for writing, so a refusal leaves the file on
    // disk alone.
    if (CheckTreeNames(m_tree.InternalName, m_tree.DisplayName, prompt) != TreeNameFault::None) {
        return false;
    }
    if (!WriteTechTreeFile(path, m_tree, m_base)) {
        prompt.Warn("Failed to save " + path, kBrevikTitle);
        return false;
    }
    m_modified = false;
    return true;
}

void CBrevikDoc::MergeBaseTechs() {
    for (TechRecord& record : m_tree.Records) {
        const TechRecord* base = m_base.FindByID(record.ID);
        if (!base) {
            continue;
        }
        // An empty Cost over a base Cost of "50" becomes "50"; a Cost of "60" stays. TextField
        // gives non-null for each index below kTextFieldCount, so the results are used unchecked.
        for (size_t i = 0; i < TechRecord::kTextFieldCount; ++i) {
            std::string* field = record.TextField(i);
            if (field->empty()) {
                *field = *base->TextField(i);
            }
        }
        // All or nothing: a record with even one ability of its own gets none of the base's.
        if (record.Abilities.empty()) {
            for (const AbilityRecord& ability : base->Abilities) {
                record.Abilities.push_back(AbilityRecord{ability.Name, ability.Value, {}, {}});
            }
        }
    }
}
