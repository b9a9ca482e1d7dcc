// The bytes that cross a pipe or a socket: fixed-width items in host order, without padding.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace korvex {

class Message {
 public:
  template <class Item>
  requires std::is_arithmetic_v<Item>
  void put(Item item) {
    const auto* first = reinterpret_cast<const std::byte*>(&item);
    bytes_.insert(bytes_.end(), first, first + sizeof item);
  }

  // The next item. Reading past the end gives 0 and spoils the message.
  template <class Item>
  requires std::is_arithmetic_v<Item> Item get() {
    Item item{};
    if (bytes_.size() - read_ < sizeof item) {
      spoiled_ = true;
      return item;
    }
    std::memcpy(&item, bytes_.data() + read_, sizeof item);
    read_ += sizeof item;
    return item;
  }

  // A count, then that many numbers.
  void put_list(std::span<const int> numbers);
  std::vector<int> get_list() { return get_numbers(get<int>()); }

  // `count` numbers. A count that the message cannot hold spoils it.
  std::vector<int> get_numbers(int count);

  // Whether every read so far found its bytes.
  bool intact() const { return !spoiled_; }

  bool send(int descriptor) const;

  // Takes all that comes until the writer closes its end.
  bool receive(int descriptor);

 private:
  std::vector<std::byte> bytes_;
  std::size_t read_ = 0;
  bool spoiled_ = false;
};

// Transfer all of `bytes`, through short and interrupted calls. False when the peer is gone.
bool write_fully(int descriptor, std::span<const std::byte> bytes);
bool read_fully(int descriptor, std::span<std::byte> bytes);

}  // namespace korvex
