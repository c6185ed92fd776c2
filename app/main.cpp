#include "app/Application.h"
#include "app/Exception.h"
#include "app/Log.h"

#include <SDL/SDL.h>
#include <cstdio>

int main(int, char**) {
    try {
        Application application;
        application.run();
    } catch (const Exception& e) {
        // Without its settings the game cannot start; say why where the
        // player looks first.
        writeLog("%s\n", e.message());
        std::fprintf(stderr, "Dezzaro cannot start: %s\n", e.message());
        return 1;
    }
    return 0;
}
