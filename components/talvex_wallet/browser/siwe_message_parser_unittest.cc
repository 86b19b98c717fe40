/*
 * Feeds whole message texts to the Sign-In with Ethereum parser and checks for a filled struct or
 * a null pointer. One full message that parses is the base: the first test reads its fields back,
 * and the rejection table mostly alters it in a single spot, so a null result points to that
 * change. Two further tests build shorter texts for absent optional lines, the forms of a domain
 * and the places where a text may stop.
 */
#include "components/talvex_wallet/browser/siwe_message_parser.h"

#include <string>

#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// 0x and 40 hex digits in mixed case. The parser keeps the spelling, so the full message must give
// back exactly this text.
constexpr char kAddress[] = "0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266";

// A message of the usual form; `replace` pairs change one piece of it.
std::string Message(std::initializer_list<std::pair<std::string, std::string>> replace = {}) {
  // The nonce has 8 characters, the fewest the parser takes, so dropping one digit is enough for a
  // rejection case.
  std::string text = std::string("service.test wants you to sign in with your Ethereum account:\n") +
                     kAddress +
                     "\n\nI accept the ServiceOrg Terms of Service: https://service.test/tos\n\n"
                     "URI: https://service.test/login\n"
                     "Version: 1\n"
                     "Chain ID: 1\n"
                     "Nonce: 32891756\n"
                     "Issued At: 2021-09-30T16:25:24Z\n"
                     "Expiration Time: 2021-10-30T16:25:24Z\n"
                     "Not Before: 2021-09-30T16:25:24Z\n"
                     "Request ID: req-1\n"
                     "Resources:\n"
                     "- ipfs://bafybeiemxf5abjwjbikoz4mc3a3dla6ual3jsgpdr4cjr3oz3evfyavhwq/\n"
                     "- https://example.com/my-web2-claim.json";
  // Pairs apply in order, each to the first match in the text as changed so far. A `from` that
  // doesn't occur changes nothing, and the message then still parses.
  for (const auto& [from, to] : replace) {
    base::ReplaceFirstSubstringAfterOffset(&text, 0, from, to);
  }
  return text;
}

TEST(SiweMessageParserTest, AFullMessageFillsEveryField) {
  zelko_wallet::mojom::SiweMessagePtr message = SiweMessageFromText(Message());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->origin.Serialize(), "https://service.test");
  EXPECT_EQ(message->address, kAddress);
  // An absent optional never equals a string, so this also proves the statement was set.
  EXPECT_EQ(message->statement,
            "I accept the ServiceOrg Terms of Service: https://service.test/tos");
  EXPECT_EQ(message->uri.spec(), "https://service.test/login");
  EXPECT_EQ(message->version, 1u);
  EXPECT_EQ(message->chain_id, 1u);
  EXPECT_EQ(message->nonce, "32891756");
  EXPECT_EQ(message->issued_at, "2021-09-30T16:25:24Z");
  EXPECT_EQ(message->expiration_time, "2021-10-30T16:25:24Z");
  EXPECT_EQ(message->not_before, "2021-09-30T16:25:24Z");
  EXPECT_EQ(message->request_id, "req-1");
  // Both assertions stop the test before the index below could reach into a missing or too short
  // list.
  ASSERT_TRUE(message->resources);
  ASSERT_EQ(message->resources->size(), 2u);
  EXPECT_EQ((*message->resources)[1].spec(), "https://example.com/my-web2-claim.json");
}

TEST(SiweMessageParserTest, TheSmallestMessageAndItsDomainForms) {
  // Of the three line feeds after the address, the first ends its line and the other two are the
  // empty lines that mean no statement. With no line feed after "Issued At: ", the parser returns
  // there and leaves the optional fields unset.
  const std::string minimal = std::string("localhost:8080 wants you to sign in with your Ethereum account:\n") +
                              base::ToLowerASCII(kAddress) +
                              "\n\n\nURI: http://localhost:8080/\nVersion: 1\nChain ID: 5\n"
                              "Nonce: abcdEFGH1234\nIssued At: 2024-01-01T00:00:00Z";
  zelko_wallet::mojom::SiweMessagePtr message = SiweMessageFromText(minimal);
  ASSERT_TRUE(message);
  // A bare host is taken as https; a scheme and port given are kept.
  EXPECT_EQ(message->origin.Serialize(), "https://localhost:8080");
  EXPECT_FALSE(message->statement);
  EXPECT_FALSE(message->expiration_time || message->not_before || message->request_id ||
               message->resources);
  EXPECT_EQ(message->chain_id, 5u);

  std::string with_scheme = minimal;
  base::ReplaceFirstSubstringAfterOffset(&with_scheme, 0, "localhost:8080 ",
                                         "http://localhost:8080 ");
  message = SiweMessageFromText(with_scheme);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->origin.Serialize(), "http://localhost:8080");
}

