// Pointer logic of buttons, switches and options. Each state change is
// written before its event is queued, so actions see the new state.
#include "gui/GuiButton.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiSystem.h"

namespace {

// An element that belongs to no system still changes state, but raises no event.
void changeState(GuiElement& element, uint8_t newState, int event) {
    element.state = newState;
    if (GuiSystem* gui = element.system())
        gui->postEvent(element.id, event, 0);
}

// Buttons and options: hovering shows OVER; leaving, even while pressed,
// goes back to NORMAL, so a press dragged away raises no PRESS on release.
void hover(GuiElement& element, bool hit) {
    // Each branch also tests the state, so moving about inside or outside the element raises no
    // further events. A pressed element under the pointer stays pressed.
    if (hit && element.state == STATE_NORMAL)
        changeState(element, STATE_OVER, EVENT_STATE_OVER);
    else if (!hit && element.state != STATE_NORMAL)
        changeState(element, STATE_NORMAL, EVENT_STATE_NORMAL);
}

// No event yet: EVENT_STATE_PRESS is raised on release, by the onMouseUp methods.
void press(GuiElement& element, bool hit) {
    if (hit)
        element.state = STATE_PRESS;
}

// After the release of a press: OVER while the pointer stays, else NORMAL.
void settle(GuiElement& element, bool hit) {
    if (hit)
        changeState(element, STATE_OVER, EVENT_STATE_OVER);
    else
        changeState(element, STATE_NORMAL, EVENT_STATE_NORMAL);
}

} // namespace

// An inactive button skips its own logic but still passes the move on to its relatives; the other
// handlers here do the same.
void GuiButton::onMouseMove(int x, int y) {
    if (isActive())
        hover(*this, hitTest(x, y));
    GuiElement::onMouseMove(x, y);
}

void GuiButton::onMouseDown(int x, int y, int button) {
    if (isActive() && button == 0)
        press(*this, hitTest(x, y));
    GuiElement::onMouseDown(x, y, button);
}

void GuiButton::onMouseUp(int x, int y, int button) {
    // The press must have begun on this button and not been dragged away since, because hover
    // would have put the state back to NORMAL.
    if (isActive() && button == 0 && state == STATE_PRESS) {
        // The state is already STATE_PRESS; the call is there for its event, which is queued ahead
        // of the one from settle.
        changeState(*this, STATE_PRESS, EVENT_STATE_PRESS);
        settle(*this, hitTest(x, y));
    }
    GuiElement::onMouseUp(x, y, button);
}

// A switch latches. A press dragged off it ends in PRESSED, not NORMAL, and raises
// EVENT_STATE_PRESSED without the EVENT_STATE_PRESS that a release queues first. Pointer moves do
// not take it out of PRESSED.
void GuiSwitch::onMouseMove(int x, int y) {
    if (isActive()) {
        const bool hit = hitTest(x, y);
        if (hit && state == STATE_NORMAL)
            changeState(*this, STATE_OVER, EVENT_STATE_OVER);
        else if (!hit && state == STATE_OVER)
            changeState(*this, STATE_NORMAL, EVENT_STATE_NORMAL);
        else if (!hit && state == STATE_PRESS)
            changeState(*this, STATE_PRESSED, EVENT_STATE_PRESSED);
    }
    GuiElement::onMouseMove(x, y);
}

void GuiSwitch::onMouseDown(int x, int y, int button) {
    if (isActive() && button == 0)
        press(*this, hitTest(x, y));
    GuiElement::onMouseDown(x, y, button);
}

void GuiSwitch::onMouseUp(int x, int y, int button) {
    if (isActive() && button == 0 && state == STATE_PRESS) {
        changeState(*this, STATE_PRESS, EVENT_STATE_PRESS);
        // No hit test here: the switch stays PRESSED wherever the pointer is at release.
        changeState(*this, STATE_PRESSED, EVENT_STATE_PRESSED);
    }
    GuiElement::onMouseUp(x, y, button);
}

void GuiOption::onMouseMove(int x, int y) {
    if (isActive())
        hover(*this, hitTest(x, y));
    GuiElement::onMouseMove(x, y);
}

void GuiOption::onMouseDown(int x, int y, int button) {
    if (isActive() && button == 0)
        press(*this, hitTest(x, y));
    GuiElement::onMouseDown(x, y, button);
}

void GuiOption::onMouseUp(int x, int y, int button) {
    if (isActive() && button == 0 && state == STATE_PRESS) {
        changeState(*this, STATE_PRESS, EVENT_STATE_PRESS);
        // Called between the two state changes, so the events queue as PRESS, then CHANGOPT, then
        // OVER or NORMAL.
        nextChoice();
        settle(*this, hitTest(x, y));
    }
    GuiElement::onMouseUp(x, y, button);
}

// The current choice is recognised by its text id; when none matches, nothing changes. The step
// wraps: with three choices, index 2 goes to (2 + 1) % 3 = 0.
void GuiOption::nextChoice() {
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].textId != textId)
            continue;
        const size_t next = (i + 1) % choices.size();
        text = choices[next].text;
        textId = choices[next].textId;
        if (GuiSystem* gui = system())
            gui->postEvent(id, EVENT_CHANGOPT, static_cast<int>(next));
        // Going on would match the choice just set and step again.
        return;
    }
}
