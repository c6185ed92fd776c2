#include "device/DrawChecks.h"
#include "device/gl/GlDevice.h"
#include "device/gl/GlResources.h"

#include <algorithm>
#include <cstddef>

// Vertices shaded on the CPU arrive in clip space: GL gets them as
// four-component positions under identity transforms with only the depth
// remap, so it clips at the near plane and interpolates in perspective.

void GlDevice::applyClipSpaceTransforms() {
    Matrix4 remap;
    remap.m[2][2] = 2;
    remap.m[3][2] = -1;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(remap.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The next ordinary draw loads its own transforms again.
    transformsDirty_ = true;
}

GLuint GlDevice::usePixelShader() {
    GLuint program = pixelShader_ ? pixelShaders_.program(*pixelShader_) : 0;
    if (!program)
        return 0;
    glUseProgram(program);
    // The program samples every unit that holds a texture, whatever the
    // stage operations say.
    for (int stage = 0; stage < kStages; ++stage) {
        GlTexture* texture = boundTexture(stage);
        if (!texture)
            continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        glBindTexture(GL_TEXTURE_2D, texture->name());
        applySampler(stage, *texture);
    }
    glActiveTexture(GL_TEXTURE0);
    return program;
}

DeviceResult GlDevice::drawClipSpace(const ClipVertex* vertices, int vertexCount,
                                     const uint16_t* indices, int indexCount) {
    if (!drawable() || declaration_ ||
        !validClipSpaceDraw(vertices, vertexCount, indices, indexCount))
        return DeviceResult::InvalidCall;
    applyClipSpaceTransforms();
    if (stagesDirty_) {
        applyStages();
        stagesDirty_ = false;
    }
    GLuint program = usePixelShader();
    glDisable(GL_LIGHTING);
    const GLsizei stride = sizeof(ClipVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, stride, vertices->position);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, stride, vertices->diffuse);
    if (program) {
        glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
        glSecondaryColorPointer(3, GL_FLOAT, stride, vertices->specular);
    }
    int sets = program ? std::min(kClipTexSets, 8) : kStages;
    for (int set = 0; set < sets; ++set) {
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(set));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(4, GL_FLOAT, stride, vertices->texCoords[set]);
    }
    {
        DriverTime::Span span(driverTime_);
        glDrawElements(GL_TRIANGLES, indexCount - indexCount % 3, GL_UNSIGNED_SHORT, indices);
    }
    for (int set = 0; set < sets; ++set) {
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(set));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    unbindArrays();
    if (program)
        glUseProgram(0);
    return DeviceResult::Ok;
}
