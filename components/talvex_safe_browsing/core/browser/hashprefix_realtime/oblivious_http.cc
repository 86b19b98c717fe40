/*
 * Wraps HPKE in the oblivious HTTP message formats, for the client and for the gateway. Create
 * seals a request, OpenRequest opens it on the other side and exports a secret, SealResponse seals
 * the answer under keys from that secret, and OpenResponse exports the same secret again to open
 * it. Both sides must therefore build the header, the info and the salt byte for byte alike, which
 * is why they share the helpers below. Failures come back as an empty optional, without saying
 * which check refused the input.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/oblivious_http.h"

#include <algorithm>
#include <utility>

#include "base/rand_util.h"

namespace talvex_safe_browsing::ohttp {
namespace {

constexpr char kRequestLabel[] = "message/bhttp request";
constexpr char kResponseLabel[] = "message/bhttp response";
constexpr size_t kHeaderLength = 7;
// The larger of the AEAD's nonce and key lengths, max(12, 16) = 16. It is the length of the
// exported secret as well as of the random nonce before each answer.
constexpr size_t kResponseNonceLength = std::max(hpke::kAeadNonceLength, hpke::kAeadKeyLength);

void PutUint16(std::string* out, uint16_t value) {
  out->push_back(static_cast<char>(value >> 8));
  out->push_back(static_cast<char>(value & 0xff));
}

// The caller must make sure that `at + 1` is within `bytes`. The casts to uint8_t matter where
// char is signed: a byte of 0x80 or more would otherwise be sign-extended and spoil the upper
// half.
uint16_t GetUint16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) |
                               static_cast<uint8_t>(bytes[at + 1]));
}

// Must stay kHeaderLength bytes long, 1 + 3 * 2 = 7, since OpenRequest cuts the message there. Key
// id 7 gives 07 00 20 00 01 00 01.
std::string Header(uint8_t key_id) {
  std::string header(1, static_cast<char>(key_id));
  PutUint16(&header, hpke::kKemX25519HkdfSha256);
  PutUint16(&header, hpke::kKdfHkdfSha256);
  PutUint16(&header, hpke::kAeadAes128Gcm);
  return header;
}

// Puts the header into the HPKE info, so a header changed on the way leads to other keys and the
// request does not open. The zero byte is added by hand because assigning the label leaves out its
// terminator.
std::string RequestInfo(std::string_view header) {
  std::string info = kRequestLabel;
  info.push_back('\0');
  info.append(header);
  return info;
}

// The answer's key and nonce, from the request's secret.
std::pair<std::string, std::string> ResponseKeys(std::string_view secret, std::string_view enc,
                                                 std::string_view response_nonce) {
  // The salt is the 32-byte encapsulated key followed by the 16-byte response nonce. The first
  // ties the answer to one request, the second gives each answer to it keys of its own.
  std::string salt(enc);
  salt.append(response_nonce);
  const std::string prk = hpke::HkdfExtract(salt, secret);
  return {hpke::HkdfExpand(prk, "key", hpke::kAeadKeyLength),
          hpke::HkdfExpand(prk, "nonce", hpke::kAeadNonceLength)};
}

}  // namespace

std::optional<KeyConfig> ParseKeyConfig(std::string_view bytes) {
  // key id, KEM, public key, suites length, (KDF, AEAD) pairs.
  constexpr size_t kFixed = 1 + 2 + hpke::kPublicKeyLength + 2;
  // The length test has to come first, because GetUint16 does no bounds check. kFixed is 1 + 2 +
  // 32 + 2 = 37 bytes.
  if (bytes.size() < kFixed || GetUint16(bytes, 1) != hpke::kKemX25519HkdfSha256) {
    return std::nullopt;
  }
  const size_t suites_length = GetUint16(bytes, 3 + hpke::kPublicKeyLength);
  // The list must hold at least one whole four-byte pair and end exactly where the input ends, so
  // one suite means 37 + 4 = 41 bytes. This also keeps the reads in the loop below in range.
  if (suites_length == 0 || suites_length % 4 != 0 || bytes.size() != kFixed + suites_length) {
    return std::nullopt;
  }
  // One matching pair is enough; pairs with other algorithms may stand beside it and are passed
  // over.
  bool supported = false;
  for (size_t at = kFixed; at < bytes.size(); at += 4) {
    supported |= GetUint16(bytes, at) == hpke::kKdfHkdfSha256 &&
                 GetUint16(bytes, at + 2) == hpke::kAeadAes128Gcm;
  }
  if (!supported) {
    return std::nullopt;
  }
  KeyConfig config;
  config.key_id = static_cast<uint8_t>(bytes[0]);
  config.public_key = std::string(bytes.substr(3, hpke::kPublicKeyLength));
  return config;
}

// Writes a single suite, so a configuration parsed from a longer list comes out shorter. The
// public key's length is not written, so ParseKeyConfig accepts the result only if the key has
// kPublicKeyLength bytes.
std::string SerializeKeyConfig(const KeyConfig& config) {
  std::string out(1, static_cast<char>(config.key_id));
  PutUint16(&out, hpke::kKemX25519HkdfSha256);
  out += config.public_key;
  PutUint16(&out, 4);
  PutUint16(&out, hpke::kKdfHkdfSha256);
  PutUint16(&out, hpke::kAeadAes128Gcm);
  return out;
}

ClientRequestContext::ClientRequestContext(hpke::Context context, std::string enc,
                                           std::string request)
    : context_(std::move(context)), enc_(std::move(enc)), encapsulated_request_(std::move(request)) {}

// static
std::optional<ClientRequestContext> ClientRequestContext::Create(const KeyConfig& config,
                                                                 std::string_view request) {
  const std::string header = Header(config.key_id);
  std::string enc;
  std::optional<hpke::Context> context =
      hpke::Context::SetupBaseSender(config.public_key, RequestInfo(header), &enc);
  if (!context) {
    return std::nullopt;
  }
  // The AAD is empty because the header is already bound through the info. A request of "lookup"
  // becomes 7 + 32 + 6 + 16 = 61 bytes.
  std::optional<std::string> sealed = context->Seal("", request);
  if (!sealed) {
    return std::nullopt;
  }
  return ClientRequestContext(std::move(*context), enc, header + enc + *sealed);
}

std::optional<std::string> ClientRequestContext::OpenResponse(
    std::string_view encapsulated_response) const {
  // An answer is at least a nonce and a tag, 16 + 16 = 32 bytes; exactly 32 stands for an empty
  // plaintext.
  if (encapsulated_response.size() < kResponseNonceLength + hpke::kAeadTagLength) {
    return std::nullopt;
  }
  const std::string secret = context_.Export(kResponseLabel, kResponseNonceLength);
  const auto [key, nonce] =
      ResponseKeys(secret, enc_, encapsulated_response.substr(0, kResponseNonceLength));
  return hpke::AeadOpen(key, nonce, "", encapsulated_response.substr(kResponseNonceLength));
}

std::optional<GatewayRequest> OpenRequest(std::string_view private_key, uint8_t key_id,
                                          std::string_view encapsulated_request) {
  // The shortest request is 7 + 32 + 16 = 55 bytes, with an empty plaintext. Past this check the
  // substr calls below cannot run off the end.
  if (encapsulated_request.size() < kHeaderLength + hpke::kPublicKeyLength + hpke::kAeadTagLength) {
    return std::nullopt;
  }
  const std::string_view header = encapsulated_request.substr(0, kHeaderLength);
  if (header != Header(key_id)) {
    return std::nullopt;  // Another key, or another suite.
  }
  GatewayRequest opened;
  opened.enc = std::string(encapsulated_request.substr(kHeaderLength, hpke::kPublicKeyLength));
  std::optional<hpke::Context> context =
      hpke::Context::SetupBaseReceiver(opened.enc, private_key, RequestInfo(header));
  if (!context) {
    return std::nullopt;
  }
  std::optional<std::string> request =
      context->Open("", encapsulated_request.substr(kHeaderLength + hpke::kPublicKeyLength));
  if (!request) {
    return std::nullopt;
  }
  opened.request = std::move(*request);
  opened.response_secret = context->Export(kResponseLabel, kResponseNonceLength);
  return opened;
}

std::optional<std::string> SealResponse(const GatewayRequest& opened, std::string_view response) {
  // The nonce must be fresh for each answer. With the same one, two answers to a request would
  // share both AEAD key and nonce, which AES-GCM does not tolerate. It is sent in the clear ahead
  // of the ciphertext, so "verdict" takes 16 + 7 + 16 = 39 bytes.
  const std::string nonce = base::RandBytesAsString(kResponseNonceLength);
  const auto [key, aead_nonce] = ResponseKeys(opened.response_secret, opened.enc, nonce);
  std::optional<std::string> sealed = hpke::AeadSeal(key, aead_nonce, "", response);
  if (!sealed) {
    return std::nullopt;
  }
  return nonce + *sealed;
}

}  // namespace talvex_safe_browsing::ohttp
