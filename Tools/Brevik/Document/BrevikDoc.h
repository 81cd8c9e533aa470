// The tech tree editor's document without a window: the base technologies (read once per run),
// the tech tree being edited, the merge of the two, new, open and save, and the modified flag.
#pragma once

#include "EditorPrompt.h"
#include "TechRecord.h"

#include <string>

// Which of the tree's names a save refuses (neither holds an ASCII letter or digit).
enum class TreeNameFault { None, InternalName, DisplayName };

class CBrevikDoc {
public:
    // Reads the base technologies file; false (reported, list left empty) when it is missing or
    // does not parse. The editor works on without base technologies.
    bool LoadBaseTechs(const std::string& path, IEditorPrompt& prompt);
    bool HasReadBase() const { return m_baseRead; }

    // An empty tree; the modified flag cleared.
    void NewDocument();
    // Reads a tech tree file and merges it with the base technologies; the modified flag is
    // cleared. A file that is no tech tree (unreadable, empty, not whole XML, no TechTree
    // element) is reported with why and refused (false), the open tree as it was.
    bool LoadFromPath(const std::string& path, IEditorPrompt& prompt);
    // Validates the tree's names, then writes the file through a temporary renamed over it. The
    // modified flag is cleared only by a save that reached the file; a refused or failed save
    // keeps it and the old file, and reports why.
    bool Save(const std::string& path, IEditorPrompt& prompt);

    // Checks the tree's names as a save does, the internal name first, and reports the first that
    // is refused.
    static TreeNameFault CheckTreeNames(const std::string& internalName, const std::string& displayName,
                                        IEditorPrompt& prompt);
    // Checks a new technology's ID (not empty, not "None" or "ImpossibleTech" in any case) and
    // reports why it is refused.
    static bool IsAcceptableNewTechID(const std::string& id, IEditorPrompt& prompt);
    // Appends a new technology (its display name the ID, requiring "None", alignment "None") when
    // the ID is acceptable and no technology has it in any case; its index, or -1 (reported).
    int AddTechnology(const std::string& id, const std::string& branch, const std::string& category,
                      IEditorPrompt& prompt);
    // Deletes a technology of the tree. Technologies that require it (any case) are fixed first, by
    // the user's choice: "Fix Requirement(s)" gives them the deleted one's requirement, "None"
    // clears it, "Don't Delete" (or no choice) keeps everything. Whether it was deleted.
    bool DeleteTechnology(const std::string& id, IEditorPrompt& prompt);

    // Every empty field of a tree record takes its base technology's; a record without abilities
    // takes the base's.
    void MergeBaseTechs();

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    TechRecordList& Tree() { return m_tree; }
    const TechRecordList& Tree() const { return m_tree; }
    TechRecordList& BaseTechs() { return m_base; }
    const TechRecordList& BaseTechs() const { return m_base; }

    // Reports a file that failed to load, as every reader of the editor does.
    static void ReportLoadFailure(const std::string& path, IEditorPrompt& prompt);

private:
    TechRecordList m_base;
    TechRecordList m_tree;
    bool m_baseRead = false;
    bool m_modified = false;
};
