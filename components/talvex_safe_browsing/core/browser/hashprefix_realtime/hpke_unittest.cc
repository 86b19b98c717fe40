/*
 * Checks the HPKE context against an independent implementation that runs as a Python child
 * process: each side seals a message that the other must open. Arguments and results cross the
 * process boundary as hex text, on the command line and on standard output. The second test needs
 * no peer; it shows that a message stays shut when its info or its bytes change, and that a key of
 * the wrong length makes no context.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hpke.h"

#include <optional>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/required_tool.h"
#include "base/test/run_command.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing::hpke {
namespace {

// The reference: pyca/cryptography's HPKE (single-shot seal and open with
// an empty AAD), an implementation of its own of the same suite.
constexpr char kPeer[] = R"(
import sys
from cryptography.hazmat.primitives import hpke
from cryptography.hazmat.primitives.asymmetric import x25519
suite = hpke.Suite(hpke.KEM.X25519, hpke.KDF.HKDF_SHA256, hpke.AEAD.AES_128_GCM)
mode, info = sys.argv[1], bytes.fromhex(sys.argv[2])
if mode == 'open':
    key = x25519.X25519PrivateKey.from_private_bytes(bytes.fromhex(sys.argv[3]))
    print(suite.decrypt(bytes.fromhex(sys.argv[4]), key, info).hex())
else:
    key = x25519.X25519PrivateKey.generate()
    from cryptography.hazmat.primitives import serialization as s
    raw = key.private_bytes(s.Encoding.Raw, s.PrivateFormat.Raw, s.NoEncryption())
    print(raw.hex(), suite.encrypt(bytes.fromhex(sys.argv[3]), key.public_key(), info).hex())
)";

// `args` reaches the shell unquoted, so it may hold only words that need no quoting, here a mode
// and hex strings. The script is quoted because it contains quotes and newlines itself.
std::optional<std::string> RunPeer(const std::string& args) {
  return base::test::RunShellCommand("python3 -c " + base::test::ShellQuote(kPeer) + " " + args +
                                     " 2>/dev/null");
}

bool HavePeer() {
  return base::test::RunShellCommand(
             "python3 -c 'from cryptography.hazmat.primitives import hpke' 2>/dev/null")
      .has_value();
}

std::string Hex(const std::string& bytes) {
  return base::ToLowerASCII(base::HexEncode(bytes));
}

// Trims first because Python's print ends its output with a newline, which is no hex digit. Bad
// hex is recorded with EXPECT, as ASSERT cannot be used in a function that returns a value, so the
// caller carries on with whatever was decoded.
std::string Unhex(std::string_view hex) {
  std::string out;
  EXPECT_TRUE(base::HexStringToString(base::TrimWhitespaceASCII(hex, base::TRIM_ALL), &out)) << hex;
  return out;
}

TEST(HpkeTest, WhatWeSealTheReferenceOpensAndTheOtherWayRound) {
  if (!HavePeer()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("python3 with cryptography's hpke is missing");
  }
  const std::string info = "message/bhttp request";
  std::optional<KeyPair> receiver = GenerateKeyPair();
  ASSERT_TRUE(receiver);
  std::string enc;
  std::optional<Context> sender = Context::SetupBaseSender(receiver->public_key, info, &enc);
  ASSERT_TRUE(sender);
  std::optional<std::string> sealed = sender->Seal("", "from the browser");
  ASSERT_TRUE(sealed);
  // The peer's single-shot decrypt takes the encapsulated key and the ciphertext as one string: 32
  // + 16 + 16 = 64 bytes for this 16-byte text and its tag.
  std::optional<std::string> opened =
      RunPeer("open " + Hex(info) + " " + Hex(receiver->private_key) + " " + Hex(enc + *sealed));
  ASSERT_TRUE(opened);
  EXPECT_EQ("from the browser", Unhex(*opened));

  std::optional<std::string> peer = RunPeer("seal " + Hex(info) + " " + Hex("from the peer"));
  ASSERT_TRUE(peer);
  // The peer prints two hex words, its raw private key and then the message, so the first space
  // divides them.
  const std::string private_key = Unhex(peer->substr(0, peer->find(' ')));
  const std::string message = Unhex(peer->substr(peer->find(' ') + 1));
  std::optional<Context> receiving = Context::SetupBaseReceiver(
      message.substr(0, kPublicKeyLength), private_key, info);
  ASSERT_TRUE(receiving);
  EXPECT_EQ("from the peer", receiving->Open("", message.substr(kPublicKeyLength)));
}

TEST(HpkeTest, ATamperedMessageOrAnotherInfoDoesNotOpen) {
  std::optional<KeyPair> receiver = GenerateKeyPair();
  ASSERT_TRUE(receiver);
  std::string enc;
  std::optional<Context> sender = Context::SetupBaseSender(receiver->public_key, "info", &enc);
  ASSERT_TRUE(sender);
  std::string sealed = *sender->Seal("aad", "secret");
  // Setup has nothing to compare the info with, so the wrong one still makes a context. The
  // difference shows only when Open checks the tag.
  std::optional<Context> wrong_info = Context::SetupBaseReceiver(enc, receiver->private_key, "x");
  ASSERT_TRUE(wrong_info);
  EXPECT_FALSE(wrong_info->Open("aad", sealed));
  std::optional<Context> right = Context::SetupBaseReceiver(enc, receiver->private_key, "info");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->Export("ctx", 16),
            Context::SetupBaseReceiver(enc, receiver->private_key, "info")->Export("ctx", 16));
  // Byte 0 lies in the ciphertext, ahead of the tag. `right` has opened nothing yet, so it still
  // expects the sender's first message, and the flipped bit alone makes Open fail.
  sealed[0] ^= 1;
  EXPECT_FALSE(right->Open("aad", sealed));
  // A malformed key makes no context.
  EXPECT_FALSE(Context::SetupBaseSender("short", "info", &enc));
  EXPECT_FALSE(Context::SetupBaseReceiver(std::string(32, '\0'), receiver->private_key, "info"));
}

}  // namespace
}  // namespace talvex_safe_browsing::hpke
