// The menu's CPU cost per frame against the recording device: a menu of 200
// elements with 60 text fields and 10 running animations, its update (events,
// animations, transform pass) and its draw, and the labels drawn as world quads.
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "gui/AnimationBuilder.h"
#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiLight.h"
#include "gui/GuiNull.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The total includes the camera, the light, the MENU_MAIN root and the text fields: 3 + 60 leaves
// 137 buttons, BUT_63 to BUT_199.
constexpr int kElements = 200;
constexpr int kTextFields = 60;
constexpr int kAnimations = 10;

// A populated menu on a recording device, ready to be timed. The constructor makes the root before
// its children, since they name it as their father, and the buttons before the animations that
// look them up by name.
struct Menu {
    Menu() {
        renderer.createDevice(1024, 768, 2);
        gui.setRenderer(renderer);
        const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
        gui.addFont(DEZZARO_BENCH_FONT, 22, white, white, black, 2, 2, 1, 0);
        add(std::make_unique<GuiCamera>(), "CAMERA", "");
        add(std::make_unique<GuiLight>(), "LIGHT", "");
        add(std::make_unique<GuiNull>(), "MENU_MAIN", "");
        int made = 3;
        for (int i = 0; i < kTextFields; ++i, ++made) {
            GuiElement* field =
                add(std::make_unique<GuiText>(), "TXT_" + std::to_string(i), "MENU_MAIN");
            int id = field->textId;
            gui.setElementText(u"Joueur", id, 0, field->maxChars());
            field->setText(u"Joueur", id);
        }
        for (; made < kElements; ++made) {
            auto button = std::make_unique<GuiButton>();
            button->text = made % 2 ? u"Options" : u"Crédits";
            add(std::move(button), "BUT_" + std::to_string(made), "MENU_MAIN");
        }
        AnimationBuilder builder;
        for (int a = 0; a < kAnimations; ++a) {
            builder.setAnimation("ANIM_" + std::to_string(a), 4, 2000, 0);
            for (int t = 0; t < 4; ++t) {
                // Four buttons for each animation, BUT_100 to BUT_139 in all, so no two animations
                // drive the same element. These names must stay within the range of buttons made
                // above.
                builder.animate(gui, "BUT_" + std::to_string(100 + a * 4 + t));
                for (int channel : {TRANSLATION_Y, ROTATION_Z, COLOR_A}) {
                    // Each curve announces three keys and then gets exactly three: 0, up to 1 at
                    // half time, and back to 0 at 2000.
                    builder.setCurve(channel, 3);
                    builder.addKeyFrame(0, channel, 0, SMOOTH);
                    builder.addKeyFrame(1000, channel, 1, SMOOTH);
                    builder.addKeyFrame(2000, channel, 0, LINEAR);
                }
            }
            gui.startAnimation(builder.endAnim(gui), 0);
        }
        // One frame is run here so that first-time work stays out of the timed loops.
        gui.update(0);
        gui.draw();
    }
    // Names the element, then gives its ownership to the menu. Callers go on with the returned
    // pointer, as their unique_ptr is empty after the move.
    GuiElement* add(std::unique_ptr<GuiElement> element, const std::string& name,
                    const char* father) {
        element->setName(name);
        return gui.addElement(std::move(element), father);
    }

    // The order matters both ways: each member is built after those it refers to, and the menu is
    // destroyed first, while the renderer and device still exist.
    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    MenuSystem gui;
};

void menuUpdateAndDraw(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) {
        menu.gui.update(16.0f);
        menu.gui.draw();
        // Without this the recorded calls would pile up over the iterations and memory growth
        // would enter the timing.
        menu.device.clearCalls();
    }
}

void menuLabels(benchmark::State& state) {
    Menu menu;
    Font& font = *menu.gui.font(0);
    for (auto _ : state) {
        for (const auto& element : menu.gui.elements())
            if (element->textId >= 0)
                font.drawText3D(element->textId, -2000, -2000, 4000, 4000, 1, 1, 1, 0.5f);
        menu.device.clearCalls();
    }
    // The rate is per element visited, 200 an iteration, whether or not the element draws a label.
    state.SetItemsProcessed(state.iterations() * kElements);
}

} // namespace

BENCHMARK(menuUpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(menuLabels)->Unit(benchmark::kMicrosecond);
