/*
 * Translates render-state words into numbers for a record, and turns a finished record into lines
 * of an effect file. renderStateEntry gives the slot and renderStateValue the code to store in it.
 * writeRenderStates goes the other way through the same two tables: texture bindings first, then
 * plain states, then the lines that the STENCIL and RENDERTARGET values stand for. Row positions
 * in the state table and the codes in the value table tie both directions together, so neither can
 * change on one side alone.
 */
#include "shaderlang/RenderStates.h"

#include <cstdio>
#include <initializer_list>

namespace {

// effectState is empty for RENDERTARGET and STENCIL, which match no single effect state;
// writeRenderTargetLines and writeStencilLines expand them instead.
struct StateName {
    const char* keyword;
    const char* effectState;
};

// In record order; the seven stage keywords have four entries each.
const StateName kStateNames[kRenderStateCount] = {
    {"ALPHAOP[0]", "AlphaOp[0]"},
    {"ALPHAOP[1]", "AlphaOp[1]"},
    {"ALPHAOP[2]", "AlphaOp[2]"},
    {"ALPHAOP[3]", "AlphaOp[3]"},
    {"ALPHAARG1[0]", "AlphaArg1[0]"},
    {"ALPHAARG1[1]", "AlphaArg1[1]"},
    {"ALPHAARG1[2]", "AlphaArg1[2]"},
    {"ALPHAARG1[3]", "AlphaArg1[3]"},
    {"ALPHAARG2[0]", "AlphaArg2[0]"},
    {"ALPHAARG2[1]", "AlphaArg2[1]"},
    {"ALPHAARG2[2]", "AlphaArg2[2]"},
    {"ALPHAARG2[3]", "AlphaArg2[3]"},
    {"COLOROP[0]", "ColorOp[0]"},
    {"COLOROP[1]", "ColorOp[1]"},
    {"COLOROP[2]", "ColorOp[2]"},
    {"COLOROP[3]", "ColorOp[3]"},
    {"COLORARG1[0]", "ColorArg1[0]"},
    {"COLORARG1[1]", "ColorArg1[1]"},
    {"COLORARG1[2]", "ColorArg1[2]"},
    {"COLORARG1[3]", "ColorArg1[3]"},
    {"COLORARG2[0]", "ColorArg2[0]"},
    {"COLORARG2[1]", "ColorArg2[1]"},
    {"COLORARG2[2]", "ColorArg2[2]"},
    {"COLORARG2[3]", "ColorArg2[3]"},
    {"TEXTURECOORDINATE[0]", "TexCoordIndex[0]"},
    {"TEXTURECOORDINATE[1]", "TexCoordIndex[1]"},
    {"TEXTURECOORDINATE[2]", "TexCoordIndex[2]"},
    {"TEXTURECOORDINATE[3]", "TexCoordIndex[3]"},
    {"BLEND", "AlphaBlendEnable"},
    {"SRCBLEND", "SrcBlend"},
    {"DSTBLEND", "DestBlend"},
    {"ZBUFFER", "ZEnable"},
    {"ZBUFFERWRITE", "ZWriteEnable"},
    {"ZBIAS", "Zbias"},
    {"SHADEMODE", "ShadeMode"},
    {"ZFUNC", "ZFunc"},
    {"ALPHATEST", "AlphaTestEnable"},
    {"ALPHAREF", "AlphaRef"},
    {"ALPHAFUNC", "AlphaFunc"},
    {"DITHER", "DitherEnable"},
    {"CULL", "CullMode"},
    {"RENDERTARGET", ""},
    {"STENCIL", ""},
};

// Codes begin at 500, clear of the literals 0 to 255, so one int can hold either kind and
// valueText can tell them apart. Different words may share a text: TEXCOO1 and OFFSET_1 both write
// "1".
struct ValueName {
    const char* word;
    int code;
    const char* effectText; // empty for the values of the two macro states
};

const ValueName kValueNames[] = {
    {"UNDEFINED", 500, ""},
    {"MODULATE", 501, "Modulate"},
    {"ADD", 502, "Add"},
    {"DOT3", 503, "DotProduct3"},
    {"DISABLE", 504, "Disable"},
    {"ADDSIGNED", 505, "AddSigned"},
    {"MODULATE2X", 506, "Modulate2x"},
    {"SUBTRACT", 507, "Subtract"},
    {"TRUE", 508, "True"},
    {"FALSE", 509, "False"},
    {"TEXTURE", 510, "Texture"},
    {"DIFFUSE", 511, "Diffuse"},
    {"SPECULAR", 512, "Specular"},
    {"CURRENT", 513, "Current"},
    {"NONE", 514, "None"},
    {"CW", 515, "Cw"},
    {"CCW", 516, "Ccw"},
    {"ZERO", 517, "Zero"},
    {"ONE", 518, "One"},
    {"SRCALPHA", 519, "SrcAlpha"},
    {"INVSRCALPHA", 520, "InvSrcAlpha"},
    {"SRCCOLOR", 521, "SrcColor"},
    {"INVSRCCOLOR", 522, "InvSrcColor"},
    {"DSTALPHA", 523, "DestAlpha"},
    {"INVDSTALPHA", 524, "InvDestAlpha"},
    {"DSTCOLOR", 525, "DestColor"},
    {"INVDSTCOLOR", 526, "invDestColor"},
    {"TEXCOO0", 527, "0"},
    {"TEXCOO1", 528, "1"},
    {"TEXCOO2", 529, "2"},
    {"STENCIL", 530, ""},
    {"RENDER", 531, ""},
    {"BOTH", 532, ""},
    {"STENCIL_NOZTEST", 533, ""},
    {"ZBUFFER", 534, ""},
    {"INCREMENT", 535, ""},
    {"DECREMENT", 536, ""},
    {"SET_ONE", 537, ""},
    {"EQUAL_ZERO", 538, ""},
    {"EQUAL_ONE", 539, ""},
    {"ALWAYS", 540, "Always"},
    {"NOT_ONE", 541, ""},
    {"NOT_ZERO", 542, ""},
    {"LEQUAL_ONE", 543, ""},
    {"GEQUAL_ONE", 544, ""},
    {"SMOOTH", 547, "Gouraud"},
    {"FLAT", 548, "Flat"},
    {"OFFSET_0", 549, "0"},
    {"OFFSET_1", 550, "1"},
    {"OFFSET_2", 551, "2"},
    {"OFFSET_3", 552, "3"},
    {"OFFSET_4", 553, "4"},
    {"OFFSET_5", 554, "5"},
    {"OFFSET_6", 555, "6"},
    {"OFFSET_7", 556, "7"},
    {"NEVER", 557, "Never"},
    {"LESS", 558, "Less"},
    {"EQUAL", 559, "Equal"},
    {"LEQUAL", 560, "LessEqual"},
    {"GREATER", 561, "Greater"},
    {"NOTEQUAL", 562, "NotEqual"},
    {"GEQUAL", 563, "GreaterEqual"},
    {"SELECTARG1", 564, "SelectArg1"},
    {"SELECTARG2", 565, "SelectArg2"},
};

// These repeat codes from kValueNames for the switches below. Both places have to agree, since a
// record carries just the number.
constexpr int kIncrement = 535;
constexpr int kDecrement = 536;
constexpr int kSetOne = 537;
constexpr int kEqualZero = 538;
constexpr int kEqualOne = 539;
constexpr int kAlways = 540;
constexpr int kNotOne = 541;
constexpr int kNotZero = 542;
constexpr int kLessEqualOne = 543;
constexpr int kGreaterEqualOne = 544;
constexpr int kTargetStencil = 530;
constexpr int kTargetRender = 531;
constexpr int kTargetBoth = 532;
constexpr int kTargetStencilNoZTest = 533;
constexpr int kTargetZBuffer = 534;

// Only upper-case letters count, because words are upper-cased before they are looked up; other
// characters give -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Numbers up to 255 come from hexadecimal words and go back to that form: 8 becomes 0x08, which
// takes 5 characters with the terminator. A code that is not in the table gives an empty text.
std::string valueText(int value) {
    if (value >= 0 && value <= 255) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", value);
        return text;
    }
    for (const ValueName& name : kValueNames) {
        if (name.code == value) {
            return name.effectText;
        }
    }
    return {};
}

