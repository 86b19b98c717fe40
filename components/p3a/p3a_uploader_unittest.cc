/*
 * Drives the uploader against a fake URL loader factory and checks what is sent and what is
 * reported back. The fixture's callback appends each result to `results_`, and the tests run the
 * task environment until idle before they read it, because results arrive asynchronously. One test
 * walks a table of upload kinds, one covers refused reports, and one covers replacement of an
 * upload in flight.
 */
#include "components/p3a/p3a_uploader.h"

#include <tuple>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/p3a/p3a_config.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/test/test_url_loader_factory.h"

namespace p3a {
namespace {

using Result = std::tuple<bool, int, bool, MetricCadence>;

// The endpoints come from command line switches, each with its own host, so a report sent to the
// wrong collector shows up in the URL.
class P3AUploaderTest : public testing::Test {
 protected:
  P3AUploaderTest()
      : config_(base::CommandLine(base::CommandLine::StringVector{
            "talvex", "--p3a-json-upload-url=https://json.test/p3a",
            "--p3a-creative-upload-url=https://creative.test/",
            "--p2a-json-upload-url=https://p2a.test/", "--p3a-constellation-upload-host=https://star.test"})),
        uploader_(factory_.GetSafeWeakWrapper(),
                  base::BindRepeating(
                      [](std::vector<Result>* out, bool ok, int code, bool constellation,
                         MetricCadence cadence) { out->emplace_back(ok, code, constellation, cadence); },
                      &results_),
                  &config_) {}

  // Declaration order matters: the uploader holds pointers to `config_` and, through its callback,
  // to `results_`, so it comes last and is destroyed first.
  base::test::TaskEnvironment task_environment_;
  network::TestURLLoaderFactory factory_;
  P3AConfig config_;
  std::vector<Result> results_;
  P3AUploader uploader_;
};

TEST_F(P3AUploaderTest, EachReportGoesToItsEndpointWithItsHeaders) {
  // A null `version` means that the header must be missing. The last row pins a mixed case: P2A
  // with the constellation flag keeps the P2A URL and marker and gets no version header, but is
  // sent as text/plain.
  struct Case {
    const char* upload_type;
    bool constellation;
    MetricCadence cadence;
    const char* url;
    const char* marker;
    const char* version;
    const char* content_type;
  } cases[] = {
      {"p3a", false, MetricCadence::kTypical, "https://json.test/p3a", "X-Zelko-P3A", nullptr,
       "application/json"},
      {"p3a", true, MetricCadence::kTypical, "https://star.test/typical", "X-Zelko-P3A", "3",
       "text/plain"},
      {"p3a", true, MetricCadence::kExpress, "https://star.test/express", "X-Zelko-P3A", "3",
       "text/plain"},
      {"p3a_creative", false, MetricCadence::kExpress, "https://creative.test/", "X-Zelko-P3A",
       nullptr, "application/json"},
      {"p3a_creative", true, MetricCadence::kSlow, "https://star.test/creative", "X-Zelko-P3A",
       "3", "text/plain"},
      {"p2a", false, MetricCadence::kTypical, "https://p2a.test/", "X-Zelko-P2A", nullptr,
       "application/json"},
      {"p2a", true, MetricCadence::kTypical, "https://p2a.test/", "X-Zelko-P2A", nullptr,
       "text/plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.upload_type << " " << c.constellation);
    std::vector<network::ResourceRequest> seen;
    // Set anew on each pass because it points to that pass's own `seen`.
    factory_.SetInterceptor(base::BindRepeating(
        [](std::vector<network::ResourceRequest>* out, const network::ResourceRequest& request) {
          out->push_back(request);
        },
        &seen));
    uploader_.UploadLog("report", c.upload_type, c.constellation, c.cadence);
    // Stops the test before `seen[0]` is read from an empty vector.
    ASSERT_EQ(1u, seen.size());
    const network::ResourceRequest& request = seen[0];
    EXPECT_EQ(c.url, request.url.spec());
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ("?1", request.headers.GetHeader(c.marker).value_or(""));
    // Comparing optionals tells a missing header from an empty one, which value_or("") would hide.
    EXPECT_EQ(c.version ? std::optional<std::string>(c.version) : std::nullopt,
              request.headers.GetHeader("Zelko-P3A-Version"));
    EXPECT_EQ(c.content_type, request.headers.GetHeader("Content-Type").value_or(""));
    EXPECT_EQ(network::mojom::CredentialsMode::kOmit, request.credentials_mode);
    // Answers with 500 to show that success stays true and the code is passed on unchanged.
    factory_.SimulateResponseForPendingRequest(c.url, "", net::HTTP_INTERNAL_SERVER_ERROR);
    task_environment_.RunUntilIdle();
    ASSERT_FALSE(results_.empty());
    // An error status still counts as a transfer; the manager judges it.
    EXPECT_EQ(Result(true, 500, c.constellation, c.cadence), results_.back());
  }
}

TEST_F(P3AUploaderTest, OversizedReportsAndUnusableUrlsAreNotSent) {
  // One byte over the limit, the smallest size that is refused.
  uploader_.UploadLog(std::string(kMaxReportSize + 1, 'x'), "p3a", false, MetricCadence::kSlow);
  // The uploader already exists, so this works only because it reads the config at each upload.
  // The ftp URL is valid, so it is the scheme check that refuses it.
  config_.p3a_json_upload_url_ = GURL("ftp://json.test/");
  uploader_.UploadLog("report", "p3a", false, MetricCadence::kTypical);
  EXPECT_EQ(0, factory_.NumPending());
  task_environment_.RunUntilIdle();
  // Both refusals are posted tasks and run in the order of the calls; the different cadences tell
  // them apart.
  EXPECT_EQ((std::vector<Result>{{false, -1, false, MetricCadence::kSlow},
                                 {false, -1, false, MetricCadence::kTypical}}),
            results_);
  EXPECT_EQ(0, factory_.total_requests());
}

TEST_F(P3AUploaderTest, ANewerUploadOfTheSameKindAndCadenceCancelsTheOlder) {
  uploader_.UploadLog("first", "p3a", false, MetricCadence::kTypical);
  uploader_.UploadLog("second", "p3a", false, MetricCadence::kTypical);
  uploader_.UploadLog("other kind", "p3a", true, MetricCadence::kTypical);
  // Three uploads leave two loaders: "second" took the JSON slot from "first", while the
  // constellation upload has a map of its own under the same cadence.
  EXPECT_EQ(2u, uploader_.uploads_in_flight());
  // Both JSON uploads went to the same URL, so the most recent match is needed to answer "second"
  // and not the cancelled "first".
  factory_.SimulateResponseForPendingRequest("https://json.test/p3a", "",
                                             net::HTTP_OK,
                                             network::TestURLLoaderFactory::kMostRecentMatch);
  factory_.SimulateResponseForPendingRequest("https://star.test/typical", "");
  task_environment_.RunUntilIdle();
  // Two results, not three: the replaced upload never reports.
  EXPECT_EQ(2u, results_.size());
}

}  // namespace
}  // namespace p3a
