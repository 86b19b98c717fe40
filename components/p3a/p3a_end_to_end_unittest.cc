// The statistics service against loopback stand-ins of its servers: a JSON
// and threshold-aggregation collector, and an https randomness server with
// an enclave whose attestation the openssl command line signs. Mock time
// runs through several weeks; the network is waited for without moving it.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/statistics_recorder.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/logging.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/scoped_time_zone.h"
#include "base/test/task_environment.h"
#include "components/p3a/constellation_helper.h"
#include "components/p3a/message_manager.h"
#include "components/p3a/metric_log_store.h"
#include "components/p3a/nitro_utils/test/test_enclave.h"
#include "components/p3a/p3a_service.h"
#include "components/p3a/star_randomness_meta.h"
#include "components/p3a/threshold_aggregation/test/ppoprf_server.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"

namespace p3a {
namespace {

using base::test::LocalTime;

// Counts the loads in flight, so that the test can wait for the network
// without moving the mock clock (which would fire the loads' timeouts).
class CountingFactory : public network::SharedURLLoaderFactory {
 public:
  explicit CountingFactory(scoped_refptr<network::SharedURLLoaderFactory> inner)
      : inner_(std::move(inner)) {}

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& annotation,
      network::URLLoaderClient* client) override {
    auto loader = std::make_unique<CountedLoader>(this, client);
    loader->inner = inner_->CreateLoaderAndStart(request, annotation, loader.get());
    return loader;
  }

  int in_flight() const { return in_flight_; }

 private:
  class CountedLoader : public network::URLLoader, public network::URLLoaderClient {
   public:
    CountedLoader(CountingFactory* factory, network::URLLoaderClient* client)
        : factory_(factory), client_(client) {
      ++factory_->in_flight_;
    }
    ~CountedLoader() override {
      inner.reset();
      if (!done_) --factory_->in_flight_;
    }
    void PauseReadingBodyFromNet() override { inner->PauseReadingBodyFromNet(); }
    void ResumeReadingBodyFromNet() override { inner->ResumeReadingBodyFromNet(); }
    void OnReceiveRedirect(const net::RedirectInfo& info,
                           network::mojom::URLResponseHeadPtr head) override {
      client_->OnReceiveRedirect(info, std::move(head));
    }
    void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
      client_->OnReceiveResponse(std::move(head));
    }
    void OnReceiveData(std::string_view data) override { client_->OnReceiveData(data); }
    void OnComplete(const network::URLLoaderCompletionStatus& status) override {
      if (!done_) {
        done_ = true;
        --factory_->in_flight_;
      }
      client_->OnComplete(status);
    }
    std::unique_ptr<network::URLLoader> inner;

   private:
    CountingFactory* const factory_;
    network::URLLoaderClient* const client_;
    bool done_ = false;
  };

  ~CountingFactory() override = default;

  scoped_refptr<network::SharedURLLoaderFactory> inner_;
  int in_flight_ = 0;
};

struct Upload {
  std::string path;
  std::string marker;
  std::string version;
  std::string content_type;
  std::string body;
  base::Time received;
};

// What the randomness server answers to an info request.
enum class InfoAnswer { kGood, kHuge, kMalformed, kMissingFields, kPastEpochTime };

std::string IsoTime(base::Time time) {
  base::Time::Exploded e;
  time.UTCExplode(&e);
  return base::StringPrintf("%04d-%02d-%02dT%02d:%02d:%02dZ", e.year, e.month, e.day_of_month,
                            e.hour, e.minute, e.second);
}

