/*
 * Turns an editor path into one below the install folder's Content directory, with forward slashes
 * and without leading dot segments or one expansion folder.
 */
#include "MapEditorPaths.h"

#include <string_view>

std::string MapEditorDataPath(const std::string& installFolder, const std::string& editorPath) {
    std::string_view rest = editorPath;
    // Two dots anywhere, even inside a file name, give an empty result.
    if (rest.find("..") != std::string_view::npos) {
        return {};
    }
    while (rest.starts_with("./") || rest.starts_with(".\\")) {
        rest.remove_prefix(2);
    }
    for (std::string_view expansion : {std::string_view("Velmora"), std::string_view("VornOriel")}) {
        // The separator is required, so "VelmoraX/a" keeps its first folder.
        if (rest.size() > expansion.size() && rest.starts_with(expansion) &&
            (rest[expansion.size()] == '/' || rest[expansion.size()] == '\\')) {
            rest.remove_prefix(expansion.size() + 1);
            break;
        }
    }
    std::string path = installFolder.empty() ? std::string(".") : installFolder;
    path += "/Content/";
    for (char c : rest) {
        path += c == '\\' ? '/' : c;
    }
    return path;
}
