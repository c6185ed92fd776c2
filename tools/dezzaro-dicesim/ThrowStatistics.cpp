/*
 * Turns the figures gathered over many throws into a printed report: settle times, counts of dice
 * that went wrong, and a fairness test on the faces. The test covers only the dice counted by
 * addFace. Printing reorders the stored times, which is harmless as only their ranks are used, but
 * it is why print is not const.
 */
#include "ThrowStatistics.h"

#include <algorithm>
#include <cmath>

namespace {

// 99th percentile of chi-square with 5 degrees of freedom.
constexpr double kChiSquareLimit = 15.09;

// Nearest-rank percentile; reorders values.
float percentile(std::vector<float>& values, double share) {
    if (values.empty())
        return 0;
    // Five values at share 0.5 give rank 3, the third smallest; four give rank 2, the lower of the
    // middle two. Share 1 gives the largest.
    size_t rank = size_t(std::ceil(share * double(values.size())));
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(values.begin(), values.begin() + long(index), values.end());
    return values[index];
}

} // namespace

double ThrowStatistics::chiSquare() const {
    double total = 0;
    for (long count : faces_)
        total += double(count);
    if (total == 0)
        return 0;
    // Counts 15, 5, 10, 10, 10, 10 expect 10 each and give 2.5 + 2.5 = 5, which is under the limit
    // and prints as fair.
    double expected = total / 6;
    double sum = 0;
    for (long count : faces_)
        sum += (double(count) - expected) * (double(count) - expected) / expected;
    return sum;
}

void ThrowStatistics::print(std::FILE* out, long throws) {
    // Five dice a throw; throws must be above 0, as the cocked share is divided by this.
    long dice = throws * 5;
    std::fprintf(out, "throws: %ld\n", throws);
    const char* const labels[3] = {"median", "p95", "max"};
    const double shares[3] = {0.5, 0.95, 1.0};
    for (int i = 0; i < 3; ++i) {
        if (settleMs_.empty())
            std::fprintf(out, "settle %s ms: none settled\n", labels[i]);
        else
            std::fprintf(out, "settle %s ms: %.0f\n", labels[i], percentile(settleMs_, shares[i]));
    }
    std::fprintf(out, "unsettled throws: %ld\n", unsettled_);
    std::fprintf(out, "cocked dice: %ld (%.3f %%)\n", cocked_,
                 100.0 * double(cocked_) / double(dice));
    std::fprintf(out, "dice off the table: %ld\n", offTable_);
    std::fprintf(out, "dice with NaN or infinite values: %ld\n", nonFinite_);
    std::fprintf(out, "faces changed after reading: %ld\n", changedAfterReading_);
    for (int face = 0; face < 6; ++face)
        std::fprintf(out, "face %d: %ld\n", face + 1, faces_[face]);
    double chi = chiSquare();
    std::fprintf(out, "chi-square: %.2f (%s)\n", chi,
                 chi < kChiSquareLimit ? "fair, p > 0.01" : "biased, p <= 0.01");
    std::fprintf(out, "median step us: %.2f\n", percentile(stepUs_, 0.5));
}
