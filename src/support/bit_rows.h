// Sets of small numbers as rows of bits: one row on its own, or a matrix of rows in one block.
// Used for mutual exclusions, the action graph's levels and the states of a trajectory.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvex {

using BitWord = std::uint64_t;
inline constexpr int kBitsPerWord = 64;

using BitRow = std::vector<BitWord>;
using BitSpan = std::span<BitWord>;
using ConstBitSpan = std::span<const BitWord>;

constexpr std::size_t words_for(int bits) { return static_cast<std::size_t>(bits) / kBitsPerWord + 1; }
constexpr std::size_t word_of(int bit) { return static_cast<unsigned>(bit) / kBitsPerWord; }
constexpr BitWord mask_of(int bit) { return BitWord{1} << (static_cast<unsigned>(bit) % kBitsPerWord); }

inline BitRow make_bit_row(int bits) { return BitRow(words_for(bits)); }

inline bool test_bit(ConstBitSpan row, int bit) { return (row[word_of(bit)] & mask_of(bit)) != 0; }
inline void set_bit(BitSpan row, int bit) { row[word_of(bit)] |= mask_of(bit); }
inline void clear_bit(BitSpan row, int bit) { row[word_of(bit)] &= ~mask_of(bit); }
inline void clear_bits(BitSpan row) { std::fill(row.begin(), row.end(), 0); }

inline void unite(BitSpan row, ConstBitSpan other) {
  for (std::size_t i = 0; i < row.size(); ++i) row[i] |= other[i];
}

inline bool intersects(ConstBitSpan row, ConstBitSpan other) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] & other[i]) return true;
  }
  return false;
}

inline int count_bits(ConstBitSpan row) {
  int count = 0;
  for (const BitWord word : row) count += std::popcount(word);
  return count;
}

// Visits the set bits of one word of a row, in ascending order.
template <class Visit>
void for_each_bit_of_word(std::size_t index, BitWord word, Visit&& visit) {
  for (; word != 0; word &= word - 1) visit(static_cast<int>(index) * kBitsPerWord + std::countr_zero(word));
}

// Visits the set bits in ascending order.
template <class Visit>
void for_each_bit(ConstBitSpan row, Visit&& visit) {
  for (std::size_t i = 0; i < row.size(); ++i) for_each_bit_of_word(i, row[i], visit);
}

// Visits the bits that are set in both rows, in ascending order.
template <class Visit>
void for_each_common_bit(ConstBitSpan row, ConstBitSpan other, Visit&& visit) {
  for (std::size_t i = 0; i < row.size(); ++i) for_each_bit_of_word(i, row[i] & other[i], visit);
}

class BitMatrix {
 public:
  BitMatrix() = default;
  BitMatrix(int rows, int columns) : row_words_(words_for(columns)), words_(row_words_ * rows) {}

  BitSpan operator[](int row) { return {words_.data() + row_words_ * row, row_words_}; }
  ConstBitSpan operator[](int row) const { return {words_.data() + row_words_ * row, row_words_}; }
  bool empty() const { return words_.empty(); }

 private:
  std::size_t row_words_ = 0;
  std::vector<BitWord> words_;
};

}  // namespace korvex
