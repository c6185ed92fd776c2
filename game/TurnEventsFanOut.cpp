/*
 * Keeps the list of sinks in a fixed array; removal closes the gap and keeps the others' order.
 */
#include "game/TurnEventsFanOut.h"

#include <algorithm>

bool TurnEventsFanOut::add(TurnEvents* sink) {
    if (!sink || count_ == kMaxSinks)
        return false;
    sinks_[count_++] = sink;
    return true;
}

void TurnEventsFanOut::remove(TurnEvents* sink) {
    TurnEvents** end = std::remove(sinks_, sinks_ + count_, sink);
    count_ = int(end - sinks_);
}
