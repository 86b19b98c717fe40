/*
 * Fetches an attestation document over TLS and decides whether it vouches for the server that sent
 * it. RequestAndVerifyAttestationDocument draws a nonce, puts it in the URL and starts an
 * AttestationRequestImpl, which pairs the reply's body with the certificate of the same connection
 * and hands both to VerifyAttestationDocument. That function compares the payload's fields first
 * and verifies the COSE signature last, so nothing in the payload is proven until it returns true.
 * The step numbers in Check and VerifyAttestationDocument form one sequence from 1 to 9.
 */
#include "components/p3a/nitro_utils/attestation.h"

#include <openssl/sha.h>
#include <openssl/x509.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "components/p3a/nitro_utils/cose.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/gurl.h"

namespace nitro_utils {

// The AWS Nitro Enclaves attestation root, as the vendor publishes it.
const Sha256Digest kAwsNitroRootFingerprint = {
    0x64, 0x1a, 0x03, 0x21, 0xa3, 0xe2, 0x44, 0xef, 0xe4, 0x56, 0x46,
    0x31, 0x95, 0xd6, 0x06, 0x31, 0x7e, 0xd7, 0xcd, 0xcc, 0x3c, 0x17,
    0x56, 0xe0, 0x98, 0x93, 0xf3, 0xc6, 0x8f, 0x79, 0xbb, 0x5b};

namespace {

// Counted in raw bytes: the URL carries them as 40 hex digits, while the document has to return
// the 20 bytes themselves.
constexpr size_t kNonceSize = 20;
constexpr base::TimeDelta kRequestTimeout = base::Seconds(30);
// Two header bytes followed by a 32-byte SHA-256 digest.
constexpr size_t kMinMultihashSize = 34;
constexpr size_t kPrefixedDigestSize = 79;
constexpr char kSha256Prefix[] = "sha256:";

constexpr net::NetworkTrafficAnnotationTag kAttestationAnnotation =
    net::DefineNetworkTrafficAnnotation("p3a_star_attestation", R"(
      semantics {
        sender: "Zelko Privacy-Preserving Product Analytics STAR Enclave Attestation"
        description: "Asks the randomness server for a signed statement of the enclave it "
                     "runs in, so that the browser only trusts a server inside it."
        trigger: "Sent before the first randomness request and when the server's "
                 "certificate changes."
        data: "A random nonce."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "Users can enable or disable it in zelko://settings/privacy"
        policy_exception_justification: "Not implemented."
      })");

Sha256Digest Sha256(std::span<const uint8_t> bytes) {
  Sha256Digest digest;
  SHA256(bytes.data(), bytes.size(), digest.data());
  return digest;
}

// Returns a view, not a copy, so `text` must outlive every use of the span.
std::span<const uint8_t> AsBytes(const std::string& text) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// `url` with its "nonce" parameter replaced by (or added as) `nonce_hex`.
GURL WithNonce(const GURL& url, const std::string& nonce_hex) {
  // Other parameters keep their order and the nonce goes last: "nonce=00&x=1" becomes "x=1&nonce="
  // and the new digits. A bare "nonce" is dropped as well, but a parameter such as "nonce2=5"
  // stays because the prefix includes the equals sign.
  std::vector<std::string> kept;
  if (url.has_query()) {
    for (const std::string& part :
         base::SplitString(url.query(), "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      if (part != "nonce" && !part.starts_with("nonce=")) kept.push_back(part);
    }
  }
  kept.push_back("nonce=" + nonce_hex);
  GURL::Replacements replacements;
  const std::string query = base::JoinString(kept, "&");
  replacements.SetQueryStr(query);
  return url.ReplaceComponents(replacements);
}

// The caller must already know that `map` is a map. The result points into it and is null for an
// absent key; the value's type is still unchecked, so callers test it before reading.
const cbor::Value* FindMember(const cbor::Value& map, const char* name) {
  auto it = map.GetMap().find(cbor::Value(name));
  return it == map.GetMap().end() ? nullptr : &it->second;
}

// Ties the document to the TLS connection: the digest inside user_data must equal the SHA-256 of
// the certificate's DER bytes. Without this, a genuine document could be passed on by a server
// that holds a different certificate.
bool CheckUserDataDigest(const std::string& server_cert_der, const cbor::Value& payload) {
  // 1.
  const cbor::Value* user_data = FindMember(payload, "user_data");
  if (!user_data || !user_data->is_bytestring()) {
    VLOG(1) << "Nitro verification: user data is missing or is not bstr";
    return false;
  }
  const std::vector<uint8_t>& data = user_data->GetBytestring();
  // 2.
  const Sha256Digest cert_digest = Sha256(AsBytes(server_cert_der));
  // 3.
  std::span<const uint8_t> digest;
  // The length picks the format. This exact length has to be tested first because it also
  // satisfies the minimum of the next branch. The digest is then bytes 7 to 38, right after the
  // prefix.
  if (data.size() == kPrefixedDigestSize) {
    // Seven characters are compared, which leaves out the array's terminating NUL.
    if (!std::equal(data.begin(), data.begin() + 7, kSha256Prefix)) {
      VLOG(1) << "Nitro verification: user data is missing sha256 hash prefix";
      return false;
    }
    digest = std::span<const uint8_t>(data).subspan(7, 32);
  } else if (data.size() >= kMinMultihashSize) {
    // A multihash begins with the hash code, 0x12 for sha2-256, and the digest length, 0x20 or 32.
    // The digest is then bytes 2 to 33, which the minimum of 34 guarantees to exist.
    if (data[0] != 0x12 || data[1] != 0x20) {
      VLOG(1) << "Nitro verification: user data not a sha2-256 multihash";
      return false;
    }
    digest = std::span<const uint8_t>(data).subspan(2, 32);
  } else {
    VLOG(1) << "Nitro verification: user data is not at least " << kMinMultihashSize
               << " bytes";
    return false;
  }
  // 4.
  if (!std::equal(digest.begin(), digest.end(), cert_digest.begin())) {
    VLOG(1) << "Nitro verification: server cert fp does not match user data fp, "
               << "user data = " << base::HexEncode(data)
               << ", server cert fp = " << base::HexEncode(cert_digest);
    return false;
  }
  return true;
}

// Returns the DER certificates with the signing one first and the root last. Each is parsed and
// the root is pinned, but neither signatures nor dates are looked at here, so a returned chain is
// not yet a verified one.
std::optional<std::vector<std::string>> BuildAttestationChain(const cbor::Value& payload,
                                                              const Sha256Digest& root) {
  // 1.
  const cbor::Value* certificate = FindMember(payload, "certificate");
  const cbor::Value* cabundle = FindMember(payload, "cabundle");
  if (!certificate || !cabundle || !cabundle->is_array()) {
    VLOG(1) << "Nitro verification: certificate and/or cabundle are "
               << "missing or not the right type";
    return std::nullopt;
  }
  // 2.-3. The document's certificate, then the bundle from its end.
  std::vector<const cbor::Value*> ordered = {certificate};
  const cbor::Value::ArrayValue& bundle = cabundle->GetArray();
  // The bundle starts with the root, so it is walked backwards: a bundle of root, A, B gives the
  // order certificate, B, A, root.
  for (auto it = bundle.rbegin(); it != bundle.rend(); ++it) ordered.push_back(&*it);
  std::vector<std::string> chain;
  for (const cbor::Value* element : ordered) {
    if (!element->is_bytestring()) {
      VLOG(1) << "Nitro verification: certificate is not bstr";
      return std::nullopt;
    }
    const std::vector<uint8_t>& der = element->GetBytestring();
    // d2i_X509 advances the pointer it is given, hence the separate cursor. The parsed object
    // serves as a format test and is freed at once; the chain keeps the DER bytes.
    const unsigned char* cursor = der.data();
    X509* parsed = d2i_X509(nullptr, &cursor, static_cast<long>(der.size()));
    if (!parsed) {
      VLOG(1) << "Nitro verification: failed to parse certificate: not a DER certificate";
      return std::nullopt;
    }
    X509_free(parsed);
    chain.emplace_back(der.begin(), der.end());
  }
  // 4.
  if (Sha256(AsBytes(chain.back())) != root) {
    // With an empty bundle the chain still holds the document's own certificate, so back() is
    // valid, and the match fails unless that certificate is itself the root.
    VLOG(1) << "Nitro verification: root cert fp does not match AWS root cert fp";
    return std::nullopt;
  }
  return chain;
}

}  // namespace

// One attestation request, owned by whoever asked for it.
class AttestationRequestImpl : public AttestationRequest {
 public:
  AttestationRequestImpl(std::unique_ptr<network::SimpleURLLoader> loader, std::string nonce,
                     AttestationCallback callback, const Sha256Digest& root)
      : loader_(std::move(loader)),
        nonce_(std::move(nonce)),
        callback_(std::move(callback)),
        root_(root) {}

