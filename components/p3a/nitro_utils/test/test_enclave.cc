/*
 * Makes throwaway certificates by running openssl in a directory, then issues attestation
 * documents signed with the leaf key kept there. Create writes the extension files, runs the
 * commands in order and loads the certificates into memory. MakeDocument encodes a payload and a
 * protected header, has openssl sign them, and wraps the result as base64 text. The private keys
 * stay on disk, so the directory must outlive the object and its copies, which share it.
 */
#include "components/p3a/nitro_utils/test/test_enclave.h"

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/sha.h>

#include <fstream>
#include <iterator>

#include "base/base64.h"
#include "base/test/run_command.h"
#include "components/cbor/values.h"
#include "components/cbor/writer.h"

namespace nitro_utils::test {
namespace {

using base::test::RunShellCommand;
using base::test::ShellQuote;

// A failed open needs no check of its own: the stream stays in the failed state, the write does
// nothing and the final test yields false.
bool WriteFile(const base::FilePath& path, const std::string& content) {
  std::ofstream out(path.value(), std::ios::binary);
  out << content;
  return static_cast<bool>(out);
}

std::optional<std::string> ReadFile(const base::FilePath& path) {
  std::ifstream in(path.value(), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the certificate's binary DER as captured from the command's standard output; stderr is
// discarded to keep messages out of the way.
std::optional<std::string> Der(const base::FilePath& pem) {
  return RunShellCommand("openssl x509 -in " + ShellQuote(pem.value()) +
                         " -outform DER 2>/dev/null");
}

// Gives a CBOR byte string. Passing the std::string straight to cbor::Value would make a text
// string, which is a different CBOR type.
cbor::Value Bytes(const std::string& text) {
  return cbor::Value(cbor::Value::BinaryValue(text.begin(), text.end()));
}

}  // namespace

TestEnclave::TestEnclave(base::FilePath dir) : dir_(std::move(dir)) {}
TestEnclave::TestEnclave(const TestEnclave&) = default;
TestEnclave& TestEnclave::operator=(const TestEnclave&) = default;
TestEnclave::~TestEnclave() = default;

// static
std::optional<TestEnclave> TestEnclave::Create(const base::FilePath& dir, int leaf_days) {
  TestEnclave enclave(dir);
  // Quoted for the shell, so for use inside commands only; the file helpers take the plain path.
  auto path = [&](const char* name) { return ShellQuote(dir.Append(name).value()); };
  // Both files must exist before the commands run, since the two `x509 -req` steps read them
  // through -extfile. The intermediate needs CA:TRUE, or a verifier would not accept it as the
  // leaf's issuer.
  if (!WriteFile(dir.Append("ca.ext"),
                 "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n") ||
      !WriteFile(dir.Append("leaf.ext"),
                 "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n")) {
    return std::nullopt;
  }
  const std::string quiet = " >/dev/null 2>&1";
  // P-384 gives the 48-byte r and s that MakeDocument lays out. -nodes leaves the keys
  // unencrypted, so signing never stops to ask for a passphrase.
  const std::string p384 = " -newkey ec -pkeyopt ec_paramgen_curve:P-384 -nodes";
  // The order matters: the root signs the intermediate and the intermediate signs the leaf, so
  // each issuer's key and certificate must be there first. The last command stands apart, making a
  // self-signed TLS certificate outside the chain.
  const std::string commands[] = {
      "openssl req -x509 -new" + p384 + " -keyout " + path("root.key") + " -out " +
          path("root.pem") + " -days 3650 -subj '/CN=Test Enclave Root'" +
          " -addext basicConstraints=critical,CA:TRUE" +
          " -addext keyUsage=critical,keyCertSign,cRLSign" + quiet,
      "openssl req -new" + p384 + " -keyout " + path("int.key") + " -out " + path("int.csr") +
          " -subj '/CN=Test Enclave Intermediate'" + quiet,
      "openssl x509 -req -in " + path("int.csr") + " -CA " + path("root.pem") + " -CAkey " +
          path("root.key") + " -CAcreateserial -days 3650 -extfile " + path("ca.ext") +
          " -out " + path("int.pem") + quiet,
      "openssl req -new" + p384 + " -keyout " + path("leaf.key") + " -out " + path("leaf.csr") +
          " -subj '/CN=Test Enclave Instance'" + quiet,
      "openssl x509 -req -in " + path("leaf.csr") + " -CA " + path("int.pem") + " -CAkey " +
          path("int.key") + " -CAcreateserial -days " + std::to_string(leaf_days) +
          " -extfile " + path("leaf.ext") + " -out " + path("leaf.pem") + quiet,
      "openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout " +
          path("tls.key") + " -out " + path("tls.pem") + " -days 30 -subj '/CN=127.0.0.1'" +
          " -addext subjectAltName=IP:127.0.0.1" + quiet,
  };
  for (const std::string& command : commands) {
    if (!RunShellCommand(command)) return std::nullopt;
  }
  std::optional<std::string> root = Der(dir.Append("root.pem"));
  std::optional<std::string> intermediate = Der(dir.Append("int.pem"));
  std::optional<std::string> leaf = Der(dir.Append("leaf.pem"));
  std::optional<std::string> tls = Der(dir.Append("tls.pem"));
  std::optional<std::string> tls_pem = ReadFile(dir.Append("tls.pem"));
  if (!root || !intermediate || !leaf || !tls || !tls_pem) return std::nullopt;
  enclave.root_der_ = *root;
  enclave.intermediate_der_ = *intermediate;
  enclave.leaf_der_ = *leaf;
  enclave.tls_cert_der_ = *tls;
  enclave.tls_cert_pem_ = *tls_pem;
  return enclave;
}

// SHA-256 over the root's DER bytes, not its PEM text.
Sha256Digest TestEnclave::root_fingerprint() const {
  Sha256Digest digest;
  SHA256(reinterpret_cast<const uint8_t*>(root_der_.data()), root_der_.size(), digest.data());
  return digest;
}

std::optional<std::string> TestEnclave::MakeDocument(const DocumentOptions& options) const {
  // With another enclave as signer, the leaf and its key come from that one while the bundle stays
  // this one's. The signature then holds under the named leaf, but the bundled intermediate did
  // not issue that leaf, so the chain fails.
  const TestEnclave& signer = options.signer ? *options.signer : *this;
  std::vector<uint8_t> user_data;
  if (options.user_data) {
    user_data = *options.user_data;
  } else {
    // Multihash prefix: 0x12 names sha2-256 and 0x20 is the digest length, 32. With the digest
    // appended, user_data is 34 bytes long.
    user_data = {0x12, 0x20};
    uint8_t digest[32];
    SHA256(reinterpret_cast<const uint8_t*>(tls_cert_der_.data()), tls_cert_der_.size(), digest);
    user_data.insert(user_data.end(), digest, digest + 32);
  }
  cbor::Value::ArrayValue bundle;
  // The leaf is in neither order; it travels in the "certificate" field.
  if (options.bundle_leaf_first) {
    bundle.push_back(Bytes(intermediate_der_));
    bundle.push_back(Bytes(root_der_));
  } else {
    bundle.push_back(Bytes(root_der_));
    bundle.push_back(Bytes(intermediate_der_));
  }
  cbor::Value::MapValue payload;
  payload.emplace(cbor::Value("module_id"), cbor::Value("i-test-enc"));
  payload.emplace(cbor::Value("digest"), cbor::Value("SHA384"));
  payload.emplace(cbor::Value("nonce"), Bytes(options.nonce));
  payload.emplace(cbor::Value("user_data"), cbor::Value(std::move(user_data)));
  payload.emplace(cbor::Value("certificate"), Bytes(signer.leaf_der_));
  payload.emplace(cbor::Value("cabundle"), cbor::Value(std::move(bundle)));
  std::optional<std::vector<uint8_t>> payload_bytes =
      cbor::Writer::Write(cbor::Value(std::move(payload)));
  cbor::Value::MapValue protected_map;
  // Only the header follows this option; the signature below is made with SHA-384 in any case. A
  // value of -7, say, gives a document that CoseSign1Message::Decode refuses for its algorithm.
  protected_map.emplace(cbor::Value(1), cbor::Value(options.algorithm));
  std::optional<std::vector<uint8_t>> protected_bytes =
      cbor::Writer::Write(cbor::Value(std::move(protected_map)));
  if (!payload_bytes || !protected_bytes) return std::nullopt;

  // The Sig_structure, signed by openssl with the leaf's key.
  cbor::Value::ArrayValue to_sign;
  to_sign.emplace_back("Signature1");
  // Copied, not moved, because the same bytes go into the document later and must match what was
  // signed.
  to_sign.emplace_back(*protected_bytes);
  to_sign.emplace_back(cbor::Value::BinaryValue());
  to_sign.emplace_back(*payload_bytes);
  std::optional<std::vector<uint8_t>> tbs = cbor::Writer::Write(cbor::Value(std::move(to_sign)));
  // Every call overwrites this one file, so calls on enclaves that share a directory must not
  // overlap.
  const base::FilePath tbs_path = dir_.Append("tbs.bin");
  if (!tbs || !WriteFile(tbs_path, std::string(tbs->begin(), tbs->end()))) return std::nullopt;
  std::optional<std::string> der_signature = RunShellCommand(
      "openssl dgst -sha384 -sign " + ShellQuote(signer.dir_.Append("leaf.key").value()) + " " +
      ShellQuote(tbs_path.value()) + " 2>/dev/null");
  if (!der_signature) return std::nullopt;
  const unsigned char* cursor = reinterpret_cast<const unsigned char*>(der_signature->data());
  ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(der_signature->size()));
  if (!sig) return std::nullopt;
  std::vector<uint8_t> raw(96);
  // DER drops leading zeros, while the raw form needs fixed widths. An r of 47 bytes is padded
  // with one zero in front, so s still begins at offset 48. Both values belong to `sig`, so they
  // are read before it is freed.
  BN_bn2binpad(ECDSA_SIG_get0_r(sig), raw.data(), 48);
  BN_bn2binpad(ECDSA_SIG_get0_s(sig), raw.data() + 48, 48);
  ECDSA_SIG_free(sig);
  // Flips one bit inside r. The length stays 96, so the document passes the size check and fails
  // only in the signature check itself.
  if (options.corrupt_signature) raw[10] ^= 0x01;
  // 64 bytes still decode as a byte string, but VerifySignature refuses them for their size.
  if (options.truncate_signature) raw.resize(64);

  cbor::Value::ArrayValue document;
  document.emplace_back(std::move(*protected_bytes));
  document.emplace_back(cbor::Value::MapValue());
  document.emplace_back(std::move(*payload_bytes));
  document.emplace_back(std::move(raw));
  std::optional<std::vector<uint8_t>> bytes = cbor::Writer::Write(cbor::Value(std::move(document)));
  if (!bytes) return std::nullopt;
  // The newline is part of the returned text, so a reader must strip or tolerate it before
  // decoding.
  return base::Base64Encode(*bytes) + "\n";
}

}  // namespace nitro_utils::test
