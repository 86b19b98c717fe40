// The Constellation path through the real objects: the helper, its
// randomness-server clients and the network loader, against a loopback
// randomness server that evaluates with proofs, and a collector that opens
// what the helper sends.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/p3a/constellation_helper.h"
#include "components/p3a/metric_cadence.h"
#include "components/p3a/p3a_config.h"
#include "components/p3a/star_randomness_meta.h"
#include "components/p3a/threshold_aggregation/test/aggregation_collector.h"
#include "components/p3a/threshold_aggregation/test/ppoprf_server.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace p3a {
namespace {

using net::test_server::BasicHttpResponse;
using net::test_server::HttpRequest;
using net::test_server::HttpResponse;
using threshold_aggregation::test::AggregationCollector;
using threshold_aggregation::test::PpoprfServer;

// The epoch that the info answer announces and that a randomness request must name.
// kAnotherEpochsKey evaluates under kEpoch + 1, that is 8.
constexpr uint8_t kEpoch = 7;

// How the loopback server answers randomness requests.
enum class ServerBehaviour {
  kHonest,             // evaluates for the request's epoch, with proofs
  kWithoutProofs,      // the honest points, no proofs
  kAnotherEpochsKey,   // evaluates and proves under the next epoch's key
  kAnotherServersKey,  // a server whose key the client never saw
};

// A randomness server on the loopback: /instances/typical/info and
// /instances/typical/randomness. Its handler runs on the server's thread and
// only reads the PPOPRF servers.
class LoopbackRandomnessServer {
 public:
  // ppoprf_ is made for epochs 7 and 8, so it can evaluate a request for 7 under the key of 8.
  // stranger_ is a second server for epoch 7, whose public key Serve does not publish.
  LoopbackRandomnessServer() : ppoprf_(kEpoch, kEpoch + 1), stranger_(kEpoch, kEpoch) {
    http_.RegisterRequestHandler(
        base::BindRepeating(&LoopbackRandomnessServer::Serve, base::Unretained(this)));
  }

  bool Start() { return http_.Start(); }
  std::string host() const {
    // The spec ends in a slash. If it stayed, a path such as /instances/typical/info appended to
    // it would begin with two, and Serve's exact comparisons would answer 404.
    std::string base = http_.base_url().spec();
    return base.substr(0, base.size() - 1);  // Without the trailing slash.
  }
  void set_behaviour(ServerBehaviour behaviour) { behaviour_ = behaviour; }

 private:
  std::unique_ptr<HttpResponse> Serve(const HttpRequest& request) {
    auto response = std::make_unique<BasicHttpResponse>();
    response->set_content_type("application/json");
    const std::string path = request.GetURL().path();
    if (path == "/instances/typical/info") {
      base::Value::Dict info;
      info.Set("currentEpoch", kEpoch);
      info.Set("nextEpochTime", "2099-01-01T00:00:00Z");
      // ppoprf_'s key is published whatever the behaviour is, so the stranger's proofs meet a key
      // they were not made with.
      info.Set("publicKey", base::Base64Encode(ppoprf_.PublicKeyBytes()));
      response->set_content(*base::WriteJson(info));
    } else if (path == "/instances/typical/randomness") {
      response->set_content(Randomness(request.content));
    } else {
      response->set_code(404);
    }
    return response;
  }

  std::string Randomness(const std::string& body) {
    std::optional<base::Value::Dict> request = base::JSONReader::ReadDict(body);
    const base::Value::List* encoded = request ? request->FindList("points") : nullptr;
    // A missing epoch compares unequal to 7 and gets the same empty answer as a wrong one.
    // `encoded` points into `request`, which therefore has to outlive the loop below.
    if (!encoded || request->FindInt("epoch") != kEpoch) {
      return "{}";
    }
    std::vector<std::vector<uint8_t>> blinded;
    for (const base::Value& point : *encoded) {
      // A point that is not base64 becomes an empty byte string instead of being dropped, so count
      // and order still match the request.
      blinded.push_back(base::Base64Decode(point.GetString()).value_or(std::vector<uint8_t>()));
    }
    // Read once, so that one answer is built for one behaviour even if the test switches it
    // meanwhile.
    const ServerBehaviour behaviour = behaviour_;
    const PpoprfServer& server =
        behaviour == ServerBehaviour::kAnotherServersKey ? stranger_ : ppoprf_;
    const uint8_t epoch = behaviour == ServerBehaviour::kAnotherEpochsKey ? kEpoch + 1 : kEpoch;
    std::optional<PpoprfServer::Evaluation> evaluation = server.Evaluate(blinded, epoch);
    if (!evaluation) {
      return "{}";
    }
    base::Value::Dict answer;
    base::Value::List points;
    for (const auto& point : evaluation->points) {
      points.Append(base::Base64Encode(point));
    }
    answer.Set("points", std::move(points));
    // Without proofs the key is left out altogether, not sent as an empty list; the points are
    // evaluated as in the honest case.
    if (behaviour != ServerBehaviour::kWithoutProofs) {
      base::Value::List proofs;
      for (const auto& proof : evaluation->proofs) {
        proofs.Append(base::Base64Encode(proof));
      }
      answer.Set("proofs", std::move(proofs));
    }
    return *base::WriteJson(answer);
  }

