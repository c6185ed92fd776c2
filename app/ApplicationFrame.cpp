/*
 * Runs the main loop and keeps a pointer to the latest frame object built.
 */
#include "app/ApplicationFrame.h"

#include "app/Exception.h"
#include "app/Log.h"

ApplicationFrame* ApplicationFrame::instance = nullptr;

ApplicationFrame::ApplicationFrame() {
    instance = this;
}

ApplicationFrame::~ApplicationFrame() {
    if (instance == this)
        instance = nullptr;
}

void ApplicationFrame::run() {
    try {
        init();
        while (!quit) {
            update();
            draw();
        }
    } catch (const Exception& e) {
        quit = 1;
        shutdown();
        writeLog("%s\n", e.message());
    }
    // Reached after a caught failure too, so shutdown must bear a second call.
    shutdown();
}
