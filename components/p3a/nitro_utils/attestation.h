// Fetches an enclave attestation document from the randomness server for a
// fresh nonce and checks it: a COSE_Sign1 structure signed with ES384 by a
// certificate chaining to the enclave vendor's root, carrying the nonce and
// the SHA-256 of the TLS certificate of the very connection that delivered
// it. On success the caller gets that TLS certificate, which it then pins.
//
// Lives on the caller's sequence; the request owns itself, so it runs to its
// end even when the requester is gone (bind the callback weakly). It is
// bounded by a timeout and a document size limit.
#ifndef COMPONENTS_P3A_NITRO_UTILS_ATTESTATION_H_
#define COMPONENTS_P3A_NITRO_UTILS_ATTESTATION_H_

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"

class GURL;

namespace network {
class SharedURLLoaderFactory;
}

namespace nitro_utils {

using Sha256Digest = std::array<uint8_t, 32>;

// SHA-256 of the DER form of the enclave vendor's published attestation root.
extern const Sha256Digest kAwsNitroRootFingerprint;

// Attestation documents above this size are refused.
inline constexpr size_t kMaxAttestationDocumentSize = 16 * 1024;

// The server's TLS certificate (DER) on success; none on any failure (each
// logged). `root_fingerprint` names the accepted chain root.
using AttestationCallback = base::OnceCallback<void(std::optional<std::string> cert_der)>;

// A fetch and check of the document in flight. The caller owns it:
// destroying it cancels the fetch and the callback never runs (so a
// request outstanding when the browser shuts down is freed with its owner).
class AttestationRequest {
 public:
  virtual ~AttestationRequest() = default;
};

[[nodiscard]] std::unique_ptr<AttestationRequest> RequestAndVerifyAttestationDocument(
    const GURL& attestation_url,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    AttestationCallback callback,
    const Sha256Digest& root_fingerprint = kAwsNitroRootFingerprint);

// The check of a received document (base64 text) against `nonce`, the TLS
// certificate that delivered it and the root; true when it passes.
[[nodiscard]] bool VerifyAttestationDocument(const std::string& base64_document,
                                             const std::string& nonce,
                                             const std::string& server_cert_der,
                                             const Sha256Digest& root_fingerprint);

}  // namespace nitro_utils

#endif  // COMPONENTS_P3A_NITRO_UTILS_ATTESTATION_H_
