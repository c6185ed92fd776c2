/*
 * Turns a call to a built-in function of the shader language into assembly lines and returns the
 * name of the register that holds the result. expandIntrinsic finds the function in a table and
 * splits its arguments, then expand picks the routine for its kind. The routines fetch operands
 * first, take scratch registers from newTemporary and pass each instruction to emit in execution
 * order. Callers must go on with the returned name, since the result is not always in the
 * requested register d.
 */
#include "shaderlang/ExpressionCompiler.h"

#include "shaderlang/ShaderText.h"

#include <cstring>

// Functions that share a kind share the code that expands them and differ by the detail text of
// their table row. A new kind needs a case in expand, or its calls yield "null".
enum class IntrinsicKind {
    Sample,
    Binary,
    DotBx2,
    Lerp,
    Coord,
    Rsq,
    Normalise,
    Norme,
    Inv,
    Unary,
    Rejection,
    Floor,
    Series,
    Tangent,
    Arccosine,
    Sine,
    Interpolation,
    NormalInterpolation,
    MinMax,
};

struct ShaderIntrinsic {
    const char* name;
    std::size_t argumentCount;
    IntrinsicKind kind;
    const char* detail; // opcode, series constant, or the trigo_mod component of sin and cos
};

namespace {

using Kind = IntrinsicKind;

// In the order they are tried: a longer name before its prefix.
const ShaderIntrinsic kIntrinsics[] = {
    {"sample", 2, Kind::Sample, "texld"},
    {"mul_x2", 2, Kind::Binary, "mul_x2"},
    {"mul_sat", 2, Kind::Binary, "mul_sat"},
    {"mul", 2, Kind::Binary, "mul"},
    {"dot_sat", 2, Kind::Binary, "dp3_sat"},
    {"dotbx2", 2, Kind::DotBx2, "dp3"},
    {"dot", 2, Kind::Binary, "dp3"},
    {"lerp_sat", 3, Kind::Lerp, "lrp_sat"},
    {"lerp", 3, Kind::Lerp, "lrp"},
    {"coord", 1, Kind::Coord, "texcrd"},
    {"rsq", 1, Kind::Rsq, "rsq"},
    {"normalise", 1, Kind::Normalise, ""},
    {"norme", 1, Kind::Norme, ""},
    {"inv", 1, Kind::Inv, ""},
    {"lit", 1, Kind::Unary, "lit"},
    {"log2", 1, Kind::Unary, "log"},
    {"exp2", 1, Kind::Unary, "exp"},
    {"tgt", 2, Kind::Rejection, ""},
    {"floor", 1, Kind::Floor, ""},
    {"atan", 1, Kind::Series, "trigo_cst4"},
    {"tan", 1, Kind::Tangent, "trigo_cst3"},
    {"asin", 1, Kind::Series, "trigo_cst2"},
    {"sin", 1, Kind::Sine, "x"},
    {"acos", 1, Kind::Arccosine, "trigo_cst2"},
    {"cos", 1, Kind::Sine, "w"},
    {"interpolation", 5, Kind::Interpolation, ""},
    {"normal_interpolation", 5, Kind::NormalInterpolation, ""},
    {"max", 2, Kind::MinMax, "max"},
    {"min", 2, Kind::MinMax, "min"},
    {"sge", 2, Kind::Binary, "sge"},
};

char xyzwComponent(char c) {
    switch (c) {
    case 'r':
        return 'x';
    case 'g':
        return 'y';
    case 'b':
        return 'z';
    case 'a':
        return 'w';
    default:
        return c;
    }
}

} // namespace

// True means that a name matched, even when the arguments are too few; the error then goes to fail
// and result is "null". False means that e is no intrinsic call, and result is left alone.
bool ExpressionCompiler::expandIntrinsic(const std::string& e, const std::string& d,
                                         std::string& result) {
    for (const ShaderIntrinsic& intrinsic : kIntrinsics) {
        std::size_t length = std::strlen(intrinsic.name);
        // Only a call is an intrinsic; a name that merely begins like one is not.
        if (e.compare(0, length, intrinsic.name) != 0 || e.size() <= length || e[length] != '(') {
            continue;
        }
        // In "mul(a,b)" length is 3 and the bracket closes at 7, so the argument text is the 3
        // characters from index 4. If the bracket never closes, the rest of the text is taken.
        std::size_t close = matchingClose(e, length);
        std::string argumentText = e.substr(
            length + 1, close == std::string::npos ? std::string::npos : close - length - 1);
        std::vector<std::string> arguments = splitArguments(argumentText, intrinsic.argumentCount);
        if (arguments.size() < intrinsic.argumentCount) {
            fail(std::string(intrinsic.name) + " needs " + std::to_string(intrinsic.argumentCount) +
                 " arguments: '" + e + "'");
            result = "null";
        } else {
            result = expand(intrinsic, arguments, d);
        }
        return true;
    }
    return false;
}

