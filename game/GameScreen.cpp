/*
 * Draws the table, the dice and the rows over them for each frame, and finds the die under a
 * click. The flow's state is first read into a ScreenTurn, which decides between a side view that
 * follows a throw and a view from straight above. Either view draws the scene before the caller's
 * background, and the flat rows, marks and numbers come last. The top view leaves its eye and
 * matrix in members, and picking and pixel positions rely on them afterwards, so they answer for
 * the latest top view drawn.
 */
#include "game/GameScreen.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/texture/TextureManager.h"
#include "game/DieShadow.h"
#include "game/GameFlow.h"
#include "game/GameScenes.h"
#include "game/MenuElements.h"
#include "game/TableCover.h"

#include <algorithm>
#include <cmath>

// orbitView turns this by pitch and yaw about the world origin to place the eye, so its length,
// about 0.30, is the eye's distance from the origin at every angle.
const Vector3 GameScreen::kCameraOffset{0.25f, 0.17f, 0};

namespace {

// An orthographic view 0.4667 wide and 0.35 high, depth 0.01 to 2.
Matrix4 topProjection() {
    // The scales are 2 / 0.4667 = 30/7 and 2 / 0.35 = 40/7. A depth z becomes (100z - 1) / 199,
    // which is 0 at 0.01 and 1 at 2.
    const float values[16] = {30.0f / 7,    0, 0, 0, 0,           40.0f / 7, 0, 0, 0, 0,
                              100.0f / 199, 0, 0, 0, -1.0f / 199, 1};
    Matrix4 m;
    m.set(values);
    return m;
}

// The width topProjection shows, 2 / (30/7). topView turns a share of the screen into world units
// with it, so the two must change together.
constexpr float kTopWidth = 0.46666667f;
constexpr float kTopEyeHeight = 1;

// The angle (degrees) of the turn between two views' rotations.
float turnBetween(const Matrix4& a, const Matrix4& b) {
    float trace = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            trace += a.m[row][column] * b.m[row][column];
    // The trace of the turn from one rotation to the other is 1 + 2 cos(angle): a quarter turn
    // sums to 1 and gives acos(0) = 90. Rounding can push the cosine slightly past 1, where acos
    // has no result, hence the clamp.
    return std::acos(std::clamp((trace - 1) / 2, -1.0f, 1.0f)) * kRadiansToDegrees;
}

} // namespace

ScreenTurn screenTurnOf(const GameFlow& flow) {
    ScreenTurn turn;
    turn.computerTurn = flow.computerPlaying();
    turn.humanThrowing = flow.phase() == TurnPhase::Throw && !turn.computerTurn;
    turn.computerDiceFlying = flow.computerDiceFlying();
    turn.coefficientPhase = flow.coefficientPhase();
    turn.throwsLeft = flow.game().throwsLeft;
    turn.columnCount = flow.game().settings.columnCount;
    // The dice are numbered only while a human has still to choose a cell; otherwise numberedCount
    // keeps its initial value.
    if (!turn.computerTurn && flow.phase() == TurnPhase::Choose && !flow.cellChosen())
        turn.numberedCount = flow.numberedDice(turn.numberedDice);
    std::copy(flow.hintMarks().dice, flow.hintMarks().dice + kDiceCount, turn.hintedDice);
    return turn;
}

GameScreen::GameScreen(Renderer& renderer, GameScenes& scenes, RigidBody* const (&dice)[kDiceCount],
                       const DiceState& state)
    : renderer_(renderer), scenes_(scenes), state_(state) {
    // Only pointers to the bodies are kept, so the bodies must live as long as the screen draws or
    // picks.
    for (int die = 0; die < kDiceCount; ++die)
        dice_[die] = dice[die];
}

void GameScreen::setFacePictures(const int (&slots)[6]) {
    // The picture of face 1 sits at index 0; drawHeldRow looks it up with face - 1.
    for (int face = 0; face < 6; ++face)
        facePictures_[face] = slots[face];
}

