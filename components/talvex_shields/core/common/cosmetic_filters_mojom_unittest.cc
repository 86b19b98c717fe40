/*
 * Builds raw messages of the CosmeticFiltersResources interface from its generated parameter
 * records and hands them to the request and response validators, without binding a remote or a
 * receiver. HiddenRequest, UrlRequest and UrlReply make the bytes. The tests pass these on as
 * built, or spoil the header flags or the length first and expect a refusal that names the
 * interface. The two request seeds of the fuzzer must equal the builders' output byte for byte, so
 * a change of the wire layout also means new seed files.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/test/test_data_util.h"
#include "base/values.h"
#include "components/talvex_shields/core/common/cosmetic_filters.mojom.h"
#include "components/talvex_shields/core/common/cosmetic_filters.mojom-cosmetic_filters_resources-params.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/test_support/message_test_util.h"

namespace cosmetic_filters::mojom {
namespace {

using mojo::Message;
using mojo::test::BuildMessageBytes;

std::vector<uint8_t> HiddenRequest(std::string input, std::vector<std::string> exceptions) {
  internal::CosmeticFiltersResources_HiddenClassIdSelectors_Params params(std::move(input),
                                                                        std::move(exceptions));
  return BuildMessageBytes(CosmeticFiltersResources::kHiddenClassIdSelectors_Ordinal,
                           Message::kFlagExpectsResponse, params);
}

// The flags are left to the caller so that one body can be sent as an asynchronous call, as a sync
// call or with no flag at all; the record itself is the same in these cases.
std::vector<uint8_t> UrlRequest(std::string url, uint32_t flags) {
  internal::CosmeticFiltersResources_UrlCosmeticResources_Params params(std::move(url), true);
  return BuildMessageBytes(CosmeticFiltersResources::kUrlCosmeticResources_Ordinal, flags,
                           params);
}

std::vector<uint8_t> UrlReply() {
  base::Value::Dict resources;
  resources.Set("hide_selectors", base::Value::List().Append(".ad"));
  resources.Set("generichide", false);
  internal::CosmeticFiltersResources_UrlCosmeticResources_ResponseParams reply(
      base::Value(std::move(resources)));
  return BuildMessageBytes(CosmeticFiltersResources::kUrlCosmeticResources_Ordinal,
                           Message::kFlagIsResponse, reply);
}

TEST(CosmeticFiltersMojomTest, QuestionsAndAnswersPassTheValidators) {
  EXPECT_TRUE(mojo::test::ValidateRequest<CosmeticFiltersResources>(
                  HiddenRequest(R"({"classes":["ad"]})", {".keep"}))
                  .accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<CosmeticFiltersResources>(
                  UrlRequest("https://site.test/", Message::kFlagExpectsResponse))
                  .accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<CosmeticFiltersResources>(
                  UrlRequest("https://site.test/",
                             Message::kFlagExpectsResponse | Message::kFlagIsSync))
                  .accepted);
  EXPECT_TRUE(mojo::test::ValidateResponse<CosmeticFiltersResources>(UrlReply()).accepted);
}

TEST(CosmeticFiltersMojomTest, MalformedQuestionsAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // A question with a reply, sent as if none were wanted.
      {"no response flag", UrlRequest("https://site.test/", 0)},
      // The parameter record cut off after its header.
      {"cut short",
       [] {
         std::vector<uint8_t> bytes = HiddenRequest("{}", {});
         // What stays is the message header and 8 payload bytes, the record's own size and version
         // words. The pointers to both parameters would start at payload byte 8 and are lost.
         bytes.resize(Message::kHeaderV2Size + 8);
         return bytes;
       }()},
      // No parameters at all.
      {"no body",
       [] {
         std::vector<uint8_t> bytes = HiddenRequest("{}", {});
         bytes.resize(Message::kHeaderV2Size);
         return bytes;
       }()},
  };
  for (Case& c : cases) {
    // The bytes are moved out of the case, hence the non-const loop reference; name stays intact
    // for the failure texts.
    mojo::test::ValidationOutcome outcome =
        mojo::test::ValidateRequest<CosmeticFiltersResources>(std::move(c.bytes));
    EXPECT_FALSE(outcome.accepted) << c.name;
    // Only the interface name is looked for, because the cases break different rules and their
    // reports need not give the same error.
    EXPECT_NE(outcome.report.find("cosmetic_filters.mojom.CosmeticFiltersResources"),
              std::string::npos)
        << c.name << ": " << outcome.report;
  }
}

std::vector<uint8_t> Seed(const char* name) {
  std::string bytes;
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  // After a failed read the test goes on with whatever was read.
  EXPECT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .Append("components/talvex_shields/core/common/cosmetic_filters_mojom_fuzzer_corpus")
          .Append(name),
      &bytes))
      << name;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The fuzzer's seeds are the messages above, as the validators accept them.
TEST(CosmeticFiltersMojomTest, FuzzSeedsAreWellFormed) {
  EXPECT_EQ(Seed("hidden_class_id_selectors"),
            HiddenRequest(R"({"classes":["ad"],"ids":["x"]})", {}));
  EXPECT_EQ(Seed("url_cosmetic_resources"),
            UrlRequest("https://site.test/", Message::kFlagExpectsResponse));
  // The reply seed is only validated, not compared with UrlReply(), so its contents may differ
  // from that message.
  EXPECT_TRUE(
      mojo::test::ValidateResponse<CosmeticFiltersResources>(Seed("url_cosmetic_resources_reply"))
          .accepted);
}

}  // namespace
}  // namespace cosmetic_filters::mojom
