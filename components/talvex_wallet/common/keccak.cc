#include "components/talvex_wallet/common/keccak.h"

#include <algorithm>
#include <cstring>

#include "base/hash/keccak_f1600.h"

namespace talvex_wallet {

void Keccak256::AbsorbBlock(const uint8_t* block) {
  for (size_t i = 0; i < kRate / 8; ++i) {
    uint64_t lane = 0;
    for (int b = 0; b < 8; ++b) {
      lane |= uint64_t{block[8 * i + b]} << (8 * b);
    }
    state_[i] ^= lane;
  }
  base::KeccakF1600(state_);
}

Keccak256& Keccak256::Update(std::span<const uint8_t> data) {
  if (data.empty()) {
    return *this;  // Also keeps a null data pointer away from memcpy.
  }
  size_t offset = 0;
  if (buffered_) {
    const size_t take = std::min(kRate - buffered_, data.size());
    std::memcpy(buffer_.data() + buffered_, data.data(), take);
    buffered_ += take;
    offset = take;
    if (buffered_ < kRate) {
      return *this;
    }
    AbsorbBlock(buffer_.data());
    buffered_ = 0;
  }
  while (data.size() - offset >= kRate) {
    AbsorbBlock(data.data() + offset);
    offset += kRate;
  }
  if (offset < data.size()) {
    buffered_ = data.size() - offset;
    std::memcpy(buffer_.data(), data.data() + offset, buffered_);
  }
  return *this;
}

std::array<uint8_t, 32> Keccak256::Finalize() {
  // Keccak padding: 0x01 after the message, 0x80 in the block's last byte
  // (both in one byte when only one is left).
  std::memset(buffer_.data() + buffered_, 0, kRate - buffered_);
  buffer_[buffered_] ^= 0x01;
  buffer_[kRate - 1] ^= 0x80;
  AbsorbBlock(buffer_.data());
  buffered_ = 0;
  std::array<uint8_t, 32> out;
  for (size_t i = 0; i < 32; ++i) {
    out[i] = static_cast<uint8_t>(state_[i / 8] >> (8 * (i % 8)));
  }
  return out;
}

std::array<uint8_t, 32> Keccak256Digest(std::span<const uint8_t> data) {
  return Keccak256().Update(data).Finalize();
}

}  // namespace talvex_wallet
