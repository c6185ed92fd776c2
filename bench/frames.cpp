// Frame times of fixed scenes on OpenGL, measured the same way every time:
// the main menu, a throw in the orbit view with the dice in the hand, the
// top view over a full sheet, and the intro at mid-spin. Each scene runs in
// a process of its own (a fresh window and GL context) and prints
//   SCENE: mean frame ms X, p99 frame ms Y
// A frame is one update and draw of the game, present included, with the
// mouse moving; the first frames (uploads, shader builds) are not counted.
//
// It needs a display with room for its 1024 x 768 window:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_frames
#include "app/Application.h"
#include "app/Exception.h"
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "game/TableHeight.h"
#include "logo/LogoSequence.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: bench_frames [--frames N] [--scene menu|throw|sheet|intro] [--help]\n"
    "  --frames N  frames measured per scene (default 300), after 30 not counted\n"
    "  --scene S   run only that scene in this process (default: every scene, each\n"
    "              in a process of its own)\n";

const char* const kScenes[] = {"menu", "throw", "sheet", "intro"};
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kWarmUpFrames = 30;
constexpr float kLogoFrameMs = 16;

using Clock = std::chrono::steady_clock;

// Times `frames` calls of drawOne after the warm-up and prints the line.
void timeFrames(const char* scene, int frames, const std::function<void(int)>& drawOne) {
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        drawOne(frame);
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    Clock::time_point previous = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        drawOne(kWarmUpFrames + frame);
        const Clock::time_point now = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - previous).count());
        previous = now;
    }
    double sum = 0;
    for (double m : ms)
        sum += m;
    std::sort(ms.begin(), ms.end());
    const size_t p99 = static_cast<size_t>(std::ceil(0.99 * double(ms.size()))) - 1;
    std::printf("%s: mean frame ms %.2f, p99 frame ms %.2f\n", scene, sum / double(ms.size()),
                ms[p99]);
    std::fflush(stdout);
}

// A working folder whose data/ shows the build's data through links, with
// a config of our own: the game writes its config back at exit, and the
// player's must stay as it is.
fs::path makeWorkFolder() {
    char pattern[] = "/tmp/bench_frames.XXXXXX";
    if (!mkdtemp(pattern))
        return {};
    const fs::path work = pattern;
    fs::create_directory(work / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(DEZZARO_BUILD_DIR "/data"))
        if (entry.path().filename() != "config.ini")
            fs::create_symlink(entry.path(), work / "data" / entry.path().filename());
    // One human player over five columns, in silence.
    std::ofstream(work / "data" / "config.ini")
        << "*SCREEN_X " << kWidth << "\n*SCREEN_Y " << kHeight
        << "\n*MUSIC 0\n*SOUND 0\n*NBPLAYER 1\n*COEFF 0\n*NBCOLUMN 5\n"
           "*IDCOL1 0\n*IDCOL2 1\n*IDCOL3 2\n*IDCOL4 3\n*IDCOL5 4\n*CTRL_1 0\n";
    return work;
}

SDL_Event mouseMotion(int frame) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    const double turn = frame * 0.05;
    event.motion.x = static_cast<Uint16>(kWidth / 2 + 300 * std::cos(turn));
    event.motion.y = static_cast<Uint16>(kHeight / 2 + 250 * std::sin(turn));
    return event;
}

SDL_Event leftButton(Uint8 type, int x = 0, int y = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

SDL_Event leftClick() {
    return leftButton(SDL_MOUSEBUTTONDOWN);
}

// Frames drawn for that long, so that the menus' animations run their course.
void runFor(Application& app, int milliseconds) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        app.update();
        app.draw();
    }
}

// A click on a point of the menus, as the player gives it.
void clickMenuAt(Application& app, int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<Uint16>(x);
    motion.motion.y = static_cast<Uint16>(y);
    app.handleEvent(motion);
    runFor(app, 100);
    app.handleEvent(leftButton(SDL_MOUSEBUTTONDOWN, x, y));
    app.handleEvent(leftButton(SDL_MOUSEBUTTONUP, x, y));
    runFor(app, 1000);
}

// From the main menu into a game through Play and Start, so that the game's
// own panels replace the menus.
void startGame(Application& app) {
    runFor(app, 1500);
    clickMenuAt(app, 511, 259);
    clickMenuAt(app, 790, 684);
}

// The dice thrown and come to rest, so that the next click reads them.
void settleDice(Application& app) {
    app.handleEvent(leftClick());
    for (int die = 0; die < kDiceCount; ++die) {
        RigidBody& body = app.table.bodies[die];
        body.position = {0.03f * float(die - 2), kFeltHeight + kDieHalfExtent,
                         0.02f * float(die % 2)};
        body.velocity = body.angularVelocity = {};
        body.orientation = {1, 0, 0, 0};
    }
    app.flow.gameUpdate(DiceThrow::kRestSpanMs + DiceThrow::kStepMs);
    app.handleEvent(leftClick());
}