class P3AEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    // A Monday that lies ahead of every clock this test runs under.
    const base::Time start = LocalTime(2027, 1, 4, 9);
    if (base::Time::Now() >= start) {
      GTEST_SKIP() << "the fixed calendar of this test lies in the past";
    }
    task_environment_.AdvanceClock(start - base::Time::Now());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    std::optional<nitro_utils::test::TestEnclave> enclave =
        nitro_utils::test::TestEnclave::Create(dir_.GetPath());
    ASSERT_TRUE(enclave);
    enclave_.emplace(*enclave);

    collector_.RegisterRequestHandler(
        base::BindRepeating(&P3AEndToEndTest::HandleUpload, base::Unretained(this)));
    ASSERT_TRUE(collector_.Start());
    randomness_.SetCertificateFiles(enclave_->tls_cert_path(), enclave_->tls_key_path());
    randomness_.RegisterRequestHandler(
        base::BindRepeating(&P3AEndToEndTest::HandleRandomness, base::Unretained(this)));
    ASSERT_TRUE(randomness_.Start());

    network::NetworkURLLoaderFactory::Options options;
    options.root_certificates_pem = enclave_->tls_cert_pem();
    factory_ = base::MakeRefCounted<CountingFactory>(
        network::NetworkURLLoaderFactory::Create(options));

    P3AService::RegisterLocalStatePrefs(local_state_.registry(), /*first_run=*/true);
  }

  void TearDown() override {
    service_.reset();
    Settle();
  }

  P3AConfig MakeConfig() {
    const std::string collector = collector_.base_url().spec();
    const std::string randomness = randomness_.base_url().spec();
    P3AConfig config(base::CommandLine(base::CommandLine::StringVector{
        "talvex", "--p3a-json-upload-url=" + collector + "p3a",
        "--p3a-creative-upload-url=" + collector + "creative",
        "--p2a-json-upload-url=" + collector + "p2a",
        "--p3a-constellation-upload-host=" + collector.substr(0, collector.size() - 1),
        "--p3a-star-randomness-host=" + randomness.substr(0, randomness.size() - 1),
        "--p3a-upload-interval-seconds=3600", "--p3a-do-not-randomize-upload-interval"}));
    config.attestation_root_for_testing_ = enclave_->root_fingerprint();
    return config;
  }

  void StartService() {
    service_ = base::MakeRefCounted<P3AService>(local_state_, "release", "2027-01-04",
                                                MakeConfig());
    service_->ObserveCollectedHistograms();
    service_->Init(factory_);
    Settle();
  }

  // Runs what is runnable and waits (in real time) for every load to end.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (true) {
      task_environment_.RunUntilIdle();
      if (factory_->in_flight() == 0 && task_environment_.MainThreadIsIdle()) {
        return;
      }
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the network did not answer";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Moves mock time to `target`, one pending task at a time, settling the
  // network after each.
  void RunUntil(base::Time target) {
    while (base::Time::Now() < target) {
      base::TimeDelta delay = task_environment_.NextMainThreadPendingTaskDelay();
      delay = std::min(delay, target - base::Time::Now());
      task_environment_.FastForwardBy(delay);
      Settle();
    }
  }

  std::vector<Upload> UploadsTo(std::string_view path_prefix, std::string_view metric) {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Upload> found;
    for (const Upload& upload : uploads_) {
      if (upload.path.starts_with(path_prefix) &&
          upload.body.find("\"" + std::string(metric) + "\"") != std::string::npos) {
        found.push_back(upload);
      }
    }
    return found;
  }

  std::vector<Upload> UploadsAt(std::string_view path) {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Upload> found;
    for (const Upload& upload : uploads_) {
      if (upload.path == path) {
        found.push_back(upload);
      }
    }
    return found;
  }

  size_t upload_count() {
    std::lock_guard<std::mutex> hold(lock_);
    return uploads_.size();
  }

  int info_requests() { return info_requests_; }

  std::unique_ptr<net::test_server::HttpResponse> HandleUpload(
      const net::test_server::HttpRequest& request) {
    Upload upload;
    upload.path = request.GetURL().path();
    auto header = [&](const char* name) {
      auto it = request.headers.find(name);
      return it == request.headers.end() ? std::string() : it->second;
    };
    upload.marker = header("X-Zelko-P3A") + header("X-Zelko-P2A");
    upload.version = header("Zelko-P3A-Version");
    upload.content_type = header("Content-Type");
    upload.body = request.content;
    upload.received = base::Time::Now();
    {
      std::lock_guard<std::mutex> hold(lock_);
      uploads_.push_back(std::move(upload));
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_code(collector_status_.load());
    return response;
  }

  std::unique_ptr<net::test_server::HttpResponse> HandleRandomness(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const GURL url = request.GetURL();
    if (url.path() == "/enclave/attestation") {
      const std::string query = url.query();
      std::string nonce;
      const size_t at = query.find("nonce=");
      if (at != std::string::npos) {
        (void)base::HexStringToString(query.substr(at + 6, 40), &nonce);
      }
      // A failing enclave vouches for another request's nonce.
      response->set_content(
          enclave_->MakeDocument({.nonce = attestation_fails_ ? std::string(20, 'x') : nonce})
              .value_or(""));
      return response;
    }
    if (url.path().ends_with("/info")) {
      ++info_requests_;
      switch (info_answer_.load()) {
        case InfoAnswer::kGood: {
          // A proving server names its public key.
          const std::string key =
              prove_randomness_ ? R"(,"publicKey":")" +
                                      base::Base64Encode(ppoprf_.PublicKeyBytes()) + "\""
                                : std::string();
          response->set_content(R"({"currentEpoch":7,"nextEpochTime":")" +
                                IsoTime(base::Time::Now() + base::Days(3)) + "\"" + key +
                                "}");
          break;
        }
        case InfoAnswer::kHuge:
          response->set_content(std::string(256 * 1024, ' ') + "{}");
          break;
        case InfoAnswer::kMalformed:
          response->set_content(R"({"currentEpoch":7,)");
          break;
        case InfoAnswer::kMissingFields:
          response->set_content(R"({"currentEpoch":"7"})");
          break;
        case InfoAnswer::kPastEpochTime:
          response->set_content(R"({"currentEpoch":7,"nextEpochTime":")" +
                                IsoTime(base::Time::Now() - base::Hours(1)) + "\"}");
          break;
      }
      return response;
    }
    if (url.path().ends_with("/randomness")) {
      ++randomness_requests_;
      std::optional<base::Value::Dict> body = base::JSONReader::ReadDict(request.content);
      const base::Value::List* points = body ? body->FindList("points") : nullptr;
      base::Value::Dict answer;
      if (!prove_randomness_) {
        // Evaluated points without proofs of how they were made: an answer
        // the client must refuse.
        answer.Set("points", points ? points->Clone() : base::Value::List());
        response->set_content(base::WriteJson(answer).value_or(""));
        return response;
      }
      // The real server's answer: each point evaluated under the epoch's
      // key, with its proof.
      std::vector<std::vector<uint8_t>> blinded;
      if (points) {
        for (const base::Value& point : *points) {
          std::optional<std::vector<uint8_t>> bytes =
              point.is_string() ? base::Base64Decode(point.GetString()) : std::nullopt;
          blinded.push_back(bytes.value_or(std::vector<uint8_t>()));
        }
      }
      const std::optional<int> epoch = body ? body->FindInt("epoch") : std::nullopt;
      std::optional<threshold_aggregation::test::PpoprfServer::Evaluation> evaluation =
          epoch ? ppoprf_.Evaluate(blinded, static_cast<uint8_t>(*epoch)) : std::nullopt;
      if (!evaluation) {
        response->set_code(400);
        return response;
      }
      base::Value::List evaluated;
      base::Value::List proofs;
      for (const std::vector<uint8_t>& point : evaluation->points) {
        evaluated.Append(base::Base64Encode(point));
      }
      for (const std::vector<uint8_t>& proof : evaluation->proofs) {
        proofs.Append(base::Base64Encode(proof));
      }
      answer.Set("points", std::move(evaluated));
      answer.Set("proofs", std::move(proofs));
      response->set_content(base::WriteJson(answer).value_or(""));
      return response;
    }
    response->set_code(404);
    return response;
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedTimeZone zone_{"Europe/Berlin"};
  // Off by default; these servers attest, so it is on here.
  base::test::ScopedFeatureList attestation_{kConstellationEnclaveAttestation};
  std::atomic<bool> attestation_fails_{false};
  // Whether the randomness server answers as the real one does, with a
  // public key and proved evaluations.
  std::atomic<bool> prove_randomness_{false};
  const threshold_aggregation::test::PpoprfServer ppoprf_{0, 30};
  std::unique_ptr<base::StatisticsRecorder> recorder_ =
      base::StatisticsRecorder::CreateTemporaryForTesting();
  base::ScopedTempDir dir_;
  std::optional<nitro_utils::test::TestEnclave> enclave_;
  std::mutex lock_;
  std::vector<Upload> uploads_;
  std::atomic<int> collector_status_{200};
  std::atomic<InfoAnswer> info_answer_{InfoAnswer::kGood};
  std::atomic<int> info_requests_{0};
  std::atomic<int> randomness_requests_{0};
  net::test_server::EmbeddedTestServer collector_;
  net::test_server::EmbeddedTestServer randomness_{
      net::test_server::EmbeddedTestServer::TYPE_HTTPS};
  scoped_refptr<CountingFactory> factory_;
  TestingPrefServiceSimple local_state_;
  scoped_refptr<P3AService> service_;
};

