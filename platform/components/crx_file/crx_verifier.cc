/*
 * Decides whether a CRX3 package is authentic and which key it belongs to. VerifyFile() loads the
 * file and passes the bytes to Verify(), which reads the fixed preamble, parses the header and
 * rebuilds the signed message. VerifyProof() then checks that message against each RSA and ECDSA
 * proof. After that the declared id must match one of the proven keys, and the required keys must
 * all be among them. Results are handed out only when all of this has succeeded.
 */
#include "components/crx_file/crx_verifier.h"

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "components/crx_file/crx3.pb.h"
#include "components/crx_file/id_util.h"

namespace crx_file {
namespace {

constexpr char kMagic[] = {'C', 'r', '2', '4'};
constexpr uint32_t kVersion = 3;
constexpr char kSignatureContext[] = "CRX3 SignedData";  // With its NUL.
// A header holds a few keys and signatures; anything far larger is noise.
constexpr uint32_t kMaxHeaderSize = 1024 * 1024;

uint32_t ReadLittleEndian32(const char* p) {
  // Plain char may be signed, so the bytes are read as unsigned before shifting. The bytes 03 00
  // 00 00 give 3 on a host of either byte order.
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

struct PkeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

std::vector<uint8_t> Sha256(std::string_view data) {
  std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
  SHA256(reinterpret_cast<const uint8_t*>(data.data()), data.size(), digest.data());
  return digest;
}

// Verifies one proof over the signed message parts.
VerifierResult VerifyProof(const AsymmetricKeyProof& proof, int expected_key_type,
                           const std::vector<std::string_view>& message) {
  const std::string& key_der = proof.public_key();
  const auto* p = reinterpret_cast<const uint8_t*>(key_der.data());
  std::unique_ptr<EVP_PKEY, PkeyDeleter> key(
      d2i_PUBKEY(nullptr, &p, static_cast<long>(key_der.size())));
  // d2i_PUBKEY() moves `p` past what it parsed, so this refuses extra bytes after the key. They
  // would matter because ids and hashes are taken over the whole string. The type test keeps a key
  // of one kind out of the other kind's proof list.
  if (!key || p != reinterpret_cast<const uint8_t*>(key_der.data()) + key_der.size() ||
      EVP_PKEY_base_id(key.get()) != expected_key_type) {
    return VerifierResult::ERROR_SIGNATURE_INITIALIZATION_FAILED;
  }
  std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
    return VerifierResult::ERROR_SIGNATURE_INITIALIZATION_FAILED;
  }
  for (std::string_view part : message) {
    // Feeding the parts in turn gives the same digest as one joined string, without copying the
    // archive.
    if (EVP_DigestVerifyUpdate(ctx.get(), part.data(), part.size()) != 1) {
      return VerifierResult::ERROR_SIGNATURE_VERIFICATION_FAILED;
    }
  }
  const std::string& signature = proof.signature();
  // Only 1 means a match; OpenSSL uses 0 and negative values for different failures, and all of
  // them are refused.
  if (EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const uint8_t*>(signature.data()),
                            signature.size()) != 1) {
    return VerifierResult::ERROR_SIGNATURE_VERIFICATION_FAILED;
  }
  return VerifierResult::OK_FULL;
}

}  // namespace

const char* VerifierResultToString(VerifierResult result) {
  switch (result) {
    case VerifierResult::OK_FULL:
      return "ok";
    case VerifierResult::ERROR_FILE_NOT_READABLE:
      return "file not readable";
    case VerifierResult::ERROR_HEADER_INVALID:
      return "header invalid";
    case VerifierResult::ERROR_SIGNATURE_INITIALIZATION_FAILED:
      return "signature initialization failed";
    case VerifierResult::ERROR_SIGNATURE_VERIFICATION_FAILED:
      return "signature verification failed";
    case VerifierResult::ERROR_REQUIRED_PROOF_MISSING:
      return "required proof missing";
  }
  return "unknown";
}

