/*
 * Checks what one frame of the menu sends to a recording renderer: the order of elements, the
 * lights, cameras, textures and labels. Elements come from a script passed to load() or are added
 * straight to the menu as probes that log their names. The fixture's draw() then runs an update
 * and a draw, and the test reads back the device calls, render states and matrices that were left
 * behind. The log of the probes is static and the device keeps its calls, so both are emptied for
 * each frame and the counts stand for the last draw alone.
 */
#include "MenuScriptFixture.h"

#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiLight.h"
#include "gui/GuiNull.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// A transform-only element that records when it is drawn.
struct DrawProbe : GuiNull {
    // Draws nothing on the device, so probes leave meshDraws() untouched and show up only in the
    // list.
    void draw() override { drawn.push_back(name); }
    static std::vector<std::string> drawn;
};
// Shared by all probes, since the menu owns them and the test needs one list in drawing order;
// draw() empties it first.
std::vector<std::string> DrawProbe::drawn;

struct MenuDrawTest : MenuScriptFixture {
    // The menu takes ownership, so the reference holds only while the element stays in the menu.
    // The father is looked up by name and has to be added before its child.
    GuiElement& probe(const char* name, float z, const char* father = "") {
        auto element = std::make_unique<DrawProbe>();
        element->setName(name);
        element->channels[TRANSLATION_Z] = z;
        return *menu.addElement(std::move(element), father);
    }
    void draw() {
        DrawProbe::drawn.clear();
        menu.update(0);
        // Cleared between update and draw, so that calls made while loading or updating don't
        // count as drawing.
        recorded.device.clearCalls();
        menu.draw();
    }
    int meshDraws() const { return recorded.device.count(DeviceCall::DrawIndexedPrimitive); }
};

// The depths are FAR 300, MID and TIE_FIRST 200, NEAR 50. The two at 200 keep the order in which
// they were added, so the sort has to be stable. CHILD has its own VISIBLE flag untouched, yet is
// left out with its hidden father.
TEST_F(MenuDrawTest, ObjectsAreDrawnFromTheFarthestToTheNearest) {
    // No camera: the default eye at z 200 looks down -z, so depth = 200 - z.
    probe("MID", 0);
    probe("NEAR", 150);
    probe("FAR", -100);
    probe("TIE_FIRST", 0);
    probe("BEHIND_EYE", 202); // depth -2: never drawn
    probe("HIDDEN", 50).setFlag(GuiFlags::VISIBLE, false);
    probe("FATHER", 100).setFlag(GuiFlags::VISIBLE, false);
    probe("CHILD", 120, "FATHER");
    draw();
    EXPECT_EQ(DrawProbe::drawn, (std::vector<std::string>{"FAR", "MID", "TIE_FIRST", "NEAR"}));
}

TEST_F(MenuDrawTest, TextFieldsComeAfterObjectsInTheirOwnOrder) {
    ASSERT_TRUE(load("createText('FIELD_NEAR') setPosition(0, 0, 100) createText('FIELD_FAR') "
                     "setPosition(0, 0, -100) createButton('B') loadMesh('square.3ds')"));
    draw();
    // The button's model, then the two fields (which have no model) draw nothing
    // but must not come before it: the last world matrix is the nearest field's.
    EXPECT_EQ(meshDraws(), 1);
    // World z tells who came last: 0 would be the button, -100 FIELD_FAR. The value 100 shows that
    // the fields, too, go from far to near, although FIELD_NEAR was created first.
    EXPECT_FLOAT_EQ(recorded.renderer.world().m[3][2], 100);
}

TEST_F(MenuDrawTest, LightsBeyondTheEighthAreSkippedAndObjectsStillDrawn) {
    std::string script = "createLight('OFF', 40, 0, 100) ";
    // Each light's x equals its number, which lets the test recognise it in a renderer slot: slot
    // 3 must hold x = 3, the position of L3.
    for (int i = 0; i < 10; ++i)
        script += "createLight('L" + std::to_string(i) + "', " + std::to_string(50 + i) +
                  ", 0.5, 300) setPosition(" + std::to_string(i) + ", 0, 0) ";
    script += "createButton('B') loadMesh('square.3ds')";
    ASSERT_TRUE(load(script));
    // OFF was created first, so if hidden lights used up a slot, L0 would land in slot 1 and the
    // positions below would be off by one.
    element("OFF")->setFlag(GuiFlags::VISIBLE, false);
    draw();
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_TRUE(recorded.renderer.lightEnabled(slot)) << slot;
        EXPECT_FLOAT_EQ(recorded.renderer.lightSlot(slot).position.x,
                        element<GuiLight>(("L" + std::to_string(slot)).c_str())->channels[0]);
    }
    EXPECT_FALSE(recorded.renderer.lightEnabled(8));
    // The script gave L8 the number 50 + 8. The lights that are drawn get slots 0 to 7 in its
    // place, so a value still at 58 means that drawing passed L8 by.
    EXPECT_EQ(element<GuiLight>("L8")->lightSlot, 58) << "skipped, never given a slot";
    EXPECT_FALSE(recorded.renderer.lightEnabled(40)) << "an invisible light is not drawn";
    EXPECT_EQ(meshDraws(), 1);
    EXPECT_EQ(recorded.device.renderState(RenderState::Lighting), 1u) << "the button is lit";
}

