/*
 * Decodes a signed CBOR message and checks its signature with OpenSSL. Decode walks the four array
 * elements in order and stores the header and payload twice, as decoded values and as the encoded
 * byte strings they came in. VerifySignature works on those byte strings and the raw signature, so
 * a successful Decode has to come first. It verifies the certificate chain before taking the
 * public key from the first certificate, then rebuilds the signed bytes and checks the signature
 * over them. Callers get only true or false; the reason goes to the verbose log.
 */
#include "components/p3a/nitro_utils/cose.h"

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <utility>

#include "base/logging.h"
#include "base/time/time.h"
#include "components/cbor/reader.h"
#include "components/cbor/writer.h"

namespace nitro_utils {
namespace {

constexpr int64_t kAlgorithmLabel = 1;
constexpr int64_t kES384 = -35;
// Two 48-byte integers, r then s: 2 * 48 = 96.
constexpr size_t kSignatureSize = 96;
// Counted afresh for each read: the header and payload are byte strings inside the outer array and
// are parsed by calls of their own.
constexpr int kNestingLimit = 16;

struct X509Deleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct StoreDeleter {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct StoreCtxDeleter {
  void operator()(X509_STORE_CTX* ctx) const { X509_STORE_CTX_free(ctx); }
};
// Frees the stack and drops one reference on each certificate in it, so a certificate pushed onto
// it must bring a reference of its own.
struct StackDeleter {
  void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
struct PKeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct SigDeleter {
  void operator()(ECDSA_SIG* sig) const { ECDSA_SIG_free(sig); }
};

std::unique_ptr<X509, X509Deleter> ParseCertificate(const std::string& der) {
  const unsigned char* cursor = reinterpret_cast<const unsigned char*>(der.data());
  X509* cert = d2i_X509(nullptr, &cursor, static_cast<long>(der.size()));
  // d2i_X509 moves the cursor past what it parsed, and leftover bytes are refused: with a 500-byte
  // certificate in a 501-byte string, the cursor stops one short of the end and the result is
  // null.
  if (cert && cursor != reinterpret_cast<const unsigned char*>(der.data()) + der.size()) {
    X509_free(cert);
    return nullptr;
  }
  return std::unique_ptr<X509, X509Deleter>(cert);
}

std::optional<cbor::Value> ReadCbor(std::span<const uint8_t> bytes,
                                    cbor::Reader::DecoderError* error) {
  cbor::Reader::Config config;
  config.max_nesting_level = kNestingLimit;
  return cbor::Reader::Read(bytes, error, config);
}

// Leaves a root's own dates unchecked: it is the anchor, trusted as given.
int VerifyCallback(int ok, X509_STORE_CTX* ctx) {
  if (ok) return ok;
  const int error = X509_STORE_CTX_get_error(ctx);
  STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(ctx);
  const int depth = X509_STORE_CTX_get_error_depth(ctx);
  // Depth 0 is the leaf, so in a chain of three the anchor sits at depth 2. An expired leaf or
  // intermediate does not match and still fails.
  const bool at_anchor = chain && depth == sk_X509_num(chain) - 1;
  if (at_anchor &&
      (error == X509_V_ERR_CERT_HAS_EXPIRED || error == X509_V_ERR_CERT_NOT_YET_VALID)) {
    // Returning 1 lets verification go on; the error is reset too, so that the waived date does
    // not linger as the context's result.
    X509_STORE_CTX_set_error(ctx, X509_V_OK);
    return 1;
  }
  return ok;
}

}  // namespace

CoseSign1Message::CoseSign1Message() = default;
CoseSign1Message::~CoseSign1Message() = default;

// Members are filled as each check passes, so after false some may be set and others not; their
// contents count only after true.
bool CoseSign1Message::Decode(std::span<const uint8_t> bytes) {
  cbor::Reader::DecoderError error;
  // 1.
  std::optional<cbor::Value> root = ReadCbor(bytes, &error);
  if (!root) {
    VLOG(1) << "COSE: failed to read root encoded cbor: "
               << cbor::Reader::ErrorCodeToString(error);
    return false;
  }
  if (!root->is_array() || root->GetArray().size() != 4) {
    VLOG(1) << "COSE: root decoded cbor is not array, or has incorrect size";
    return false;
  }
  const cbor::Value::ArrayValue& parts = root->GetArray();
  // 2.
  if (!parts[0].is_bytestring()) {
    VLOG(1) << "COSE: protected value is not bstr";
    return false;
  }
  // Kept as received: the signature covers these exact bytes, and encoding the decoded map again
  // could give different ones.
  protected_encoded_ = parts[0].Clone();
  std::optional<cbor::Value> protected_map = ReadCbor(parts[0].GetBytestring(), &error);
  if (!protected_map) {
    VLOG(1) << "COSE: failed to read protected cbor: "
               << cbor::Reader::ErrorCodeToString(error);
    return false;
  }
  if (!protected_map->is_map()) {
    VLOG(1) << "COSE: protected value is not a map";
    return false;
  }
  // 3.
  auto alg = protected_map->GetMap().find(cbor::Value(kAlgorithmLabel));
  if (alg == protected_map->GetMap().end() || !alg->second.is_integer()) {
    VLOG(1) << "COSE: protected alg value is missing, or is not an integer";
    return false;
  }
  if (alg->second.GetInteger() != kES384) {
    VLOG(1) << "COSE: Bad algo, only ES384 is supported";
    return false;
  }
  // `alg` points into this map, so the move waits until the algorithm has been checked.
  protected_headers_ = std::move(*protected_map);
  // 4.
  if (!parts[1].is_map()) {
    VLOG(1) << "COSE: unprotected value is not map";
    return false;
  }
  unprotected_headers_ = parts[1].Clone();
  // 5.
  if (!parts[2].is_bytestring()) {
    VLOG(1) << "COSE: inner payload value is not bstr";
    return false;
  }
  payload_encoded_ = parts[2].Clone();
  std::optional<cbor::Value> payload = ReadCbor(parts[2].GetBytestring(), &error);
  if (!payload) {
    VLOG(1) << "COSE: failed to read payload cbor: " << cbor::Reader::ErrorCodeToString(error);
    return false;
  }
  payload_ = std::move(*payload);
  // 6.
  if (!parts[3].is_bytestring()) {
    VLOG(1) << "COSE: signature value is not bstr";
    return false;
  }
  // Any length passes here; VerifySignature is what insists on 96 bytes.
  signature_ = parts[3].GetBytestring();
  return true;
}

// The last certificate is trusted because the caller passed it. True therefore means that the
// chain leads to that one; whether it is the expected root is for the caller to settle.
bool CoseSign1Message::VerifySignature(const std::vector<std::string>& chain_der) const {
  // The byte string checks turn away an object in which Decode has not stored the encoded header
  // and payload; they share the log line below.
  if (chain_der.size() < 2 || !protected_encoded_.is_bytestring() ||
      !payload_encoded_.is_bytestring()) {
    VLOG(1) << "COSE verification: bad certificate chain: fewer than two certificates";
    return false;
  }
  // 1. The chain, up to its last certificate as the trusted anchor.
  std::vector<std::unique_ptr<X509, X509Deleter>> certs;
  for (const std::string& der : chain_der) {
    certs.push_back(ParseCertificate(der));
    if (!certs.back()) {
      VLOG(1) << "COSE verification: bad certificate chain: unparseable certificate";
      return false;
    }
  }
  std::unique_ptr<X509_STORE, StoreDeleter> store(X509_STORE_new());
  std::unique_ptr<STACK_OF(X509), StackDeleter> intermediates(sk_X509_new_null());
  // Declared after the store and the stack, which it only borrows, so that it is destroyed before
  // them.
  std::unique_ptr<X509_STORE_CTX, StoreCtxDeleter> ctx(X509_STORE_CTX_new());
  if (!store || !intermediates || !ctx || !X509_STORE_add_cert(store.get(), certs.back().get())) {
    VLOG(1) << "COSE verification: bad certificate chain: out of memory";
    return false;
  }
  // Takes what lies between leaf and anchor: index 1 for three certificates, nothing for two. The
  // added reference is the one StackDeleter drops; `certs` keeps its own.
  for (size_t i = 1; i + 1 < certs.size(); ++i) {
    X509_up_ref(certs[i].get());
    sk_X509_push(intermediates.get(), certs[i].get());
  }
  // Must precede X509_STORE_CTX_init, which copies the callback from the store.
  X509_STORE_set_verify_cb(store.get(), &VerifyCallback);
  if (!X509_STORE_CTX_init(ctx.get(), store.get(), certs.front().get(), intermediates.get())) {
    VLOG(1) << "COSE verification: bad certificate chain: cannot set up the verifier";
    return false;
  }
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
  X509_VERIFY_PARAM_set_time(param, base::Time::Now().ToTimeT());
  if (X509_verify_cert(ctx.get()) != 1) {
    VLOG(1) << "COSE verification: bad certificate chain: "
               << X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get()));
    return false;
  }
  // 2. Sig_structure of COSE_Sign1.
  cbor::Value::ArrayValue sig_structure;
  // The third element, the external data, is empty but must be present, or the bytes would differ
  // from those the signer signed.
  sig_structure.emplace_back("Signature1");
  sig_structure.push_back(protected_encoded_.Clone());
  sig_structure.emplace_back(cbor::Value::BinaryValue());
  sig_structure.push_back(payload_encoded_.Clone());
  std::optional<std::vector<uint8_t>> to_be_signed =
      cbor::Writer::Write(cbor::Value(std::move(sig_structure)), kNestingLimit);
  if (!to_be_signed) {
    return false;
  }
  // 3.
  std::unique_ptr<EVP_PKEY, PKeyDeleter> key(X509_get_pubkey(certs.front().get()));
  if (!key) {
    VLOG(1) << "COSE verification: could not extract SPKI from cert";
    return false;
  }
  // 4. r || s, 48 bytes each, as a DER ECDSA signature.
  if (signature_.size() != kSignatureSize) {
    VLOG(1) << "COSE: bad signature size";
    return false;
  }
  BIGNUM* r = BN_bin2bn(signature_.data(), 48, nullptr);
  BIGNUM* s = BN_bin2bn(signature_.data() + 48, 48, nullptr);
  if (!r || !s) {
    BN_free(r);
    BN_free(s);
    return false;
  }
  std::unique_ptr<ECDSA_SIG, SigDeleter> sig(ECDSA_SIG_new());
  // On success `sig` owns r and s; on failure they still belong to this function, hence the
  // BN_free calls here and none later.
  if (!sig || !ECDSA_SIG_set0(sig.get(), r, s)) {
    BN_free(r);
    BN_free(s);
    VLOG(1) << "COSE: Failed to construct ECDSA SIG struct";
    return false;
  }
  // Left null so that i2d_ECDSA_SIG allocates the buffer, which both later exits release with
  // OPENSSL_free.
  unsigned char* der = nullptr;
  const int der_length = i2d_ECDSA_SIG(sig.get(), &der);
  if (der_length <= 0) {
    VLOG(1) << "COSE: Failed to marshal ECDSA SIG struct";
    return false;
  }
  // 5.
  std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> md(EVP_MD_CTX_new());
  if (EVP_PKEY_base_id(key.get()) != EVP_PKEY_EC || !md ||
      EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha384(), nullptr, key.get()) != 1) {
    OPENSSL_free(der);
    VLOG(1) << "COSE verification: failed to init cert verifier";
    return false;
  }
  const int verified = EVP_DigestVerify(md.get(), der, static_cast<size_t>(der_length),
                                        to_be_signed->data(), to_be_signed->size());
  OPENSSL_free(der);
  ERR_clear_error();
  // A bad signature gives 0 and other errors can give a negative value, so only 1 counts.
  return verified == 1;
}

}  // namespace nitro_utils
