// A stand-in for the randomness server's enclave in tests: a certificate
// chain (root, intermediate, signing leaf; P-384) and a TLS certificate for
// 127.0.0.1, all made by the openssl command line, and attestation
// documents signed by openssl with the leaf's key.
#ifndef COMPONENTS_P3A_NITRO_UTILS_TEST_TEST_ENCLAVE_H_
#define COMPONENTS_P3A_NITRO_UTILS_TEST_TEST_ENCLAVE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "components/p3a/nitro_utils/attestation.h"

namespace nitro_utils::test {

class TestEnclave {
 public:
  struct DocumentOptions {
    std::string nonce;
    // Default: the sha2-256 multihash of the TLS certificate.
    std::optional<std::vector<uint8_t>> user_data;
    int64_t algorithm = -35;
    bool corrupt_signature = false;
    bool truncate_signature = false;
    // The bundle as the vendor orders it (root first) unless set.
    bool bundle_leaf_first = false;
    // Signs and names the leaf of `other` while bundling this chain.
    const TestEnclave* signer = nullptr;
  };

  // Makes the certificates in `dir`; the signing leaf is valid for
  // `leaf_days`. None when openssl fails.
  static std::optional<TestEnclave> Create(const base::FilePath& dir, int leaf_days = 30);

  TestEnclave(const TestEnclave&);
  TestEnclave& operator=(const TestEnclave&);
  ~TestEnclave();

  // The attestation document, base64.
  std::optional<std::string> MakeDocument(const DocumentOptions& options) const;

  Sha256Digest root_fingerprint() const;
  const std::string& tls_cert_der() const { return tls_cert_der_; }
  const std::string& tls_cert_pem() const { return tls_cert_pem_; }
  std::string tls_cert_path() const { return dir_.Append("tls.pem").value(); }
  std::string tls_key_path() const { return dir_.Append("tls.key").value(); }

 private:
  explicit TestEnclave(base::FilePath dir);

  base::FilePath dir_;
  std::string root_der_;
  std::string intermediate_der_;
  std::string leaf_der_;
  std::string tls_cert_der_;
  std::string tls_cert_pem_;
};

}  // namespace nitro_utils::test

#endif  // COMPONENTS_P3A_NITRO_UTILS_TEST_TEST_ENCLAVE_H_
