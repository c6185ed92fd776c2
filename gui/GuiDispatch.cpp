// Events and the actions that wait for them.
#include "gui/GuiSystem.h"

#include <algorithm>
#include <cstdio>

// Only queues the event; its actions run in dispatchEvents. The result is the queue's length with
// this event included.
int GuiSystem::postEvent(int source, int type, int param) {
    events_.push_back({source, type, param});
    return static_cast<int>(events_.size());
}

// dispatchEvents finds actions by binary search on the source, so the list must be sorted again
// after each addition. Actions with the same source have no guaranteed order among themselves.
void GuiSystem::addAction(const GuiEvent& pattern, int type, int target, int param) {
    actions_.push_back({target, type, param, pattern});
    std::sort(actions_.begin(), actions_.end(), [](const GuiAction& a, const GuiAction& b) {
        return a.pattern.source < b.pattern.source;
    });
}

// Events raised by the actions join the back of the queue and are handled in this same call, so a
// chain runs to its end at once. The limit stops menus whose actions keep raising each other.
void GuiSystem::dispatchEvents() {
    int handled = 0;
    while (!events_.empty()) {
        if (handled == kMaxEventsPerDispatch) {
            std::fprintf(stderr,
                         "GUI: stopped after %d events in one update, %d dropped: the menu's "
                         "actions raise each other\n",
                         handled, static_cast<int>(events_.size()));
            events_.clear();
            return;
        }
        ++handled;
        const GuiEvent event = events_.front();
        auto action = std::lower_bound(
            actions_.begin(), actions_.end(), event.source,
            [](const GuiAction& a, int source) { return a.pattern.source < source; });
        // Actions run by index: a running action may add events, not actions.
        for (size_t i = static_cast<size_t>(action - actions_.begin());
             i < actions_.size() && actions_[i].pattern.source == event.source; ++i) {
            const GuiAction& candidate = actions_[i];
            // The parameter has to match as well: an action waiting for EVENT_CHANGOPT with 2 runs
            // when the choice at index 2 comes up, not on every change.
            if (candidate.pattern.type == event.type && candidate.pattern.param == event.param)
                runAction(candidate, event);
        }
        events_.pop_front();
    }
}

// Works in two stages. The first switch takes the types whose target may be an animation or is
// looked up by the called method; the second needs an element and is skipped when the id finds
// none.
void GuiSystem::runAction(const GuiAction& action, const GuiEvent& event) {
    switch (action.type) {
    case ACTION_ANIM:
        startAnimation(action.target, action.param);
        // The animation's id is the source, so other actions can wait for that animation to begin.
        postEvent(action.target, EVENT_ANIM_BEGIN, 0);
        return;
    case ACTION_CHGSTATE:
        changeState(action.target, action.param);
        return;
    case ACTION_STORE:
        store(action.target, event, action.param);
        return;
    default:
        break;
    }
    GuiElement* element = findById(action.target);
    if (!element)
        return;
    switch (action.type) {
    case ACTION_VISIBLE:
        // Checked before the flag is set: a menu being shown again drops a hover left from last
        // time, while one already visible keeps its current hover.
        if (!element->isVisible())
            clearHover(*element);
        element->setFlag(GuiFlags::VISIBLE, true);
        break;
    case ACTION_INVISIBLE:
        element->setFlag(GuiFlags::VISIBLE, false);
        break;
    case ACTION_ACTIVE:
    case ACTION_INACTIVE:
        element->setFlag(GuiFlags::ACTIVE, action.type == ACTION_ACTIVE);
        break;
    case ACTION_MOVEABLE:
    case ACTION_UNMOVEABLE:
        element->setFlag(GuiFlags::MOVEABLE, action.type == ACTION_MOVEABLE);
        break;
    case ACTION_FOCUS:
    case ACTION_UNFOCUS:
        element->setFlag(GuiFlags::FOCUS, action.type == ACTION_FOCUS);
        break;
    default:
        break;
    }
}

// Walks the element and all its descendants. Just OVER is reset; pressed and latched states stay.
// Each reset goes through changeState and so queues a NORMAL event.
void GuiSystem::clearHover(GuiElement& menu) {
    if (menu.state == STATE_OVER)
        changeState(menu.id, STATE_NORMAL);
    for (GuiElement* child = menu.firstChild; child; child = child->nextSibling)
        clearHover(*child);
}

void GuiSystem::changeState(int elementId, int newState) {
    GuiElement* element = findById(elementId);
    if (!element)
        return;
    element->setState(static_cast<uint8_t>(newState));
    // The sum needs the events for NORMAL, OVER and PRESS to be numbered in the same order as the
    // states, with STATE_NORMAL at 0.
    if (newState >= STATE_NORMAL && newState <= STATE_PRESS)
        postEvent(elementId, newState + EVENT_STATE_NORMAL, 0);
    else if (newState == STATE_PRESSED && element->kind == KIND_OBJECT)
        postEvent(elementId, EVENT_STATE_PRESSED, 0);
}

// Elements are looked up before animations, and an id that is neither stores nothing. The message
// carries the event's type but the action's parameter, not the event's.
void GuiSystem::store(int targetId, const GuiEvent& event, int param) {
    if (const GuiElement* element = findById(targetId))
        messages_.push_back({event.type, param, element->name});
    else if (const Animation* animation = findAnimationById(targetId))
        messages_.push_back({event.type, param, animation->name});
}

// Oldest first. An empty queue gives a default message, which the caller has to tell from a real
// one.
StoredMessage GuiSystem::popStoredMessage() {
    if (messages_.empty())
        return {};
    StoredMessage message = std::move(messages_.front());
    messages_.pop_front();
    return message;
}
