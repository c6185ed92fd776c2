#pragma once

#include "device/ClipVertex.h"
#include "device/Device.h"
#include "device/effect/EffectText.h"
#include "device/effect/ShaderProgram.h"
#include "device/effect/VertexShaderMachine.h"

#include <memory>
#include <string>
#include <vector>

// Vertices of one draw as they sit in a vertex buffer.
struct EffectVertices {
    const uint8_t* bytes = nullptr;
    int count = 0;
    FvfLayout layout;
};

// One effect made from effect text: its parameters, its techniques of
// passes with their states and assembled shaders. A pass gives the device
// its states and pixel shader; a draw runs the pass's vertex shader on the
// CPU per vertex and hands the clip-space vertices to the device. The effect
// holds no device object, so it outlives resets and new GL contexts.
class Effect {
  public:
    // nullptr with the reason in error when the text does not read, names
    // an unknown state or value, or a shader does not assemble.
    static std::unique_ptr<Effect> create(const std::string& text, std::string& error);

    int techniqueCount() const { return static_cast<int>(techniques_.size()); }
    // The first technique after `after` (-1: from the first) whose passes
    // the capabilities can draw; -1 when none.
    int findNextValidTechnique(int after, const DeviceCaps& caps) const;
    // Another number selects none, and nothing is drawn.
    bool setTechnique(int technique);
    int technique() const { return technique_; }

    // False for an unknown name or a parameter of another type.
    bool setMatrix(const std::string& name, const Matrix4& matrix);
    bool setVector(const std::string& name, float x, float y, float z, float w);
    bool setTexture(const std::string& name, DeviceTexture* texture);
    DeviceTexture* texture(const std::string& name) const;
    // Every texture parameter back to none.
    void clearTextures();

    // Remembers the device states the technique's passes change; returns
    // the pass count (0 without a technique).
    int begin(Device& device);
    // Gives the device the pass's states, textures and pixel shader.
    bool pass(Device& device, int index);
    // Puts back the states remembered by begin, and the stages for pixels.
    void end(Device& device);
    // Shades the vertices with the current pass's vertex shader and draws
    // the indexed triangle list, less the triangles with two corners at one
    // point; indices outside the vertices refuse it.
    DeviceResult drawIndexed(Device& device, const EffectVertices& vertices,
                             const uint16_t* indices, int indexCount);

    // The constant registers of the current pass, as its next draw fills them.
    void constantRegisters(std::vector<ShaderVector>& out) const;

  private:
    struct Parameter {
        std::string name;
        ParameterType type;
        float values[16] = {};
        DeviceTexture* texture = nullptr;
    };
    enum class Target { Render, Stage, Texture };
    struct PassState {
        Target target;
        int index; // render state, or stage state
        int stage;
        uint32_t value; // or the texture parameter
    };
    struct Binding {
        int first;
        int count;
        int parameter; // -1: literal values
        std::vector<float> values;
    };
    struct Pass {
        std::vector<PassState> states;
        std::vector<Binding> bindings;
        bool hasVertexShader = false;
        bool hasPixelShader = false;
        ShaderProgram vertexShader;
        ShaderProgram pixelShader;
        int highestStage = -1; // used with an operation other than Disable
        bool dot3 = false;
        // Passes whose vertex shaders read alike share the number.
        int vertexShaderId = -1;
    };

    bool build(const EffectDescription& description, std::string& error);
    bool buildPass(const EffectPass& source, Pass& out, std::string& error);
    bool buildState(const StateAssignment& assignment, Pass& out, std::string& error);
    int parameterIndex(const std::string& name) const;
    bool passValid(const Pass& pass, const DeviceCaps& caps) const;
    const Pass* currentPass() const;
    void shadeVertices(const Pass& pass, const EffectVertices& vertices);
    bool alreadyShaded(const Pass& pass, const EffectVertices& vertices) const;

    int passCount() const;
    void remember(Device& device, const PassState& state);
    // Sets one state on the device; a texture state binds texture.
    static void apply(Device& device, const PassState& state, DeviceTexture* texture);

    std::vector<Parameter> parameters_;
    std::vector<PassState> saved_;
    std::vector<DeviceTexture*> savedTextures_; // beside the saved Texture states
    std::vector<std::vector<Pass>> techniques_;
    int technique_ = -1;
    int pass_ = -1;
    std::vector<ShaderVector> constants_;
    std::vector<ShaderVector> inputs_; // a batch of vertices' input registers
    std::vector<ClipVertex> shaded_;
    std::vector<uint16_t> drawnIndices_; // the triangles that cover pixels
    // What shaded_ was shaded from: a draw of the same vertices through the
    // same vertex shader and constants (the passes of a technique often
    // share them, and still frames repeat them) uses it again.
    int shadedBy_ = -1;
    std::vector<ShaderVector> shadedConstants_;
    std::vector<uint8_t> shadedBytes_;
    FvfLayout shadedLayout_;
};
