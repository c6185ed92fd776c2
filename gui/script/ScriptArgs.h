#pragma once

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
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

    // Copied before the argument leaves the stack, which may free it. A
    // number reads as Lua writes it ("3", "0.5", "3.0"), but without Lua's
    // conversion, which allocates and so may raise a Lua error here.
    std::string string() {
        if (empty())
            return {};
        std::string value;
        if (lua_type(lua_, 1) == LUA_TSTRING) {
            size_t length = 0;
            const char* text = lua_tolstring(lua_, 1, &length);
            value.assign(text, length);
        } else if (lua_type(lua_, 1) == LUA_TNUMBER) {
            value = numberText();
        }
        lua_remove(lua_, 1);
        return value;
    }

  private:
    // The first argument, a number, as lua_tostring would write it.
    std::string numberText() const {
        char text[64];
        if (lua_isinteger(lua_, 1)) {
            std::snprintf(text, sizeof text, LUA_INTEGER_FMT,
                          static_cast<LUAI_UACINT>(lua_tointeger(lua_, 1)));
            return text;
        }
        std::snprintf(text, sizeof text - 2, LUA_NUMBER_FMT,
                      static_cast<LUAI_UACNUMBER>(lua_tonumber(lua_, 1)));
        if (text[std::strspn(text, "-0123456789")] == '\0')
            std::strcat(text, ".0"); // looks like an integer: Lua marks the float
        return text;
    }

    lua_State* lua_;
};
