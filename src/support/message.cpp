/*
 * Packs numbers into a byte buffer and moves such buffers through descriptors. A list travels as
 * its count followed by its raw integers, so both ends must share one binary layout. The loops
 * carry on after interrupted calls and partial transfers.
 */
#include "support/message.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "support/containers.h"

namespace korvex {
namespace {

ssize_t read_some(int descriptor, std::span<std::byte> bytes) {
  ssize_t count = 0;
  do {
    count = read(descriptor, bytes.data(), bytes.size());
  } while (count < 0 && errno == EINTR);
  return count;
}

}  // namespace

void Message::put_list(std::span<const int> numbers) {
  put(size_of(numbers));
  append(bytes_, std::as_bytes(numbers));
}

std::vector<int> Message::get_numbers(int count) {
  // Dividing the bytes left avoids an overflow in multiplying `count`. With 10 bytes left and
  // 4-byte integers, 2 fit, so a count of 3 spoils the message before anything is allocated.
  if (count < 0 || static_cast<std::size_t>(count) > (bytes_.size() - read_) / sizeof(int)) {
    spoiled_ = true;
    return {};
  }
  std::vector<int> numbers(count);
  for (int& number : numbers) number = get<int>();
  return numbers;
}

bool Message::send(int descriptor) const { return write_fully(descriptor, bytes_); }

bool Message::receive(int descriptor) {
  std::array<std::byte, 4096> block;
  while (true) {
    const ssize_t count = read_some(descriptor, block);
    // Zero marks the end of the stream and is success; an error gives false.
    if (count <= 0) return count == 0;
    append(bytes_, std::span(block).first(count));
  }
}

bool write_fully(int descriptor, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes = bytes.subspan(count);
  }
  return true;
}

bool read_fully(int descriptor, std::span<std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = read_some(descriptor, bytes);
    if (count <= 0) return false;
    bytes = bytes.subspan(count);
  }
  return true;
}

}  // namespace korvex
