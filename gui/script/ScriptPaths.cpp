/*
 * Resolves a script's path through dataPath and refuses it if a whole component is "..": "a/../b"
 * gives an empty string, "a/..b" passes.
 */
#include "gui/script/ScriptPaths.h"

#include "engine/DataPath.h"

std::string scriptDataPath(const std::string& path) {
    const std::string resolved = dataPath(path);
    size_t start = 0;
    while (start <= resolved.size()) {
        size_t end = resolved.find('/', start);
        if (end == std::string::npos)
            end = resolved.size();
        if (resolved.compare(start, end - start, "..") == 0)
            return {};
        start = end + 1;
    }
    return resolved;
}
