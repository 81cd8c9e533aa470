// The file-name completion of the editors' edit boxes: a name that lacks the extension gets it.
#pragma once

#include <string>

// An empty text stays empty; a text that holds the extension anywhere (any letter case) stays as
// typed; otherwise the text in lower case followed by the extension in lower case.
std::string EnsureExtension(const std::string& text, const std::string& extension);
