/*
 * Turns effect text into techniques of ready-to-apply passes and runs them on a device. create()
 * parses and builds, resolving names to indices and assembling shaders, so that drawing needs no
 * text. At run time a technique is selected, begin() records the device states its passes will
 * touch, pass() applies one pass and computes its vertex constants, and end() puts the recorded
 * states back. Parameter values set by name are kept in the effect and read when a pass is
 * applied.
 */
#include "device/effect/Effect.h"

#include "device/effect/EffectStates.h"
#include "device/effect/ShaderAssembler.h"

#include <algorithm>
#include <cstring>

// Gives either a complete effect or null with error filled by the step that failed; a half-built
// effect is freed on the way out.
std::unique_ptr<Effect> Effect::create(const std::string& text, std::string& error) {
    EffectDescription description;
    if (!parseEffectText(text, description, error))
        return nullptr;
    std::unique_ptr<Effect> effect(new Effect);
    if (!effect->build(description, error))
        return nullptr;
    return effect;
}

bool Effect::build(const EffectDescription& description, std::string& error) {
    // Parameters come first because the passes refer to them by their index in this list.
    for (const EffectParameter& parameter : description.parameters)
        parameters_.push_back({parameter.name, parameter.type, {}, nullptr});
    // The pointers refer to texts inside description, which outlives this list.
    std::vector<const std::string*> vertexShaders; // by id
    for (const EffectTechnique& technique : description.techniques) {
        // The passes are created at their final number before any is filled, so the reference
        // taken below stays valid while buildPass writes into it.
        techniques_.emplace_back(technique.passes.size());
        for (size_t i = 0; i < technique.passes.size(); ++i) {
            const EffectPass& source = technique.passes[i];
            Pass& pass = techniques_.back()[i];
            if (!buildPass(source, pass, error))
                return false;
            if (!pass.hasVertexShader)
                continue;
            auto same =
                std::find_if(vertexShaders.begin(), vertexShaders.end(),
                             [&](const std::string* text) { return *text == source.vertexShader; });
            // The id is the position among the distinct texts, across all techniques: texts A, B,
            // A get 0, 1, 0. For a new text the search ends at the list's size, which is the next
            // free id. It must be computed before push_back, which may invalidate the iterator.
            pass.vertexShaderId = static_cast<int>(same - vertexShaders.begin());
            if (same == vertexShaders.end())
                vertexShaders.push_back(&source.vertexShader);
        }
    }
    return true;
}

bool Effect::buildPass(const EffectPass& source, Pass& out, std::string& error) {
    for (const StateAssignment& assignment : source.states)
        if (!buildState(assignment, out, error))
            return false;
    for (const ConstantBinding& binding : source.constants) {
        // Parameter -1 marks a binding of literal values; constantRegisters tells the two kinds
        // apart by it.
        Binding resolved{binding.firstRegister, binding.registerCount, -1, binding.values};
        auto lineText = "effect line " + std::to_string(binding.line) + ": ";
        if (binding.firstRegister + binding.registerCount > ShaderProgram::kVertexConstants) {
            error = lineText + "constant binding beyond the registers";
            return false;
        }
        if (!binding.parameter.empty()) {
            resolved.parameter = parameterIndex(binding.parameter);
            if (resolved.parameter < 0 ||
                parameters_[static_cast<size_t>(resolved.parameter)].type ==
                    ParameterType::Texture) {
                error = lineText + "no matrix or vector parameter '" + binding.parameter + "'";
                return false;
            }
        }
        out.bindings.push_back(resolved);
    }
    auto assemble = [&](const std::string& text, int line, ShaderKind kind,
                        ShaderProgram& program) {
        std::string why;
        // A program can assemble well and still be of the wrong kind; why is then empty, which
        // selects the other message.
        if (!assembleShader(text, program, why) || program.kind != kind) {
            error = "effect line " + std::to_string(line) + ": " +
                    (why.empty() ? std::string("shader of the wrong kind") : why);
            return false;
        }
        return true;
    };
    out.hasVertexShader = !source.vertexShader.empty();
    out.hasPixelShader = !source.pixelShader.empty();
    // A shader that is absent counts as success. A failing vertex shader stops the evaluation, so
    // its error is not overwritten by the pixel shader's.
    return (!out.hasVertexShader || assemble(source.vertexShader, source.vertexShaderLine,
                                             ShaderKind::Vertex, out.vertexShader)) &&
           (!out.hasPixelShader || assemble(source.pixelShader, source.pixelShaderLine,
                                            ShaderKind::Pixel, out.pixelShader));
}

