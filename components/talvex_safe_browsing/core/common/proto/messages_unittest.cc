// Wire behaviour of the safe-browsing messages as a peer sees it: closed
// enumerations keep unknown values for re-sending, packed and unpacked
// repeated numbers parse alike, unknown fields travel on, defaults hold.
#include <string>

#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "components/talvex_safe_browsing/core/common/proto/download_file_types.pb.h"
#include "components/talvex_safe_browsing/core/common/proto/safebrowsing.pb.h"
#include "components/talvex_safe_browsing/core/common/proto/safebrowsing_v5.pb.h"
#include "components/talvex_safe_browsing/core/common/proto/v4_store.pb.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

// Takes a list rather than a string literal because the messages contain zero bytes, at which a
// literal converted to a string would end.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A closed enumeration has to refuse a value without losing it. Each check therefore looks at two
// things: the typed field reads as absent, and, where the message is written again, the original
// bytes are still there.
TEST(SafeBrowsingMessagesTest, ClosedEnumerationsKeepOutOfRangeValuesAsUnknownFields) {
  // threat_type 129 is the product's scam list; 11 is no threat type.
  FetchThreatListUpdatesResponse::ListUpdateResponse scam;
  // 0x08 is the tag of field 1 as a varint. The value takes two bytes, low seven bits first: 1 + 1
  // * 128 = 129.
  ASSERT_TRUE(scam.ParseFromString(Bytes({0x08, 0x81, 0x01})));
  EXPECT_EQ(scam.threat_type(), SCAM_WEB3);
  FetchThreatListUpdatesResponse::ListUpdateResponse odd;
  // Field 1 holds 11 and field 2 holds 1. The refused first value must not disturb the parsing of
  // the second.
  ASSERT_TRUE(odd.ParseFromString(Bytes({0x08, 0x0B, 0x10, 0x01})));
  EXPECT_FALSE(odd.has_threat_type());
  EXPECT_EQ(odd.threat_entry_type(), URL);
  // Re-sent after the known fields.
  EXPECT_EQ(odd.SerializeAsString(), Bytes({0x10, 0x01, 0x08, 0x0B}));

  // Element by element in a repeated enumeration.
  ThreatInfo info;
  // Field 1 occurs with 1, 12 and 5, then field 4 with 1. Only the 12 is set aside, so the list
  // keeps two elements and 5 moves up to index 1.
  ASSERT_TRUE(info.ParseFromString(Bytes({0x08, 0x01, 0x08, 0x0C, 0x08, 0x05, 0x20, 0x01})));
  ASSERT_EQ(info.threat_types_size(), 2);
  EXPECT_EQ(info.threat_types(1), SOCIAL_ENGINEERING_URLS);
  // The refused 12 comes back at the very end, behind field 4, so its place within the list is not
  // preserved.
  EXPECT_EQ(info.SerializeAsString(), Bytes({0x08, 0x01, 0x08, 0x05, 0x20, 0x01, 0x08, 0x0C}));

  struct Case {
    const char* what;
    std::string wire;
  } kNarrower[] = {
      {"client-side detection type 2", Bytes({0xE0, 0x01, 0x02})},  // field 28
  };
  for (const Case& c : kNarrower) {
    ClientPhishingRequest request;
    // The wire holds a single field, so the partial calls are used for parsing and writing; they
    // do not insist on required fields.
    ASSERT_TRUE(request.ParsePartialFromString(c.wire)) << c.what;
    EXPECT_FALSE(request.has_client_side_detection_type()) << c.what;
    EXPECT_EQ(request.SerializePartialAsString(), c.wire) << c.what;
  }
  RTLookupResponse::ThreatInfo threat;
  ASSERT_TRUE(threat.ParseFromString(Bytes({0x08, 0x02})));  // 2 is no lookup threat type
  EXPECT_FALSE(threat.has_threat_type());
  ClientDownloadResponse verdict;
  ASSERT_TRUE(verdict.ParseFromString(Bytes({0x08, 0x08})));
  EXPECT_EQ(verdict.verdict(), ClientDownloadResponse::DANGEROUS_ACCOUNT_COMPROMISE);
  // Parsing clears the message first. The verdict 8 read before is gone, and the unknown 6 leaves
  // the field absent instead of keeping the old value.
  ASSERT_TRUE(verdict.ParseFromString(Bytes({0x08, 0x06})));
  EXPECT_FALSE(verdict.has_verdict());
}

