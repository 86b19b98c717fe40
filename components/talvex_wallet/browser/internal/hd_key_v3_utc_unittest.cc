/*
 * Exercises the version-3 key import from whole files down to its two decryption steps, mostly by
 * taking a file that imports, changing one thing and checking which refusal comes out. Many
 * refusals are recognised by their log text, so a handler passes messages through a global pointer
 * into the running fixture, and rewording a message in the import can break a test here. Edits
 * parse the JSON and write it out again, which leaves the other fields intact. The last test goes
 * through the thread pool and waits for the callback.
 */
#include "components/talvex_wallet/browser/internal/hd_key_v3_utc.h"

#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The log handler is a plain function pointer and carries no state, so it reaches the running
// fixture's log_ through this global. TearDown sets it back to null.
std::vector<std::string>* g_log = nullptr;
// Set only by the test that checks severities; while it is null the handler drops them.
std::vector<logging::LogSeverity>* g_severities = nullptr;

bool CaptureLog(logging::LogSeverity severity, const char*, int,
                const std::string& message) {
  if (g_log) g_log->push_back(message);
  if (g_severities) g_severities->push_back(severity);
  // Returning true tells the logging library that the message is handled, which keeps the expected
  // errors out of the test output.
  return true;
}

// The version-3 examples of the published key-file definition; both hold
// this key under the password "testpassword".
constexpr char kPrivateKey[] =
    "7a28b5ba57c53603b0b07b56bba752f7784bf506fa95edc395f5cf6c7514fe9d";
// The count c equals kMaxV3Pbkdf2Iterations, so lowering that constant would make the import
// refuse this file.
constexpr char kPbkdf2File[] = R"({"crypto":{"cipher":"aes-128-ctr",
  "cipherparams":{"iv":"6087dab2f9fdbbfaddc31a909735c1e6"},
  "ciphertext":"5318b4d5bcd28de64ee5559e671353e16f075ecae9f99c7a79a38af5f869aa46",
  "kdf":"pbkdf2","kdfparams":{"c":262144,"dklen":32,"prf":"hmac-sha256",
  "salt":"ae3cd4e7013836a3df6bd7241b12db061dbe2c6785853cce422d148a624ce0bd"},
  "mac":"517ead924a9d0dc3124507e3393d175ce3ff7c1e96529c6c555ce9e51205e9b2"},
  "id":"3198bc9c-6672-5ab3-d995-4942343ae5b6","version":3})";
// N * r * p is 2^18 * 1 * 8 = 2^21, exactly kMaxV3ScryptWork, so this file also pins that limit as
// inclusive. Its memory need is 128 * 2^18 = 2^25 bytes, well under the other bound.
constexpr char kScryptFile[] = R"({"crypto":{"cipher":"aes-128-ctr",
  "cipherparams":{"iv":"83dbcc02d8ccb40e466191a123791e0e"},
  "ciphertext":"d172bf743a674da9cdad04534d56926ef8358534d458fffccd4e6ad2fbde479c",
  "kdf":"scrypt","kdfparams":{"dklen":32,"n":262144,"r":1,"p":8,
  "salt":"ab0c7876052600dd703518d6fc3fe8984592145b591fc8fb5c6d43190334ba19"},
  "mac":"2103ac29920d71da29f15d75b4a16dbe95cfd7ff8faea1056c33131d846e3097"},
  "id":"3198bc9c-6672-5ab3-d995-4942343ae5b6","version":3})";