void append(std::vector<std::string>& lines, std::initializer_list<const char*> more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// INCREMENT, DECREMENT and SET_ONE update the stencil buffer; the other values listed test it. Any
// value not listed returns without adding a line, so past the switch exactly one of writePass and
// function is set.
void writeStencilLines(int value, std::vector<std::string>& lines) {
    // EQUAL_ZERO and NOT_ZERO compare with 0, the rest use 1. For SET_ONE this is also the number
    // that Replace stores.
    const char* reference =
        value == kEqualZero || value == kNotZero ? "StencilRef = 0x0;" : "StencilRef = 0x1;";
    const char* writePass = nullptr;
    const char* function = nullptr;
    switch (value) {
    case kIncrement:
        writePass = "StencilPass = Incr;";
        break;
    case kDecrement:
        writePass = "StencilPass = Decr;";
        break;
    case kSetOne:
        writePass = "StencilPass = Replace;";
        break;
    case kEqualZero:
    case kEqualOne:
        function = "StencilFunc = Equal;";
        break;
    case kAlways:
        function = "StencilFunc = Always;";
        break;
    case kNotOne:
    case kNotZero:
        function = "StencilFunc = NotEqual;";
        break;
    case kLessEqualOne:
        function = "StencilFunc = LessEqual;";
        break;
    case kGreaterEqualOne:
        function = "StencilFunc = GreaterEqual;";
        break;
    default:
        return;
    }
    if (writePass) {
        append(lines, {reference, "StencilMask = 0xffffffff;", "StencilWriteMask = 0xffffffff;",
                       writePass});
    } else {
        // Replace stores the reference where the test passes, so a test can change the buffer too:
        // NOT_ZERO turns a stored 5 into 0, while EQUAL_ONE leaves a 1 as it was.
        append(lines, {reference, function, "StencilPass = Replace;"});
    }
}

void writeRenderTargetLines(int value, std::vector<std::string>& lines) {
    switch (value) {
    case kTargetStencil:
    case kTargetStencilNoZTest:
        // The blend factors give new * 0 + old * 1, so the colour already on the target stays and
        // the pass affects the stencil alone. The two variants differ where the depth test fails:
        // one keeps the stored stencil value, the other replaces it.
        append(lines, {"AlphaBlendEnable = True;", "SrcBlend = Zero;", "DestBlend = One;",
                       "StencilFunc = Always;",
                       value == kTargetStencil ? "StencilZFail = Keep;" : "StencilZFail = Replace;",
                       "StencilFail = Keep;", "ZWriteEnable = False;", "StencilEnable = True;",
                       "ShadeMode = Flat;"});
        break;
    case kTargetRender:
        append(lines, {"ZWriteEnable = True;", "StencilEnable = False;", "ShadeMode = Gouraud;"});
        break;
    case kTargetBoth:
        append(lines, {"ZWriteEnable = False;", "StencilEnable = True;", "StencilZFail = Keep;",
                       "StencilFail = Keep;", "ShadeMode = Gouraud;"});
        break;
    case kTargetZBuffer:
        // The same blend leaves the colour unchanged, but depth writing is on, so the pass fills
        // the depth buffer.
        append(lines, {"AlphaBlendEnable = True;", "SrcBlend = Zero;", "DestBlend = One;",
                       "ZWriteEnable = True;"});
        break;
    default:
        break;
    }
}

} // namespace