TEST_F(P3AEndToEndTest, ReportsFollowTheirCadencesForWeeksAcrossARestartAndStopWithoutConsent) {
  StartService();
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 3, 9);
  base::UmaHistogramExactLinear("Zelko.Core.UsageDaily", 1, 3);
  base::UmaHistogramExactLinear("Zelko.Core.UsageMonthly", 2, 5);
  Settle();

  // Half a week, then the browser restarts: what was sent this period is
  // not sent again.
  RunUntil(LocalTime(2027, 1, 7, 12));
  ASSERT_EQ(1u, UploadsTo("/p3a", "Zelko.Core.WeeklyUsage").size());
  service_.reset();
  Settle();
  StartService();
  RunUntil(LocalTime(2027, 1, 25, 12));

  // Typical: once in each of the weeks of 4, 11, 18 and 25 January.
  std::vector<Upload> weekly = UploadsTo("/p3a", "Zelko.Core.WeeklyUsage");
  ASSERT_EQ(4u, weekly.size());
  for (size_t i = 0; i < weekly.size(); ++i) {
    const base::Time week = LocalTime(2027, 1, 4, 0) + base::Days(7 * static_cast<int>(i));
    EXPECT_GE(weekly[i].received, week);
    EXPECT_LT(weekly[i].received, week + base::Days(7));
  }
  EXPECT_EQ("?1", weekly[0].marker);
  EXPECT_EQ("application/json", weekly[0].content_type);
  EXPECT_EQ(
      R"({"cadence":"typical","channel":"release","country_code":"DE",)"
      R"("metric_name":"Zelko.Core.WeeklyUsage","metric_value":3,"platform":"osx-kv",)"
      R"("version":"2.0","woi":1,"wos":2,"yoi":2027,"yos":2027})",
      weekly[1].body);
  // Express: once a day, 4 to 25 January.
  EXPECT_EQ(22u, UploadsTo("/p3a", "Zelko.Core.UsageDaily").size());
  // Slow: once in January.
  std::vector<Upload> monthly = UploadsTo("/p3a", "Zelko.Core.UsageMonthly");
  ASSERT_EQ(1u, monthly.size());
  EXPECT_EQ(
      R"({"cadence":"slow","channel":"release","country_code":"DE",)"
      R"("metric_name":"Zelko.Core.UsageMonthly","metric_value":2,"mos":1,)"
      R"("platform":"osx-kv","version":"2.0","woi":1,"yoi":2027,"yos":2027})",
      monthly[0].body);

  // The randomness server was attested and asked once per cadence; its
  // certificate is pinned.
  EXPECT_EQ(FingerprintText(Sha256Of(enclave_->tls_cert_der())),
            local_state_.GetString(kApprovedCertFingerprintPref));
  EXPECT_EQ(7, local_state_.GetDict(kRandomnessMetaPref)
                   .FindDict("typical")
                   ->FindInt("current_epoch"));
  // Measurements were prepared and sent for randomness, but the answers came
  // without proofs: no measurement was finished, none uploaded.
  EXPECT_GT(randomness_requests_.load(), 0);
  EXPECT_TRUE(UploadsAt("/typical").empty());
  EXPECT_TRUE(UploadsAt("/express").empty());

  // Consent withdrawn: nothing more leaves, and the stored reports go.
  local_state_.SetBoolean(kP3AEnabled, false);
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 5, 9);
  const size_t before = upload_count();
  RunUntil(LocalTime(2027, 2, 3, 12));
  EXPECT_EQ(before, upload_count());
  for (MetricCadence cadence : kAllMetricCadences) {
    EXPECT_TRUE(local_state_.GetDict(MetricLogStore::PrefName(cadence, false)).empty())
        << MetricCadenceName(cadence);
  }
}

