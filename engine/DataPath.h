#pragma once

#include <string>

// Every data file lives in data/ under the working directory. Callers spell
// it "data/x", "Data/x", ".\data\x" or just "x"; all resolve to "data/x".
std::string dataPath(const std::string& name);
