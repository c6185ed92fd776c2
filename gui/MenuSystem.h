#pragma once

#include "gui/Font.h"
#include "gui/GuiSystem.h"
#include "gui/MenuTexts.h"
#include "gui/script/ScriptState.h"

#include <memory>
#include <string>
#include <vector>

// The game's menu: the GUI with its renderer and its fonts.
class MenuSystem : public GuiSystem {
  public:
    MenuSystem() = default;
    ~MenuSystem() override;

    // Runs the menu script (runScript), gives the texts file's texts to the
    // elements they name (a missing file is skipped) and sorts the list.
    // False when the script stopped on an error; what it built stays.
    bool loadScript(const std::string& scriptPath, const std::string& textsPath);
    // Lists, when asked, each event source and action target the script
    // named that matched nothing (the call was dropped). The budget caps the
    // script's instructions and building work.
    bool runScript(const std::string& scriptPath, std::vector<std::string>* unmatched = nullptr,
                   long budget = ScriptState::kInstructionLimit);
    // Returns the records that name no element.
    std::vector<MenuTextRecord> applyTexts(const MenuTexts& texts);

    // Stores the renderer and queues EVENT_BEGIN.
    void setRenderer(Renderer& renderer);
    Renderer* renderer() override { return renderer_; }

    // Appends a font (opened, styled, coloured); returns its index.
    int addFont(const std::string& path, int size, const float colour1[3], const float colour2[3],
                const float shadowColour[3], int shadowDx, int shadowDy, float alpha, int style);
    Font* font(int index) override;
    int fontCount() const { return static_cast<int>(fonts_.size()); }

    GuiElement* addElement(std::unique_ptr<GuiElement> element,
                           std::string_view fatherName) override;
    void setElementText(std::u16string_view text, int& textId, int fontIndex,
                        int maxChars) override;

    // Events, then the animations and the transform pass.
    void update(float dt);
    void draw() override;

    // SDL input, given to every element without a father in list order.
    void mouseMove(int x, int y);
    void mouseUp(int x, int y, int button);
    void mouseDown(int x, int y, int button);
    void keyUp(int code);
    void keyDown(int code);

    // Also deletes the fonts and stops the text engine.
    void clear() override;

    // Whether the pages of every font were uploaded since the fonts came.
    bool pagesUploaded = false;

  private:
    Renderer* renderer_ = nullptr;
    std::vector<std::unique_ptr<Font>> fonts_;
};
