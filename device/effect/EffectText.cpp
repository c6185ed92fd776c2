/*
 * Reads effect text into a description by recursive descent, one method for each construct of the
 * grammar. Each method takes the tokens of its construct from a shared cursor, which moves only
 * forwards, with a line counter kept in step for messages. The first failure writes the error, and
 * false then passes up through every caller, ending the read. State names, value words and
 * parameter references are stored as written, not checked against what exists. Shader assembly is
 * copied out raw rather than split into tokens.
 */
#include "device/effect/EffectText.h"

#include <cctype>
#include <cstdlib>

namespace {

// Each limit is tested before an entry is added, so 64 are accepted and the 65th fails.
constexpr size_t kMaxTechniques = 64;
constexpr size_t kMaxPasses = 64;

// Serves for one read: the cursor never goes back. It keeps references to the text and the error
// string, so both must outlive it, and the error must be empty at the start.
class EffectReader {
  public:
    EffectReader(const std::string& text, std::string& error) : text_(text), error_(error) {}

    bool read(EffectDescription& out) {
        for (;;) {
            std::string word = token();
            // Only the end of the text gives an empty token, and here, between constructs, it is a
            // proper ending. Keywords are matched in upper case only, so "technique" is refused as
            // an unknown declaration.
            if (word.empty())
                return error_.empty();
            if (word == "TECHNIQUE") {
                if (out.techniques.size() >= kMaxTechniques)
                    return fail("too many techniques");
                // The entry is added first and filled in place. The reference stays valid because
                // nothing inside technique() adds to this vector.
                out.techniques.emplace_back();
                if (!technique(out.techniques.back()))
                    return false;
            } else if (!declaration(word, out)) {
                return false;
            }
        }
    }

  private:
    bool fail(const std::string& why) {
        if (error_.empty())
            error_ = "effect line " + std::to_string(line_) + ": " + why;
        return false;
    }

