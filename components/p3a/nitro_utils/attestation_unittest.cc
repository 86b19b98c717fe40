/*
 * Exercises the attestation check both through an HTTPS server in the test process and by direct
 * calls with documents altered in one respect at a time. TestEnclave supplies the certificates and
 * signs the documents, each enclave in its own temporary directory, so these tests pass its root
 * fingerprint in place of the vendor's. The network tests need a TaskEnvironment and a running
 * RunLoop before a reply can be delivered. Two further tests compare the compiled-in root with its
 * PEM file and move a mock clock past a certificate's expiry.
 */
#include "components/p3a/nitro_utils/attestation.h"

#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <mutex>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "components/p3a/nitro_utils/test/test_enclave.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"
#include "url/gurl.h"

namespace nitro_utils {
namespace {

using test::TestEnclave;

// Twenty raw characters, the same length as the nonces that real requests draw. Direct calls
// bypass the URL, so no hex form is involved.
constexpr char kNonce[] = "0123456789abcdefghij";

// The nonce of an attestation request, from its query.
std::string NonceOf(const GURL& url) {
  // Skips the 6 characters of "nonce=" and decodes the next 40 hex digits into 20 raw bytes: in
  // "x=1&nonce=..." the name is found at 4 and the digits start at 10. A missing or malformed
  // nonce gives an empty string, so the resulting document cannot match the client's nonce.
  const std::string query = url.query();
  const size_t at = query.find("nonce=");
  std::string nonce;
  if (at == std::string::npos ||
      !base::HexStringToString(query.substr(at + 6, 40), &nonce)) {
    return "";
  }
  return nonce;
}

// Builds a new enclave for each test. A failed assertion in SetUp keeps the test body from
// running, so the tests may dereference enclave_ without checking it.
class AttestationTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    std::optional<TestEnclave> enclave = TestEnclave::Create(dir_.GetPath());
    ASSERT_TRUE(enclave) << "openssl could not make the test chain";
    enclave_.emplace(*enclave);
  }

  base::ScopedTempDir dir_;
  std::optional<TestEnclave> enclave_;
};

// Runs the whole path: the client adds a fresh nonce, the handler signs a document for that nonce,
// and the client checks it against the certificate it saw in the handshake. The callback must
// deliver exactly that certificate.
TEST_F(AttestationTest, TheEnclaveDocumentOfTheServingConnectionIsAccepted) {
  base::test::TaskEnvironment task_environment;
  // Declared before the server: its threads use them until it stops.
  std::mutex lock;
  std::string path_seen;
  net::test_server::EmbeddedTestServer server(net::test_server::EmbeddedTestServer::TYPE_HTTPS);
  // The server presents the certificate whose digest the enclave puts into its documents; with any
  // other one the user_data comparison would fail.
  server.SetCertificateFiles(enclave_->tls_cert_path(), enclave_->tls_key_path());
  const TestEnclave* enclave = &*enclave_;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const TestEnclave* enclave, std::mutex* lock, std::string* path_seen,
         const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        {
          // The handler runs on a server thread while the test body reads path_seen on its own, so
          // both take the lock.
          std::lock_guard<std::mutex> hold(*lock);
          *path_seen = request.GetURL().path() + "?" + request.GetURL().query();
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        // If no document can be made, the body is empty; the client refuses that and the test
        // fails on the missing result rather than crashing.
        response->set_content(
            enclave->MakeDocument({.nonce = NonceOf(request.GetURL())}).value_or(""));
        return response;
      },
      enclave, &lock, &path_seen));
  ASSERT_TRUE(server.Start());
  network::NetworkURLLoaderFactory::Options options;
  // The test certificate is unknown to the system's roots, so it is supplied as a root here;
  // otherwise the handshake would fail before any document arrived.
  options.root_certificates_pem = enclave_->tls_cert_pem();
  auto factory = network::NetworkURLLoaderFactory::Create(options);

  std::optional<std::string> result;
  base::RunLoop loop;
  // An earlier nonce in the URL is replaced by the fresh one.
  std::unique_ptr<AttestationRequest> request = RequestAndVerifyAttestationDocument(
      server.GetURL("/enclave/attestation?nonce=00&x=1"), factory,
      base::BindOnce(
          [](std::optional<std::string>* out, base::OnceClosure done,
             std::optional<std::string> cert) {
            *out = std::move(cert);
            // The result is stored before the loop is told to quit, because the test reads it as
            // soon as Run returns.
            std::move(done).Run();
          },
          &result, loop.QuitClosure()),
      enclave_->root_fingerprint());
  loop.Run();
  ASSERT_TRUE(result);
  EXPECT_EQ(enclave_->tls_cert_der(), *result);
  std::lock_guard<std::mutex> hold(lock);
  // The original query had "nonce=00&x=1", so this text would still be present if the earlier
  // nonce had been kept.
  EXPECT_EQ(std::string::npos, path_seen.find("nonce=00&"));
  EXPECT_NE(std::string::npos, path_seen.find("x=1"));
  // Holds only if the nonce comes last and has 40 digits: in "/enclave/attestation?x=1&nonce=..."
  // the name starts at 25 and the whole is 71 characters long, and 71 - 25 - 6 = 40.
  EXPECT_EQ(40u, path_seen.size() - path_seen.find("nonce=") - 6);

}