// The name is resolved like one written in a script, so the spelling and the component layout must
// match the constants that the script parser adds: trigo_cst.y is pi/2, for example.
std::string ExpressionCompiler::constant(const char* name, char component) {
    return resolveOperand(name) + '.' + component;
}

// Sample returns its stage's register and Rsq a temporary; Rejection and MinMax return a temporary
// when an argument is not simple. The other kinds write d.
std::string ExpressionCompiler::expand(const ShaderIntrinsic& intrinsic,
                                       const std::vector<std::string>& arguments,
                                       const std::string& d) {
    const char* op = intrinsic.detail;
    switch (intrinsic.kind) {
    case Kind::Sample:
        return sampleLines(arguments);
    case Kind::Binary:
        return binaryLine(op, arguments, d, "");
    case Kind::DotBx2:
        return binaryLine(op, arguments, d, "_bx2");
    case Kind::Lerp:
        return lerpLine(op, arguments, d);
    case Kind::Coord:
        emit(op, {hasComponents(d) ? d : d + ".rgb", resolveOperand(arguments[0])});
        return d;
    case Kind::Rsq:
        return rsqLines(arguments[0], d);
    case Kind::Normalise:
    case Kind::Norme:
    case Kind::Inv:
        return lengthLines(intrinsic.kind, arguments[0], d);
    case Kind::Unary:
        emit(op, {d, intoDestination(arguments[0], d)});
        return d;
    case Kind::Rejection:
        return rejectionLines(arguments, d);
    case Kind::Floor:
        floorLines(intoDestination(arguments[0], d), newTemporary(), d);
        return d;
    case Kind::Series:
    case Kind::Arccosine:
        return seriesLines(op, intrinsic.kind == Kind::Arccosine, arguments[0], d);
    case Kind::Tangent:
        return tangentLines(op, arguments[0], d);
    // For sin and cos the detail names a component of trigo_mod: x is pi, and w is 3*pi/2, a
    // quarter turn more, because cos(v) = sin(v + pi/2).
    case Kind::Sine:
        sineLines(intoDestination(arguments[0], d), op[0], d);
        return d;
    case Kind::Interpolation:
    case Kind::NormalInterpolation:
        return interpolationLines(intrinsic.kind == Kind::NormalInterpolation, arguments, d);
    case Kind::MinMax:
        return minMaxLine(op, arguments, d);
    }
    return "null";
}

// The argument of a one-argument function that computes into D.
std::string ExpressionCompiler::intoDestination(const std::string& x, const std::string& d) {
    return isSimple(x) ? resolveOperand(x) : compileExpression(x, d);
}

// D when every argument is simple; otherwise a new temporary, so that D is
// not written while a compiled argument may still live in it.
std::string ExpressionCompiler::resultRegister(const std::vector<std::string>& arguments,
                                               const std::string& d) {
    for (const std::string& argument : arguments)
        if (!isSimple(argument))
            return newTemporary();
    return d;
}

// The stage has to be the literal text 0, 1 or 2, since it becomes the register number: sampling
// stage 1 writes and returns r1, whatever the destination of the statement.
std::string ExpressionCompiler::sampleLines(const std::vector<std::string>& arguments) {
    const std::string& stage = arguments[0];
    if (stage != "0" && stage != "1" && stage != "2") {
        fail("sample reads texture stage 0, 1 or 2, not '" + stage + "'");
        return "null";
    }
    std::string reg = "r" + stage;
    // The coordinate is fetched before the move, because the move may have to rename it, and both
    // come before texld overwrites the register.
    std::string coordinate = operand(arguments[1]);
    moveVariableOutOf(reg, coordinate);
    // Pixel shader 1.4 lets texld read its coordinate from an r register only after the phase
    // instruction, and a shader can have just one, so phase_ remembers it.
    if (coordinate.compare(0, 1, "r") == 0 && !phase_) {
        emit("phase", {});
        phase_ = true;
    }
    emit("texld", {reg, coordinate});
    return reg;
}

