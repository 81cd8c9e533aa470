// Why a file an editor is asked to open cannot be taken, in words for the editor's dialog. The
// editors check a file whole before they touch the document open, so that a damaged file leaves
// that document as it was.
#pragma once

#include <string>

// Reads the file whole: empty with its text, else why not (it could not be read, it is empty).
std::string ReadEditorFile(const std::string& path, std::string& text);
// Empty when the text is an INI file holding the section; else what is wrong with it.
std::string IniFileFault(const std::string& text, const std::string& section);
// Empty when the text is whole XML holding an element of the name; else what is wrong with it.
std::string XmlFileFault(const std::string& text, const std::string& element);
// The whole check of an INI or XML file at the path (ReadEditorFile, then the text's check).
std::string IniFileFaultAt(const std::string& path, const std::string& section);
std::string XmlFileFaultAt(const std::string& path, const std::string& element);
// The dialog's text: the file and why it cannot be opened.
std::string OpenRefusedText(const std::string& path, const std::string& fault);
