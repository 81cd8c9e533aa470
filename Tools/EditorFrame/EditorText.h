// The editors keep texts as the files' Windows-1252 bytes; they are converted only at the
// controls.
#pragma once

#include <wx/string.h>

#include <string>

wxString ToControlText(const std::string& bytes);
std::string FromControlText(const wxString& text);