// Every category of every column scored except the last, then a throw to
// choose for: the top view with the whole sheet written.
void fillSheet(Application& app) {
    GameState game = app.flow.game();
    ScoreSheet& sheet = game.players[0].sheet;
    for (int column = 0; column < game.settings.columnCount; ++column)
        for (int cell = 0; cell < CellYam; ++cell)
            sheet.cells[column][cell] = cell + 10 * column;
    updateTotals(game);
    app.flow.model().restore(game);
    settleDice(app);
}

// Brings the application from the main menu to the scene; false when the
// game could not be started.
bool prepareScene(Application& app, const char* scene) {
    if (std::strcmp(scene, "menu") == 0)
        return true;
    startGame(app);
    if (app.screens.state() != AppState::Game) {
        std::fprintf(stderr, "bench_frames: Play and Start did not begin a game\n");
        return false;
    }
    if (std::strcmp(scene, "sheet") == 0)
        fillSheet(app);
    return true;
}

int runGameScene(const char* scene, int frames) {
    const fs::path work = makeWorkFolder();
    if (work.empty() || chdir(work.c_str()) != 0) {
        std::fprintf(stderr, "bench_frames: no working folder under /tmp\n");
        return 1;
    }
    int status = 0;
    try {
        Application app;
        app.showTitle = false;
        app.screens.show(AppState::Menu); // no intro
        app.init();
        if (app.renderer.screenWidth() != kWidth || app.renderer.screenHeight() != kHeight) {
            std::fprintf(stderr, "bench_frames: no %d x %d window (%d x %d)\n", kWidth, kHeight,
                         app.renderer.screenWidth(), app.renderer.screenHeight());
            status = 1;
        } else if (!prepareScene(app, scene)) {
            status = 1;
        } else {
            timeFrames(scene, frames, [&app](int frame) {
                app.handleEvent(mouseMotion(frame));
                app.update();
                app.draw();
            });
        }
        app.shutdown();
    } catch (const Exception& e) {
        std::fprintf(stderr, "bench_frames: %s\n", e.message());
        status = 1;
    }
    fs::remove_all(work);
    return status;
}

int runIntro(int frames) {
    if (chdir(DEZZARO_BUILD_DIR) != 0)
        return 1;
    GlDevice device;
    Renderer renderer(device);
    renderer.fullScreen = false;
    if (renderer.createDevice(kWidth, kHeight, 2) != 1) {
        std::fprintf(stderr, "bench_frames: no GL window of %d x %d\n", kWidth, kHeight);
        return 1;
    }
    TextureManager textures(renderer);
    LogoSequence logo(renderer);
    std::srand(3);
    logo.setup();
    while (logo.angle() > LogoSequence::kStartAngle / 2)
        logo.frame(kLogoFrameMs, false);
    // A step of 0 holds the picture at mid-spin, the heaviest of the sequence.
    timeFrames("intro", frames, [&logo](int) { logo.frame(0, false); });
    logo.teardown();
    return 0;
}

int runScene(const char* scene, int frames) {
    return std::strcmp(scene, "intro") == 0 ? runIntro(frames) : runGameScene(scene, frames);
}

// Each scene in a child process, one after the other. The display stays
// open meanwhile: a server started for this run alone would otherwise reset
// when a scene closes its window, and refuse the next.
int runEveryScene(const char* self, int frames) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "bench_frames: no display: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    const std::string frameCount = std::to_string(frames);
    for (const char* scene : kScenes) {
        const pid_t child = fork();
        if (child == 0) {
            execl(self, self, "--frames", frameCount.c_str(), "--scene", scene,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int childStatus = 0;
        if (child < 0 || waitpid(child, &childStatus, 0) < 0 || !WIFEXITED(childStatus) ||
            WEXITSTATUS(childStatus) != 0) {
            std::fprintf(stderr, "bench_frames: scene %s failed\n", scene);
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}

int usageError(const char* message, const char* value) {
    std::fprintf(stderr, "bench_frames: %s %s\n%s", message, value, kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 300;
    const char* scene = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((option != "--frames" && option != "--scene") || i + 1 == argc)
            return usageError("bad option", argv[i]);
        const char* value = argv[++i];
        if (option == "--frames") {
            char* end = nullptr;
            const long count = std::strtol(value, &end, 10);
            if (*end != '\0' || count < 1 || count > 100000)
                return usageError("bad frame count", value);
            frames = static_cast<int>(count);
        } else if (std::find_if(std::begin(kScenes), std::end(kScenes), [value](const char* s) {
                       return std::strcmp(s, value) == 0;
                   }) == std::end(kScenes)) {
            return usageError("unknown scene", value);
        } else {
            scene = value;
        }
    }
    // The audio device stays out of the timings.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!scene)
        return runEveryScene("/proc/self/exe", frames);
    return runScene(scene, frames);
}
