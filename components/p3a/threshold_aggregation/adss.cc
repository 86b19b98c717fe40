#include "components/p3a/threshold_aggregation/adss.h"

#include <algorithm>
#include <utility>

#include "base/rand_util.h"
#include "components/p3a/threshold_aggregation/byte_io.h"
#include "components/p3a/threshold_aggregation/strobe128.h"

namespace threshold_aggregation {
namespace {

constexpr char kTranscriptLabel[] = "adss";
constexpr char kEncryptionLabel[] = "adss encrypt";
constexpr uint32_t kPointSize = 2 * FieldElement::kByteSize;

std::array<uint8_t, 4> LittleEndian32(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

uint64_t ReadU64(std::span<const uint8_t, 8> bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < 8; ++i) {
    value |= uint64_t{bytes[i]} << (8 * i);
  }
  return value;
}

// A uniform field element from three 8-byte draws: a and b are the low
// words, the lowest bit of f's first byte the top bit. Values of p or more
// are drawn again. The drawn integer is taken as a Montgomery form.
template <typename DrawEightBytes>
FieldElement DrawFieldElement(DrawEightBytes draw) {
  constexpr uint64_t kTopWordLimit = 12451;  // p − 2^128
  while (true) {
    SecretArray<8> a, b, f;
    draw(a.span());
    draw(b.span());
    draw(f.span());
    const uint64_t low = ReadU64(a.span());
    const uint64_t high = ReadU64(b.span());
    const uint64_t top = f.data()[0] & 1;
    if (top == 1 && (high != 0 || low >= kTopWordLimit)) {
      continue;
    }
    std::optional<FieldElement> element =
        FieldElement::FromMontgomeryForm({low, high, top});
    if (element) {
      return *element;
    }
  }
}

// The commitment and the share key J of a sharing: AD of the threshold and
// the secret, KEY of the randomness, a 64-byte send_MAC, a 16-byte PRF.
// Leaves `transcript` ready to draw the polynomial's coefficients.
void RunCommitment(Strobe128& transcript,
                   uint32_t threshold,
                   std::span<const uint8_t> secret,
                   std::span<const uint8_t> randomness,
                   std::span<uint8_t, kCommitmentSize> commitment,
                   std::span<uint8_t, kShareKeySize> share_key) {
  transcript.Ad(LittleEndian32(threshold));
  transcript.Ad(secret);
  transcript.Key(randomness);
  transcript.SendMac(commitment);
  transcript.Prf(share_key);
}

// J followed by zero bytes, as the field element the polynomial hides.
FieldElement ShareKeyAsElement(std::span<const uint8_t, kShareKeySize> key) {
  const uint64_t low = ReadU64(key.first<8>());
  const uint64_t high = ReadU64(key.last<8>());
  // Below 2^128, so always canonical.
  return *FieldElement::FromCanonical({low, high, 0});
}

}  // namespace

SharingInput::SharingInput() = default;
SharingInput::SharingInput(SharingInput&&) noexcept = default;
SharingInput& SharingInput::operator=(SharingInput&&) noexcept = default;
SharingInput::~SharingInput() {
  WipeBytes(&threshold, sizeof(threshold));
}

SecretShare::SecretShare() = default;
SecretShare::SecretShare(SecretShare&&) noexcept = default;
SecretShare& SecretShare::operator=(SecretShare&&) noexcept = default;
SecretShare::~SecretShare() {
  WipeBytes(&threshold, sizeof(threshold));
  WipeBytes(commitment.data(), commitment.size());
}

SecretShare share_secret(SharingInput input) {
  SecretShare share;
  share.threshold = input.threshold;

  // 1.-4. The transcript gives the commitment and the share key J.
  Strobe128 transcript(kTranscriptLabel);
  SecretArray<kShareKeySize> share_key;
  RunCommitment(transcript, input.threshold, input.secret, input.randomness,
                share.commitment, share_key.span());

  // 5. The secret and the randomness, encrypted under J.
  {
    Strobe128 encryption(kEncryptionLabel);
    encryption.Key(share_key.span());
    share.encrypted_secret = input.secret;
    encryption.SendEnc(share.encrypted_secret);
    share.encrypted_randomness = input.randomness;
    encryption.SendEnc(share.encrypted_randomness);
  }

  // 6.-7. P(X) = k1·X^(t−1) + … + k(t−1)·X + s0, coefficients drawn from the
  // transcript so that every client of the same sharing has the same P.
  const FieldElement s0 = ShareKeyAsElement(share_key.span());
  std::vector<FieldElement> coefficients;
  for (uint32_t i = 1; i < input.threshold; ++i) {
    coefficients.push_back(DrawFieldElement([&](std::span<uint8_t, 8> out) {
      transcript.MetaAdLength(8);
      transcript.Prf(out);
    }));
  }

  // 8. x from the operating system's random source.
  share.x = DrawFieldElement(
      [](std::span<uint8_t, 8> out) { base::RandBytes(out); });

  // 9. y = P(x) by Horner's rule from k1.
  FieldElement y;
  for (const FieldElement& coefficient : coefficients) {
    y = y * share.x + coefficient;
  }
  share.y = y * share.x + s0;  // s0 alone for a threshold of 0 or 1.
  // 10. The input and both transcripts wipe themselves as they go.
  return share;
}

std::vector<uint8_t> write_share(SecretShare share) {
  std::vector<uint8_t> out;
  out.reserve(kShareSize);
  ByteWriter writer(out);
  writer.WriteU32(share.threshold);
  writer.WriteU32(kPointSize);
  writer.WriteBytes(share.x.ToBytes());
  writer.WriteBytes(share.y.ToBytes());
  writer.WriteU32(static_cast<uint32_t>(share.encrypted_secret.size()));
  writer.WriteBytes(share.encrypted_secret);
  writer.WriteU32(static_cast<uint32_t>(share.encrypted_randomness.size()));
  writer.WriteBytes(share.encrypted_randomness);
  writer.WriteBytes(share.commitment);
  return out;
}

std::optional<SecretShare> read_share(std::span<const uint8_t> bytes) {
  ByteReader reader(bytes);
  SecretShare share;
  std::optional<uint32_t> threshold = reader.ReadU32();
  std::optional<uint32_t> point_size = reader.ReadU32();
  if (!threshold || point_size != kPointSize) {
    return std::nullopt;
  }
  share.threshold = *threshold;
  auto x = reader.ReadBytes(FieldElement::kByteSize);
  auto y = reader.ReadBytes(FieldElement::kByteSize);
  if (!x || !y) {
    return std::nullopt;
  }
  std::optional<FieldElement> x_element =
      FieldElement::FromBytes(x->first<FieldElement::kByteSize>());
  std::optional<FieldElement> y_element =
      FieldElement::FromBytes(y->first<FieldElement::kByteSize>());
  if (!x_element || !y_element) {
    return std::nullopt;
  }
  share.x = *x_element;
  share.y = *y_element;
  for (SecretBytes* field :
       {&share.encrypted_secret, &share.encrypted_randomness}) {
    std::optional<uint32_t> size = reader.ReadU32();
    std::optional<std::span<const uint8_t>> data =
        size ? reader.ReadBytes(*size) : std::nullopt;
    if (!data) {
      return std::nullopt;
    }
    field->assign(data->begin(), data->end());
  }
  auto commitment = reader.ReadBytes(kCommitmentSize);
  if (!commitment || reader.remaining() != 0) {
    return std::nullopt;
  }
  std::copy(commitment->begin(), commitment->end(), share.commitment.begin());
  return share;
}

std::optional<RecoveredSharing> recover_secret(
    std::span<const SecretShare> shares) {
  if (shares.empty()) {
    return std::nullopt;
  }
  const SecretShare& first = shares.front();
  const uint32_t threshold = std::max<uint32_t>(first.threshold, 1);
  if (shares.size() < threshold) {
    return std::nullopt;
  }
  for (const SecretShare& share : shares) {
    if (share.threshold != first.threshold ||
        share.commitment != first.commitment ||
        share.encrypted_secret != first.encrypted_secret ||
        share.encrypted_randomness != first.encrypted_randomness) {
      return std::nullopt;
    }
  }

  // s0 = P(0) = Σ y_i · Π_{j≠i} x_j / (x_j − x_i) over the first t shares.
  const std::span<const SecretShare> used = shares.first(threshold);
  FieldElement s0;
  for (size_t i = 0; i < used.size(); ++i) {
    FieldElement numerator = FieldElement::One();
    FieldElement denominator = FieldElement::One();
    for (size_t j = 0; j < used.size(); ++j) {
      if (i == j) {
        continue;
      }
      const FieldElement difference = used[j].x - used[i].x;
      if (difference.IsZero()) {
        return std::nullopt;  // Two shares of the same x.
      }
      numerator = numerator * used[j].x;
      denominator = denominator * difference;
    }
    s0 = s0 + used[i].y * numerator * denominator.Inverse();
  }

  // J is the element's low 16 bytes; the rest must be zero.
  const std::array<uint8_t, FieldElement::kByteSize> s0_bytes = s0.ToBytes();
  SecretArray<kShareKeySize> share_key(
      std::span<const uint8_t, kShareKeySize>(s0_bytes.data(), kShareKeySize));
  const bool padding_is_zero =
      std::all_of(s0_bytes.begin() + kShareKeySize, s0_bytes.end(),
                  [](uint8_t byte) { return byte == 0; });

  RecoveredSharing recovered;
  Strobe128 decryption(kEncryptionLabel);
  decryption.Key(share_key.span());
  recovered.secret = first.encrypted_secret;
  decryption.RecvEnc(recovered.secret);
  recovered.randomness = first.encrypted_randomness;
  decryption.RecvEnc(recovered.randomness);

  // The commitment binds the threshold, the secret and the randomness: a
  // wrong J, or shares of another sharing, do not reproduce it.
  Strobe128 transcript(kTranscriptLabel);
  std::array<uint8_t, kCommitmentSize> commitment{};
  SecretArray<kShareKeySize> expected_key;
  RunCommitment(transcript, first.threshold, recovered.secret,
                recovered.randomness, commitment, expected_key.span());
  if (!padding_is_zero ||
      !ConstantTimeEquals(commitment, first.commitment) ||
      !ConstantTimeEquals(expected_key.span(), share_key.span())) {
    return std::nullopt;
  }
  return recovered;
}

}  // namespace threshold_aggregation