// A light that exists but is hidden counts as no light at all: lighting is switched off and
// ambient goes to full white, so the button still shows in its own colours.
TEST_F(MenuDrawTest, WithoutAVisibleLightTheMenuIsUnlitUnderWhiteAmbient) {
    ASSERT_TRUE(load("createLight('L', 0, 0, 100) createButton('B') loadMesh('square.3ds')"));
    element("L")->setFlag(GuiFlags::VISIBLE, false);
    draw();
    EXPECT_EQ(recorded.device.renderState(RenderState::Lighting), 0u);
    EXPECT_FLOAT_EQ(recorded.renderer.ambientR(), 1);
    EXPECT_FLOAT_EQ(recorded.renderer.ambientB(), 1);
    EXPECT_EQ(meshDraws(), 1);
}

TEST_F(MenuDrawTest, CamerasSetTheirProjectionAndView) {
    struct Case {
        const char* camera;
        float m00, m11, m22, m32;
    };
    // Half of the 60 degree opening angle, in radians: 1 / tan(30°) is about 1.732, the scale of a
    // perspective projection.
    const float cot30 = 1 / std::tan(30 * 0.01745328f);
    // Depth is mapped to 0..1: m22 = far / (far - near) and m32 = -near * far / (far - near) for
    // the perspective camera, hence 1001 / 1000 with near 1 and far 1001. The orthographic one has
    // m22 = 1 / (far - near) = 1 / 500 and m32 = -near / (far - near) = -2 / 500.
    const Case cases[] = {
        // 800 x 600 has an integer aspect of 1, so both scales are equal.
        {"createCamera('C', 1, 1001, 0, 60) ", cot30, cot30, 1001.0f / 1000, -1001.0f / 1000},
        {"createCamera('C', 2, 502, 1, 640, 480) ", 2.0f / 640, 2.0f / 480, 1.0f / 500,
         -2.0f / 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        // Both cases name their camera C, so the previous one has to go before element("C") is
        // looked up.
        menu.clear();
        ASSERT_TRUE(load(std::string(c.camera) + "setPosition(5, 0, 300)"));
        draw();
        const Matrix4& projection = recorded.renderer.projection();
        EXPECT_NEAR(projection.m[0][0], c.m00, 1e-5);
        EXPECT_NEAR(projection.m[1][1], c.m11, 1e-5);
        EXPECT_NEAR(projection.m[2][2], c.m22, 1e-5);
        EXPECT_NEAR(projection.m[3][2], c.m32, 1e-5);
        auto* camera = element<GuiCamera>("C");
        EXPECT_FLOAT_EQ(camera->direction.z, -1);
        // The eye maps to the view's origin.
        const Vector3 eye = transformPoint(Vector3(5, 0, 300), recorded.renderer.view());
        EXPECT_NEAR(eye.length(), 0, 1e-3);
    }
}

// The menu's 4:3 space keeps its shape on a screen of another one: centred,
// with more of the world shown above and below or on the sides.
TEST_F(MenuDrawTest, AnOrthographicCameraKeepsItsProportionsOnAnyScreen) {
    struct Case {
        int width, height;
        float shownWidth, shownHeight;
    };
    // 1280 x 1024 has an aspect of 1.25, narrower than 4:3. The width of 1024 is kept and the
    // height grows to 1024 / 1.25 = 819.2, so a unit covers the same number of pixels both ways.
    const Case cases[] = {
        {1024, 768, 1024, 768}, {800, 600, 1024, 768}, {1280, 1024, 1024, 819.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The device is made anew at each size before the camera is drawn, because the projection
        // depends on the screen's proportions.
        ASSERT_EQ(recorded.renderer.createDevice(c.width, c.height, 2), 1);
        menu.clear();
        ASSERT_TRUE(load("createCamera('C', 1, 4000, 1, 1024, 768) setPosition(0, 0, 1000)"));
        draw();
        const Matrix4& projection = recorded.renderer.projection();
        EXPECT_NEAR(projection.m[0][0], 2 / c.shownWidth, 1e-6);
        EXPECT_NEAR(projection.m[1][1], 2 / c.shownHeight, 1e-6);
    }
}

// A quarter turn about y takes the default direction -z onto the x axis. The absolute value leaves
// open to which side.
TEST_F(MenuDrawTest, ATurnedCameraLooksAlongItsRotation) {
    ASSERT_TRUE(load("createCamera('C', 1, 1000, 0, 45) setRotation(0, 90, 0)"));
    draw();
    const Vector3 direction = element<GuiCamera>("C")->direction;
    EXPECT_NEAR(std::fabs(direction.x), 1, 1e-5);
    EXPECT_NEAR(direction.z, 0, 1e-5);
}

TEST_F(MenuDrawTest, AHiddenCameraLeavesTheDefaultView) {
    ASSERT_TRUE(load("createCamera('C', 1, 1000, 0, 45) setPosition(0, 0, 50)"));
    element("C")->setFlag(GuiFlags::VISIBLE, false);
    draw();
    // The default eye at z 200 must map to the origin. Had the hidden camera at z 50 been used,
    // the point would end up 150 units away.
    const Vector3 eye = transformPoint(Vector3(0, 0, 200), recorded.renderer.view());
    EXPECT_NEAR(eye.length(), 0, 1e-3);
}

// Three frames are drawn with the state set by hand. NORMAL has no texture, so the button stays at
// -1 without blending; OVER brings its own; PRESS has none and must keep that of OVER, not fall
// back to -1.
TEST_F(MenuDrawTest, AMeshTakesTheTextureOfItsStateOrKeepsTheLastOne) {
    ASSERT_TRUE(load("createButton('B') loadMesh('square.3ds') "
                     "setTexture('over.png', 'ID_BUTTON_OVER')"));
    auto* button = element<GuiButton>("B");
    draw();
    EXPECT_EQ(button->texture, -1);
    EXPECT_EQ(recorded.device.renderState(RenderState::AlphaBlendEnable), 0u);
    button->state = STATE_OVER;
    draw();
    EXPECT_EQ(button->texture, button->textures[STATE_OVER]);
    EXPECT_EQ(recorded.renderer.currentTexture(0), button->textures[STATE_OVER]);
    button->state = STATE_PRESS;
    draw();
    EXPECT_EQ(button->texture, button->textures[STATE_OVER]) << "PRESS has none: kept";
    EXPECT_EQ(meshDraws(), 1);
}

TEST_F(MenuDrawTest, LabelsAreDrawnOnTheirElements) {
    // Texts are matched to elements by name and have to be written before load(), which reads the
    // file. Neither element has a model here, so each mesh draw counted is a label.
    writeTexts(u"B=\"Play\"\r\nT=\"\"\r\n");
    ASSERT_TRUE(load("loadFont('font.ttf', 20, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 'NORMAL') "
                     "createButton('B') createText('T')"));
    draw();
    EXPECT_EQ(meshDraws(), 1) << "one label: the button's; the empty field shows none";
    element("B")->setFlag(GuiFlags::VISIBLE, false);
    draw();
    EXPECT_EQ(meshDraws(), 0);
}

// The element's colour reaches its model's material, its alpha the label:
// both fade together.
TEST_F(MenuDrawTest, AnElementsColourTintsItsModelAndFadesItsLabel) {
    writeTexts(u"B=\"Play\"\r\n");
    ASSERT_TRUE(load("loadFont('font.ttf', 20, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 'NORMAL') "
                     "createButton('B') loadMesh('square.3ds') "
                     "setTexture('over.png', 'ID_BUTTON_NORMAL') setColor(0.5, 0.25, 0.75, 0.5)"));
    auto* button = element<GuiButton>("B");
    // Emptied so that the entries are those of this frame: index 0 is the model, index 1 the
    // label.
    recorded.device.drawnVertices.clear();
    draw();
    ASSERT_NE(button->texture, -1);
    const TextureMaterial* material = recorded.textures.materialOf(button->texture);
    const float diffuse[4] = {0.5f, 0.25f, 0.75f, 0.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(material->diffuse[i], diffuse[i]) << i;
    // setColor replaces the diffuse colour whole, but gives ambient and specular only its alpha;
    // their red, green and blue stay as loaded.
    EXPECT_FLOAT_EQ(material->ambient[0], 0.4f) << "the other colours are the mesh's own";
    EXPECT_FLOAT_EQ(material->ambient[3], 0.5f);
    EXPECT_FLOAT_EQ(material->specular[3], 0.5f);
    ASSERT_EQ(recorded.device.drawnVertices.size(), 2u) << "the model, then its label";
    // The top byte of argb is the alpha: 0.5 * 255 = 127.5, cut to 127.
    for (const DrawnVertex& vertex : recorded.device.drawnVertices[1])
        EXPECT_EQ(vertex.argb >> 24, 127u) << "the label at the element's alpha";
}

} // namespace