void GameScreen::drawGameScreen(const ScreenTurn& turn, int mouseX, int mouseY,
                                const std::function<void()>& drawBehind) {
    // A throw is followed from the side, the computer's as well as a human's.
    const bool fromTheSide = turn.humanThrowing || turn.computerDiceFlying;
    // Copied before orbitView replaces it: this is still the view of the frame before, which
    // lowestSkyPastTable compares with the new one.
    const Matrix4 skyView = sceneView_;
    lowestSkyShown_ = -90;
    if (fromTheSide) {
        orbitView(turn);
        lowestSkyShown_ = lowestSkyPastTable(skyView);
    } else {
        topView(turn, mouseX, mouseY);
    }
    // tableFillsTopView reads the eye topView has just set, so it can only be asked after that
    // call.
    if (drawBehind && (fromTheSide || !tableFillsTopView()))
        drawBehind();
    thrownRowShown_ = thrownRowShows(turn);
    if (thrownRowShown_)
        drawThrownRow();
    if (!turn.coefficientPhase)
        drawHeldRow();
    drawHintMarks(turn);
    if (!turn.humanThrowing)
        drawDiceNumbers(turn);
}

void GameScreen::orbitView(const ScreenTurn& turn) {
    // The focal length grows with the width, so the view spans the same horizontal angle on every
    // screen: a width of 1024 gives 640.
    renderer_.focal = static_cast<float>(renderer_.screenWidth() * 500 / 800);
    renderer_.nearPlane = 0.01f;
    renderer_.farPlane = 100;
    renderer_.setProjection();
    Matrix4 r;
    r.rotateAxis(0, 0, 1, -pitch);
    r.rotateAxis(0, 1, 0, yaw);
    cameraPosition_ = transformPoint(kCameraOffset, r);
    viewingDirection_ = normalized(cameraTarget - cameraPosition_);
    // World up must come out at the top of the screen.
    sceneView_.lookAlong(cameraPosition_, viewingDirection_, 0, {0, 1, 0});
    renderer_.setView(sceneView_);
    renderer_.setState(StateCategory::Depth, StateSetting::On);
    renderer_.setState(StateCategory::Lighting, StateSetting::On);
    renderer_.setState(StateCategory::Specular, StateSetting::On);
    setLights();

    // The tray first, so that the shadows fall on it; the table far below
    // last.
    Matrix4 identity;
    scenes_.decor.world = identity;
    for (int object = GameScenes::kRim; object < scenes_.decor.objectCount(); ++object)
        scenes_.decor.drawObject(object);
    drawShadows(turn.coefficientPhase);
    // drawShadows leaves the depth state off, and the dice and the table after them need it on.
    renderer_.setState(StateCategory::Depth, StateSetting::On);
    renderer_.setState(StateCategory::Lighting, StateSetting::On);
    renderer_.setState(StateCategory::Specular, StateSetting::Off);
    drawDice(turn.coefficientPhase);
    scenes_.decor.drawObject(GameScenes::kTable);
}

// Gives the elevation in degrees below which the table hides the sky. If the table hides
// everything from 30 degrees below the horizon and the view has turned by 2 since the last frame,
// the result is -32. With no whole flat table top, or no hidden part, -90 leaves no sky out.
float GameScreen::lowestSkyPastTable(const Matrix4& skyView) {
    const std::optional<TableTop>& top = scenes_.tableTop;
    const float hiddenBelow = top ? tableHidesBelow(*top, cameraPosition_) : 0;
    if (hiddenBelow <= 0)
        return -90;
    // The sky follows the view of the frame before; a turn since then moves
    // it against the table by as much.
    return -hiddenBelow - turnBetween(skyView, sceneView_);
}

bool GameScreen::tableFillsTopView() {
    const Matrix4 projection = topProjection();
    // One over each scale is half the visible extent: about 0.233 to either side of the eye in x
    // and 0.175 in z.
    const float halfWidth = 1 / projection.m[0][0], halfHeight = 1 / projection.m[1][1];
    return scenes_.tableTop &&
           tableCoversRectangle(*scenes_.tableTop, topEye_.x - halfWidth, topEye_.x + halfWidth,
                                topEye_.z - halfHeight, topEye_.z + halfHeight);
}

