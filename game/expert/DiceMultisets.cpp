/*
 * Numbers the sets of up to five dice by their face counts and tabulates the moves between them.
 * The constructor first lists the sets, called keeps, then links those one die apart, picks out
 * the five-dice ones as throws, and finally stores for each keep the throws it can become with
 * their chances. This order matters, because the later steps use the numbers given earlier.
 */
#include "game/expert/DiceMultisets.h"

#include <algorithm>

namespace {

constexpr int kCodes = 6 * 6 * 6 * 6 * 6 * 6;

double factorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

} // namespace

const DiceMultisets& DiceMultisets::get() {
    static const DiceMultisets sets;
    return sets;
}

// Reads the six counts as base-6 digits: two ones and three sixes give 2 * 7776 + 3 = 15555.
// Counts must be 0 to 5 to stay distinct.
int DiceMultisets::code(const int (&count)[7]) {
    int c = 0;
    for (int face = 1; face <= 6; ++face)
        c = c * 6 + count[face];
    return c;
}

int DiceMultisets::keepOf(const int (&count)[7]) const {
    int total = 0;
    for (int face = 1; face <= 6; ++face) {
        if (count[face] < 0)
            return -1;
        total += count[face];
    }
    // The total is checked before coding, since a count of 6 would spill into the next digit and
    // name another set.
    return total <= 5 ? keepByCode_[code(count)] : -1;
}

DiceMultisets::DiceMultisets() : keepByCode_(kCodes, -1) {
    int count[7] = {};
    for (count[1] = 0; count[1] <= 5; ++count[1])
        for (count[2] = 0; count[1] + count[2] <= 5; ++count[2])
            for (count[3] = 0; count[1] + count[2] + count[3] <= 5; ++count[3])
                for (count[4] = 0; count[1] + count[2] + count[3] + count[4] <= 5; ++count[4])
                    for (count[5] = 0; count[1] + count[2] + count[3] + count[4] + count[5] <= 5;
                         ++count[5])
                        for (count[6] = 0;
                             count[1] + count[2] + count[3] + count[4] + count[5] + count[6] <= 5;
                             ++count[6]) {
                            std::array<int8_t, 7> c{};
                            int n = 0;
                            for (int face = 1; face <= 6; ++face) {
                                c[face] = static_cast<int8_t>(count[face]);
                                n += count[face];
                            }
                            keepByCode_[code(count)] = static_cast<int>(counts_.size());
                            counts_.push_back(c);
                            size_.push_back(n);
                        }
    const int keeps = static_cast<int>(counts_.size());
    withDie_.assign(keeps, {});
    withoutDie_.assign(keeps, {});
    throwSlot_.assign(keeps, -1);
    for (int k = 0; k < keeps; ++k) {
        int c[7];
        for (int face = 0; face <= 6; ++face)
            c[face] = counts_[k][face];
        withDie_[k][0] = withoutDie_[k][0] = -1;
        for (int face = 1; face <= 6; ++face) {
            // The count goes up one, down two and up one again, so c is restored for the next
            // face. A sixth die or a missing one gives -1 through keepOf.
            ++c[face];
            withDie_[k][face] = keepOf(c);
            c[face] -= 2;
            withoutDie_[k][face] = keepOf(c);
            ++c[face];
        }
        // A full set has two numbers: its keep number k and its slot among the throws.
        if (size_[k] == 5) {
            throwSlot_[k] = static_cast<int>(throws_.size());
            throws_.push_back(k);
        }
        bySize_.push_back(k);
    }
    // Puts the empty keep first, which the first throw's expectation relies on; equal sizes stay
    // in numbering order.
    std::stable_sort(bySize_.begin(), bySize_.end(),
                     [this](int a, int b) { return size_[a] < size_[b]; });

    // A throw of m dice gives the counts r with probability m! / prod(r!) / 6^m.
    entryOf_.assign(keeps * kThrows, -1);
    for (int k = 0; k < keeps; ++k) {
        outcomeBegin_.push_back(static_cast<int>(outcomes_.size()));
        int rolled = 5 - size_[k];
        for (int slot = 0; slot < kThrows; ++slot) {
            const auto& t = counts_[throws_[slot]];
            // Keeping 5 5 and ending with 5 5 5 2 2 needs one 5 and two 2s from three dice: 3! /
            // (1! * 2!) = 3 ways, so p = 3/216. A full keep has itself as its one outcome, with
            // chance 1.
            double ways = factorial(rolled);
            bool contains = true;
            for (int face = 1; face <= 6 && contains; ++face) {
                int r = t[face] - counts_[k][face];
                // A throw with fewer of a face than were kept cannot follow; its entry stays -1.
                contains = r >= 0;
                if (contains)
                    ways /= factorial(r);
            }
            if (!contains)
                continue;
            entryOf_[k * kThrows + slot] = static_cast<int>(outcomes_.size());
            double p = ways;
            for (int i = 0; i < rolled; ++i)
                p /= 6;
            outcomes_.push_back({slot, p});
        }
    }
    // One closing offset marks the end of the last keep's outcomes.
    outcomeBegin_.push_back(static_cast<int>(outcomes_.size()));
}

// Writes the faces in ascending order. A throw's counts add up to five, so the whole array is
// filled.
void DiceMultisets::facesOf(int slot, int (&faces)[5]) const {
    const auto& count = counts(throwKeep(slot));
    int die = 0;
    for (int face = 1; face <= 6; ++face)
        for (int n = 0; n < count[face]; ++n)
            faces[die++] = face;
}