// texld writes the register of its stage. A variable written earlier that
// lives there moves to a register of its own first, for this statement and
// the rest of the shader; the coordinate follows it when it read it. Out
// stays: it is the shader's result, and r0 is stage 0's register.
void ExpressionCompiler::moveVariableOutOf(const std::string& reg, std::string& coordinate) {
    if (!pixelMode_ || reg == statementDestination_)
        return;
    for (std::size_t i = 0; i < variables_.size(); ++i) {
        if (variables_[i].reg != reg || !variables_[i].written || variables_[i].name == "Out")
            continue;
        std::string moved = newTemporary();
        emit("mov", {moved, reg});
        variables_[i].reg = moved;
        // Later statements take their temporaries above the moved register.
        std::size_t movedNumber = std::stoul(moved.substr(1));
        // Placeholder entries raise the size of variables_ above the moved number. With two
        // entries and a move to r3, r2 and r3 are added, which makes four.
        while (variables_.size() <= movedNumber)
            variables_.push_back({"", "r" + std::to_string(variables_.size())});
        if (registerBase(coordinate) == reg)
            coordinate = moved + registerComponents(coordinate);
        return;
    }
}

// Operands are fetched before the instruction, so any lines they need come first. The suffix goes
// on both sources: _bx2 maps 0 to 1 onto -1 to 1, so a stored 0.75 counts as 0.5.
std::string ExpressionCompiler::binaryLine(const char* op,
                                           const std::vector<std::string>& arguments,
                                           const std::string& d, const std::string& suffix) {
    std::string a = operand(arguments[0]);
    std::string b = operand(arguments[1]);
    emit(op, {d, a + suffix, b + suffix});
    return d;
}

// lrp takes the blend factor first and computes f*a + (1-f)*b: with f = 0.25, a = 8 and b = 4 the
// result is 2 + 3 = 5.
std::string ExpressionCompiler::lerpLine(const char* op, const std::vector<std::string>& arguments,
                                         const std::string& d) {
    std::string f = operand(arguments[0]);
    std::string a = operand(arguments[1]);
    std::string b = operand(arguments[2]);
    emit(op, {d, f, a, b});
    return d;
}

// rsq takes a single component, here w. The result is in t, while D may hold no more than the
// compiled argument.
std::string ExpressionCompiler::rsqLines(const std::string& argument, const std::string& d) {
    std::string x = intoDestination(argument, d);
    std::string t = newTemporary();
    emit("rsq", {t, swizzled(x, "w")});
    return t;
}

// normalise: v over its length; norme: the length; inv: one over it.
std::string ExpressionCompiler::lengthLines(IntrinsicKind kind, const std::string& argument,
                                            const std::string& d) {
    // For v = (3, 4, 0), dp3 puts 25 in t and the rsq makes it 0.2. inv stops there, normalise
    // multiplies to get (0.6, 0.8, 0), and norme takes the reciprocal to get 5. v is read again by
    // normalise, so the dot product needs its own register.
    std::string v = operand(argument);
    std::string t = newTemporary();
    emit("dp3", {t, v, v});
    if (kind == IntrinsicKind::Inv) {
        emit("rsq", {d, t + ".w"});
        return d;
    }
    emit("rsq", {t, t + ".w"});
    if (kind == IntrinsicKind::Normalise)
        emit("mul", {d, v, t});
    else
        emit("rcp", {d, t + ".w"});
    return d;
}

// a minus its part along b.
std::string ExpressionCompiler::rejectionLines(const std::vector<std::string>& arguments,
                                               const std::string& d) {
    // With a = (2, 3, 0) and b = (0, 1, 0), t is 3 and the result is a - 3b = (2, 0, 0). b is not
    // normalised here, so it must have length one for the result to be perpendicular to it.
    std::string a = operand(arguments[0]);
    std::string b = operand(arguments[1]);
    std::string t = newTemporary();
    std::string x = resultRegister(arguments, d);
    emit("dp3", {t, a, b});
    emit("mad", {x, "-" + t, b, a});
    return x;
}

// asin and atan; acos is pi/2 minus the asin series.
std::string ExpressionCompiler::seriesLines(const char* constantName, bool arccosine,
                                            const std::string& argument, const std::string& d) {
    std::string x = intoDestination(argument, d);
    std::string t = newTemporary();
    emit("mov", {t + ".x", componentOf(x, 'x')});
    // For acos the last term stays in t.x, because it still has to be subtracted from pi/2;
    // otherwise powerSeries writes D itself.
    powerSeries(t, constantName, d, arccosine);
    if (!arccosine)
        return d;
    std::string halfPi = constant("trigo_cst", 'y');
    // A destination that names components is written as it stands. A bare one gets the value in x,
    // which is then copied to yzw so that all four components hold it.
    if (hasComponents(d)) {
        emit("add", {d, halfPi, "-" + t + ".x"});
    } else {
        emit("add", {d + ".x", halfPi, "-" + t + ".x"});
        emit("mov", {d + ".yzw", d + ".x"});
    }
    return d;
}

