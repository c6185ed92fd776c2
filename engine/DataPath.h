#pragma once

#include <string>

// Every data file lives in one data folder: data/ under the working
// directory unless start-up chose another (an installed game reads its own
// share folder). Callers spell a file "data/x", "Data/x", ".\data\x" or just
// "x"; all resolve to the data folder's "x".
std::string dataPath(const std::string& name);

// The folder dataPath resolves into, ending with "/"; "data/" until set
// and when set empty.
void setDataFolder(const std::string& folder);
const std::string& dataFolder();
