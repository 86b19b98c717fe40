// A COSE_Sign1 structure (RFC 9052) in CBOR: decoded from the bytes of an
// enclave attestation document and checked against a certificate chain:
// the chain must verify (over OpenSSL) up to its last certificate, and the
// ES384 signature must hold under the first certificate's key.
//
// Plain data; any sequence.
#ifndef COMPONENTS_P3A_NITRO_UTILS_COSE_H_
#define COMPONENTS_P3A_NITRO_UTILS_COSE_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "components/cbor/values.h"

namespace nitro_utils {

class CoseSign1Message {
 public:
  CoseSign1Message();
  CoseSign1Message(const CoseSign1Message&) = delete;
  CoseSign1Message& operator=(const CoseSign1Message&) = delete;
  ~CoseSign1Message();

  // False (logged) unless `bytes` is a 4-element COSE_Sign1 array with an
  // ES384 protected header, a map as unprotected header, a CBOR payload and
  // a signature byte string.
  [[nodiscard]] bool Decode(std::span<const uint8_t> bytes);

  // `chain_der` is leaf first, root last (at least two certificates). False
  // (logged) when the chain does not verify at the current time or the
  // signature does not hold.
  [[nodiscard]] bool VerifySignature(const std::vector<std::string>& chain_der) const;

  const cbor::Value& protected_headers() const { return protected_headers_; }
  const cbor::Value& unprotected_headers() const { return unprotected_headers_; }
  const cbor::Value& payload() const { return payload_; }

 private:
  cbor::Value protected_headers_;
  cbor::Value unprotected_headers_;
  cbor::Value payload_;
  cbor::Value protected_encoded_;
  cbor::Value payload_encoded_;
  std::vector<uint8_t> signature_;
};

}  // namespace nitro_utils

#endif  // COMPONENTS_P3A_NITRO_UTILS_COSE_H_