    void skipBlanks() {
        while (at_ < text_.size()) {
            char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else if (text_.compare(at_, 2, "//") == 0) {
                // Stops at the newline without taking it, so that the branch above counts the
                // line.
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else {
                return;
            }
        }
    }

    // A word (letters, digits, '_', '.', '-' inside numbers) or one
    // punctuation character; empty at the end.
    std::string token() {
        skipBlanks();
        if (at_ >= text_.size())
            return {};
        size_t start = at_;
        auto wordChar = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
        };
        // A '-' can only open a word: "-1.5" is one token, but "a-b" gives "a" and then "-b".
        if (wordChar(text_[at_]) || text_[at_] == '-') {
            ++at_;
            while (at_ < text_.size() && wordChar(text_[at_]))
                ++at_;
        } else {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    // The token is used up even when it is the wrong one, which does no harm because a mismatch
    // ends the whole read.
    bool expect(const char* wanted) {
        std::string got = token();
        if (got != wanted)
            return fail(std::string("expected '") + wanted + "', found '" + got + "'");
        return true;
    }

    // Looking at the first character is enough, since the rest of a token can only be word
    // characters; a name may therefore contain dots. The empty token at the end of the text is no
    // name.
    static bool isName(const std::string& word) {
        return !word.empty() &&
               (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_');
    }

    bool declaration(const std::string& type, EffectDescription& out) {
        EffectParameter parameter;
        if (type == "TEXTURE")
            parameter.type = ParameterType::Texture;
        else if (type == "MATRIX")
            parameter.type = ParameterType::Matrix;
        else if (type == "VECTOR")
            parameter.type = ParameterType::Vector;
        else if (type == "DWORD")
            parameter.type = ParameterType::Dword;
        else
            return fail("unknown declaration '" + type + "'");
        parameter.name = token();
        if (!isName(parameter.name))
            return fail("bad parameter name '" + parameter.name + "'");
        // Names are compared with case, so "Tex" and "tex" are two parameters.
        for (const EffectParameter& known : out.parameters)
            if (known.name == parameter.name)
                return fail("parameter '" + parameter.name + "' declared twice");
        out.parameters.push_back(parameter);
        return expect(";");
    }

    bool technique(EffectTechnique& out) {
        out.name = token();
        if (!isName(out.name))
            return fail("bad technique name '" + out.name + "'");
        if (!expect("{"))
            return false;
        for (;;) {
            std::string word = token();
            if (word == "}")
                return true;
            // This also catches the end of the text, where the token is empty, so an unclosed
            // technique fails instead of looping.
            if (word != "PASS")
                return fail("expected 'PASS' or '}', found '" + word + "'");
            if (out.passes.size() >= kMaxPasses)
                return fail("too many passes");
            out.passes.emplace_back();
            if (!pass(out.passes.back()))
                return false;
        }
    }

    bool pass(EffectPass& out) {
        out.name = token();
        if (!isName(out.name))
            return fail("bad pass name '" + out.name + "'");
        if (!expect("{"))
            return false;
        for (;;) {
            std::string word = token();
            if (word == "}")
                return true;
            // An empty token fails here too, which ends the loop when a pass lacks its '}'.
            if (!isName(word))
                return fail("expected a state name, found '" + word + "'");
            if (!assignment(word, out))
                return false;
        }
    }

    // Called with '[' already taken, and takes the ']' itself. "7" gives 7, while "7a", "-1" and
    // "256" fail. The test for an empty string is needed because strtol would leave end at the
    // terminator and give 0.
    bool index(int& out) {
        std::string number = token();
        char* end = nullptr;
        long value = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0' || value < 0 || value > 255)
            return fail("bad index '" + number + "'");
        out = static_cast<int>(value);
        return expect("]");
    }

    bool assignment(const std::string& name, EffectPass& out) {
        // Noted before more tokens are read, so that it stays the line of the state's name even if
        // the value stands further down.
        int line = line_;
        if (name == "VertexShader" || name == "PixelShader")
            return shader(name == "VertexShader", out);
        // Stays -1 when no [n] is written. An ordinary state keeps that as its mark for no index,
        // while a constant binding refuses it.
        int stateIndex = -1;
        std::string next = token();
        if (next == "[") {
            if (!index(stateIndex))
                return false;
            next = token();
        }
        if (next != "=")
            return fail("expected '=' after '" + name + "', found '" + next + "'");
        const std::string prefix = "VertexShaderConstant";
        // The rest of the name is the register count: "VertexShaderConstant4[8]" passes on "4"
        // with first register 8. Plain "VertexShader" was already dealt with above by an exact
        // match.
        if (name.compare(0, prefix.size(), prefix) == 0)
            return constant(name.substr(prefix.size()), stateIndex, line, out);
        StateAssignment state;
        state.name = name;
        state.index = stateIndex;
        state.line = line;
        if (!value(state.value))
            return false;
        out.states.push_back(state);
        return expect(";");
    }

    // The caller has taken the '<'. Whether a parameter of this name was declared is not checked
    // here.
    bool parameterReference(std::string& name) {
        name = token();
        if (!isName(name))
            return fail("bad parameter reference '" + name + "'");
        return expect(">");
    }

    bool value(EffectStateValue& out) {
        std::string word = token();
        if (word == "<") {
            out.kind = EffectStateValue::Kind::Parameter;
            return parameterReference(out.text);
        }
        // Turns away words that open with '-' or '_', so negative numbers are no state values.
        if (word.empty() || !(std::isalnum(static_cast<unsigned char>(word[0]))))
            return fail("bad state value '" + word + "'");
        if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            char* end = nullptr;
            // Base 0 lets the prefix decide: "0x1F" is 31, "31" is 31 and "010" is octal, giving
            // 8. The range test matters where unsigned long is wider than 32 bits.
            unsigned long number = std::strtoul(word.c_str(), &end, 0);
            if (*end != '\0' || number > 0xFFFFFFFFul)
                return fail("bad number '" + word + "'");
            out.kind = EffectStateValue::Kind::Number;
            out.number = static_cast<uint32_t>(number);
            return true;
        }
        out.kind = EffectStateValue::Kind::Word;
        out.text = word;
        return true;
    }

    bool constant(const std::string& countText, int first, int line, EffectPass& out) {
        ConstantBinding binding;
        binding.line = line;
        binding.firstRegister = first;
        binding.registerCount = countText.empty() ? 1 : std::atoi(countText.c_str());
        // The count is one digit from 1 to 4, or 1 when left out. "5" and "12" fail, and so does
        // "x", which atoi turns into 0. A first register of -1 means the [n] was missing.
        if (first < 0 || countText.size() > 1 || binding.registerCount < 1 ||
            binding.registerCount > 4)
            return fail("bad constant binding 'VertexShaderConstant" + countText + "'");
        std::string word = token();
        if (word == "<") {
            if (!parameterReference(binding.parameter))
                return false;
        } else if (word == "{") {
            for (;;) {
                std::string number = token();
                // Drops the suffix of "1.0f", which strtof would leave unread. A lone "f" becomes
                // empty and is refused below, as is an empty list, whose '}' is read as a value.
                if (!number.empty() && number.back() == 'f')
                    number.pop_back();
                char* end = nullptr;
                float v = std::strtof(number.c_str(), &end);
                if (number.empty() || *end != '\0')
                    return fail("bad constant value '" + number + "'");
                // Sixteen floats fill four registers, the largest count allowed. Fewer or more
                // values than registerCount needs are not refused here.
                if (binding.values.size() >= 16)
                    return fail("too many constant values");
                binding.values.push_back(v);
                std::string separator = token();
                if (separator == "}")
                    break;
                if (separator != ",")
                    return fail("expected ',' or '}', found '" + separator + "'");
            }
        } else {
            return fail("expected a parameter or values, found '" + word + "'");
        }
        out.constants.push_back(binding);
        return expect(";");
    }

    // VertexShader = decl { } asm { ... };  PixelShader = asm { ... };
    bool shader(bool vertex, EffectPass& out) {
        if (!expect("="))
            return false;
        std::string word = token();
        // The declaration block is optional and must be empty. For a pixel shader "decl" is
        // refused as not being 'asm'.
        if (vertex && word == "decl") {
            if (!expect("{") || !expect("}"))
                return false;
            word = token();
        }
        if (word != "asm")
            return fail("expected 'asm', found '" + word + "'");
        if (!expect("{"))
            return false;
        // The cursor stands just behind the '{', so the search covers the raw body. The first '}'
        // ends it, even one within a comment in the assembly.
        size_t close = text_.find('}', at_);
        if (close == std::string::npos)
            return fail("shader assembly without its '}'");
        (vertex ? out.vertexShaderLine : out.pixelShaderLine) = line_;
        std::string assembly = text_.substr(at_, close - at_);
        // The body bypasses skipBlanks, so its newlines are counted here; otherwise later messages
        // would name lines too early. The shader's own starting line was stored before this count.
        for (char c : assembly)
            line_ += c == '\n';
        at_ = close + 1;
        (vertex ? out.vertexShader : out.pixelShader) = assembly.empty() ? " " : assembly;
        return expect(";");
    }

    const std::string& text_;
    std::string& error_;
    // Index of the next unread character. Whatever moves it past a newline must also raise line_,
    // which counts from 1.
    size_t at_ = 0;
    int line_ = 1;
};

} // namespace

// Both outputs are reset first, and the error has to be, since read() reports success by finding
// it empty. After a failure, out still holds whatever was read up to that point, so a caller
// should use it only on true.
bool parseEffectText(const std::string& text, EffectDescription& out, std::string& error) {
    out = EffectDescription{};
    error.clear();
    return EffectReader(text, error).read(out);
}