TEST_F(P3AEndToEndTest, HostileServerAnswersAreRefusedWhileTheSchedulersKeepWorking) {
  // The collector fails first: the report stays staged and comes again.
  collector_status_ = 500;
  info_answer_ = InfoAnswer::kHuge;
  StartService();
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 3, 9);
  Settle();
  StarRandomnessMeta* meta =
      service_->message_manager()->constellation_helper()->star_randomness_meta();
  const InfoAnswer hostile[] = {InfoAnswer::kHuge, InfoAnswer::kMalformed,
                                InfoAnswer::kMissingFields, InfoAnswer::kPastEpochTime};
  for (InfoAnswer answer : hostile) {
    SCOPED_TRACE(static_cast<int>(answer));
    info_answer_ = answer;
    const int asked = info_requests();
    RunUntil(base::Time::Now() + meta->retry_delay(MetricCadence::kTypical) + base::Seconds(1));
    EXPECT_GT(info_requests(), asked);
    EXPECT_FALSE(meta->CurrentServerInfo(MetricCadence::kTypical));
  }
  // Back-off doubled at every refusal.
  EXPECT_GE(meta->retry_delay(MetricCadence::kTypical), base::Seconds(40));
  RunUntil(base::Time::Now() + base::Hours(2));
  // Refused reports stay staged: the same typical report came again and
  // again, ever less often.
  std::vector<Upload> failed = UploadsTo("/p3a", "typical");
  ASSERT_GE(failed.size(), 4u);
  for (const Upload& upload : failed) EXPECT_EQ(failed[0].body, upload.body);
  EXPECT_GT(failed[3].received - failed[2].received, failed[2].received - failed[1].received);

  // A good server: the info arrives, and the report goes once more and then
  // no more this week.
  info_answer_ = InfoAnswer::kGood;
  collector_status_ = 200;
  const base::Time healed = base::Time::Now();
  auto accepted_weekly = [&] {
    size_t count = 0;
    for (const Upload& upload : UploadsTo("/p3a", "Zelko.Core.WeeklyUsage")) {
      count += upload.received >= healed;
    }
    return count;
  };
  RunUntil(base::Time::Now() + base::Hours(4));
  ASSERT_TRUE(meta->CurrentServerInfo(MetricCadence::kTypical));
  EXPECT_EQ(7, meta->CurrentServerInfo(MetricCadence::kTypical)->current_epoch);
  ASSERT_EQ(1u, accepted_weekly());
  RunUntil(base::Time::Now() + base::Days(1));
  EXPECT_EQ(1u, accepted_weekly());
}