void GameScreen::topView(const ScreenTurn& turn, int mouseX, int mouseY) {
    renderer_.setProjectionMatrix(topProjection());
    int width = renderer_.screenWidth();
    // Puts the world origin in the middle of the width left beside the last 125 + 40 * columnCount
    // pixels. At width 800 with 3 columns the centre is 522, the eye moves about 0.071 along +x,
    // and the origin appears at pixel 278.
    float centre = static_cast<float>((width + 125 + 40 * turn.columnCount) >> 1);
    topEye_ = {(centre / static_cast<float>(width) - 0.5f) * kTopWidth, kTopEyeHeight, 0};
    // Looking straight down, world +x must run to the right of the screen.
    sceneView_.lookAlong(topEye_, {0, -1, 0}, 0, {0, 0, -1});
    renderer_.setView(sceneView_);
    // The table is drawn in its own order, untested, but its depth is
    // written, so that the sky drawn behind it later fills nothing here.
    renderer_.setState(StateCategory::Depth, StateSetting::On);
    renderer_.setState(StateCategory::Depth, StateSetting::DepthAlways);
    renderer_.setState(StateCategory::Lighting, StateSetting::On);
    renderer_.setState(StateCategory::Specular, StateSetting::Off);
    // Kept for topViewPixel and pickTableDie, which run when the device may hold other matrices.
    topViewMatrix_ = renderer_.device().transform(TransformType::View);
    mouseWorldPoint_ = renderer_.unproject(static_cast<float>(mouseX), static_cast<float>(mouseY));
    setLights();
    scenes_.decor.world = Matrix4{};
    scenes_.decor.draw();
    // The usual comparison is put back before depth goes off, or the next drawing to switch it on
    // could still pass every pixel.
    renderer_.setState(StateCategory::Depth, StateSetting::DepthLessEqual);
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
    // With 3 throws left this view shows neither dice nor shadows; the side view draws them
    // whatever the count.
    if (turn.throwsLeft != 3) {
        drawShadows(turn.coefficientPhase);
        drawDice(turn.coefficientPhase);
    }
}

void GameScreen::setLights() {
    renderer_.setPointLight(0, 300, 1000, 0, 1, 1, 1, 0, 1e6f);
    renderer_.setPointLight(1, -300, 1000, 0, 1, 1, 1, 0, 1e6f);
    renderer_.enableLight(0);
    renderer_.enableLight(1);
    // The lights stand high above: the scene's own ambient shows the sides.
    const float* a = scenes_.decor.ambient;
    renderer_.setAmbient(a[0], a[1], a[2]);
}

// In the coefficient phase only die 0 can be on the table. Otherwise this is the exact opposite of
// heldRowDie's test, so a die appears either here or in the held row, never in both.
bool GameScreen::onTable(int die, bool coefficientPhase) const {
    if (coefficientPhase && die > 0)
        return false;
    return state_.inPlay[die] && !state_.held[die];
}

void GameScreen::drawShadows(bool coefficientPhase) {
    MeshData* mesh = scenes_.dieMesh();
    renderer_.setState(StateCategory::Culling, StateSetting::CullCounterClockwise);
    if (!mesh)
        return;
    mesh->flags |= MeshData::kDrivenByBody;
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
    renderer_.setState(StateCategory::Depth, StateSetting::DepthWriteOff);
    for (int die = 0; die < kDiceCount; ++die) {
        if (!onTable(die, coefficientPhase))
            continue;
        // All dice share one mesh, so each die's body is copied into it before its shadows are
        // drawn.
        mesh->body = *dice_[die];
        const float opacity = dieShadowOpacity(dice_[die]->position.y);
        if (opacity <= 0)
            continue;
        // One shadow for each of the two lights setLights places.
        drawPlanarShadow(renderer_, 0, *mesh, 0, 1, 0, 0, opacity);
        drawPlanarShadow(renderer_, 1, *mesh, 0, 1, 0, 0, opacity);
    }
}

void GameScreen::drawDice(bool coefficientPhase) {
    const float* a = scenes_.dice.ambient;
    renderer_.setAmbient(a[0], a[1], a[2]);
    for (int die = 0; die < kDiceCount; ++die) {
        if (!onTable(die, coefficientPhase))
            continue;
        scenes_.dice.world = dice_[die]->worldMatrix();
        scenes_.dice.draw();
    }
    scenes_.dice.world = Matrix4{};
}

// Finds the die in a place of the held row by counting down slot over the dice that are out of
// play or held. With dice 1 and 3 in the row, slot 1 passes die 1 and returns die 3; slot 2 finds
// none and returns -1, which ends the loops that draw and pick the row.
int GameScreen::heldRowDie(int slot, bool coefficientPhase) const {
    if (coefficientPhase || slot < 0)
        return -1;
    for (int die = 0; die < kDiceCount; ++die)
        if (!state_.inPlay[die] || state_.held[die])
            if (slot-- == 0)
                return die;
    return -1;
}

