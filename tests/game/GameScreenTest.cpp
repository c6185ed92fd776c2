#include "game/GameScreen.h"

#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "game/DiceThrow.h"
#include "game/DieShadow.h"
#include "game/GameScenes.h"
#include "gui/GuiElement.h"
#include "gui/MenuSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A die-sized cube around the origin, as the dice scene's first object.
std::unique_ptr<SceneObject> dieObject(float h) {
    auto object = std::make_unique<SceneObject>();
    MeshData& mesh = object->mesh;
    mesh.allocate(8, 12);
    for (int i = 0; i < 8; ++i)
        mesh.vertices[i].position = {i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h};
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (int q = 0; q < 6; ++q)
        mesh.setQuad(2 * q, quads[q][0], quads[q][1], quads[q][2], quads[q][3]);
    mesh.linkFaces();
    mesh.computeNormals(-1);
    return object;
}

struct GameScreenTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(renderer.createDevice(1024, 768, 2), 1);
        scenes.dice.objects.push_back(dieObject(0.005f));
        for (int die = 0; die < kDiceCount; ++die) {
            setUpDieBody(bodies[die]);
            bodies[die].position = {-0.08f + 0.04f * die, 0.0047f, 0.05f};
        }
    }

    // The pixel under a world point through the device's transforms.
    void screenOf(Vector3 p, int& x, int& y) {
        Matrix4 all =
            device.transform(TransformType::View) * device.transform(TransformType::Projection);
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p.x * all.m[0][c] + p.y * all.m[1][c] + p.z * all.m[2][c] + all.m[3][c];
        x = static_cast<int>((clip[0] / clip[3] + 1) * 512);
        y = static_cast<int>((1 - clip[1] / clip[3]) * 384);
    }

    // Draws the top view with the mouse elsewhere, then the menus with
    // their own camera, and clicks over the point: the mouse moved and
    // clicked between two frames.
    int clickOnTop(Vector3 p) {
        int x = 0, y = 0;
        screen.drawGameScreen(topTurn, 0, 0);
        screenOf(p, x, y);
        Matrix4 menuCamera;
        menuCamera.translate(3, -2, 7);
        renderer.setView(menuCamera);
        renderer.focal = 900;
        renderer.setProjection();
        return screen.pickTableDie(x, y);
    }

    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    GameScenes scenes{renderer};
    RigidBody bodies[kDiceCount];
    RigidBody* dice[kDiceCount] = {&bodies[0], &bodies[1], &bodies[2], &bodies[3], &bodies[4]};
    DiceState state;
    GameScreen screen{renderer, scenes, dice, state};
    ScreenTurn topTurn{false, false, false, 1, 2};
};