// The argument is first brought into [-pi, pi).
std::string ExpressionCompiler::tangentLines(const char* constantName, const std::string& argument,
                                             const std::string& d) {
    std::string x = intoDestination(argument, d);
    std::string t = newTemporary();
    // Adding pi first and taking it away at the end centres the range on zero. For x = 4, (4 +
    // 3.1416) / 6.2832 is about 1.1366; the fraction 0.1366 times 6.2832, less 3.1416, is about
    // -2.283, which is 4 - 2*pi.
    emit("add", {t + ".x", componentOf(x, 'x'), constant("trigo_mod", 'x')});
    emit("mul", {t + ".x", t + ".x", constant("trigo_mod", 'y')});
    emit("expp", {t + ".y", t + ".x"});
    emit("mad", {t + ".x", t + ".y", constant("trigo_mod", 'z'), "-" + constant("trigo_mod", 'x')});
    powerSeries(t, constantName, d, false);
    return d;
}

// Two positions (or normals) blended by the weights c and d, then
// transformed by the matrix; normals keep w = 0.
std::string ExpressionCompiler::interpolationLines(bool normals,
                                                   const std::vector<std::string>& arguments,
                                                   const std::string& d) {
    // No argument is compiled here: each goes straight to resolveOperand, so it must already be a
    // plain operand.
    std::string a = resolveOperand(arguments[0]);
    std::string b = resolveOperand(arguments[1]);
    std::string c = resolveOperand(arguments[2]);
    std::string weight = resolveOperand(arguments[3]);
    std::string matrix = resolveOperand(arguments[4]);
    std::string t = newTemporary();
    if (!normals) {
        // The weights are used as given and not scaled to add up to one: values 8 and 4 with
        // weights 0.75 and 0.25 give 7.
        emit("mul", {t, a, c});
        emit("mad", {t, b, weight, t});
        emit("m4x4", {d, t, matrix});
        return d;
    }
    emit("mul", {t + ".xyz", a, c});
    emit("mad", {t + ".xyz", b, weight, t});
    // m3x3 yields only x, y and z, so w is set separately from trigo_cst.x, which is 0. The .w is
    // appended to d as it stands, so d has to be a bare register.
    emit("m3x3", {d, t, matrix});
    emit("mov", {d + ".w", constant("trigo_cst", 'x')});
    return d;
}

std::string ExpressionCompiler::minMaxLine(const char* op,
                                           const std::vector<std::string>& arguments,
                                           const std::string& d) {
    std::string a = operand(arguments[0]);
    std::string b = operand(arguments[1]);
    std::string x = resultRegister(arguments, d);
    emit(op, {x, a, b});
    return x;
}

// With T.x = u: u + K.x u^3 + K.y u^5 + K.z u^7 into D, or into T.x only.
void ExpressionCompiler::powerSeries(const std::string& t, const char* constantName,
                                     const std::string& d, bool lastIntoTemporary) {
    std::string tx = t + ".x";
    std::string ty = t + ".y";
    std::string tz = t + ".z";
    std::string tw = t + ".w";
    // The powers are built in place: y = u^2, z = u^3, w = u^5, then y becomes u^7. That last
    // product destroys u^2, so it must come after w is formed.
    emit("mul", {ty, tx, tx});
    emit("mul", {tz, ty, tx});
    emit("mul", {tw, tz, ty});
    emit("mul", {ty, tw, ty});
    // Each mad adds one term to the running sum, so u itself is lost. With the atan constants and
    // u = 0.5 the sum is 0.5 - 0.0417 + 0.0063 - 0.0011, about 0.4635.
    emit("mad", {tx, constant(constantName, 'x'), tz, tx});
    emit("mad", {tx, constant(constantName, 'y'), tw, tx});
    std::string k = constant(constantName, 'z');
    if (lastIntoTemporary) {
        emit("mad", {tx, k, ty, tx});
    } else if (hasComponents(d)) {
        emit("mad", {d, k, ty, tx});
    } else {
        emit("mad", {d + ".x", k, ty, tx});
        emit("mov", {d + ".yzw", d + ".x"});
    }
}