// Collects log messages for the length of one test and supplies the edit and refuse helpers the
// tests share.
class V3KeyFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The target is set before the handler is installed, so the first captured message already has
    // somewhere to go.
    g_log = &log_;
    logging::SetLogMessageHandler(&CaptureLog);
    saved_vlog_level_ = logging::GetVlogLevel();
    logging::SetVlogLevel(1);  // Some reasons are verbose lines.
  }
  void TearDown() override {
    // The handler and verbosity are process-wide and would carry over into later tests. g_log is
    // cleared because log_ is destroyed with the fixture.
    logging::SetVlogLevel(saved_vlog_level_);
    logging::SetLogMessageHandler(nullptr);
    g_log = nullptr;
  }
  // Matches a substring, since the stored messages carry prefixes such as "GenerateFromV3UTC: ".
  bool Logged(std::string_view text) const {
    for (const auto& line : log_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The pbkdf2 example with one change applied to its "crypto" object.
  static std::string Edited(
      const std::function<void(base::Value::Dict&)>& edit,
      const char* file = kPbkdf2File) {
    // `edit` receives the root dictionary, so it can change "version" as well and has to descend
    // into "crypto" itself. `file` must hold a valid JSON object, because the result is
    // dereferenced directly.
    auto dict = base::JSONReader::ReadDict(file);
    edit(*dict);
    std::string out;
    EXPECT_TRUE(base::JSONWriter::Write(base::Value(std::move(*dict)), &out));
    return out;
  }
  // Expects no key and the log line `reason`.
  void ExpectRefused(std::string_view json, std::string_view reason,
                     std::string_view password = "testpassword") {
    // Without this, a reason logged by an earlier case could satisfy the current one.
    log_.clear();
    EXPECT_FALSE(HDKey::GenerateFromV3UTC(password, json)) << reason;
    // An empty reason asks only that the file is refused, whatever the log says.
    EXPECT_TRUE(reason.empty() || Logged(reason)) << reason;
  }
  std::vector<std::string> log_;
  // Verbosity found by SetUp and put back by TearDown.
  int saved_vlog_level_ = 0;
};

TEST_F(V3KeyFileTest, PublishedExamplesImport) {
  for (const char* file : {kPbkdf2File, kScryptFile}) {
    auto key = HDKey::GenerateFromV3UTC("testpassword", file);
    ASSERT_TRUE(key);
    EXPECT_EQ(HexEncodeLower((*key)->GetPrivateKeyBytes()), kPrivateKey);
    // The file supplies a lone private key and nothing to derive children with, so the path is
    // empty and even a simple child path fails.
    EXPECT_EQ((*key)->path(), "");
    EXPECT_FALSE((*key)->DeriveChildFromPath("m/0"));
  }
  // Successful imports must not write the password or the key to the log either.
  for (const auto& line : log_) {
    EXPECT_EQ(line.find("testpassword"), std::string::npos);
    EXPECT_EQ(line.find(kPrivateKey), std::string::npos);
  }
}

TEST_F(V3KeyFileTest, CapitalisedCryptoSectionImports) {
  auto dict = base::JSONReader::ReadDict(kPbkdf2File);
  // Extract removes the lower-case entry while moving it, so the import has to take its fallback
  // to "Crypto".
  dict->Set("Crypto", dict->Extract("crypto").value());
  std::string file;
  ASSERT_TRUE(base::JSONWriter::Write(base::Value(std::move(*dict)), &file));
  auto key = HDKey::GenerateFromV3UTC("testpassword", file);
  ASSERT_TRUE(key);
  EXPECT_EQ(HexEncodeLower((*key)->GetPrivateKeyBytes()), kPrivateKey);
}

TEST_F(V3KeyFileTest, MalformedFiles) {
  // The file itself is good, so the empty password alone causes this refusal.
  ExpectRefused(kPbkdf2File, "empty password", "");
  ExpectRefused("[1, 2]", "");
  ExpectRefused("3", "");
  ExpectRefused("{\"version\": 3,", "UTC v3 json parsed failed because");
  using Dict = base::Value::Dict;
  // Each case breaks one thing in a file that otherwise imports, so the checks ahead of the
  // expected one still pass. The dklen cases show two separate limits: 16 is under the minimum,
  // while 64 passes it and is refused at the derivation step. Cases from the missing mac onwards
  // run the full pbkdf2 derivation first, which makes them the slow ones.
  const struct {
    const char* reason;
    std::function<void(Dict&)> edit;
  } kCases[] = {
      {"missing version or version is not 3",
       [](Dict& d) { d.Set("version", "3"); }},
      {"missing version or version is not 3",
       [](Dict& d) { d.Set("version", 3.5); }},
      {"missing version or version is not 3", [](Dict& d) { d.Set("version", 4); }},
      {"missing crypto",
       [](Dict& d) { d.Set("CRYPTO", d.Extract("crypto").value()); }},
      {"missing crypto", [](Dict& d) { d.Set("crypto", 1); }},
      {"missing kdf", [](Dict& d) { d.FindDict("crypto")->Remove("kdf"); }},
      {"missing kdfparams",
       [](Dict& d) { d.FindDict("crypto")->Remove("kdfparams"); }},
      {"missing dklen",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Remove("dklen"); }},
      {"dklen must be >=32",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("dklen", 16); }},
      {"pbkdf2 derivation failed",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("dklen", 64); }},
      {"missing salt",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Remove("salt"); }},
      {"invalid salt",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("salt", ""); }},
      {"invalid salt",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("salt", "abc"); }},
      {"invalid salt",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("salt", "0xab"); }},
      {"kdf is not supported",
       [](Dict& d) { d.FindDict("crypto")->Set("kdf", "PBKDF2"); }},
      {"missing c",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Remove("c"); }},
      {"missing prf",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Remove("prf"); }},
      {"prf must be hmac-sha256",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("prf", "hmac-sha512"); }},
      // Hostile costs are refused before any work.
      {"pbkdf2 iteration count must be",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("c", -1); }},
      {"pbkdf2 iteration count must be",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("c", 0); }},
      {"pbkdf2 iteration count must be",
       [](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("c", 2000000000); }},
      {"missing mac", [](Dict& d) { d.FindDict("crypto")->Remove("mac"); }},
      {"missing ciphertext",
       [](Dict& d) { d.FindDict("crypto")->Remove("ciphertext"); }},
      {"invalid ciphertext",
       [](Dict& d) { d.FindDict("crypto")->Set("ciphertext", "5318b"); }},
      {"password does not match",
       [](Dict& d) {
         // These are the file's own MAC digits in upper case. The check compares text with
         // lower-case hex, so the letter case alone is enough to fail.
         d.FindDict("crypto")->Set(
             "mac", "517EAD924A9D0DC3124507E3393D175CE3FF7C1E96529C6C555CE9E51205E9B2");
       }},
      {"missing cipher", [](Dict& d) { d.FindDict("crypto")->Remove("cipher"); }},
      {"AES-128-CTR is the minimal requirement",
       [](Dict& d) { d.FindDict("crypto")->Set("cipher", "aes-128-cbc"); }},
      {"missing cipherparams.iv",
       [](Dict& d) { d.FindDict("crypto")->Remove("cipherparams"); }},
      {"invalid iv",
       [](Dict& d) { d.FindDictByDottedPath("crypto.cipherparams")->Set("iv", "xyz0"); }},
      {"encryptor set counter failed",
       [](Dict& d) {
         // Thirty digits decode to 15 bytes: valid hex that passes the format check and is stopped
         // only by the iv size check in the decryption step.
         d.FindDictByDottedPath("crypto.cipherparams")
             ->Set("iv", "6087dab2f9fdbbfaddc31a909735c1");
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reason);
    ExpectRefused(Edited(c.edit), c.reason);
  }
}