// The owner of a request may go first (the browser shutting down with the
// fetch in flight): the fetch is cancelled, nothing is answered and nothing
// is left behind.
TEST_F(AttestationTest, ARequestDestroyedInFlightAnswersNothing) {
  base::test::TaskEnvironment task_environment;
  net::test_server::EmbeddedTestServer server(net::test_server::EmbeddedTestServer::TYPE_HTTPS);
  server.SetCertificateFiles(enclave_->tls_cert_path(), enclave_->tls_key_path());
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
        return std::make_unique<net::test_server::BasicHttpResponse>();
      }));
  ASSERT_TRUE(server.Start());
  network::NetworkURLLoaderFactory::Options options;
  options.root_certificates_pem = enclave_->tls_cert_pem();
  // The callback sets this whatever the outcome, so a refusal of the handler's blank reply would
  // be noticed too. It is declared before the request and therefore outlives it.
  bool answered = false;
  std::unique_ptr<AttestationRequest> request = RequestAndVerifyAttestationDocument(
      server.GetURL("/enclave/attestation"), network::NetworkURLLoaderFactory::Create(options),
      base::BindOnce([](bool* answered, std::optional<std::string>) { *answered = true; },
                     &answered),
      enclave_->root_fingerprint());
  // Nothing has run the loop since the request was started, so no reply can have been delivered
  // yet.
  request.reset();
  base::RunLoop loop;
  // An unwanted answer would need a running loop to show itself; the 300 ms give it time to arrive
  // before the flag is read.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, loop.QuitClosure(),
                                                                  base::Milliseconds(300));
  loop.Run();
  EXPECT_FALSE(answered);
}