// expp leaves the fraction in T.y; the floor is x minus it.
void ExpressionCompiler::floorLines(const std::string& x, const std::string& t,
                                    const std::string& d) {
    std::string fraction = t + ".y";
    // A scalar x gives one floor, spread over a bare D. The fraction is never negative: 2.75 and
    // -1.25 both leave 0.75, which gives the floors 2 and -2.
    if (hasComponents(x)) {
        emit("expp", {fraction, x});
        if (hasComponents(d)) {
            emit("add", {d, "-" + fraction, x});
        } else {
            emit("add", {d + ".x", "-" + fraction, x});
            emit("mov", {d + ".yzw", d + ".x"});
        }
        return;
    }
    // Each written component of D gets the floor of the same component of x.
    std::string mask = hasComponents(d) ? registerComponents(d) : "xyzw";
    std::string base = registerBase(d);
    // expp handles one component at a time, so each gets its own pair of instructions and t.y is
    // reused. x may be D itself, since a component is overwritten only after its own value was
    // read.
    for (char component : mask) {
        std::string source = x + '.' + xyzwComponent(component);
        emit("expp", {fraction, source});
        emit("add", {base + '.' + component, "-" + fraction, source});
    }
}

// Reduces x to w in [-pi, pi), folds |w| into [0, pi/2] and sums the series
// up to the fifth power with the sign of w.
void ExpressionCompiler::sineLines(const std::string& x, char offsetComponent,
                                   const std::string& d) {
    std::string a = newTemporary();
    std::string b = newTemporary();
    auto ac = [&](char c) { return a + '.' + c; };
    auto bc = [&](char c) { return b + '.' + c; };
    std::string zero = constant("trigo_cst", 'x');
    std::string halfPi = constant("trigo_cst", 'y');
    std::string one = constant("trigo_cst", 'z');
    std::string pi = constant("trigo_cst", 'w');
    // x is read by this instruction alone, so it may share a register with D. sin(2) leaves w at
    // 2, while cos(0) gives w = pi/2, whose sine is 1.
    emit("add", {bc('x'), componentOf(x, 'x'), constant("trigo_mod", offsetComponent)});
    emit("mul", {bc('x'), bc('x'), constant("trigo_mod", 'y')});
    emit("expp", {ac('y'), bc('x')});
    emit("mad", {bc('w'), ac('y'), constant("trigo_mod", 'z'), "-" + constant("trigo_mod", 'x')});
    // Comparisons give 1 or 0 and serve as selectors in place of branches: with b.x = (w >= 0),
    // w*b.x - w*(1 - b.x) is |w|.
    emit("sge", {bc('x'), bc('w'), zero});
    emit("add", {ac('y'), one, "-" + bc('x')});
    emit("mul", {ac('x'), bc('w'), bc('x')});
    emit("mad", {ac('x'), "-" + bc('w'), ac('y'), ac('x')});
    // From pi/2 upwards, pi - |w| takes the place of |w|, as both have the same sine. A |w| of 2
    // becomes about 1.1416, where the short series is closer.
    emit("sge", {ac('y'), ac('x'), halfPi});
    emit("add", {ac('z'), pi, "-" + ac('x')});
    emit("add", {ac('w'), one, "-" + ac('y')});
    emit("mul", {bc('y'), ac('x'), ac('w')});
    emit("mad", {bc('y'), ac('z'), ac('y'), bc('y')});
    // b.x turns into the sign, 1 for w >= 0 and -1 below. This has to wait until |w| is done,
    // which needed the 0 or 1 value.
    emit("slt", {bc('z'), bc('w'), zero});
    emit("add", {bc('x'), bc('x'), "-" + bc('z')});
    emit("mul", {ac('x'), bc('y'), bc('y')});
    emit("mul", {ac('y'), ac('x'), bc('y')});
    emit("mul", {ac('z'), ac('x'), ac('y')});
    // trigo_cst2 holds 1/6 and 1/120 as positive numbers, so the cubic term is negated here. For
    // sin(2), folded to 1.1416, the sum is 1.1416 - 0.2480 + 0.0162 = 0.9098, against a true
    // 0.9093.
    emit("mad", {ac('x'), "-" + ac('y'), constant("trigo_cst2", 'x'), bc('y')});
    emit("mad", {ac('x'), ac('z'), constant("trigo_cst2", 'y'), ac('x')});
    if (hasComponents(d)) {
        emit("mul", {d, bc('x'), ac('x')});
    } else {
        emit("mul", {d + ".x", bc('x'), ac('x')});
        emit("mov", {d + ".yzw", d + ".x"});
    }
}