VerifierResult Verify(std::string_view crx,
                      const std::vector<std::vector<uint8_t>>& required_key_hashes,
                      VerifiedCrx* verified) {
  // The preamble is 12 bytes: magic, version and header length, four each. The size test must come
  // first, as the reads that follow go up to byte 11.
  if (crx.size() < 12 || std::memcmp(crx.data(), kMagic, sizeof(kMagic)) != 0 ||
      ReadLittleEndian32(crx.data() + 4) != kVersion) {
    return VerifierResult::ERROR_HEADER_INVALID;
  }
  const uint32_t header_size = ReadLittleEndian32(crx.data() + 8);
  // Subtracting from the size, known to be at least 12, avoids the overflow that adding 12 to an
  // unchecked length could cause. A 12-byte package claiming a 1-byte header fails, as 1 > 0. The
  // upper limit also keeps the cast to int below in range.
  if (header_size > kMaxHeaderSize || header_size > crx.size() - 12) {
    return VerifierResult::ERROR_HEADER_INVALID;
  }
  const std::string_view header_bytes = crx.substr(12, header_size);
  const std::string_view archive = crx.substr(12 + header_size);

  CrxFileHeader header;
  if (!header.ParseFromArray(header_bytes.data(), static_cast<int>(header_bytes.size()))) {
    return VerifierResult::ERROR_HEADER_INVALID;
  }
  const std::string& signed_header_data = header.signed_header_data();
  SignedData signed_data;
  // The exact id length is required here because the memcmp() further down reads that many bytes
  // from it.
  if (!signed_data.ParseFromString(signed_header_data) ||
      signed_data.crx_id().size() != id_util::kIdSize) {
    return VerifierResult::ERROR_HEADER_INVALID;
  }

  char size_bytes[4];
  const auto signed_size = static_cast<uint32_t>(signed_header_data.size());
  for (int i = 0; i < 4; ++i) {
    // Lowest byte first, whatever the host order: a size of 300 (0x12c) becomes 2c 01 00 00.
    size_bytes[i] = static_cast<char>((signed_size >> (8 * i)) & 0xff);
  }
  // The views point into `size_bytes`, `header` and `crx`, which must stay alive and unchanged
  // until the last proof is checked. Signing the length fixes the border between header data and
  // archive, so bytes cannot move from one to the other unnoticed.
  const std::vector<std::string_view> message = {
      std::string_view(kSignatureContext, sizeof(kSignatureContext)),
      std::string_view(size_bytes, sizeof(size_bytes)), signed_header_data, archive};

  std::vector<std::vector<uint8_t>> key_hashes;
  std::string own_key;
  const std::string& declared_id = signed_data.crx_id();
  auto check_all = [&](const auto& proofs, int key_type) -> VerifierResult {
    for (const AsymmetricKeyProof& proof : proofs) {
      VerifierResult result = VerifyProof(proof, key_type, message);
      // One bad proof refuses the package, even if the other signatures are good.
      if (result != VerifierResult::OK_FULL) {
        return result;
      }
      std::vector<uint8_t> hash = Sha256(proof.public_key());
      // The declared id is the start of the SHA-256 of the package's own key, so only that many
      // bytes are compared.
      if (std::memcmp(hash.data(), declared_id.data(), id_util::kIdSize) == 0) {
        own_key = proof.public_key();
      }
      key_hashes.push_back(std::move(hash));
    }
    return VerifierResult::OK_FULL;
  };
  VerifierResult result = check_all(header.sha256_with_rsa(), EVP_PKEY_RSA);
  if (result == VerifierResult::OK_FULL) {
    result = check_all(header.sha256_with_ecdsa(), EVP_PKEY_EC);
  }
  if (result != VerifierResult::OK_FULL) {
    return result;
  }
  // This also refuses a package with no proofs at all: both loops then return OK_FULL without
  // having checked anything.
  if (own_key.empty()) {
    return VerifierResult::ERROR_REQUIRED_PROOF_MISSING;
  }
  for (const auto& required : required_key_hashes) {
    // Required keys are compared by full hash, not by the shorter id, and their order does not
    // matter.
    if (std::find(key_hashes.begin(), key_hashes.end(), required) == key_hashes.end()) {
      return VerifierResult::ERROR_REQUIRED_PROOF_MISSING;
    }
  }
  // `verified` may be null when only the verdict is wanted. It is written nowhere else, so after a
  // failure it keeps its former content.
  if (verified) {
    verified->public_key_base64 = base::Base64Encode(own_key);
    verified->crx_id = id_util::GenerateId(own_key);
    verified->archive_offset = 12 + header_size;
  }
  return VerifierResult::OK_FULL;
}

VerifierResult VerifyFile(const base::FilePath& crx_path,
                          const std::vector<std::vector<uint8_t>>& required_key_hashes,
                          VerifiedCrx* verified, std::string* contents) {
  contents->clear();
  if (!base::ReadFileToStringWithMaxSize(crx_path, contents, static_cast<size_t>(kMaxCrxSize))) {
    // A failed read leaves `contents` empty. A failed verification does not: the bytes stay there,
    // so callers must go by the result.
    contents->clear();
    return VerifierResult::ERROR_FILE_NOT_READABLE;
  }
  return Verify(*contents, required_key_hashes, verified);
}

}  // namespace crx_file