TEST_F(GameScreenTest, HeldRowFillsItsSlotsRightToLeftInDieOrder) {
    struct Case {
        const char* what;
        int inPlay[kDiceCount];
        int held[kDiceCount];
        int slots[kDiceCount]; // die of each slot, -1 past the last
    } cases[] = {
        {"nothing held", {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1}},
        {"two set aside before, one held since the throw",
         {0, 1, 1, 0, 1},
         {1, 0, 1, 1, 0},
         {0, 2, 3, -1, -1}},
        {"all held", {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::copy(c.inPlay, c.inPlay + kDiceCount, state.inPlay);
        std::copy(c.held, c.held + kDiceCount, state.held);
        for (int slot = 0; slot < kDiceCount; ++slot)
            EXPECT_EQ(screen.heldRowDie(slot), c.slots[slot]) << c.what << ", slot " << slot;
        EXPECT_EQ(screen.heldRowDie(0, true), -1) << "no row in the coefficient phase";
    }
}

// Every die's face shows once after a throw: held in the held row, the
// others in the thrown row; while dice are thrown only the held row shows.
TEST_F(GameScreenTest, TheRowsDrawOneFacePicturePerDie) {
    const int inPlay[kDiceCount] = {0, 1, 1, 0, 1}, held[kDiceCount] = {1, 0, 1, 1, 0};
    std::copy(inPlay, inPlay + kDiceCount, state.inPlay);
    std::copy(held, held + kDiceCount, state.held);
    const struct {
        const char* what;
        ScreenTurn turn;
        int pictures;
    } cases[] = {
        {"after a throw", topTurn, 5},
        {"a human throwing", {true, false, false, 1, 2}, 3},
        {"a computer's dice in the air", {false, true, false, 1, 2, {}, 0, true}, 3},
        {"a computer before its first throw", {false, true, false, 3, 2}, 3},
        {"the coefficient phase", {false, false, true, 1, 2}, 0},
    };
    for (const auto& c : cases) {
        device.clearCalls();
        screen.drawGameScreen(c.turn, 0, 0);
        EXPECT_EQ(device.count(DeviceCall::DrawPrimitiveUp), c.pictures) << c.what;
    }
}

// The thrown row lists the dice on the table left to right as they lie,
// and a click on a face there picks that die as a click on the die does.
TEST_F(GameScreenTest, TheThrownRowFollowsTheTableLeftToRightAndAClickPicksItsDie) {
    const float x[kDiceCount] = {-0.04f, 0.04f, 0.08f, -0.08f, 0.0f};
    for (int die = 0; die < kDiceCount; ++die)
        bodies[die].position.x = x[die];
    state.held[2] = 1;
    int order[kDiceCount];
    ASSERT_EQ(screen.thrownRowDice(order), 4);
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{3, 0, 4, 1}));

    screen.drawGameScreen(topTurn, 0, 0);
    // Four faces end where the held row ends: slots from x 1024 - 50 - 240 + 10.
    const int top = 768 - 135;
    struct Case {
        int x, y, die;
    } cases[] = {
        {744 + 25, top + 25, 3}, {804 + 25, top + 25, 0},  {924, top, 1},
        {924 + 50, top + 50, 1}, {744 - 5, top + 25, -1},  {794 + 5, top + 25, -1},
        {744 + 25, top - 1, -1}, {744 + 25, top + 51, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen.pickTableDie(c.x, c.y), c.die) << c.x << ", " << c.y;

    screen.drawGameScreen({true, false, false, 1, 2}, 0, 0);
    EXPECT_EQ(screen.pickTableDie(744 + 25, top + 25), -1) << "no row while the dice are thrown";
}

TEST_F(GameScreenTest, AClickOnTheRowFreesOnlyADieHeldSinceTheThrow) {
    // Die 0 set aside before the throw (slot 0), die 2 held since (slot 1).
    const int inPlay[kDiceCount] = {0, 1, 1, 1, 1}, held[kDiceCount] = {1, 0, 1, 0, 0};
    std::copy(inPlay, inPlay + kDiceCount, state.inPlay);
    std::copy(held, held + kDiceCount, state.held);
    struct Case {
        int x, y, die;
    } cases[] = {
        {1024 - 100 + 25, 768 - 50, -1}, // slot 0: held before the throw
        {1024 - 160 + 25, 768 - 50, 2},  // slot 1
        {1024 - 160, 768 - 75, 2},       // its top left corner
        {1024 - 110, 768 - 50, 2},       // its right edge
        {1024 - 105, 768 - 50, -1},      // the gap between the slots
        {1024 - 160 + 25, 768 - 76, -1}, // above the row
        {1024 - 160 + 25, 768 - 24, -1}, // below it
        {1024 - 220 + 25, 768 - 50, -1}, // an empty slot
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen.pickHeldDie(c.x, c.y), c.die) << c.x << ", " << c.y;
}

TEST_F(GameScreenTest, TheTopViewShowsWorldXToTheRightAndTheOrbitViewWorldUpAtTheTop) {
    int leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    screen.drawGameScreen(topTurn, 0, 0);
    screenOf({-0.05f, 0, 0}, leftX, leftY);
    screenOf({0.05f, 0, 0}, rightX, rightY);
    EXPECT_LT(leftX, rightX);
    EXPECT_NEAR(leftY, rightY, 1);
    // The table's centre sits left of the middle, to leave room for the sheet.
    int centreX = 0, centreY = 0;
    screenOf({0, 0, 0}, centreX, centreY);
    EXPECT_LT(centreX, 512);
    EXPECT_NEAR(centreY, 384, 1);

    int lowX = 0, lowY = 0, highX = 0, highY = 0;
    screen.drawGameScreen({true, false, false, 3, 2}, 0, 0);
    screenOf({0, 0, 0}, lowX, lowY);
    screenOf({0, 0.05f, 0}, highX, highY);
    EXPECT_LT(highY, lowY) << "above the table is up on the screen";
    EXPECT_NEAR(highX, lowX, 1);
}

TEST_F(GameScreenTest, PickingFindsTheDieUnderTheMouseInTheTopView) {
    for (int die = 0; die < kDiceCount; ++die)
        EXPECT_EQ(clickOnTop(bodies[die].position + Vector3{0.002f, 0.005f, -0.003f}), die);
    EXPECT_EQ(clickOnTop({0, 0, -0.05f}), -1) << "bare felt";
    state.inPlay[3] = 0;
    EXPECT_EQ(clickOnTop(bodies[3].position), -1) << "a die set aside before the throw";
}

TEST_F(GameScreenTest, PickingTakesTheDieSeenFromAboveNotOneBesideIt) {
    // Die 1 lies beside die 0 towards the orbit camera, close enough for a
    // line slanted like the orbit view to pass through both.
    bodies[0].position = {0, 0.0047f, 0};
    bodies[1].position = {0.012f, 0.0047f, 0};
    screen.drawGameScreen({true, false, false, 3, 2}, 0, 0);
    EXPECT_EQ(clickOnTop({-0.002f, 0.0097f, 0}), 0);
    // Die 2 leans on top of die 3: the upper one is the one seen.
    bodies[2].position = {-0.05f, 0.0047f, -0.05f};
    bodies[3].position = {-0.05f, 0.0147f, -0.05f};
    EXPECT_EQ(clickOnTop({-0.05f, 0.0197f, -0.05f}), 3);
}

TEST_F(GameScreenTest, TheMarkerBlinksWithATwoSecondPeriodOnlyInComputerTurns) {
    GuiElement marker;
    struct Step {
        float frameMs;
        bool computerTurn;
        bool visible;
    } steps[] = {{600, true, false}, {600, true, true},  {700, true, true},
                 {200, true, false}, {1200, true, true}, {10, false, false}};
    for (const Step& s : steps) {
        screen.updateMarker(&marker, s.computerTurn, s.frameMs);
        EXPECT_EQ(marker.hasFlag(GuiFlags::VISIBLE), s.visible) << s.frameMs;
    }
    screen.updateMarker(nullptr, true, 10);
}

// A menu with no camera of its own looks the same way before and after a
// game view was drawn: the game's camera does not leak into the menus.
TEST_F(GameScreenTest, TheMenusViewDoesNotFollowTheGameCamera) {
    MenuSystem menu;
    menu.setRenderer(renderer);
    menu.draw();
    Matrix4 before = renderer.view();
    for (const ScreenTurn& turn : {topTurn, ScreenTurn{true, false, false, 2, 2}}) {
        screen.drawGameScreen(turn, 0, 0);
        menu.draw();
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(renderer.view().m[row][column], before.m[row][column])
                    << "row " << row << ", column " << column;
    }
}

// A die's shadow: full on the felt, fading as the die rises, none from a
// dozen edges up (a die in the hand, at 0.1, casts none).
TEST(DieShadowTest, FadesWithTheHeightAboveTheFelt) {
    const float resting = kFeltHeight + kDieHalfExtent;
    const struct {
        float height, opacity;
    } cases[] = {{resting - 0.001f, kPlanarShadowOpacity},
                 {resting, kPlanarShadowOpacity},
                 {resting + kDieShadowFadeHeight / 4, kPlanarShadowOpacity * 0.75f},
                 {resting + kDieShadowFadeHeight / 2, kPlanarShadowOpacity / 2},
                 {resting + kDieShadowFadeHeight, 0},
                 {0.1f, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(dieShadowOpacity(c.height), c.opacity, 1e-5f) << c.height;
}

} // namespace

// The key numbers are placed by the same view that clicks are read in: a
// click where a die's number is anchored picks that die.
TEST_F(GameScreenTest, TheTopViewPixelOfADieIsWhereAClickPicksIt) {
    screen.drawGameScreen(topTurn, 0, 0);
    for (int die = 0; die < kDiceCount; ++die) {
        float x = 0, y = 0;
        screen.topViewPixel(bodies[die].position, x, y);
        EXPECT_EQ(screen.pickTableDie(int(x), int(y)), die);
    }
}

// Die 0 set aside before the throw and die 2 held since lie in the row, the
// others on the table: a hint's rings go round the marked dice on the table
// in the top view, where a click picks them, and its frames on the row's
// slots; the orbit view and the coefficient phase have no table marks.
TEST_F(GameScreenTest, HintMarksRingTheDiceOnTheTableAndFrameTheHeldOnes) {
    const int inPlay[kDiceCount] = {0, 1, 1, 1, 1}, held[kDiceCount] = {1, 0, 1, 0, 0};
    std::copy(inPlay, inPlay + kDiceCount, state.inPlay);
    std::copy(held, held + kDiceCount, state.held);
    ScreenTurn turn = topTurn;
    device.clearCalls();
    screen.drawGameScreen(turn, 0, 0);
    const int unmarkedSprites = device.count(DeviceCall::DrawPrimitiveUp);
    const DieHint hints[kDiceCount] = {DieHint::Keep, DieHint::Keep, DieHint::Free, DieHint::None,
                                       DieHint::Keep};
    std::copy(hints, hints + kDiceCount, turn.hintedDice);
    device.clearCalls();
    screen.drawGameScreen(turn, 0, 0);
    EXPECT_EQ(device.count(DeviceCall::DrawPrimitiveUp), unmarkedSprites)
        << "no marks without their pictures";

    GameScreen::HintSprite sprites[GameScreen::kMaxHintSprites];
    ASSERT_EQ(screen.hintSprites(turn, sprites), 6);
    struct Expected {
        float x, y;
        DieHint hint;
    } row[] = {{1024 - 100 + 25, 768 - 50, DieHint::Keep},
               {1024 - 160 + 25, 768 - 50, DieHint::Free}};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(sprites[n].inRow);
        EXPECT_EQ(sprites[n].x, row[n].x);
        EXPECT_EQ(sprites[n].y, row[n].y);
        EXPECT_EQ(sprites[n].hint, row[n].hint);
        EXPECT_GT(sprites[n].size, GameScreen::kHeldSize);
        EXPECT_LT(sprites[n].size, GameScreen::kHeldStep) << "clear of the next slot";
    }
    const int ringed[] = {1, 4};
    for (int n = 0; n < 2; ++n) {
        const GameScreen::HintSprite& ring = sprites[2 + n];
        SCOPED_TRACE(ringed[n]);
        EXPECT_FALSE(ring.inRow);
        EXPECT_EQ(ring.hint, DieHint::Keep);
        EXPECT_EQ(screen.pickTableDie(int(ring.x), int(ring.y)), ringed[n]);
        // The ring's clear middle (0.56 of its half side) holds the die
        // turned corner on.
        float edgeX = 0, edgeY = 0;
        screen.topViewPixel(bodies[ringed[n]].position + Vector3{0.005f, 0, 0}, edgeX, edgeY);
        EXPECT_GT(0.56f * ring.size / 2, 1.415f * (edgeX - ring.x));
    }
    // The same two dice framed where their faces show in the thrown row.
    int framed[2] = {};
    for (int n = 0; n < 2; ++n) {
        const GameScreen::HintSprite& frame = sprites[4 + n];
        EXPECT_TRUE(frame.inRow);
        EXPECT_EQ(frame.hint, DieHint::Keep);
        framed[n] = screen.thrownRowDieAt(int(frame.x), int(frame.y));
    }
    std::sort(framed, framed + 2);
    EXPECT_EQ(framed[0], 1);
    EXPECT_EQ(framed[1], 4);

    ScreenTurn throwing = turn;
    throwing.humanThrowing = true;
    EXPECT_EQ(screen.hintSprites(throwing, sprites), 2) << "the row alone";
    ScreenTurn coefficients = turn;
    coefficients.coefficientPhase = true;
    EXPECT_EQ(screen.hintSprites(coefficients, sprites), 0);

    screen.setHintPictures(7, 8);
    device.clearCalls();
    screen.drawGameScreen(turn, 0, 0);
    EXPECT_EQ(device.count(DeviceCall::DrawPrimitiveUp), unmarkedSprites + 6);
}
