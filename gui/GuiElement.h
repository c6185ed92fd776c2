#pragma once

#include "engine/math/Matrix4.h"
#include "gui/GuiTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

class GuiSystem;

// One menu element: a node of the element tree with thirteen animatable
// channels from which its world matrix and colour are rebuilt every frame.
// Its GuiSystem owns it; the tree links are plain references.
class GuiElement {
  public:
    static constexpr size_t kNameBytes = 64; // with the terminator
    static constexpr size_t kTextUnits = 64;

    explicit GuiElement(int kind = KIND_BASE);
    virtual ~GuiElement();
    GuiElement(const GuiElement&) = delete;
    GuiElement& operator=(const GuiElement&) = delete;

    // Slots 1 and 2.
    virtual void setState(uint8_t newState);
    // Keeps up to 64 units and the text id; returns how many texts the
    // element holds (an option's choice count, else 1).
    virtual int setText(std::u16string_view newText, int newTextId);
    // Slot 3: rebuilds the world matrix and colour, then the next sibling
    // and the first child. The bare element rebuilds nothing.
    virtual void update();
    // Slots 4 to 8: passed on to the next sibling, then, when this element
    // is visible and active, to the first child.
    virtual void onMouseMove(int x, int y);
    virtual void onMouseUp(int x, int y, int button);
    virtual void onMouseDown(int x, int y, int button);
    virtual void onKeyUp(int code);
    virtual void onKeyDown(int code);
    // Slots 9 to 13.
    virtual bool hitTest(int x, int y);
    virtual void draw();
    // nullptr when the element gives its children no frame.
    virtual const Matrix4* worldMatrix() const;
    virtual int maxChars() const;
    // Only elements with a mesh keep textures; state as in GuiState.
    virtual void setStateTexture(int textureSlot, int forState);

    void setName(std::string_view newName); // keeps 63 bytes
    bool hasFlag(uint8_t flag) const { return (flags & flag) != 0; }
    void setFlag(uint8_t flag, bool on);
    // This element and every ancestor have the flag.
    bool isVisible() const;
    bool isActive() const;
    // Appends child at the end of this element's child chain; the child
    // keeps its own children.
    void appendChild(GuiElement& child);
    // Takes this element out of its father's chain and frees its children.
    void detach();
    // Takes this element out of its father's chain only.
    void leaveFather();
    // The system the element was added to, through which it posts events and
    // reaches the renderer; nullptr until it is added to one.
    GuiSystem* system() const { return system_; }

    std::string name;
    std::u16string text;
    float channels[kChannelCount] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    float colour[4] = {1, 1, 1, 1}; // channels' colour times the father's
    int id = 0;
    int fontIndex = 0;
    uint8_t flags = GuiFlags::ACTIVE | GuiFlags::VISIBLE;
    uint8_t state = STATE_NORMAL;
    int textId = -1;
    GuiElement* firstChild = nullptr;
    GuiElement* nextSibling = nullptr;
    GuiElement* father = nullptr;
    const int kind;

  protected:
    // The transform pass of one element: scale, rotation, translation, then
    // the father's frame and colour when it gives one.
    Matrix4 composeWorld();
    // Passes update on to the next sibling and the first child.
    void updateRelatives();

  private:
    friend class GuiSystem;
    GuiSystem* system_ = nullptr;
};
