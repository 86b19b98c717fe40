// STROBE-128 (protocol framework version 1.0.2 over Keccak-f[1600], 128-bit
// security, rate 166 bytes): a duplex transcript that hashes, derives keys,
// encrypts and authenticates in one state. Every operation starts a new
// frame unless it is marked as continuing the previous one of the same kind.
//
// Holds key material: the state is wiped on destruction and the object is
// neither copyable nor movable, so no stale copy of a transcript exists.
// Pure computation; one owner, any thread.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_STROBE128_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_STROBE128_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace threshold_aggregation {

enum class StrobeOperation {
  kAd,        // absorb associated data
  kKey,       // overwrite the state with a key
  kPrf,       // squeeze pseudo-random bytes
  kSendClr,   // absorb data sent in the clear
  kRecvClr,   // absorb data received in the clear
  kSendEnc,   // encrypt in place
  kRecvEnc,   // decrypt in place
  kSendMac,   // produce a MAC
  kRecvMac,   // check a MAC
  kRatchet,   // zero part of the state, for forward secrecy
};

// Meta operations frame the protocol (lengths, labels) apart from its data.
enum class StrobeFraming { kData, kMeta };

// A continued operation adds to the previous frame instead of opening one;
// it must repeat the previous operation and framing.
enum class StrobeContinuation { kNewFrame, kContinued };

class Strobe128 {
 public:
  static constexpr size_t kStateSize = 200;
  static constexpr size_t kRate = 166;

  // A fresh transcript whose first frame is the meta-AD of `protocol_label`.
  explicit Strobe128(std::span<const uint8_t> protocol_label);
  explicit Strobe128(std::string_view protocol_label);
  Strobe128(const Strobe128&) = delete;
  Strobe128& operator=(const Strobe128&) = delete;
  ~Strobe128();

  // The general form of every operation, on `data` in place: PRF and
  // send_MAC replace it with their output (its contents are ignored),
  // send_ENC and recv_ENC replace it with the ciphertext, respectively the
  // plaintext, RATCHET ignores its contents. For recv_MAC the result tells
  // whether the MAC matched; every other operation gives nothing.
  std::optional<bool> Operate(StrobeOperation operation,
                              std::span<uint8_t> data,
                              StrobeFraming framing = StrobeFraming::kData,
                              StrobeContinuation continuation =
                                  StrobeContinuation::kNewFrame);

  // Shorthands for the operations of the protocols built here.
  void Ad(std::span<const uint8_t> data);
  void MetaAd(std::span<const uint8_t> data);
  // Meta-AD of `value` as four little-endian bytes: the length framing the
  // protocols put before a PRF.
  void MetaAdLength(uint32_t value);
  void Key(std::span<const uint8_t> key);
  void Prf(std::span<uint8_t> output);
  void SendEnc(std::span<uint8_t> data);
  void RecvEnc(std::span<uint8_t> data);
  void SendMac(std::span<uint8_t> mac);
  [[nodiscard]] bool RecvMac(std::span<const uint8_t> mac);

  // The whole state, for known-answer tests.
  std::span<const uint8_t, kStateSize> state_bytes() const;

 private:
  uint8_t* state();
  void BeginOperation(uint8_t flags);
  // Runs the duplex over `input`, writing each resulting byte to `output`
  // when given (which may be `input` itself).
  void Duplex(std::span<const uint8_t> input,
              uint8_t* output,
              bool xor_before,
              bool copy_after);
  void Absorb(uint8_t flags, std::span<const uint8_t> data);
  void RunF();

  std::array<uint64_t, 25> lanes_{};
  size_t position_ = 0;
  size_t position_begin_ = 0;
  uint8_t current_flags_ = 0;
  // Which side spoke first in a transport operation: unset, sender (0) or
  // receiver (the inbound flag).
  std::optional<uint8_t> initiator_flag_;
};

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_STROBE128_H_
