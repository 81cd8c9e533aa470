// The layout parser: reads one layout and turns its objects into EditFieldDef records in
// breadth-first order, with the type, flags, value range, rectangle after size scripts, tiling,
// images with their alphas and fonts resolved. Size scripts are arithmetic over the sizes of the
// object, its parent and the screen, evaluated strictly left to right; they are kept in the record
// so a window can be laid out again later (ApplySizeScripts).
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/LayoutObject.h"

#include "Platform/Gfx/GfxResult.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MWin;

class LayoutParser {
public:
    LayoutParser();
    ~LayoutParser();

    // Tries the path with the ".dxpack" extension first, then as given; kFail when neither reads.
    gfx::Result Load(const char* path);
    // Makes one record per object, breadth first; the number made.
    int32_t ParseObjects(std::vector<EditFieldDef>& out);
    // Evaluates a script against the record (and its parent's record) and stores the result in
    // WIDTH, HEIGHT, LEFT, RIGHT (moves x), TOP or BOTTOM (moves y); any other target stores nothing.
    void EvaluateSizeScript(const char* target, const char* script, EditFieldDef& record);

    const std::string& GetPath() const { return m_path; }
    LayoutObject* GetRoot() const { return m_root.get(); }
    int32_t GetCount() const { return m_count; }
    // Parses a text directly (the path names it in messages and locates its images).
    void SetText(std::string_view text, const char* path);

    // The type number of a "TAG" keyword (any case); 0 for a keyword the table lacks.
    static int32_t TypeOfKeyword(const char* tag);

private:
    void MakeRecord(LayoutObject& object, int32_t layoutId, EditFieldDef& record);
    void ReadImageSize(const LayoutObject& object, const std::string& imagePrefix, EditFieldDef& record);

    std::string m_path;
    std::unique_ptr<LayoutObject> m_root;
    std::map<std::string, EditFieldDef> m_definitions;
    int32_t m_count = 0;
};

// Evaluates a size expression as layouts need it (blanks removed, after the first "=", strictly
// left to right, "%" the quotient, 32-bit wrap; a division by zero gives 0).
int32_t EvaluateSizeExpression(const std::string& text);
// Lays a live window out again with its record's scripts against its parent's and the screen's
// current sizes.
void ApplySizeScripts(const EditFieldDef& record, MWin* window);
// Applies the record whose object ID names the window (any case) and recurses into its children;
// a window without a record is skipped with its subtree.
void ReapplyLayoutSizes(const std::vector<EditFieldDef>& records, MWin* window);
