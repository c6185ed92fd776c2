#pragma once

#include <lib3ds/file.h>

// Our node insertion keeps the keyframer nodes flat and prepends them; this
// puts them back in file order after a read. Calling it is also what links
// the overriding definitions into a program: nothing else names their file.
void putNodesInFileOrder(Lib3dsFile& file);
