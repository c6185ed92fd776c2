#pragma once

#include <cstdint>
#include <string>
#include <vector>

// lib3ds 1.3 trusts the mesh indices of a file: a face naming a point that
// does not exist makes it read outside the point list, and a material group
// naming a face that does not exist makes it write outside the face list.
// This pass walks the chunks the way lib3ds will and mends the bytes before
// lib3ds sees them: such faces collapse onto point 0 (or the whole face list
// is hidden when the mesh has no points), and bad group entries repeat a good
// one (or the group is hidden). Each mend is described in problems. False
// when the bytes could not be mended; lib3ds must not read them then.
bool guard3dsMeshes(std::vector<uint8_t>& bytes, std::vector<std::string>& problems);

// The chunk id the guard gives to chunks lib3ds must skip.
constexpr uint16_t kHiddenChunk = 0xFFFF;
