/*
 * Converts both ways through one shared Windows-1252 converter, made on first use.
 */
#include "EditorText.h"

#include <wx/strconv.h>

namespace {
wxCSConv& EditorCodePage() {
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}
} // namespace

wxString ToControlText(const std::string& bytes) {
    return wxString(bytes.c_str(), EditorCodePage(), bytes.size());
}

std::string FromControlText(const wxString& text) {
    wxCharBuffer buffer = text.mb_str(EditorCodePage());
    // std::string can't be built from a null pointer, so a buffer without data becomes empty text.
    return buffer.data() ? std::string(buffer.data(), buffer.length()) : std::string();
}