  // A body above the size limit reaches OnDocument as no body, so it is refused like a failed
  // fetch.
  void Start(network::SharedURLLoaderFactory* factory) {
    // Unretained: the loader is ours and does not answer once destroyed.
    loader_->DownloadToString(
        factory, base::BindOnce(&AttestationRequestImpl::OnDocument, base::Unretained(this)),
        kMaxAttestationDocumentSize);
  }

 private:
  // Check runs here, before the post, because it reads the loader's response info; the task
  // carries just the callback and the outcome. Moving callback_ spends it, so this method can run
  // once only.
  void OnDocument(std::optional<std::string> body) {
    // The answer is posted: its receiver may destroy this request, and with
    // it the loader that is calling.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback_), Check(std::move(body))));
  }

  std::optional<std::string> Check(std::optional<std::string> body) const {
    // 1.
    if (!body || body->empty()) {
      // An unreachable server is no attack: a warning, retried later.
      VLOG(1) << "Nitro verification: no body received from server";
      return std::nullopt;
    }
    // The connection's certificate; its absence is named in its turn.
    const network::mojom::URLResponseHead* head = loader_->ResponseInfo();
    // An empty string stands for a missing response head as well as for missing TLS details; step
    // 5 refuses both.
    std::string cert_der = head && head->ssl_info ? head->ssl_info->cert_der : std::string();
    if (!VerifyAttestationDocument(*body, nonce_, cert_der, root_)) {
      return std::nullopt;
    }
    // 9.
    return cert_der;
  }