// The row number is the slot in the record's states: COLOROP[2] is row 12 + 2 = 14. The comparison
// is exact, so the keyword must be upper-cased first.
int renderStateEntry(const std::string& keyword) {
    for (int entry = 0; entry < kRenderStateCount; ++entry) {
        if (keyword == kStateNames[entry].keyword) {
            return entry;
        }
    }
    return -1;
}

int renderStateValue(const std::string& word) {
    for (const ValueName& name : kValueNames) {
        if (word == name.word) {
            return name.code;
        }
    }
    // 0X7F gives 7 * 16 + 15 = 127. The length test keeps the reads of word[2] and word[3] in
    // range.
    if (word.size() >= 4 && word.compare(0, 2, "0X") == 0) {
        int high = hexDigit(word[2]);
        int low = hexDigit(word[3]);
        if (high >= 0 && low >= 0) {
            return high * 16 + low;
        }
    }
    return -1;
}

void writeRenderStates(const RenderStateRecord& record, const std::vector<std::string>& textures,
                       std::vector<std::string>& lines) {
    for (int stage = 0; stage < kMaxTextures; ++stage) {
        int texture = record.textures[stage];
        // An index outside the texture list, negative ones included, writes no binding for that
        // stage.
        if (texture >= 0 && texture < static_cast<int>(textures.size())) {
            lines.push_back("Texture[" + std::to_string(stage) + "] = <" + textures[texture] +
                            ">;");
        }
    }
    for (int entry = 0; entry < kWrittenRenderStates; ++entry) {
        int value = record.states[entry];
        if (value != kUndefinedValue) {
            lines.push_back(std::string(kStateNames[entry].effectState) + " = " + valueText(value) +
                            ";");
        }
    }
    // The target lines come after the stencil lines and can repeat a state written before, such as
    // StencilFunc or ShadeMode, so this order decides which line stands last.
    writeStencilLines(record.states[kStencilEntry], lines);
    writeRenderTargetLines(record.states[kRenderTargetEntry], lines);
    // The empty line closes the record even when no state was set.
    lines.push_back("");
}
