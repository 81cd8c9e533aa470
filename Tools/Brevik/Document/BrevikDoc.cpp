#include "BrevikDoc.h"

#include "TechTreeFile.h"

namespace {
constexpr const char* kBrevikTitle = "Brevik";
constexpr const char* kTreeInfoCaption = "Missing Tech Tree Info";
} // namespace

void CBrevikDoc::ReportLoadFailure(const std::string& path, IEditorPrompt& prompt) {
    prompt.Warn("Failed to load " + path, kBrevikTitle);
}

bool CBrevikDoc::LoadBaseTechs(const std::string& path, IEditorPrompt& prompt) {
    m_base.Clear();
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
    m_tree.Clear();
    bool read = ReadTechFile(m_tree, path, TechFileKind::TechTree);
    if (!read) {
        m_tree.Clear();
        ReportLoadFailure(path, prompt);
    }
    MergeBaseTechs();
    m_modified = false;
    return read;
}

bool CBrevikDoc::Save(const std::string& path, IEditorPrompt& prompt) {
    if (!IsUsableTreeName(m_tree.InternalName)) {
        prompt.Warn("Please specify an Internal Name for the tech tree.", kTreeInfoCaption);
        return false;
    }
    if (!IsUsableTreeName(m_tree.DisplayName)) {
        prompt.Warn("Please specify a Display Name for the tech tree.", kTreeInfoCaption);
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
        for (size_t i = 0; i < TechRecord::kTextFieldCount; ++i) {
            std::string* field = record.TextField(i);
            if (field->empty()) {
                *field = *base->TextField(i);
            }
        }
        if (record.Abilities.empty()) {
            for (const AbilityRecord& ability : base->Abilities) {
                record.Abilities.push_back(AbilityRecord{ability.Name, ability.Value, {}, {}});
            }
        }
    }
}