TEST_F(AttestationTest, DocumentsWithAnyFaultAreRefused) {
  base::ScopedTempDir other_dir;
  ASSERT_TRUE(other_dir.CreateUniqueTempDir());
  std::optional<TestEnclave> other = TestEnclave::Create(other_dir.GetPath());
  ASSERT_TRUE(other);
  // One byte below the minimum of 34, so the length alone refuses it although the first byte is a
  // valid multihash code.
  std::vector<uint8_t> short_user_data(33, 0x12);
  // The length and the prefix are right, so the check gets as far as comparing the digest and
  // fails there.
  std::vector<uint8_t> prefixed(79, 0);
  std::copy_n("sha256:", 7, prefixed.begin());
  const std::string fp = std::string(32, '\0');

  struct Case {
    const char* label;
    TestEnclave::DocumentOptions options;
    std::string expected_nonce = kNonce;
    std::string server_cert;
    bool accepted;
  };
  // Only the first row is accepted, and each other row changes one thing. The other nonce also has
  // 20 characters, so its bytes and not its length are refused. The foreign signer comes with this
  // enclave's chain, so the root matches and the signature does not. With the bundle reversed, the
  // chain no longer ends in the root.
  Case cases[] = {
      {"valid", {.nonce = kNonce}, kNonce, enclave_->tls_cert_der(), true},
      {"another nonce", {.nonce = "another nonce......."}, kNonce, enclave_->tls_cert_der(),
       false},
      {"served over another certificate", {.nonce = kNonce}, kNonce, other->tls_cert_der(),
       false},
      {"no certificate of the connection", {.nonce = kNonce}, kNonce, "", false},
      {"wrong signature", {.nonce = kNonce, .corrupt_signature = true}, kNonce,
       enclave_->tls_cert_der(), false},
      {"64-byte signature", {.nonce = kNonce, .truncate_signature = true}, kNonce,
       enclave_->tls_cert_der(), false},
      {"ES256", {.nonce = kNonce, .algorithm = -7}, kNonce, enclave_->tls_cert_der(), false},
      // Signed by another enclave's leaf, bundled with this chain.
      {"wrong chain", {.nonce = kNonce, .signer = &*other}, kNonce, enclave_->tls_cert_der(),
       false},
      {"bundle listed leaf first", {.nonce = kNonce, .bundle_leaf_first = true}, kNonce,
       enclave_->tls_cert_der(), false},
      {"user data of 33 bytes", {.nonce = kNonce, .user_data = short_user_data}, kNonce,
       enclave_->tls_cert_der(), false},
      {"prefixed user data of another digest", {.nonce = kNonce, .user_data = prefixed},
       kNonce, enclave_->tls_cert_der(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::optional<std::string> document = enclave_->MakeDocument(c.options);
    // Stops on a document that could not be made, so that a refusal below always concerns a real
    // document.
    ASSERT_TRUE(document);
    EXPECT_EQ(c.accepted, VerifyAttestationDocument(*document, c.expected_nonce, c.server_cert,
                                                    enclave_->root_fingerprint()));
  }
  // The other chain verifies under its own root, not this one's.
  std::optional<std::string> theirs = other->MakeDocument({.nonce = kNonce});
  EXPECT_TRUE(VerifyAttestationDocument(*theirs, kNonce, other->tls_cert_der(),
                                        other->root_fingerprint()));
  // The same document as in the call above with only the root changed, which shows that the
  // fingerprint decides.
  EXPECT_FALSE(VerifyAttestationDocument(*theirs, kNonce, other->tls_cert_der(),
                                         enclave_->root_fingerprint()));
  // A valid document, but the chain of the test and not of the vendor.
  std::optional<std::string> ours = enclave_->MakeDocument({.nonce = kNonce});
  EXPECT_FALSE(VerifyAttestationDocument(*ours, kNonce, enclave_->tls_cert_der(),
                                         kAwsNitroRootFingerprint));
  // Not base64, not COSE.
  EXPECT_FALSE(VerifyAttestationDocument("%%%", kNonce, enclave_->tls_cert_der(),
                                         enclave_->root_fingerprint()));
  // "AAAA" is valid base64 for three zero bytes, so it passes the decoding step that stops "%%%"
  // and fails as COSE.
  EXPECT_FALSE(VerifyAttestationDocument("AAAA", kNonce, enclave_->tls_cert_der(),
                                         enclave_->root_fingerprint()));
}

// The compiled-in root is the vendor's published certificate kept beside
// the code: a change of either one fails here.
TEST(AttestationRootTest, CompiledRootIsThePublishedVendorCertificate) {
  std::string pem;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .Append("components/p3a/nitro_utils/aws_nitro_enclaves_root_g1.pem"),
      &pem));
  // The BIO reads straight from `pem` without copying it, so the string has to stay unchanged
  // until the certificate is parsed.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  ASSERT_TRUE(bio);
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ASSERT_TRUE(cert);
  // A null pointer makes i2d_X509 allocate the buffer, which is why OPENSSL_free releases it
  // later. The fingerprint covers these DER bytes; hashing the PEM text would give another value.
  unsigned char* der = nullptr;
  const int der_size = i2d_X509(cert, &der);
  char subject[256] = {};
  X509_NAME_oneline(X509_get_subject_name(cert), subject, sizeof(subject));
  // The subject is already copied into the local buffer, and freeing before the assertion avoids a
  // leak if that fails.
  X509_free(cert);
  // i2d_X509 returns a negative number on failure, which the cast to size_t would turn into a huge
  // length.
  ASSERT_GT(der_size, 0);
  Sha256Digest digest;
  SHA256(der, static_cast<size_t>(der_size), digest.data());
  OPENSSL_free(der);
  EXPECT_EQ(digest, kAwsNitroRootFingerprint);
  EXPECT_STREQ(subject, "/C=US/O=Amazon/OU=AWS/CN=aws.nitro-enclaves");
}

// Checks one document twice with nothing but the clock changed, so the second refusal can come
// only from the certificate dates.
TEST_F(AttestationTest, AnExpiredSigningCertificateIsRefused) {
  base::test::TaskEnvironment task_environment(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  base::ScopedTempDir short_dir;
  ASSERT_TRUE(short_dir.CreateUniqueTempDir());
  // Created with 1 where the other tests keep the default, which makes the certificates expire
  // within the two days skipped below.
  std::optional<TestEnclave> short_lived = TestEnclave::Create(short_dir.GetPath(), 1);
  ASSERT_TRUE(short_lived);
  std::optional<std::string> document = short_lived->MakeDocument({.nonce = kNonce});
  // openssl runs on real time, so its start date can lie slightly ahead of the frozen mock clock;
  // the minute added next moves past it.
  ASSERT_TRUE(document);
  // The mock clock stood still while openssl made the certificate.
  task_environment.AdvanceClock(base::Minutes(1));
  EXPECT_TRUE(VerifyAttestationDocument(*document, kNonce, short_lived->tls_cert_der(),
                                        short_lived->root_fingerprint()));
  task_environment.AdvanceClock(base::Days(2));
  EXPECT_FALSE(VerifyAttestationDocument(*document, kNonce, short_lived->tls_cert_der(),
                                         short_lived->root_fingerprint()));
}

}  // namespace
}  // namespace nitro_utils
