// Plays human throws exactly as the game does and prints settle times, the
// dice that went wrong, the face histogram with its fairness test, and the
// time a world step takes. To show that dice are read only once they are
// truly at rest, each throw's world rolls on for a while after the reading
// (the game itself freezes them) and the faces up then are compared with the
// ones read. The same seed prints the same figures, apart from
// the step time. Each world step covers 16 ms of game time whatever the
// frame time; the step time is the time of a frame over the steps it took.
#include "SimOptions.h"
#include "ThrowStatistics.h"

#include "game/DiceFlick.h"
#include "game/DiceThrow.h"
#include "game/GameScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>

namespace {

constexpr float kGameMsLimit = 20000;
constexpr int kMinShakeFrames = 10;
constexpr int kMaxShakeFrames = 60;
constexpr float kTableRadiusSquared = 0.012f;
// How long the dice roll on after their faces were read.
constexpr float kAfterReadingMs = 2000;

const char* const kUsage =
    "usage: dezzaro-dicesim [--throws N] [--seed S] [--frame-ms F] [--jitter-ms LO,HI]\n"
    "                       [--flick DX,DY,MS]\n"
    "  --throws N         throws to play (default 1000)\n"
    "  --seed S           seed of the frame times and shake lengths (default 1)\n"
    "  --frame-ms F       steady frames of F ms, 4 to 200 (default 16)\n"
    "  --jitter-ms LO,HI  frames drawn evenly from LO to HI ms, HI up to 200\n"
    "  --flick DX,DY,MS   throw with the pointer moved DX,DY pixels (y down) in MS ms\n"
    "                     up to the release, at the game's first view (default: a click)\n";

// The velocity a scripted flick gives the dice: a straight motion at an even
// pace, released where it ends, seen from the orbit view's first angle.
Vector3 scriptedFlick(const SimOptions& options) {
    if (options.flickMs <= 0)
        return {};
    PointerTrail trail;
    trail.start(0, 0, 0);
    trail.moveTo(options.flickMs, options.flickDx, options.flickDy);
    const Vector3 eyeToTable = Vector3{} - GameScreen::kCameraOffset;
    return flickVelocity(trail.velocityAt(options.flickMs), tableAxesOf(normalized(eyeToTable)));
}

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const RigidBody& body) {
    const Quaternion& q = body.orientation;
    return finite(body.position) && finite(body.velocity) && finite(body.angularVelocity) &&
           std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

bool offTable(const RigidBody& body) {
    Vector3 p = body.position;
    return p.x * p.x + p.z * p.z > kTableRadiusSquared || p.y < 0;
}

class Simulation {
  public:
    explicit Simulation(const SimOptions& options)
        : options_(options), random_(options.seed), throw_(*world_, pointers_, state_),
          flick_(scriptedFlick(options)) {
        for (RigidBody& die : dice_)
            setUpDieBody(die);
    }

    void playThrow(ThrowStatistics& stats) {
        bool wentOff[kDiceCount] = {}, wentNonFinite[kDiceCount] = {};
        throw_.diceInHand(false);
        int shakeFrames =
            std::uniform_int_distribution<int>(kMinShakeFrames, kMaxShakeFrames)(random_);
        for (int frame = 0; frame < shakeFrames; ++frame)
            throw_.throwStep(nextFrameMs());
        throw_.releaseDice(flick_);
        float gameMs = 0;
        bool moving = true;
        while (moving && gameMs <= kGameMsLimit) {
            float frameMs = nextFrameMs();
            auto start = std::chrono::steady_clock::now();
            int steps = throw_.throwStep(frameMs);
            auto end = std::chrono::steady_clock::now();
            if (steps > 0)
                stats.addStepMicroseconds(
                    std::chrono::duration<float, std::micro>(end - start).count() / float(steps));
            gameMs += frameMs;
            for (int die = 0; die < kDiceCount; ++die) {
                wentOff[die] = wentOff[die] || offTable(dice_[die]);
                wentNonFinite[die] = wentNonFinite[die] || !finite(dice_[die]);
            }
            moving = throw_.diceMoving();
        }
        if (moving)
            stats.addUnsettled();
        else
            stats.addSettled(gameMs);
        for (int& face : state_.face)
            face = 0; // a die on an edge keeps this
        int read[kDiceCount];
        throw_.readFaces(read);
        for (int die = 0; die < kDiceCount; ++die) {
            if (read[die] == 0)
                stats.addCocked();
            else
                stats.addFace(read[die]);
            if (wentOff[die])
                stats.addOffTable();
            if (wentNonFinite[die])
                stats.addNonFinite();
        }
        if (!moving && facesChangeLater(read))
            stats.addFacesChangedAfterReading();
    }

  private:
    // Steps the world on, unfrozen, and reads the faces again.
    bool facesChangeLater(const int (&read)[kDiceCount]) {
        for (float gameMs = 0; gameMs < kAfterReadingMs;)
            gameMs += float(throw_.throwStep(nextFrameMs())) * DiceThrow::kStepMs;
        int again[kDiceCount];
        throw_.readFaces(again);
        return !std::equal(std::begin(read), std::end(read), std::begin(again));
    }

    float nextFrameMs() {
        if (options_.frameMsLow == options_.frameMsHigh)
            return options_.frameMsLow;
        return std::uniform_real_distribution<float>(options_.frameMsLow,
                                                     options_.frameMsHigh)(random_);
    }

    SimOptions options_;
    std::mt19937 random_;
    std::unique_ptr<PhysicsWorld> world_ = std::make_unique<PhysicsWorld>();
    RigidBody dice_[kDiceCount];
    RigidBody* pointers_[kDiceCount] = {&dice_[0], &dice_[1], &dice_[2], &dice_[3], &dice_[4]};
    DiceState state_;
    DiceThrow throw_;
    Vector3 flick_;
};

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!parseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "dezzaro-dicesim: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The throw draws its spin jitter from the C generator, as in the game.
    std::srand(unsigned(options.seed));
    auto simulation = std::make_unique<Simulation>(options);
    ThrowStatistics stats;
    for (long i = 0; i < options.throws; ++i)
        simulation->playThrow(stats);
    stats.print(stdout, options.throws);
    return 0;
}
