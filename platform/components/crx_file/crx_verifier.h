// Checks a CRX3 package: the "Cr24" magic, version 3, a protobuf header
// whose proofs (RSA or ECDSA, SHA-256) all sign the header's signed data and
// the archive, a proof by the key the package names as its own, and a proof
// by every key the caller requires.
#ifndef COMPONENTS_CRX_FILE_CRX_VERIFIER_H_
#define COMPONENTS_CRX_FILE_CRX_VERIFIER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class FilePath;
}

namespace crx_file {

enum class VerifierResult {
  OK_FULL,
  ERROR_FILE_NOT_READABLE,
  ERROR_HEADER_INVALID,
  ERROR_SIGNATURE_INITIALIZATION_FAILED,
  ERROR_SIGNATURE_VERIFICATION_FAILED,
  ERROR_REQUIRED_PROOF_MISSING,
};

const char* VerifierResultToString(VerifierResult result);

struct VerifiedCrx {
  // Base64 of the DER key the package is named after.
  std::string public_key_base64;
  // The 32-letter id of that key.
  std::string crx_id;
  // Where the zip archive starts in the package.
  size_t archive_offset = 0;
};

// Packages larger than this are refused before they are read.
inline constexpr int64_t kMaxCrxSize = 512 * 1024 * 1024;

// `required_key_hashes`: SHA-256 digests of keys that must have signed it.
[[nodiscard]] VerifierResult Verify(std::string_view crx,
                                    const std::vector<std::vector<uint8_t>>& required_key_hashes,
                                    VerifiedCrx* verified);

// Reads `crx_path` whole into `contents` and verifies it.
[[nodiscard]] VerifierResult VerifyFile(const base::FilePath& crx_path,
                                        const std::vector<std::vector<uint8_t>>& required_key_hashes,
                                        VerifiedCrx* verified, std::string* contents);

}  // namespace crx_file

#endif  // COMPONENTS_CRX_FILE_CRX_VERIFIER_H_
