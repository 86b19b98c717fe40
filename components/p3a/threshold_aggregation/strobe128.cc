#include "components/p3a/threshold_aggregation/strobe128.h"

#include <bit>
#include <cstring>
#include <vector>

#include "base/logging.h"
#include "base/hash/keccak_f1600.h"
#include "components/p3a/threshold_aggregation/secret_bytes.h"

namespace threshold_aggregation {
namespace {

// The state's bytes are the lanes' bytes in memory order.
static_assert(std::endian::native == std::endian::little);

constexpr uint8_t kFlagI = 1 << 0;  // inbound
constexpr uint8_t kFlagA = 1 << 1;  // application data
constexpr uint8_t kFlagC = 1 << 2;  // cipher
constexpr uint8_t kFlagT = 1 << 3;  // transport
constexpr uint8_t kFlagM = 1 << 4;  // meta
constexpr uint8_t kFlagK = 1 << 5;  // keytree (not used by this framework)

uint8_t FlagsOf(StrobeOperation operation) {
  switch (operation) {
    case StrobeOperation::kAd:
      return kFlagA;
    case StrobeOperation::kKey:
      return kFlagA | kFlagC;
    case StrobeOperation::kPrf:
      return kFlagI | kFlagA | kFlagC;
    case StrobeOperation::kSendClr:
      return kFlagA | kFlagT;
    case StrobeOperation::kRecvClr:
      return kFlagI | kFlagA | kFlagT;
    case StrobeOperation::kSendEnc:
      return kFlagA | kFlagC | kFlagT;
    case StrobeOperation::kRecvEnc:
      return kFlagI | kFlagA | kFlagC | kFlagT;
    case StrobeOperation::kSendMac:
      return kFlagC | kFlagT;
    case StrobeOperation::kRecvMac:
      return kFlagI | kFlagC | kFlagT;
    case StrobeOperation::kRatchet:
      return kFlagC;
  }
  return 0;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

Strobe128::Strobe128(std::span<const uint8_t> protocol_label) {
  // The initial state: the sponge's parameters and the framework's version.
  constexpr char kVersion[] = "STROBEv1.0.2";
  uint8_t* st = state();
  const uint8_t domain[6] = {1, kRate + 2, 1, 0, 1, 12 * 8};
  std::memcpy(st, domain, sizeof(domain));
  std::memcpy(st + sizeof(domain), kVersion, sizeof(kVersion) - 1);
  base::KeccakF1600(lanes_);
  MetaAd(protocol_label);
}

Strobe128::Strobe128(std::string_view protocol_label)
    : Strobe128(AsBytes(protocol_label)) {}

Strobe128::~Strobe128() {
  // Plain stores to a dying object may be dropped by the compiler; the wipe
  // may not.
  WipeBytes(lanes_.data(), sizeof(lanes_));
  WipeBytes(&position_, sizeof(position_));
  WipeBytes(&position_begin_, sizeof(position_begin_));
  WipeBytes(&current_flags_, sizeof(current_flags_));
  initiator_flag_.reset();
}

uint8_t* Strobe128::state() {
  return reinterpret_cast<uint8_t*>(lanes_.data());
}

std::span<const uint8_t, Strobe128::kStateSize> Strobe128::state_bytes()
    const {
  return std::span<const uint8_t, kStateSize>(
      reinterpret_cast<const uint8_t*>(lanes_.data()), kStateSize);
}

void Strobe128::RunF() {
  uint8_t* st = state();
  st[position_] ^= static_cast<uint8_t>(position_begin_);
  st[position_ + 1] ^= 0x04;
  st[kRate + 1] ^= 0x80;
  base::KeccakF1600(lanes_);
  position_ = 0;
  position_begin_ = 0;
}

void Strobe128::Duplex(std::span<const uint8_t> input,
                       uint8_t* output,
                       bool xor_before,
                       bool copy_after) {
  uint8_t* st = state();
  for (size_t i = 0; i < input.size(); ++i) {
    uint8_t byte = input[i];
    if (xor_before) {
      byte ^= st[position_];
    }
    st[position_] ^= byte;
    if (copy_after) {
      byte = st[position_];
    }
    if (output) {
      output[i] = byte;
    }
    if (++position_ == kRate) {
      RunF();
    }
  }
}

void Strobe128::BeginOperation(uint8_t flags) {
  // Both sides of a transport absorb the same flags: the side that speaks
  // second sees its direction bit flipped.
  if (flags & kFlagT) {
    if (!initiator_flag_) {
      initiator_flag_ = flags & kFlagI;
    }
    flags ^= *initiator_flag_;
  }
  uint8_t frame[2] = {static_cast<uint8_t>(position_begin_), flags};
  position_begin_ = position_ + 1;
  Duplex(frame, nullptr, /*xor_before=*/false, /*copy_after=*/false);
  // Cipher operations start on a fresh block.
  if ((flags & (kFlagC | kFlagK)) && position_ != 0) {
    RunF();
  }
}

std::optional<bool> Strobe128::Operate(StrobeOperation operation,
                                       std::span<uint8_t> data,
                                       StrobeFraming framing,
                                       StrobeContinuation continuation) {
  uint8_t flags = FlagsOf(operation);
  if (framing == StrobeFraming::kMeta) {
    flags |= kFlagM;
  }
  if (continuation == StrobeContinuation::kContinued) {
    DCHECK_EQ(flags, current_flags_);
  } else {
    current_flags_ = flags;
    BeginOperation(flags);
  }

  if (operation == StrobeOperation::kSendMac ||
      operation == StrobeOperation::kPrf ||
      operation == StrobeOperation::kRatchet) {
    std::memset(data.data(), 0, data.size());
  }
  // Outbound cipher operations keep the state's bytes after the xor (the
  // ciphertext, the MAC); the other cipher operations take the state's bytes
  // out before it (the plaintext, the PRF output) and leave the input there.
  const bool copy_after =
      (flags & (kFlagC | kFlagI | kFlagT)) == (kFlagC | kFlagT);
  const bool xor_before = (flags & kFlagC) && !copy_after;
  Duplex(data, data.data(), xor_before, copy_after);

  if (operation == StrobeOperation::kRecvMac) {
    uint8_t difference = 0;
    for (uint8_t byte : data) {
      difference |= byte;
    }
    return difference == 0;
  }
  return std::nullopt;
}

void Strobe128::Absorb(uint8_t flags, std::span<const uint8_t> data) {
  current_flags_ = flags;
  BeginOperation(flags);
  Duplex(data, nullptr, /*xor_before=*/false, /*copy_after=*/false);
}

void Strobe128::Ad(std::span<const uint8_t> data) {
  Absorb(kFlagA, data);
}

void Strobe128::MetaAd(std::span<const uint8_t> data) {
  Absorb(kFlagM | kFlagA, data);
}

void Strobe128::MetaAdLength(uint32_t value) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value),
                      static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24)};
  MetaAd(bytes);
}

void Strobe128::Key(std::span<const uint8_t> key) {
  // KEY overwrites the state: the xor before cancels the state's byte.
  current_flags_ = kFlagA | kFlagC;
  BeginOperation(current_flags_);
  uint8_t* st = state();
  for (uint8_t byte : key) {
    st[position_] = byte;
    if (++position_ == kRate) {
      RunF();
    }
  }
}

void Strobe128::Prf(std::span<uint8_t> output) {
  Operate(StrobeOperation::kPrf, output);
}

void Strobe128::SendEnc(std::span<uint8_t> data) {
  Operate(StrobeOperation::kSendEnc, data);
}

void Strobe128::RecvEnc(std::span<uint8_t> data) {
  Operate(StrobeOperation::kRecvEnc, data);
}

void Strobe128::SendMac(std::span<uint8_t> mac) {
  Operate(StrobeOperation::kSendMac, mac);
}

bool Strobe128::RecvMac(std::span<const uint8_t> mac) {
  std::vector<uint8_t> difference(mac.begin(), mac.end());
  return Operate(StrobeOperation::kRecvMac, difference).value_or(false);
}

}  // namespace threshold_aggregation
