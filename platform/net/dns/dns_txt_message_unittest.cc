/*
 * Checks the TXT message functions mostly by feeding the builders' output to the parsers, so one
 * side confirms the other. Where a builder cannot produce the wanted message, the bytes are
 * patched or written out by hand, with offsets counted from the start of the 12-byte header.
 * Expected failures are compared by error value, since the parsers report bad input through their
 * results.
 */
#include "net/dns/dns_txt_message.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "net/base/net_errors.h"

namespace net::dns {
namespace {

// Taking ints lets numbers and character literals share one list; each value is cut to a byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int value : values) out.push_back(static_cast<uint8_t>(value));
  return out;
}

// EncodeName drops the final dot but keeps the capital E; the lower case comes from ReadName on
// the way back.
TEST(DnsTxtMessageTest, AQueryReadsBackAsItsQuestion) {
  std::optional<std::vector<uint8_t>> query = BuildTxtQuery(0x1234, "_dnslink.Example.test.");
  ASSERT_TRUE(query);
  std::optional<DnsQuestion> question = ParseQuery(*query);
  ASSERT_TRUE(question);
  EXPECT_EQ(0x1234, question->id);
  EXPECT_EQ("_dnslink.example.test", question->name);
  EXPECT_EQ(kTypeTxt, question->type);
  EXPECT_EQ(kClassIn, question->qclass);
}

// "." is empty once its final dot is gone. 64 is one over the label limit and 254 one over the
// name limit, while the 63 below sits right on the edge.
TEST(DnsTxtMessageTest, NamesThatCannotBeAskedAreRefused) {
  for (const std::string& name :
       {std::string(), std::string("."), std::string("a..b"), std::string(64, 'a') + ".test",
        std::string(254, 'a')}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(BuildTxtQuery(1, name));
  }
  EXPECT_TRUE(BuildTxtQuery(1, std::string(63, 'a') + ".test"));
}

// The long text has 414 bytes, so it travels as two character strings and must come back as one.
// The empty text must survive as a record of its own, and the upper-case SITE must still match the
// question.
TEST(DnsTxtMessageTest, AReplyGivesItsRecordsInOrderWithLongTextsJoined) {
  const DnsQuestion question{7, "_dnslink.site.test", kTypeTxt, kClassIn};
  const std::string long_text = "dnslink=/ipfs/" + std::string(400, 'q');
  TxtAnswer answer = ParseTxtResponse(
      BuildTxtResponse(question, {"v=spf1 -all", long_text, ""}, true), 7, "_dnslink.SITE.test");
  EXPECT_EQ(OK, answer.net_error);
  EXPECT_EQ((std::vector<std::string>{"v=spf1 -all", long_text, ""}), answer.records);
}

TEST(DnsTxtMessageTest, ReplyCodesAndForeignRepliesBecomeErrors) {
  const DnsQuestion question{7, "_dnslink.site.test", kTypeTxt, kClassIn};
  EXPECT_EQ(ERR_NAME_NOT_RESOLVED,
            ParseTxtResponse(BuildTxtResponse(question, {}, false), 7, question.name).net_error);
  // The name exists but has no TXT record.
  EXPECT_EQ(ERR_NAME_NOT_RESOLVED,
            ParseTxtResponse(BuildTxtResponse(question, {}, true), 7, question.name).net_error);
  std::vector<uint8_t> failed = BuildTxtResponse(question, {}, true);
  // Byte 3 is the low half of the flags, whose last four bits are the reply code: 0x80 becomes
  // 0x82.
  failed[3] = (failed[3] & 0xf0) | 2;  // SERVFAIL
  EXPECT_EQ(ERR_DNS_SERVER_FAILED, ParseTxtResponse(failed, 7, question.name).net_error);
  const std::vector<uint8_t> good = BuildTxtResponse(question, {"dnslink=/ipfs/x"}, true);
  // Another id, another name, or a query instead of a reply.
  EXPECT_EQ(ERR_DNS_MALFORMED_RESPONSE, ParseTxtResponse(good, 8, question.name).net_error);
  EXPECT_EQ(ERR_DNS_MALFORMED_RESPONSE, ParseTxtResponse(good, 7, "_dnslink.other.test").net_error);
  EXPECT_EQ(ERR_DNS_MALFORMED_RESPONSE,
            ParseTxtResponse(*BuildTxtQuery(7, question.name), 7, question.name).net_error);
}

TEST(DnsTxtMessageTest, DamagedRepliesAreMalformedNeverRead) {
  const DnsQuestion question{7, "a.test", kTypeTxt, kClassIn};
  const std::vector<uint8_t> good = BuildTxtResponse(question, {"dnslink=/ipfs/x"}, true);
  // Every cut of a good reply is refused.
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(ERR_DNS_MALFORMED_RESPONSE,
              ParseTxtResponse(std::span<const uint8_t>(good.data(), length), 7, "a.test")
                  .net_error);
  }
  // Id 7, flags 0x8180, one question and one answer. These fields pass the first checks, so the
  // tails are what gets refused; each tail starts at offset 12.
  const std::vector<uint8_t> header = Bytes({0, 7, 0x81, 0x80, 0, 1, 0, 1, 0, 0, 0, 0});
  struct Case {
    const char* what;
    std::vector<uint8_t> tail;
  } cases[] = {
      {"a pointer to itself", Bytes({0xc0, 12, 0, 16, 0, 1})},
      {"a pointer forwards", Bytes({0xc0, 20, 0, 16, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"a reserved label kind", Bytes({0x41, 'a', 0, 0, 16, 0, 1})},
      {"a label past the end", Bytes({9, 'a', 0, 16, 0, 1})},
      {"record data past the end",
       Bytes({1, 'a', 4, 't', 'e', 's', 't', 0, 0, 16, 0, 1, 0xc0, 12, 0, 16, 0, 1, 0, 0, 0, 60, 0,
              9, 3, 'a', 'b', 'c'})},
      {"a character string past its record",
       Bytes({1, 'a', 4, 't', 'e', 's', 't', 0, 0, 16, 0, 1, 0xc0, 12, 0, 16, 0, 1, 0, 0, 0, 60, 0,
              2, 5, 'a'})},
  };
  // The first four tails break the question's name. The last two carry a good question and fail in
  // the record: 9 data bytes announced with 4 left, and a string of 5 in a record of 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> message = header;
    message.insert(message.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(ERR_DNS_MALFORMED_RESPONSE, ParseTxtResponse(message, 7, "a.test").net_error);
  }
  EXPECT_EQ(ERR_DNS_MALFORMED_RESPONSE,
            ParseTxtResponse(std::vector<uint8_t>(kMaxMessageSize + 1, 0), 0, "a.test").net_error);
}

// The CNAME data is 4 bytes, a label and a pointer, and is skipped by its length without being
// decoded. If the skip were off by a byte, the TXT record behind it would not read as "ok".
TEST(DnsTxtMessageTest, RecordsOfOtherTypesOnTheWayArePassedOver) {
  // A CNAME record before the TXT record, both for the asked name.
  std::vector<uint8_t> message =
      Bytes({0, 7, 0x81, 0x80, 0, 1, 0, 2, 0, 0, 0, 0, 1, 'a', 4, 't', 'e', 's', 't', 0, 0, 16,
             0, 1,
             // CNAME a.test -> b.a.test
             0xc0, 12, 0, 5, 0, 1, 0, 0, 0, 60, 0, 4, 1, 'b', 0xc0, 12,
             // TXT
             0xc0, 12, 0, 16, 0, 1, 0, 0, 0, 60, 0, 3, 2, 'o', 'k'});
  TxtAnswer answer = ParseTxtResponse(message, 7, "a.test");
  EXPECT_EQ(OK, answer.net_error);
  EXPECT_EQ(std::vector<std::string>{"ok"}, answer.records);
}

TEST(DnsTxtMessageTest, OnlyQueriesWithOneQuestionAreRead) {
  std::vector<uint8_t> query = *BuildTxtQuery(3, "a.test");
  EXPECT_TRUE(ParseQuery(query));
  // Byte 5 is the low half of the question count, which now claims two.
  query[5] = 2;
  EXPECT_FALSE(ParseQuery(query));
  // Refused for its response flag, although its question is well formed; the three bytes below are
  // shorter than a header.
  EXPECT_FALSE(ParseQuery(BuildTxtResponse({3, "a.test", kTypeTxt, kClassIn}, {}, true)));
  EXPECT_FALSE(ParseQuery(Bytes({0, 1, 2})));
}

}  // namespace
}  // namespace net::dns