void GameScreen::drawHeldRow() {
    TextureManager* textures = renderer_.textures();
    renderer_.setState(StateCategory::Culling, StateSetting::CullCounterClockwise);
    renderer_.setState(StateCategory::Blending, StateSetting::BlendAlpha);
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
    // The row starts 100 pixels from the right edge and grows to the left. pickHeldDie repeats
    // these distances, so a change here must be made there too.
    float x = static_cast<float>(renderer_.screenWidth() - 100);
    float y = static_cast<float>(renderer_.screenHeight() - 75);
    for (int slot = 0, die; (die = heldRowDie(slot)) != -1; ++slot) {
        int face = state_.face[die];
        // Other face values would index outside the six pictures.
        if (textures && face >= 1 && face <= 6)
            textures->bindTexture(facePictures_[face - 1]);
        // A die held before the latest throw is locked: it is shaded, since
        // it can no longer be freed.
        float shade = state_.inPlay[die] ? 1.0f : kLockedShade;
        renderer_.drawSpriteRGBA(x, y, kHeldSize, kHeldSize, 0, 0, 1, 1, shade, shade, shade * 1.2f,
                                 1);
        x -= kHeldStep;
    }
    renderer_.setState(StateCategory::Blending, StateSetting::Off);
    renderer_.setState(StateCategory::Culling, StateSetting::CullClockwise);
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
}

void GameScreen::topViewPixel(const Vector3& p, float& x, float& y) const {
    // A point is a row vector here, so the view comes first and the projection second. The eye's
    // own axis gives clip 0, 0 and so the middle of the screen; y is turned over because pixel
    // rows run downwards.
    Matrix4 all = topViewMatrix_ * topProjection();
    float clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = p.x * all.m[0][c] + p.y * all.m[1][c] + p.z * all.m[2][c] + all.m[3][c];
    x = (clip[0] / clip[3] + 1) * 0.5f * static_cast<float>(renderer_.screenWidth());
    y = (1 - clip[1] / clip[3]) * 0.5f * static_cast<float>(renderer_.screenHeight());
}

void GameScreen::updateMarker(GuiElement* marker, bool computerTurn, float frameMs) {
    // The remainder keeps the clock within one period, and the marker shows in its second half.
    // The clock also runs on a human's turn, when the marker stays hidden.
    gameClockMs_ = std::fmod(gameClockMs_ + frameMs, kMarkerPeriod);
    setVisible(marker, computerTurn && gameClockMs_ > kMarkerPeriod / 2);
}

int GameScreen::pickTableDie(int x, int y) {
    // The thrown row is drawn over the table, so it gets the click first.
    int inRow = thrownRowDieAt(x, y);
    if (inRow != -1)
        return inRow;
    MeshData* mesh = scenes_.dieMesh();
    if (!mesh)
        return -1;
    // The click's own point: the mouse may have moved since the last frame,
    // and the menus have drawn through other matrices since.
    mouseWorldPoint_ =
        unprojectThrough(topProjection(), topViewMatrix_, renderer_.screenWidth(),
                         renderer_.screenHeight(), static_cast<float>(x), static_cast<float>(y));
    // Straight down through that point of the top view, the view the player
    // clicks in; the highest die hit is the one seen.
    const Vector3 down{0, -1, 0};
    Vector3 from = mouseWorldPoint_ - down * 100, to = mouseWorldPoint_ + down * 100;
    int nearest = -1;
    float nearestDistance = 0;
    for (int die = 0; die < kDiceCount; ++die) {
        if (!state_.inPlay[die])
            continue;
        // The shared mesh must be moved to each die before the test, as it still holds the place
        // of the one before.
        mesh->transformMesh(dice_[die]->worldMatrix(), dice_[die]->rotationMatrix());
        if (!mesh->segmentHitsMesh(from, to))
            continue;
        // Measured from the eye at height 1: of two dice right below it with centres at 0.03 and
        // 0.01, the upper is 0.97 away and wins over 0.99. At equal distances the lower index
        // stays.
        float distance = (dice_[die]->position - topEye_).length();
        if (nearest == -1 || distance < nearestDistance) {
            nearest = die;
            nearestDistance = distance;
        }
    }
    return nearest;
}

int GameScreen::pickHeldDie(int x, int y) {
    int width = renderer_.screenWidth(), height = renderer_.screenHeight();
    if (y < height - 75 || y > height - 25)
        return -1;
    for (int slot = 0, die; (die = heldRowDie(slot)) != -1; ++slot) {
        int left = width - 100 - kHeldStep * slot;
        // A click on a die that is out of play hits its place but returns -1, since only a die
        // held and still in play can be freed.
        if (x >= left && x <= left + kHeldSize)
            return state_.inPlay[die] && state_.held[die] ? die : -1;
    }
    return -1;
}
