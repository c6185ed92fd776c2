#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Every multiset of up to five dice (462 "keeps"), of which the 252 of five
// dice are the distinct throws, with the moves between them: a die added or
// taken away, and what a throw of the dice not kept can give.
class DiceMultisets {
  public:
    static constexpr int kKeeps = 462;
    static constexpr int kThrows = 252;

    // One outcome of throwing the dice a keep leaves: the throw it makes and
    // its probability.
    struct Outcome {
        int throwSlot;
        double probability;
    };

    static const DiceMultisets& get();

    // How many dice of each face (index 1..6) and in all a keep holds.
    const std::array<int8_t, 7>& counts(int keep) const { return counts_[keep]; }
    int size(int keep) const { return size_[keep]; }
    // The keep with one more die of face (-1 for five dice), one fewer (-1
    // when there is none of that face).
    int withDie(int keep, int face) const { return withDie_[keep][face]; }
    int withoutDie(int keep, int face) const { return withoutDie_[keep][face]; }
    // Keeps ordered by size, smallest first.
    const std::vector<int>& bySize() const { return bySize_; }
    // Throw slot (0..251) of a keep of five dice, -1 otherwise; and back.
    int throwSlot(int keep) const { return throwSlot_[keep]; }
    int throwKeep(int slot) const { return throws_[slot]; }
    // The five faces of a throw slot, lowest first.
    void facesOf(int slot, int (&faces)[5]) const;
    // The keep of these counts (index 1..6), -1 when there are more than five dice.
    int keepOf(const int (&count)[7]) const;
    // The outcomes of the throw after a keep: entries first..last-1.
    int outcomesBegin(int keep) const { return outcomeBegin_[keep]; }
    int outcomesEnd(int keep) const { return outcomeBegin_[keep + 1]; }
    const Outcome& outcome(int entry) const { return outcomes_[entry]; }
    int outcomeCount() const { return static_cast<int>(outcomes_.size()); }
    // The entry of keep's outcome that makes throwSlot, -1 when none does.
    int entryOf(int keep, int slot) const { return entryOf_[keep * kThrows + slot]; }

  private:
    DiceMultisets();
    static int code(const int (&count)[7]);

    std::vector<std::array<int8_t, 7>> counts_;
    std::vector<int> size_, bySize_, throwSlot_, throws_, outcomeBegin_, entryOf_;
    std::vector<std::array<int, 7>> withDie_, withoutDie_;
    std::vector<Outcome> outcomes_;
    std::vector<int> keepByCode_;
};