// Callers learn why a file was refused, and the log says it at error level.
TEST_F(V3KeyFileTest, RefusalsNameTheirReasonAtErrorLevel) {
  using Dict = base::Value::Dict;
  // Pairs an input with the error code the caller should see. A different prf counts as an
  // unsupported KDF, while a missing mac counts as malformed.
  const struct {
    const char* name;
    std::string file;
    const char* password;
    KeyFileError error;
  } kCases[] = {
      {"empty password", kPbkdf2File, "", KeyFileError::kEmptyPassword},
      {"wrong password", kPbkdf2File, "testpassworD", KeyFileError::kWrongPassword},
      {"not JSON", "{\"version\": 3,", "testpassword", KeyFileError::kMalformed},
      {"a list", "[1, 2]", "testpassword", KeyFileError::kMalformed},
      {"no mac", Edited([](Dict& d) { d.FindDict("crypto")->Remove("mac"); }), "testpassword",
       KeyFileError::kMalformed},
      {"cbc cipher",
       Edited([](Dict& d) { d.FindDict("crypto")->Set("cipher", "aes-128-cbc"); }),
       "testpassword", KeyFileError::kUnsupportedCipher},
      {"argon2 kdf", Edited([](Dict& d) { d.FindDict("crypto")->Set("kdf", "argon2"); }),
       "testpassword", KeyFileError::kUnsupportedKdf},
      {"sha512 prf",
       Edited([](Dict& d) {
         d.FindDictByDottedPath("crypto.kdfparams")->Set("prf", "hmac-sha512");
       }),
       "testpassword", KeyFileError::kUnsupportedKdf},
      {"too many rounds",
       Edited([](Dict& d) { d.FindDictByDottedPath("crypto.kdfparams")->Set("c", 2000000000); }),
       "testpassword", KeyFileError::kCostTooHigh},
  };
  std::vector<logging::LogSeverity> severities;
  g_severities = &severities;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case so that back() below belongs to this import.
    severities.clear();
    auto result = HDKey::GenerateFromV3UTC(c.password, c.file);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
    ASSERT_FALSE(severities.empty());
    // The refusal is the last thing the import logs before returning, so the final severity is the
    // one to check.
    EXPECT_EQ(severities.back(), logging::LOGGING_ERROR);
  }
  g_severities = nullptr;
}

