/*
 * Translates the state names and value words of effect text into device numbers through two
 * constant tables. A name is looked up first and gives a pair of stage flag and state number. That
 * pair then leads back to its table row, which says what set of words the state takes, and the
 * word is searched within that set alone. Lookups ignore case, compare whole words and leave the
 * output untouched when they fail. The tables never change, so calls share no mutable state.
 */
#include "device/effect/EffectStates.h"

#include <cstring>
#include <strings.h>

namespace {

// The set is part of a word's meaning: "Zero" stands in both Blend and Stencil, each with its own
// device value. Number has no rows in kWords, so a state of that set accepts no word at all.
enum class ValueSet {
    Boolean,
    Blend,
    Cull,
    Compare,
    Shade,
    Stencil,
    TextureOp,
    TextureArg,
    Number
};

// The state number is cast from one of two enums, and stage tells which. Numbers from the two may
// coincide, so a state is identified only by both fields together.
struct StateEntry {
    const char* name;
    bool stage;
    int state;
    ValueSet values;
};

// Lets both state enums share the table's one int column; a scoped enum does not convert by
// itself.
template <class E> constexpr int code(E e) {
    return static_cast<int>(e);
}

// A name missing here is unknown to both lookups. A second name for the same state would need the
// same value set, because the way back from a state to its row stops at the first match.
const StateEntry kStates[] = {
    {"ZEnable", false, code(RenderState::ZEnable), ValueSet::Boolean},
    {"ZWriteEnable", false, code(RenderState::ZWriteEnable), ValueSet::Boolean},
    {"ZFunc", false, code(RenderState::ZFunc), ValueSet::Compare},
    {"CullMode", false, code(RenderState::CullMode), ValueSet::Cull},
    {"AlphaBlendEnable", false, code(RenderState::AlphaBlendEnable), ValueSet::Boolean},
    {"SrcBlend", false, code(RenderState::SrcBlend), ValueSet::Blend},
    {"DestBlend", false, code(RenderState::DestBlend), ValueSet::Blend},
    {"AlphaTestEnable", false, code(RenderState::AlphaTestEnable), ValueSet::Boolean},
    {"AlphaRef", false, code(RenderState::AlphaRef), ValueSet::Number},
    {"AlphaFunc", false, code(RenderState::AlphaFunc), ValueSet::Compare},
    {"DitherEnable", false, code(RenderState::DitherEnable), ValueSet::Boolean},
    {"ShadeMode", false, code(RenderState::ShadeMode), ValueSet::Shade},
    {"Zbias", false, code(RenderState::ZBias), ValueSet::Number},
    {"StencilEnable", false, code(RenderState::StencilEnable), ValueSet::Boolean},
    {"StencilFunc", false, code(RenderState::StencilFunc), ValueSet::Compare},
    {"StencilRef", false, code(RenderState::StencilRef), ValueSet::Number},
    {"StencilMask", false, code(RenderState::StencilMask), ValueSet::Number},
    {"StencilWriteMask", false, code(RenderState::StencilWriteMask), ValueSet::Number},
    {"StencilFail", false, code(RenderState::StencilFail), ValueSet::Stencil},
    {"StencilZFail", false, code(RenderState::StencilZFail), ValueSet::Stencil},
    {"StencilPass", false, code(RenderState::StencilPass), ValueSet::Stencil},
    {"ColorOp", true, code(TextureStageState::ColorOp), ValueSet::TextureOp},
    {"ColorArg1", true, code(TextureStageState::ColorArg1), ValueSet::TextureArg},
    {"ColorArg2", true, code(TextureStageState::ColorArg2), ValueSet::TextureArg},
    {"AlphaOp", true, code(TextureStageState::AlphaOp), ValueSet::TextureOp},
    {"AlphaArg1", true, code(TextureStageState::AlphaArg1), ValueSet::TextureArg},
    {"AlphaArg2", true, code(TextureStageState::AlphaArg2), ValueSet::TextureArg},
    {"TexCoordIndex", true, code(TextureStageState::TexCoordIndex), ValueSet::Number},
};

// Set and word together are the key; the word alone is not unique.
struct ValueWord {
    ValueSet set;
    const char* word;
    uint32_t value;
};

// Rows of one set need not stand together, as the search tests the set on each row. If a set held
// the same word twice, the earlier row would win. A new state with its own vocabulary needs a new
// ValueSet as well as its rows here.
const ValueWord kWords[] = {
    {ValueSet::Boolean, "True", 1},
    {ValueSet::Boolean, "False", 0},
    {ValueSet::Blend, "Zero", stateValue(Blend::Zero)},
    {ValueSet::Blend, "One", stateValue(Blend::One)},
    {ValueSet::Blend, "SrcColor", stateValue(Blend::SrcColor)},
    {ValueSet::Blend, "InvSrcColor", stateValue(Blend::InvSrcColor)},
    {ValueSet::Blend, "SrcAlpha", stateValue(Blend::SrcAlpha)},
    {ValueSet::Blend, "InvSrcAlpha", stateValue(Blend::InvSrcAlpha)},
    {ValueSet::Blend, "DestAlpha", stateValue(Blend::DestAlpha)},
    {ValueSet::Blend, "InvDestAlpha", stateValue(Blend::InvDestAlpha)},
    {ValueSet::Blend, "DestColor", stateValue(Blend::DestColor)},
    {ValueSet::Blend, "InvDestColor", stateValue(Blend::InvDestColor)},
    {ValueSet::Cull, "None", stateValue(CullMode::None)},
    {ValueSet::Cull, "Cw", stateValue(CullMode::Clockwise)},
    {ValueSet::Cull, "Ccw", stateValue(CullMode::CounterClockwise)},
    {ValueSet::Compare, "Never", stateValue(CompareFunc::Never)},
    {ValueSet::Compare, "Less", stateValue(CompareFunc::Less)},
    {ValueSet::Compare, "Equal", stateValue(CompareFunc::Equal)},
    {ValueSet::Compare, "LessEqual", stateValue(CompareFunc::LessEqual)},
    {ValueSet::Compare, "Greater", stateValue(CompareFunc::Greater)},
    {ValueSet::Compare, "NotEqual", stateValue(CompareFunc::NotEqual)},
    {ValueSet::Compare, "GreaterEqual", stateValue(CompareFunc::GreaterEqual)},
    {ValueSet::Compare, "Always", stateValue(CompareFunc::Always)},
    {ValueSet::Shade, "Flat", stateValue(ShadeMode::Flat)},
    {ValueSet::Shade, "Gouraud", stateValue(ShadeMode::Gouraud)},
    {ValueSet::Stencil, "Keep", stateValue(StencilOp::Keep)},
    {ValueSet::Stencil, "Zero", stateValue(StencilOp::Zero)},
    {ValueSet::Stencil, "Replace", stateValue(StencilOp::Replace)},
    {ValueSet::Stencil, "IncrSat", stateValue(StencilOp::IncrSat)},
    {ValueSet::Stencil, "DecrSat", stateValue(StencilOp::DecrSat)},
    {ValueSet::Stencil, "Invert", stateValue(StencilOp::Invert)},
    {ValueSet::Stencil, "Incr", stateValue(StencilOp::Incr)},
    {ValueSet::Stencil, "Decr", stateValue(StencilOp::Decr)},
    {ValueSet::TextureOp, "Disable", stateValue(TextureOp::Disable)},
    {ValueSet::TextureOp, "SelectArg1", stateValue(TextureOp::SelectArg1)},
    {ValueSet::TextureOp, "SelectArg2", stateValue(TextureOp::SelectArg2)},
    {ValueSet::TextureOp, "Modulate", stateValue(TextureOp::Modulate)},
    {ValueSet::TextureOp, "Modulate2x", stateValue(TextureOp::Modulate2x)},
    {ValueSet::TextureOp, "Modulate4x", stateValue(TextureOp::Modulate4x)},
    {ValueSet::TextureOp, "Add", stateValue(TextureOp::Add)},
    {ValueSet::TextureOp, "AddSigned", stateValue(TextureOp::AddSigned)},
    {ValueSet::TextureOp, "Subtract", stateValue(TextureOp::Subtract)},
    {ValueSet::TextureOp, "BlendDiffuseAlpha", stateValue(TextureOp::BlendDiffuseAlpha)},
    {ValueSet::TextureOp, "BlendTextureAlpha", stateValue(TextureOp::BlendTextureAlpha)},
    {ValueSet::TextureOp, "DotProduct3", stateValue(TextureOp::DotProduct3)},
    {ValueSet::TextureArg, "Diffuse", TextureArg::Diffuse},
    {ValueSet::TextureArg, "Current", TextureArg::Current},
    {ValueSet::TextureArg, "Texture", TextureArg::Texture},
    {ValueSet::TextureArg, "TFactor", TextureArg::TFactor},
    {ValueSet::TextureArg, "Specular", TextureArg::Specular},
};

// Goes from the device pair back to its row, which effectStateValue needs for the value set. The
// pointer leads into the constant table, so it stays valid and nobody frees it. A pair that no row
// has gives nullptr.
const StateEntry* find(const EffectStateName& state) {
    for (const StateEntry& entry : kStates)
        if (entry.stage == state.stage && entry.state == state.state)
            return &entry;
    return nullptr;
}

} // namespace

bool effectStateByName(const std::string& name, EffectStateName& out) {
    for (const StateEntry& entry : kStates) {
        // Whole names must agree apart from case: "zenable" finds ZEnable, while "ZEnab" finds
        // nothing.
        if (strcasecmp(entry.name, name.c_str()) == 0) {
            // The name itself is dropped; the pair is enough to find the row again.
            out = {entry.stage, entry.state};
            return true;
        }
    }
    return false;
}

// For CullMode the word "ccw" gives the CounterClockwise value, while for ZFunc the same word
// fails, because ZFunc takes the Compare set. Digits are not read here: "1" is refused even for a
// Boolean state, so a caller holding a number must use it directly.
bool effectStateValue(const EffectStateName& state, const std::string& word, uint32_t& out) {
    const StateEntry* entry = find(state);
    // Reached when the pair did not come from effectStateByName and matches no row.
    if (!entry)
        return false;
    for (const ValueWord& value : kWords) {
        // Testing the set first is needed for correctness, not just speed: without it "Zero" for a
        // stencil state would stop at the Blend row, which comes earlier.
        if (value.set == entry->values && strcasecmp(value.word, word.c_str()) == 0) {
            out = value.value;
            return true;
        }
    }
    return false;
}
