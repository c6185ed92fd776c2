#pragma once

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <string>

// Reads a binding's arguments left to right: each from the bottom of the
// stack, which is then removed. A missing argument or a non-number reads as
// 0, a missing or non-string argument as "".
class ScriptArgs {
  public:
    explicit ScriptArgs(lua_State* lua) : lua_(lua) {}

    bool empty() const { return lua_gettop(lua_) == 0; }

    double number() {
        if (empty())
            return 0;
        const double value = lua_tonumber(lua_, 1);
        lua_remove(lua_, 1);
        return value;
    }

    // Out-of-range values saturate, NaN reads 0.
    float real() {
        const double value = number();
        if (std::isnan(value))
            return 0;
        return static_cast<float>(std::fmax(std::fmin(value, 3.0e38), -3.0e38));
    }

    // Truncated toward zero; out-of-range values saturate, NaN reads 0.
    int integer() {
        const double value = number();
        if (std::isnan(value))
            return 0;
        return static_cast<int>(std::fmax(std::fmin(std::trunc(value), INT_MAX), INT_MIN));
    }

    // Copied before the argument leaves the stack, which may free it.
    std::string string() {
        if (empty())
            return {};
        size_t length = 0;
        const char* text = lua_tolstring(lua_, 1, &length);
        std::string value = text ? std::string(text, length) : std::string();
        lua_remove(lua_, 1);
        return value;
    }

  private:
    lua_State* lua_;
};