TEST_F(V3KeyFileTest, HostileScryptCostsFailFast) {
  using Dict = base::Value::Dict;
  // Puts the given costs into the scrypt file and leaves the rest alone, including a MAC that no
  // longer fits them.
  auto with = [](int n, int r, int p) {
    return Edited(
        [&](Dict& d) {
          Dict* params = d.FindDictByDottedPath("crypto.kdfparams");
          params->Set("n", n);
          params->Set("r", r);
          params->Set("p", p);
        },
        kScryptFile);
  };
  // The first entry is just one doubling too far: 2^19 * 8 = 2^22 against a limit of 2^21. An N of
  // 3 is cheap but no power of two. The entries with r or p at 2^30 already fail on r * p, before
  // N is multiplied in. The rest are zero or negative values.
  const struct {
    int n, r, p;
  } kHostile[] = {
      {524288, 8, 1}, {1 << 30, 1, 1}, {3, 1, 1}, {0, 1, 1}, {-262144, 1, 1},
      {16, 0, 1},     {16, 1, 0},      {16, -8, 1}, {16, 1, 1 << 30},
      {16, 1 << 30, 1},
  };
  for (const auto& c : kHostile) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.r << " " << c.p);
    ExpectRefused(with(c.n, c.r, c.p), "scrypt parameters must be");
  }
  ExpectRefused(Edited([](Dict& d) {
                  d.FindDictByDottedPath("crypto.kdfparams")->Remove("r");
                }, kScryptFile),
                "missing r");
  // 48 passes the minimum of 32 and the costs are acceptable, so the refusal comes from the key
  // size, at the derivation step.
  ExpectRefused(Edited([](Dict& d) {
                  d.FindDictByDottedPath("crypto.kdfparams")->Set("dklen", 48);
                }, kScryptFile),
                "scrypt derivation failed");
  // Within the bounds the derivation runs, and the MAC then refuses.
  ExpectRefused(with(1024, 8, 1), "password does not match");
}