TEST(SiweMessageParserTest, WhatIsNoSignInMessage) {
  const std::string header = " wants you to sign in with your Ethereum account:\n";
  // Some entries fail at an exact edge: 18446744073709551616 is 2^64, one more than 64 bits hold,
  // and "1\r" is not all digits. Others fail through the search for a prefix's last occurrence: a
  // second "Nonce: " line, or "Expiration Time: " after "Not Before: ", is found past the start of
  // the remaining text. The unknown line is caught late, when "Resources:" is not next.
  struct Case {
    const char* why;
    std::string text;
  } cases[] = {
      {"no domain", Message({{"service.test wants", " wants"}})},
      {"no header", "Sign in to service.test please"},
      {"39 hex digits", Message({{kAddress, std::string(kAddress).substr(0, 41)}})},
      {"not an address", Message({{kAddress, "vitalik.eth"}})},
      {"non-ASCII statement", Message({{"Terms of Service", "Terms \xC3\xA9 Service"}})},
      {"one line feed after the statement",
       Message({{"/tos\n\nURI: ", "/tos\nURI: "}})},
      {"version 2", Message({{"Version: 1", "Version: 2"}})},
      {"version with a minus", Message({{"Version: 1", "Version: -1"}})},
      {"chain id over 64 bits", Message({{"Chain ID: 1\n", "Chain ID: 18446744073709551616\n"}})},
      {"chain id with a space", Message({{"Chain ID: 1\n", "Chain ID:  1\n"}})},
      {"nonce of 7", Message({{"Nonce: 32891756", "Nonce: 3289175"}})},
      {"nonce with a hyphen", Message({{"Nonce: 32891756", "Nonce: 3289-1756"}})},
      {"a second nonce line", Message({{"Request ID: req-1\n", "Request ID: req-1\nNonce: 12345678\n"}})},
      {"not before before expiration",
       Message({{"Expiration Time: 2021-10-30T16:25:24Z\nNot Before: 2021-09-30T16:25:24Z",
                 "Not Before: 2021-09-30T16:25:24Z\nExpiration Time: 2021-10-30T16:25:24Z"}})},
      {"request id with a slash", Message({{"Request ID: req-1", "Request ID: req/1"}})},
      {"an unknown line", Message({{"Request ID: req-1", "Request ID: req-1\nColour: blue"}})},
      {"resources without items",
       Message({{"\n- ipfs://bafybeiemxf5abjwjbikoz4mc3a3dla6ual3jsgpdr4cjr3oz3evfyavhwq/\n- "
                 "https://example.com/my-web2-claim.json",
                 ""}})},
      {"an item without its dash", Message({{"- https://example.com", "https://example.com"}})},
      {"a final line feed", Message() + "\n"},
      {"a carriage return ends no line", Message({{"Version: 1\n", "Version: 1\r\n"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(SiweMessageFromText(c.text));
  }
}

TEST(SiweMessageParserTest, WhereTheMessageMayEnd) {
  const std::string start = std::string("service.test") +
                            " wants you to sign in with your Ethereum account:\n" + kAddress +
                            "\n\n\nURI: https://service.test/\nVersion: 1\nChain ID: 1\n"
                            "Nonce: 32891756\nIssued At: 2021-09-30T16:25:24Z";
  // A lone final line feed is left over after the optional lines and fails the resources step. An
  // empty request ID passes only as the very end of the text; with a line feed behind it, the
  // value ends at once and fails. The blank line between resources is dropped by the split, but
  // "Resources:" alone yields no items.
  struct Case {
    std::string text;
    bool parses;
  } cases[] = {
      {start, true},
      {start + "\n", false},
      {start + "\nRequest ID: ", true},  // an empty last value
      {start + "\nRequest ID: \n", false},
      {start + "\nResources:\n- https://a.test/\n\n- https://b.test/", true},
      {start + "\nResources:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // `!!` turns the returned pointer into a bool that can be compared with `parses`.
    EXPECT_EQ(!!SiweMessageFromText(c.text), c.parses);
  }
}

}  // namespace
}  // namespace talvex_wallet
