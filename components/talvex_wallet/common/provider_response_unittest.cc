/*
 * Runs ToProviderResponse over a table of statuses and JSON bodies and compares the returned
 * value, written back as JSON text, together with the reject flag.
 */
#include "components/talvex_wallet/common/provider_response.h"

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Malformed JSON in a test row is recorded as a failure, but a none value is returned so that the
// remaining rows still run.
base::Value Parse(std::string_view json) {
  auto value = base::JSONReader::Read(json);
  EXPECT_TRUE(value) << json;
  return value ? std::move(*value) : base::Value();
}

std::string Write(const base::Value& value) {
  std::string out;
  EXPECT_TRUE(base::JSONWriter::Write(value, &out));
  return out;
}

// The rows pin the order of the checks: an error beats a result in the same reply, a null error
// still rejects while a null result resolves, and a status of 500 is reported before the body
// "null" is found to be no dict.
TEST(ProviderResponseTest, ToProviderResponse) {
  struct {
    int status;
    const char* body;
    const char* value;
    bool reject;
  } cases[] = {
      {200, R"({"jsonrpc":"2.0","id":1,"result":"0x1"})", R"("0x1")", false},
      {200, R"({"error":{"code":-32000,"message":"nope"},"result":"0x1"})",
       R"({"code":-32000,"message":"nope"})", true},
      {200, R"({"result":null})", "null", false},
      {200, R"({"error":null})", "null", true},
      {200, "[1,2]", R"({"code":4200,"message":"Invalid response: JSON is not a dict"})",
       true},
      {200, "{}", R"({"code":4200,"message":"Invalid response: no result field"})",
       true},
      {204, R"({"result":"0x1"})", R"({"code":4200,"message":"HTTP Status code: 204"})",
       true},
      {429, "{}", R"({"code":4200,"message":"HTTP Status code: 429"})", true},
      {500, "null", R"({"code":4200,"message":"HTTP Status code: 500"})", true},
  };
  for (const auto& c : cases) {
    const ProviderResponse response = ToProviderResponse(c.status, Parse(c.body));
    EXPECT_EQ(Write(response.value), c.value) << c.body;
    EXPECT_EQ(response.reject, c.reject) << c.body;
  }
}

// An empty message must still appear as a key, not be dropped.
TEST(ProviderResponseTest, ErrorDictionaryKeepsAnEmptyMessage) {
  EXPECT_EQ(Write(base::Value(GetProviderErrorDictionary(4001, ""))),
            R"({"code":4001,"message":""})");
}

}  // namespace
}  // namespace talvex_wallet
