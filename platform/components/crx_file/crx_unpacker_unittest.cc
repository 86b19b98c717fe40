/*
 * Exercises package verification, unpacking, entry-name checks and id generation against packages
 * built on the spot. CrxTest creates two RSA keys once for the suite, and gives each test its own
 * temporary directory with a small content tree to pack. Tests then damage the bytes, vary the
 * required keys or insert hostile entry names, and check both the error and what reached the disk.
 * The tests outside the fixture use literal input and need no external tools.
 */
#include "components/crx_file/crx_unpacker.h"

#include <openssl/sha.h>

#include "base/base64.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "components/crx_file/crx_verifier.h"
#include "components/crx_file/id_util.h"
#include "components/crx_file/test/crx_test_util.h"
#include "base/test/required_tool.h"
#include "gtest/gtest.h"

namespace crx_file {
namespace {

std::vector<uint8_t> Sha256(const std::string& data) {
  std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
  SHA256(reinterpret_cast<const uint8_t*>(data.data()), data.size(), digest.data());
  return digest;
}

class CrxTest : public testing::Test {
 protected:
  // The keys are shared by the whole suite and live until TearDownTestSuite() deletes their
  // directory. Without the tools `keys_dir_` stays null, so KeyA() and KeyB() may be called only
  // when the tools exist.
  static void SetUpTestSuite() {
    if (!test::HaveCrxTools()) {
      return;
    }
    keys_dir_ = new base::ScopedTempDir();
    ASSERT_TRUE(keys_dir_->CreateUniqueTempDir());
    ASSERT_TRUE(test::GenerateRsaKey(KeyA()));
    ASSERT_TRUE(test::GenerateRsaKey(KeyB()));
  }
  static void TearDownTestSuite() {
    delete keys_dir_;
    keys_dir_ = nullptr;
  }
  static base::FilePath KeyA() { return keys_dir_->GetPath().AppendASCII("a.pem"); }
  static base::FilePath KeyB() { return keys_dir_->GetPath().AppendASCII("b.pem"); }

  void SetUp() override {
    if (!test::HaveCrxTools()) {
      SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: CRX packages cannot be made");
    }
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    content_ = temp_.GetPath().AppendASCII("content");
    ASSERT_TRUE(base::CreateDirectory(content_.AppendASCII("1")));
    ASSERT_TRUE(base::WriteFile(content_.AppendASCII("manifest.json"),
                                R"({"name":"test","version":"1.0.0"})"));
    ASSERT_TRUE(base::WriteFile(content_.AppendASCII("1").AppendASCII("list.txt"), "a.test\n"));
  }

  base::FilePath MakePackage(test::CrxSpec spec, const std::string& name = "p.crx") {
    const base::FilePath out = temp_.GetPath().AppendASCII(name);
    // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function
    // returning void. A failed build is recorded and the test goes on with the path.
    EXPECT_TRUE(test::MakeCrx(spec, out));
    return out;
  }

  std::string Read(const base::FilePath& path) {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(path, &text));
    return text;
  }