bool Effect::buildState(const StateAssignment& assignment, Pass& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "effect line " + std::to_string(assignment.line) + ": " + why;
        return false;
    };
    const EffectStateValue& value = assignment.value;
    // An assignment without an index carries a negative one; it becomes stage 0 here, so a plain
    // Texture means the first stage.
    int stage = std::max(assignment.index, 0);
    // Texture is handled apart from the named states because its value is a parameter. The index
    // of that parameter is stored, not a texture, so pass() picks up whatever is set at that
    // moment.
    if (assignment.name == "Texture") {
        int parameter = parameterIndex(value.text);
        if (value.kind != EffectStateValue::Kind::Parameter || parameter < 0 ||
            parameters_[static_cast<size_t>(parameter)].type != ParameterType::Texture)
            return fail("Texture needs a texture parameter");
        out.states.push_back({Target::Texture, 0, stage, static_cast<uint32_t>(parameter)});
        out.highestStage = std::max(out.highestStage, stage);
        return true;
    }
    EffectStateName name;
    if (!effectStateByName(assignment.name, name))
        return fail("unknown state '" + assignment.name + "'");
    // Both sides must agree: a stage state needs an index, and a render state must not have one.
    if (name.stage != (assignment.index >= 0))
        return fail(std::string("state '") + assignment.name +
                    (name.stage ? "' needs a stage index" : "' takes no index"));
    uint32_t number = value.number;
    if (value.kind == EffectStateValue::Kind::Parameter)
        return fail("state '" + assignment.name + "' takes no parameter");
    // Words are translated according to the state they are given to; plain numbers go through
    // unchanged.
    if (value.kind == EffectStateValue::Kind::Word && !effectStateValue(name, value.text, number))
        return fail("state '" + assignment.name + "' cannot be '" + value.text + "'");
    if (name.stage) {
        bool operation = name.state == static_cast<int>(TextureStageState::ColorOp) ||
                         name.state == static_cast<int>(TextureStageState::AlphaOp);
        // These two notes are what passValid later holds against the device's capabilities.
        // Disabling a stage does not count as using it, so a pass that ends its chain with Disable
        // on stage 2 does not need a third texture stage for that.
        if (operation && number == stateValue(TextureOp::DotProduct3))
            out.dot3 = true;
        if (operation && number != stateValue(TextureOp::Disable))
            out.highestStage = std::max(out.highestStage, stage);
    }
    out.states.push_back({name.stage ? Target::Stage : Target::Render, name.state, stage, number});
    return true;
}