// Parsers accept both encodings of a repeated number, but the writer follows the declaration of
// the field. A changed declaration would alter the bytes a peer receives even though parsing still
// worked.
TEST(SafeBrowsingMessagesTest, RepeatedNumbersParsePackedOrNotAndAreWrittenAsDeclared) {
  RawIndices unpacked, packed;
  ASSERT_TRUE(unpacked.ParseFromString(Bytes({0x08, 0x01, 0x08, 0x05})));
  // 0x0A is field 1 again, now length-delimited: two bytes follow, holding 1 and 5. The unpacked
  // form above repeats the tag 0x08 before each number.
  ASSERT_TRUE(packed.ParseFromString(Bytes({0x0A, 0x02, 0x01, 0x05})));
  EXPECT_EQ(packed.SerializeAsString(), unpacked.SerializeAsString());
  EXPECT_EQ(packed.SerializeAsString(), Bytes({0x08, 0x01, 0x08, 0x05}));

  HashFile file;
  // 0x1A is field 3 in packed form. It is written back under 0x18, the varint tag of the same
  // field, once for each element.
  ASSERT_TRUE(file.ParseFromString(Bytes({0x1A, 0x02, 0x03, 0x07})));
  EXPECT_EQ(file.SerializeAsString(), Bytes({0x18, 0x03, 0x18, 0x07}));

  // Shingle hashes go out packed.
  ClientPhishingRequest phishing;
  phishing.set_client_score(0.5f);
  phishing.add_shingle_hashes(1);
  phishing.add_shingle_hashes(2);
  const std::string wire = phishing.SerializeAsString();
  // 0x62 is field 12, length-delimited, with both hashes in two bytes. The bytes are searched for,
  // not compared whole, because the message also carries the score.
  EXPECT_NE(wire.find(Bytes({0x62, 0x02, 0x01, 0x02})), std::string::npos);
}

TEST(SafeBrowsingMessagesTest, UnknownFieldsTravelOnAndDefaultsHold) {
  FetchThreatListUpdatesRequest request;
  // Field 2 with the one byte 0x78 is unknown here, and field 4 is a known, empty one. Writing
  // puts the known field first, so the two change places.
  ASSERT_TRUE(request.ParseFromString(Bytes({0x12, 0x01, 0x78, 0x22, 0x00})));
  EXPECT_EQ(request.SerializeAsString(), Bytes({0x22, 0x00, 0x12, 0x01, 0x78}));

  // A field 16 of a login-reputation request is no field of this package.
  LoginReputationClientRequest login;
  // The tag takes two bytes: 0x80 0x01 is 128, which is field 16 shifted left by three with wire
  // type 0.
  ASSERT_TRUE(login.ParseFromString(Bytes({0x80, 0x01, 0x01})));
  EXPECT_EQ(login.SerializeAsString(), Bytes({0x80, 0x01, 0x01}));

  ReferrerChainEntry entry;
  // Reading a default does not make the field present, so the message still serialises to nothing.
  EXPECT_EQ(entry.type(), ReferrerChainEntry::CLIENT_REDIRECT);
  EXPECT_TRUE(entry.SerializeAsString().empty());
  DownloadFileType::PlatformSettings settings;
  EXPECT_EQ(settings.max_file_size_to_analyze(), -1);
  EXPECT_TRUE(settings.SerializeAsString().empty());

  // A present optional holding zero is written.
  RawHashes hashes;
  hashes.set_prefix_size(0);
  EXPECT_EQ(hashes.SerializeAsString(), Bytes({0x08, 0x00}));

  ClientDownloadRequest download;
  download.set_request_ap_verdicts(true);
  // 0x98 0x04 is 24 + 4 * 128 = 536, the tag of field 67 as a varint.
  EXPECT_EQ(download.SerializePartialAsString(), Bytes({0x98, 0x04, 0x01}));
  EXPECT_FALSE(download.IsInitialized());  // url, digests and length are required

  // Version 5: an empty cache duration is present.
  V5::SearchHashesResponse v5;
  // 0x12 0x00 is field 2 with length zero: a sub-message without content, which still counts as
  // set.
  ASSERT_TRUE(v5.ParseFromString(Bytes({0x12, 0x00})));
  EXPECT_TRUE(v5.has_cache_duration());
  EXPECT_EQ(v5.cache_duration().seconds(), 0);
}

// A merge copies the fields that are set in the source and leaves the others alone. The target had
// no cache duration, so one is created, and within it only the seconds are filled.
TEST(SafeBrowsingMessagesTest, MergingCreatesAbsentSubMessages) {
  ThreatMatch with, without;
  with.mutable_cache_duration()->set_seconds(300);
  without.set_threat_type(MALWARE);
  without.MergeFrom(with);
  EXPECT_TRUE(without.has_cache_duration());
  EXPECT_EQ(without.cache_duration().seconds(), 300);
  EXPECT_FALSE(without.cache_duration().has_nanos());
  EXPECT_EQ(without.GetTypeName(), "talvex_safe_browsing.ThreatMatch");
  // The name of a nested type spells out the package and each enclosing message, joined by dots.
  EXPECT_EQ(FetchThreatListUpdatesRequest::ListUpdateRequest::Constraints().GetTypeName(),
            "talvex_safe_browsing.FetchThreatListUpdatesRequest.ListUpdateRequest.Constraints");
}

}  // namespace
}  // namespace talvex_safe_browsing