  const PpoprfServer ppoprf_;
  const PpoprfServer stranger_;
  // Written by the test and read on the server's thread, hence atomic.
  std::atomic<ServerBehaviour> behaviour_{ServerBehaviour::kHonest};
  // Declared last, so it is destroyed first: its handler is bound with Unretained and reads the
  // members above from the server's thread.
  net::test_server::EmbeddedTestServer http_;
};

// What the helper hands its owner.
struct Delivery {
  // The outer optional says whether the helper has answered, the inner one whether that answer
  // holds a message.
  std::optional<std::optional<std::string>> message;
  base::OnceClosure quit;
};

void OnMessage(Delivery* delivery, const std::string& name, MetricCadence cadence,
               uint8_t epoch, std::optional<std::string> message) {
  EXPECT_EQ(name, "Zelko.Test.Metric");
  EXPECT_EQ(cadence, MetricCadence::kTypical);
  EXPECT_EQ(epoch, kEpoch);
  // This sets the outer optional even when `message` is empty, so Report can tell an answer
  // without a message from no answer.
  delivery->message = std::move(message);
  if (delivery->quit) {
    std::move(delivery->quit).Run();
  }
}

// Takes the address of a closure because the callback is bound before SetUp makes its run loop. A
// further info would find the closure spent and skip it.
void OnServerInfo(base::OnceClosure* quit, MetricCadence cadence,
                  const RandomnessServerInfo* info) {
  ASSERT_TRUE(info);
  EXPECT_EQ(info->current_epoch, kEpoch);
  EXPECT_TRUE(info->verification_key.has_key());
  if (*quit) {
    std::move(*quit).Run();
  }
}

// Makes the asynchronous helper look synchronous: its callbacks write to delivery_ or info_quit_
// and quit the run loop in which Report or SetUp is waiting.
class ConstellationRoundTripTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    // The port is settled in Start, so the host can be asked for only after it.
    config_.star_randomness_host_ = server_.host();
    // Serve has no attestation route and would answer 404.
    config_.disable_star_attestation = true;
    StarRandomnessMeta::RegisterServerInfoPrefs(local_state_.registry());
    helper_ = std::make_unique<ConstellationHelper>(
        local_state_, network::NetworkURLLoaderFactory::Create(),
        base::BindRepeating(&OnMessage, &delivery_),
        base::BindRepeating(&OnServerInfo, &info_quit_), &config_);
    base::RunLoop run_loop;
    // Set before the request goes out, so the answer finds a loop to quit. The tests then start
    // with the epoch and the verification key already fetched.
    info_quit_ = run_loop.QuitClosure();
    helper_->star_randomness_meta()->RequestServerInfo(MetricCadence::kTypical);
    run_loop.Run();
  }

  // One client's report of `layer_text`: the message bytes, or none.
  std::optional<std::vector<uint8_t>> Report(const std::string& layer_text) {
    // Clears the previous answer, so that it cannot pass for this report's.
    delivery_.message.reset();
    base::RunLoop run_loop;
    delivery_.quit = run_loop.QuitClosure();
    if (!helper_->PrepareMessage("Zelko.Test.Metric", MetricCadence::kTypical, layer_text)) {
      return std::nullopt;
    }
    run_loop.Run();
    EXPECT_TRUE(delivery_.message);
    if (!delivery_.message || !*delivery_.message) {
      return std::nullopt;
    }
    return base::Base64Decode(**delivery_.message);
  }

  // Comes first because the run loops and the network objects need it, and so it is destroyed
  // last.
  base::test::TaskEnvironment task_environment_;
  LoopbackRandomnessServer server_;
  P3AConfig config_;
  TestingPrefServiceSimple local_state_;
  Delivery delivery_;
  base::OnceClosure info_quit_;
  // Comes last, so the helper goes before the preferences, config and delivery that it was given
  // by reference or pointer.
  std::unique_ptr<ConstellationHelper> helper_;
};

TEST_F(ConstellationRoundTripTest, CollectorOpensAMeasurementOnlyAtTheFiftiethReport) {
  const std::string layer_text = "metric_name|Zelko.Test.Metric;metric_value|3;channel|release";
  AggregationCollector collector(kConstellationThreshold);
  // With a threshold of 50, i runs from 0 to 48, which makes 49 reports.
  for (uint32_t i = 0; i + 1 < kConstellationThreshold; ++i) {
    std::optional<std::vector<uint8_t>> message = Report(layer_text);
    ASSERT_TRUE(message);
    ASSERT_TRUE(collector.Receive(*message));
  }
  // At 49 reports not even the outermost layer, the metric name, opens.
  EXPECT_TRUE(collector.Recover().empty());

  std::optional<std::vector<uint8_t>> last = Report(layer_text);
  ASSERT_TRUE(last);
  ASSERT_TRUE(collector.Receive(*last));
  // Each entry is a longer prefix of the layers. The 50 reports carry the same text, so the three
  // prefixes reach the threshold together.
  const std::vector<AggregationCollector::Recovered> expected = {
      {kEpoch, {"metric_name|Zelko.Test.Metric"}, 50},
      {kEpoch, {"metric_name|Zelko.Test.Metric", "metric_value|3"}, 50},
      {kEpoch, {"metric_name|Zelko.Test.Metric", "metric_value|3", "channel|release"}, 50},
  };
  EXPECT_EQ(collector.Recover(), expected);
}

TEST_F(ConstellationRoundTripTest, UnprovenOrWronglyKeyedRandomnessMakesNoMessage) {
  const struct {
    const char* name;
    ServerBehaviour behaviour;
    bool message;
  } kCases[] = {
      {"honest", ServerBehaviour::kHonest, true},
      {"without proofs", ServerBehaviour::kWithoutProofs, false},
      {"another epoch's key", ServerBehaviour::kAnotherEpochsKey, false},
      {"another server's key", ServerBehaviour::kAnotherServersKey, false},
  };
  // The honest case is the control: it shows that the same helper and text do yield a message, so
  // the other results come from the server's behaviour.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    server_.set_behaviour(c.behaviour);
    EXPECT_EQ(Report("metric_name|Zelko.Test.Metric;metric_value|1").has_value(), c.message);
  }
}

}  // namespace
}  // namespace p3a
