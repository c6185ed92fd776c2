#pragma once

// The program's frame: init, then update and draw in turn until the quit
// flag is set, then shutdown.
class ApplicationFrame {
  public:
    ApplicationFrame();
    virtual ~ApplicationFrame();
    ApplicationFrame(const ApplicationFrame&) = delete;
    ApplicationFrame& operator=(const ApplicationFrame&) = delete;

    virtual void init() = 0;
    virtual void shutdown() = 0;
    virtual void draw() = 0;
    virtual void update() = 0;

    // A failing init is logged and ends the program without a frame; a
    // failure in a frame is logged and ends it too. Shutdown runs either way.
    void run();

    int quit = 0;
    static ApplicationFrame* instance;
};