  std::unique_ptr<network::SimpleURLLoader> loader_;
  // The raw bytes, not the hex text that went into the URL.
  const std::string nonce_;
  AttestationCallback callback_;
  // A copy, so the caller's digest need not outlive the request.
  const Sha256Digest root_;
};

// Needs no request object, so a document can be checked without a fetch. `nonce` is raw bytes, and
// whitespace around the base64 text is ignored. The first step that fails ends the check.
bool VerifyAttestationDocument(const std::string& base64_document, const std::string& nonce,
                               const std::string& server_cert_der,
                               const Sha256Digest& root_fingerprint) {
  // 2.
  std::optional<std::vector<uint8_t>> bytes =
      base::Base64Decode(base::TrimWhitespaceASCII(base64_document, base::TRIM_ALL));
  if (!bytes) {
    VLOG(1) << "Nitro verification: Failed to decode base64 document";
    return false;
  }
  // 3.
  CoseSign1Message message;
  // The map test has to precede every FindMember call, which reads the payload as a map without
  // asking.
  if (!message.Decode(*bytes) || !message.payload().is_map()) {
    VLOG(1) << "Nitro verification: Failed to decode COSE/CBOR document";
    return false;
  }
  const cbor::Value& payload = message.payload();
  // 4.
  const cbor::Value* received_nonce = FindMember(payload, "nonce");
  if (!received_nonce || !received_nonce->is_bytestring()) {
    VLOG(1) << "Nitro verification: nonce is missing or is not bstr";
    return false;
  }
  const std::vector<uint8_t>& received = received_nonce->GetBytestring();
  // Sizes are compared first because std::equal gets no end for the second range and would read
  // past a shorter nonce. A document made for an earlier request fails here, since its nonce
  // differs.
  if (received.size() != nonce.size() || !std::equal(received.begin(), received.end(),
                                                     AsBytes(nonce).begin())) {
    VLOG(1) << "Nitro verification: nonce mismatch";
    return false;
  }
  // 5.
  if (server_cert_der.empty()) {
    VLOG(1) << "Nitro verification: ssl info is missing from response info";
    return false;
  }
  // 6.-8.
  if (!CheckUserDataDigest(server_cert_der, payload)) {
    return false;
  }
  std::optional<std::vector<std::string>> chain =
      BuildAttestationChain(payload, root_fingerprint);
  if (!chain) {
    return false;
  }
  // Until this passes, the nonce and user_data compared above are mere claims. The chain comes
  // from the document too, so its root must have been matched before it is used here.
  if (!message.VerifySignature(*chain)) {
    VLOG(1) << "Nitro verification: COSE verification failed";
    return false;
  }
  return true;
}

std::unique_ptr<AttestationRequest> RequestAndVerifyAttestationDocument(
    const GURL& attestation_url,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    AttestationCallback callback, const Sha256Digest& root_fingerprint) {
  // 1.-2.
  const std::string nonce = base::RandBytesAsString(kNonceSize);
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = WithNonce(attestation_url, base::ToLowerASCII(base::HexEncode(nonce)));
  // Without this the response carries no ssl_info, and every document would be refused at step 5.
  request->send_ssl_info = true;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  // 3.-4. The loader travels in its own reply, so it lives to its end.
  auto loader = network::SimpleURLLoader::Create(std::move(request), kAttestationAnnotation);
  // Bounds the wait for a silent server: on timeout the loader finishes without a body and the
  // callback receives nullopt.
  loader->SetTimeoutDuration(kRequestTimeout);
  auto attestation = std::make_unique<AttestationRequestImpl>(std::move(loader), nonce,
                                                          std::move(callback), root_fingerprint);
  attestation->Start(url_loader_factory.get());
  return attestation;
}

}  // namespace nitro_utils