// With duplicate names the first parameter wins.
int Effect::parameterIndex(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Stages count from 0, so a pass whose highest stage is 2 needs at least 3 simultaneous textures.
bool Effect::passValid(const Pass& pass, const DeviceCaps& caps) const {
    return (!pass.hasPixelShader || caps.pixelShaderVersion >= shaderVersion(1, 4)) &&
           (!pass.hasVertexShader || caps.vertexShaderVersion >= shaderVersion(1, 1)) &&
           pass.highestStage < caps.maxSimultaneousTextures &&
           (!pass.dot3 || caps.textureOpDotProduct3);
}

// Pass -1 to start from the first technique, then the last answer to go on. A technique is valid
// only if all its passes are; one without passes is valid too.
int Effect::findNextValidTechnique(int after, const DeviceCaps& caps) const {
    for (int t = std::max(after + 1, 0); t < techniqueCount(); ++t) {
        const std::vector<Pass>& passes = techniques_[static_cast<size_t>(t)];
        if (std::all_of(passes.begin(), passes.end(),
                        [&](const Pass& pass) { return passValid(pass, caps); }))
            return t;
    }
    return -1;
}

bool Effect::setTechnique(int technique) {
    bool known = technique >= 0 && technique < techniqueCount();
    // An unknown index also deselects the current technique, after which passCount() is 0 and
    // begin() records nothing.
    technique_ = known ? technique : -1;
    return known;
}

bool Effect::setMatrix(const std::string& name, const Matrix4& matrix) {
    int index = parameterIndex(name);
    if (index < 0 || parameters_[static_cast<size_t>(index)].type != ParameterType::Matrix)
        return false;
    std::memcpy(parameters_[static_cast<size_t>(index)].values, matrix.data(), 16 * sizeof(float));
    return true;
}

bool Effect::setVector(const std::string& name, float x, float y, float z, float w) {
    int index = parameterIndex(name);
    // Matrix parameters are accepted here as well; only textures are refused.
    if (index < 0 || parameters_[static_cast<size_t>(index)].type == ParameterType::Texture)
        return false;
    Parameter& parameter = parameters_[static_cast<size_t>(index)];
    const float values[4] = {x, y, z, w};
    // Clearing the whole array first keeps parts of an earlier matrix from showing up in the
    // registers after the vector.
    std::fill(std::begin(parameter.values), std::end(parameter.values), 0.0f);
    std::copy(values, values + 4, parameter.values);
    return true;
}

bool Effect::setTexture(const std::string& name, DeviceTexture* texture) {
    int index = parameterIndex(name);
    if (index < 0 || parameters_[static_cast<size_t>(index)].type != ParameterType::Texture)
        return false;
    // Only the pointer is kept, and the device sees it at the next pass() call. Call
    // clearTextures() or set another before the texture is destroyed.
    parameters_[static_cast<size_t>(index)].texture = texture;
    return true;
}

DeviceTexture* Effect::texture(const std::string& name) const {
    int index = parameterIndex(name);
    return index < 0 ? nullptr : parameters_[static_cast<size_t>(index)].texture;
}

void Effect::clearTextures() {
    for (Parameter& parameter : parameters_)
        parameter.texture = nullptr;
}

int Effect::passCount() const {
    return technique_ < 0 ? 0
                          : static_cast<int>(techniques_[static_cast<size_t>(technique_)].size());
}

// Records states for the whole technique before anything is applied, so the passes may then run in
// any order, or not at all, and end() still finds the values from before the first one.
int Effect::begin(Device& device) {
    pass_ = -1;
    saved_.clear();
    savedTextures_.clear();
    if (technique_ >= 0)
        for (const Pass& pass : techniques_[static_cast<size_t>(technique_)])
            for (const PassState& state : pass.states)
                remember(device, state);
    return passCount();
}

void Effect::remember(Device& device, const PassState& state) {
    // Several passes often set the same state; one record of it is enough, since nothing changes
    // on the device while begin() collects them.
    for (const PassState& known : saved_)
        if (known.target == state.target && known.index == state.index &&
            known.stage == state.stage)
            return;
    PassState now = state;
    DeviceTexture* texture = nullptr;
    switch (state.target) {
    case Target::Render:
        now.value = device.renderState(static_cast<RenderState>(state.index));
        break;
    case Target::Stage:
        now.value =
            device.textureStageState(state.stage, static_cast<TextureStageState>(state.index));
        break;
    case Target::Texture:
        texture = device.texture(state.stage);
        break;
    }
    saved_.push_back(now);
    // Pushed for every target, null when it is not a texture, so that both lists share one index
    // in end().
    savedTextures_.push_back(texture);
}

const Effect::Pass* Effect::currentPass() const {
    if (technique_ < 0 || pass_ < 0)
        return nullptr;
    return &techniques_[static_cast<size_t>(technique_)][static_cast<size_t>(pass_)];
}

bool Effect::pass(Device& device, int index) {
    if (index < 0 || index >= passCount())
        return false;
    // The index must be stored before currentPass() and constantRegisters(), which both work from
    // it.
    pass_ = index;
    const Pass& pass = *currentPass();
    // The value is a parameter index only for texture targets; for the others it is the state's
    // own value and must not be used to look up a parameter.
    for (const PassState& state : pass.states)
        apply(device, state,
              state.target == Target::Texture ? parameters_[state.value].texture : nullptr);
    // The device is given a pointer into this effect, so the effect has to stay alive until end()
    // withdraws it. A pass without a pixel shader clears the one from the pass before.
    device.setPixelShader(pass.hasPixelShader ? &pass.pixelShader : nullptr);
    constantRegisters(constants_);
    return true;
}

void Effect::apply(Device& device, const PassState& state, DeviceTexture* texture) {
    switch (state.target) {
    case Target::Render:
        device.setRenderState(static_cast<RenderState>(state.index), state.value);
        break;
    case Target::Stage:
        device.setTextureStageState(state.stage, static_cast<TextureStageState>(state.index),
                                    state.value);
        break;
    case Target::Texture:
        device.setTexture(state.stage, texture);
        break;
    }
}

void Effect::end(Device& device) {
    // The pixel shader is not among the recorded states: it is switched off, not restored.
    device.setPixelShader(nullptr);
    // The counter is unsigned, so it is tested before the decrement; an empty list runs no step.
    for (size_t i = saved_.size(); i-- > 0;)
        apply(device, saved_[i], savedTextures_[i]);
    saved_.clear();
    savedTextures_.clear();
    pass_ = -1;
}

void Effect::constantRegisters(std::vector<ShaderVector>& out) const {
    // Registers that no binding covers read as zero, and without a current pass all of them do.
    out.assign(ShaderProgram::kVertexConstants, ShaderVector{});
    const Pass* pass = currentPass();
    if (!pass)
        return;
    for (const Binding& binding : pass->bindings) {
        for (int r = 0; r < binding.count; ++r) {
            ShaderVector& target = out[static_cast<size_t>(binding.first + r)];
            for (int k = 0; k < 4; ++k) {
                size_t at = static_cast<size_t>(4 * r + k);
                if (binding.parameter < 0) {
                    // Literals may be fewer than the registers hold: five values over two
                    // registers give the second one values[4], 0, 0, 0.
                    target[static_cast<size_t>(k)] =
                        at < binding.values.size() ? binding.values[at] : 0;
                    continue;
                }
                // For a matrix, register 1 receives values 1, 5, 9 and 13, the second column; for
                // a vector, register 0 receives values 0 to 3 in order.
                const Parameter& parameter = parameters_[static_cast<size_t>(binding.parameter)];
                // A row-vector matrix goes in by columns, so m4x4 gives v * M.
                target[static_cast<size_t>(k)] = parameter.type == ParameterType::Matrix
                                                     ? parameter.values[4 * k + r]
                                                     : parameter.values[at];
            }
        }
    }
}