  static base::ScopedTempDir* keys_dir_;
  base::ScopedTempDir temp_;
  base::FilePath content_;
};

base::ScopedTempDir* CrxTest::keys_dir_ = nullptr;

TEST_F(CrxTest, VerifiesPackageAndNamesItAfterItsKey) {
  const base::FilePath crx = MakePackage({.keys = {KeyA()}, .dir = content_});
  VerifiedCrx verified;
  std::string contents;
  const std::string der = *test::PublicKeyDer(KeyA());
  ASSERT_EQ(VerifierResult::OK_FULL, VerifyFile(crx, {Sha256(der)}, &verified, &contents));
  // The id is worked out twice, through the openssl helper and through id_util, so a mistake in
  // one of them shows up as a difference.
  EXPECT_EQ(*test::IdFromOpenssl(KeyA()), verified.crx_id);
  EXPECT_EQ(id_util::GenerateId(der), verified.crx_id);
  EXPECT_TRUE(id_util::IdIsValid(verified.crx_id));
  EXPECT_EQ(base::Base64Encode(der), verified.public_key_base64);
  // Zip data with entries begins with "PK", so this proves that the offset points just past the
  // header.
  EXPECT_EQ("PK", contents.substr(verified.archive_offset, 2));
}

TEST_F(CrxTest, IdsFromDifferentKeysDiffer) {
  EXPECT_NE(*test::IdFromOpenssl(KeyA()), *test::IdFromOpenssl(KeyB()));
  EXPECT_EQ(*test::IdFromOpenssl(KeyB()), id_util::GenerateId(*test::PublicKeyDer(KeyB())));
}

TEST_F(CrxTest, RefusesBadPackages) {
  const base::FilePath good = MakePackage({.keys = {KeyA()}, .dir = content_}, "good.crx");
  const std::string good_bytes = Read(good);
  const std::vector<uint8_t> hash_a = Sha256(*test::PublicKeyDer(KeyA()));
  const std::vector<uint8_t> hash_b = Sha256(*test::PublicKeyDer(KeyB()));
  const std::string bad_signature =
      Read(MakePackage({.keys = {KeyA()}, .dir = content_, .corrupt_signature = true}, "bad.crx"));
  std::string flipped_archive = good_bytes;
  // The archive runs to the end of the package, so the fifth byte from the end belongs to it. XOR
  // with 0x40 changes exactly one bit, which is enough to break the signature.
  flipped_archive[flipped_archive.size() - 5] ^= 0x40;

  // An expected result depends on how far Verify() gets. Cutting 10 bytes off the end leaves the
  // header readable, so the signature fails; cutting to 40 or 12 bytes leaves less than the header
  // length promises. For "version 2" only byte 4, the lowest byte of the version, is replaced.
  // With "wrong key" the signature is good, but KeyB() did not sign.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::vector<uint8_t>> required;
    VerifierResult expected;
  } cases[] = {
      {"bad signature", bad_signature, {hash_a}, VerifierResult::ERROR_SIGNATURE_VERIFICATION_FAILED},
      {"wrong key", good_bytes, {hash_b}, VerifierResult::ERROR_REQUIRED_PROOF_MISSING},
      {"truncated archive", good_bytes.substr(0, good_bytes.size() - 10), {hash_a},
       VerifierResult::ERROR_SIGNATURE_VERIFICATION_FAILED},
      {"truncated header", good_bytes.substr(0, 40), {hash_a}, VerifierResult::ERROR_HEADER_INVALID},
      {"only the preamble", good_bytes.substr(0, 12), {}, VerifierResult::ERROR_HEADER_INVALID},
      {"empty", "", {}, VerifierResult::ERROR_HEADER_INVALID},
      {"changed archive", flipped_archive, {}, VerifierResult::ERROR_SIGNATURE_VERIFICATION_FAILED},
      {"version 2", std::string("Cr24\x02", 5) + good_bytes.substr(5), {},
       VerifierResult::ERROR_HEADER_INVALID},
      {"wrong magic", "Cr25" + good_bytes.substr(4), {}, VerifierResult::ERROR_HEADER_INVALID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VerifiedCrx verified;
    EXPECT_EQ(c.expected, Verify(c.bytes, c.required, &verified));
    // Verify() fills its output only on success, so a refused package must not yield an id.
    EXPECT_TRUE(verified.crx_id.empty());
  }
}

TEST_F(CrxTest, EverySignerMayBeRequiredButThePackageIsNamedAfterTheFirst) {
  const base::FilePath crx = MakePackage({.keys = {KeyA(), KeyB()}, .dir = content_});
  VerifiedCrx verified;
  std::string contents;
  ASSERT_EQ(VerifierResult::OK_FULL,
            VerifyFile(crx, {Sha256(*test::PublicKeyDer(KeyB()))}, &verified, &contents));
  // KeyB() satisfies the requirement, yet the id comes from KeyA(). Verify() takes the key whose
  // hash matches the id declared in the signed data, whichever key was required.
  EXPECT_EQ(*test::IdFromOpenssl(KeyA()), verified.crx_id);
}

TEST_F(CrxTest, UnpacksTheArchive) {
  const base::FilePath crx = MakePackage({.keys = {KeyA()}, .dir = content_});
  const base::FilePath dest = temp_.GetPath().AppendASCII("dest");
  // UnzipArchive() does not create its destination and would return kWriteFailed without this.
  ASSERT_TRUE(base::CreateDirectory(dest));
  // With no required hashes, a valid signature by the key behind the declared id suffices.
  UnpackResult result = UnpackCrx(crx, {}, dest);
  ASSERT_EQ(UnpackerError::kNone, result.error);
  EXPECT_EQ(*test::IdFromOpenssl(KeyA()), result.crx_id);
  EXPECT_EQ(R"({"name":"test","version":"1.0.0"})", Read(dest.AppendASCII("manifest.json")));
  EXPECT_EQ("a.test\n", Read(dest.AppendASCII("1").AppendASCII("list.txt")));
}

TEST_F(CrxTest, RefusesEntriesThatLeaveTheDestination) {
  // The first two names would both end up in `outer`, one level above `dest`. "./x" and "a//b"
  // would stay inside, but are refused because "." and empty components are not accepted.
  const char* names[] = {"../escaped.txt", "sub/../../escaped.txt", "/tmp/escaped-abs.txt",
                         "./x", "a//b", "back\\slash"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // The good entry comes first on purpose: if checking and writing were done entry by entry,
    // ok.txt would be left in `dest`.
    const base::FilePath crx = MakePackage(
        {.keys = {KeyA()}, .entries = {"ok.txt=fine", std::string(name) + "=evil"}});
    const base::FilePath outer = temp_.GetPath().AppendASCII("outer");
    const base::FilePath dest = outer.AppendASCII("dest");
    ASSERT_TRUE(base::CreateDirectory(dest));
    UnpackResult result = UnpackCrx(crx, {}, dest);
    EXPECT_EQ(UnpackerError::kUnsafeEntry, result.error);
    // Names are checked before anything is written.
    EXPECT_TRUE(base::IsDirectoryEmpty(dest));
    EXPECT_FALSE(base::PathExists(outer.AppendASCII("escaped.txt")));
    EXPECT_FALSE(base::PathExists(temp_.GetPath().AppendASCII("escaped.txt")));
    // Each round needs an empty `dest`, or files from an earlier name could upset the emptiness
    // check.
    ASSERT_TRUE(base::DeletePathRecursively(outer));
  }
  EXPECT_FALSE(base::PathExists(base::FilePath("/tmp/escaped-abs.txt")));
}

TEST_F(CrxTest, RefusesTruncatedPackageWithoutWriting) {
  const base::FilePath crx = MakePackage({.keys = {KeyA()}, .dir = content_});
  std::string bytes = Read(crx);
  ASSERT_TRUE(base::WriteFile(crx, bytes.substr(0, bytes.size() / 2)));
  const base::FilePath dest = temp_.GetPath().AppendASCII("dest");
  ASSERT_TRUE(base::CreateDirectory(dest));
  UnpackResult result = UnpackCrx(crx, {}, dest);
  // Where the cut falls decides whether the header or the signature fails. UnpackCrx() reports
  // kInvalidFile for both, so the test does not depend on the header's size.
  EXPECT_EQ(UnpackerError::kInvalidFile, result.error);
  EXPECT_TRUE(base::IsDirectoryEmpty(dest));
}

TEST(CrxEntryNameTest, SafeNames) {
  // Dots matter only when they make up a whole component, so "a..b" is fine. "dir/" may end in a
  // slash, but "/" alone counts as absolute.
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"manifest.json", true}, {"1/list.txt", true}, {"dir/", true}, {"a..b", true},
      {"..", false}, {"../x", false}, {"a/../b", false}, {"/abs", false}, {"", false},
      {"a//b", false}, {"./a", false}, {"a/.", false}, {"a\\b", false}, {"/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.safe, IsSafeEntryName(c.name)) << c.name;
  }
}