TEST_F(P3AEndToEndTest, AProvedMeasurementIsStoredSurvivesARestartAndIsUploaded) {
  prove_randomness_ = true;
  // The collector refuses at first: finished measurements wait in the store.
  collector_status_ = 500;
  StartService();
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 3, 9);
  Settle();
  auto stored = [&]() -> std::string {
    const base::Value::Dict* epoch = local_state_.GetDict("p3a.constellation_logs").FindDict("7");
    const std::string* message = epoch ? epoch->FindString("Zelko.Core.WeeklyUsage") : nullptr;
    return message ? *message : std::string();
  };
  RunUntil(base::Time::Now() + base::Hours(12));
  ASSERT_GT(randomness_requests_.load(), 0);
  const std::string message = stored();
  ASSERT_FALSE(message.empty());
  // A base64 message of the threshold-aggregation format: never the
  // metric's name or value in the clear.
  std::optional<std::vector<uint8_t>> bytes = base::Base64Decode(message);
  ASSERT_TRUE(bytes);
  EXPECT_GT(bytes->size(), 100u);
  EXPECT_EQ(std::string::npos, message.find("WeeklyUsage"));
  // Sent and refused (perhaps more than once); each stays stored.
  std::vector<Upload> refused = UploadsAt("/typical");
  ASSERT_FALSE(refused.empty());
  for (const Upload& upload : refused) {
    EXPECT_TRUE(base::Base64Decode(upload.body));
  }

  // The browser restarts; the stored message is still there and goes once
  // the collector takes it, then leaves the store.
  service_.reset();
  Settle();
  EXPECT_EQ(message, stored());
  collector_status_ = 200;
  const size_t before = UploadsAt("/typical").size();
  StartService();
  RunUntil(base::Time::Now() + base::Hours(12));
  std::vector<Upload> sent = UploadsAt("/typical");
  ASSERT_GT(sent.size(), before);
  EXPECT_TRUE(std::any_of(sent.begin() + before, sent.end(),
                          [&](const Upload& upload) { return upload.body == message; }));
  EXPECT_TRUE(stored().empty());
}

