#pragma once

#include "gui/Animation.h"
#include "gui/GuiElement.h"
#include "gui/GuiEvents.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Font;
class Renderer;

// The element list, the animations and their players, the actions, the
// event queue and the stored messages of a menu. Each element added knows
// its system, to post events through it.
class GuiSystem {
  public:
    // Events one dispatchEvents handles at most, so that a script whose
    // actions raise each other cannot hang the game.
    static constexpr int kMaxEventsPerDispatch = 10000;

    GuiSystem();
    virtual ~GuiSystem();
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    // Deletes every element, animation, player, action, event and stored
    // message; ids start again from 1.
    virtual void clear();
    virtual void draw() = 0;
    // Gives the element the next id, links it under the father of that name
    // (when one exists), and keeps the list sorted. Returns the element.
    virtual GuiElement* addElement(std::unique_ptr<GuiElement> element,
                                   std::string_view fatherName);
    // Renders text into the slot textId names (-1: a new slot, -2: reserve
    // one of maxChars characters first, which leaves -3 when no page has
    // room; -3: nothing) with the font of that index.
    virtual void setElementText(std::u16string_view text, int& textId, int fontIndex,
                                int maxChars) = 0;
    virtual Renderer* renderer() = 0;
    virtual Font* font(int index) = 0;

    // Elements
    GuiElement* findByName(std::string_view name) const;
    GuiElement* findById(int id) const;
    // Appends the child to the father's chain when both exist.
    void setFather(int childId, int fatherId);
    // By kind, then by text length (unstable).
    void sortElements();
    // Deletes the element and its descendants.
    void removeElement(int id);
    const std::vector<std::unique_ptr<GuiElement>>& elements() const { return elements_; }
    // The transform pass: update on every element without a father.
    void updateTransforms();

    // Animations
    int addAnimation(const Animation& animation); // returns its new id
    const Animation* findAnimationById(int id) const;
    const Animation* findAnimationByName(std::string_view name) const;
    const std::vector<Animation>& animations() const { return animations_; }
    void startAnimation(int animationId, int group);
    // The players write their channels, then the transform pass runs.
    void animateAll(float dt);
    const std::vector<AnimationPlayer>& players() const { return players_; }

    // Events and actions
    int postEvent(int source, int type, int param);
    void addAction(const GuiEvent& pattern, int type, int target, int param);
    void dispatchEvents();
    StoredMessage popStoredMessage();
    const std::vector<GuiAction>& actions() const { return actions_; }
    size_t queuedEvents() const { return events_.size(); }
    size_t storedMessages() const { return messages_.size(); }
    // Puts every hovered element of a menu about to be shown back to normal,
    // with its event, so that no highlight left from before shows up.
    void clearHover(GuiElement& menu);

    // Text editing: the field holding the keyboard focus and its text as it
    // was when it took the focus.
    GuiElement* focusedText = nullptr;
    std::u16string editBackup;
    // Lights drawn in the current frame; lit meshes need at least one.
    int lightsDrawn = 0;

  private:
    void runAction(const GuiAction& action, const GuiEvent& event);
    void changeState(int elementId, int newState);
    void store(int targetId, const GuiEvent& event, int param);
    void unregister(GuiElement& element);

    std::vector<std::unique_ptr<GuiElement>> elements_;
    std::vector<GuiElement*> byId_; // index: element id
    std::vector<Animation> animations_;
    std::vector<AnimationPlayer> players_;
    std::vector<GuiAction> actions_;
    std::deque<GuiEvent> events_;
    std::deque<StoredMessage> messages_;
    int idCounter_ = 0;
};