TEST_F(V3KeyFileTest, WrongPasswordIsReportedBeforeCipherFields) {
  // This file has two faults once the wrong password is used. Expecting the password message pins
  // the MAC check ahead of the cipher lookup.
  const std::string no_cipher = Edited(
      [](base::Value::Dict& d) { d.FindDict("crypto")->Remove("cipher"); });
  ExpectRefused(no_cipher, "password does not match", "wrongpassword");
  // Upper-case hex is accepted in salt, ciphertext and iv.
  const std::string upper = Edited([](base::Value::Dict& d) {
    // The mac is left in lower case on purpose, since it is compared as text. The other fields are
    // decoded to bytes first, so their letter case has no effect on the derived key, the MAC or
    // the decryption.
    auto upcase = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::toupper(c));
      return s;
    };
    base::Value::Dict* crypto = d.FindDict("crypto");
    crypto->Set("ciphertext", upcase(*crypto->FindString("ciphertext")));
    crypto->FindDict("cipherparams")
        ->Set("iv", upcase(*crypto->FindStringByDottedPath("cipherparams.iv")));
    crypto->FindDict("kdfparams")
        ->Set("salt", upcase(*crypto->FindStringByDottedPath("kdfparams.salt")));
  });
  auto key = HDKey::GenerateFromV3UTC("testpassword", upper);
  ASSERT_TRUE(key);
  EXPECT_EQ(HexEncodeLower((*key)->GetPrivateKeyBytes()), kPrivateKey);
}

// Calls the two static steps directly, with arguments the whole import would never pass on, such
// as a null output or a dklen of 48.
TEST_F(V3KeyFileTest, StepsAlone) {
  const std::vector<uint8_t> key(32, 0x42);
  const std::vector<uint8_t> iv(16, 0);
  SecureByteVector plain;
  EXPECT_FALSE(HDKey::UTCDecryptPrivateKey(key, iv, iv, nullptr, 32));
  // A 24-byte AES key cannot be imported.
  EXPECT_FALSE(HDKey::UTCDecryptPrivateKey(key, iv, iv, &plain, 48));
  // Half of 48 is 24, which is below the 32 key bytes given, so 24 is the size tried and neither
  // AES variant fits.
  EXPECT_TRUE(Logged("raw key has to be 16 or 32 bytes"));
  // An input that is no multiple of 16 shows that nothing is padded or cut: 31 bytes in, 31 bytes
  // out. With dklen 32 the first 16 key bytes are used, as AES-128.
  ASSERT_TRUE(HDKey::UTCDecryptPrivateKey(key, std::vector<uint8_t>(31, 1), iv,
                                          &plain, 32));
  EXPECT_EQ(plain.size(), 31u);
  // "00" is far shorter than the 64 hex digits of a 32-byte digest and must be refused like any
  // other mismatch.
  EXPECT_FALSE(HDKey::UTCPasswordVerification(key, iv, "00", 32));
}

TEST_F(V3KeyFileTest, ImportRunsOnTheThreadPool) {
  // Has to exist before the import is posted, as it supplies both the thread pool and the sequence
  // the reply returns to.
  base::test::TaskEnvironment task_environment;
  base::RunLoop run_loop;
  std::unique_ptr<HDKey> result;
  // The callback is bound to the raw address of `result`; that holds because Run() below does not
  // return until the callback has quit the loop.
  ImportV3KeyFile(SecureString("testpassword"), kScryptFile,
                  base::BindOnce(
                      [](std::unique_ptr<HDKey>* out, base::OnceClosure quit,
                         KeyFileResult key) {
                        if (key.has_value()) {
                          *out = std::move(*key);
                        }
                        // Runs on failure as well, so a refused import ends the loop and fails the
                        // assertion on `result` instead of hanging the test.
                        std::move(quit).Run();
                      },
                      &result, run_loop.QuitClosure()));
  run_loop.Run();
  ASSERT_TRUE(result);
  EXPECT_EQ(HexEncodeLower(result->GetPrivateKeyBytes()), kPrivateKey);
}

}  // namespace
}  // namespace talvex_wallet
