#pragma once

#include <string>

class Renderer;

// Loads a picture file through SDL_image into a texture of the renderer's
// texture manager, as wide as the picture (a picture that is not square is
// resampled to a square). 32-bit pictures and those with an alpha channel
// keep their alpha; 24-bit and other formats are created opaque. Returns the
// slot, or -1 after "Texture not found : <path>" on the standard error stream.
int loadTextureFile(Renderer& renderer, const std::string& path);
