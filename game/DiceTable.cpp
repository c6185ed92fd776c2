/*
 * Makes every die body a ready box before any throw.
 */
#include "game/DiceTable.h"

DiceTable::DiceTable() {
    for (RigidBody& body : bodies)
        setUpDieBody(body);
}