// Error lines that name a failed attestation, while it lives.
class AttestationErrorCounter {
 public:
  AttestationErrorCounter() : previous_(logging::GetLogMessageHandler()) {
    count_ = 0;
    logging::SetLogMessageHandler(&Count);
  }
  ~AttestationErrorCounter() { logging::SetLogMessageHandler(previous_); }
  int count() const { return count_; }

 private:
  static bool Count(logging::LogSeverity severity, const char* file, int line,
                    const std::string& message) {
    if (severity >= logging::LOGGING_WARNING &&
        message.find("attestation failed") != std::string::npos) {
      ++count_;
    }
    return false;
  }
  static inline std::atomic<int> count_{0};
  const logging::LogMessageHandler previous_;
};

TEST_F(P3AEndToEndTest, AFailingAttestationIsReportedOnceAcrossRetriesAndRestarts) {
  attestation_fails_ = true;
  AttestationErrorCounter errors;
  StartService();
  StarRandomnessMeta* meta =
      service_->message_manager()->constellation_helper()->star_randomness_meta();
  // Hours of retries: no server info without an attested server, one error.
  RunUntil(base::Time::Now() + base::Hours(3));
  EXPECT_FALSE(meta->CurrentServerInfo(MetricCadence::kTypical));
  EXPECT_EQ(0, info_requests());
  EXPECT_EQ(1, errors.count());
  EXPECT_TRUE(local_state_.GetBoolean(kAttestationFailureReportedPref));
  // A restart that fails again says nothing more.
  service_.reset();
  Settle();
  StartService();
  RunUntil(base::Time::Now() + base::Hours(1));
  EXPECT_EQ(1, errors.count());
  // Once the enclave attests, the server info comes and the next failure
  // would be reported again.
  attestation_fails_ = false;
  RunUntil(base::Time::Now() + base::Hours(2));
  meta = service_->message_manager()->constellation_helper()->star_randomness_meta();
  ASSERT_TRUE(meta->CurrentServerInfo(MetricCadence::kTypical));
  EXPECT_FALSE(local_state_.GetBoolean(kAttestationFailureReportedPref));
  EXPECT_EQ(1, errors.count());
}

TEST(StarRandomnessMetaDefaultsTest, AttestationIsOffByDefault) {
  EXPECT_FALSE(base::FeatureList::IsEnabled(kConstellationEnclaveAttestation));
}

}  // namespace
}  // namespace p3a
