// dezzaro-menu-lint [DATA_DIR]
//
// Runs the menu script and the texts file of DATA_DIR (default: data)
// without a window and lists the problems a menu author or a translator
// should fix. Exits 0 when there is none, 1 otherwise, 2 on bad usage.
#include "MenuLint.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

void usage(FILE* stream) {
    std::fputs("usage: dezzaro-menu-lint [DATA_DIR]\n"
               "Checks DATA_DIR/menu.lub and DATA_DIR/menu.txt (default DATA_DIR: data).\n",
               stream);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        usage(stderr);
        return 2;
    }
    return lintMenu(argc == 2 ? argv[1] : "data", std::cout) == 0 ? 0 : 1;
}