TEST(CrxArchiveTest, GarbageIsNotAnArchive) {
  // No bytes at all read as an archive with no entries.
  EXPECT_EQ(UnpackerError::kNone, ValidateArchive(""));
  // The bytes start like a zip entry but have no central directory, so libzip cannot open them.
  EXPECT_EQ(UnpackerError::kUnzipFailed, ValidateArchive("PK\x03\x04 not really"));
}

TEST(CrxIdTest, LettersFromHash) {
  // Each half byte becomes a letter from a (0) to p (15), high half first: 0x0f gives "ap" and
  // 0xa5 gives "kf". Bytes 2 to 14 are zero and give 26 times "a", and byte 15 gives "pp", 32
  // letters in all.
  std::vector<uint8_t> hash(32, 0);
  hash[0] = 0x0f;
  hash[1] = 0xa5;
  hash[15] = 0xff;
  hash[16] = 0x11;  // Past the id: ignored.
  EXPECT_EQ("apkf" + std::string(26, 'a') + "pp", id_util::GenerateIdFromHash(hash));
  // An id needs 16 bytes of hash; with 15 the result is empty rather than a shorter id.
  EXPECT_EQ("", id_util::GenerateIdFromHash(std::span<const uint8_t>(hash).first(15)));
  EXPECT_FALSE(id_util::IdIsValid("apkf"));
  // The length is right here, but "q" lies just past the last permitted letter.
  EXPECT_FALSE(id_util::IdIsValid(std::string(31, 'a') + "q"));
  EXPECT_TRUE(id_util::IdIsValid(std::string(32, 'p')));
}

}  // namespace
}  // namespace crx_file
