/*
 * Maps the spellings of a data file's name onto one folder string shared by the whole program.
 */
#include "engine/DataPath.h"

#include <algorithm>
#include <cctype>

namespace {
std::string folder = "data/";
} // namespace

void setDataFolder(const std::string& newFolder) {
    folder = newFolder.empty() ? "data/" : newFolder;
    if (folder.back() != '/')
        folder += '/';
}

const std::string& dataFolder() {
    return folder;
}

std::string dataPath(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.compare(0, 2, "./") == 0)
        path.erase(0, 2);
    // Only this copy is lower-cased, so the rest keeps its case: "Data/Maps/A.x" becomes
    // "data/Maps/A.x" by default.
    std::string head = path.substr(0, 5);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (head == "data/")
        path.erase(0, 5);
    return folder + path;
}
