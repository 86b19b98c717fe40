// A Bitcoin block explorer on loopback for tests: answers the REST paths
// under /api/ from test_data/explorer_fixture.json (the first BIP-84
// account of the all-zero-entropy phrase), records what it was asked and
// posted, and can hold replies back or claim every address used.
// Serve() runs on the test server's thread; the rest is thread-safe.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_EXPLORER_FIXTURE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_EXPLORER_FIXTURE_H_

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/test/test_data_util.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/gurl.h"

#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet::test {

// Makes `url` (the explorer's "/api/") the endpoint of "bitcoin_mainnet" in
// `prefs`, as a custom network of the user.
inline void UseExplorer(PrefService* prefs, const GURL& url) {
  auto network = zelko_wallet::mojom::NetworkInfo::New();
  network->chain_id = "bitcoin_mainnet";
  network->chain_name = "Bitcoin on loopback";
  network->rpc_endpoints.push_back(url);
  network->symbol = "BTC";
  network->decimals = 8;
  network->coin = zelko_wallet::mojom::CoinType::kBtc;
  AddCustomNetwork(prefs, *network);
}

// A block explorer on loopback. Addresses the fixture does not name have
// no history. Replies may be held back to see the client's throttle, a
// transaction may be unconfirmed, and any path may be scripted to answer
// as a failing or misbehaving explorer does.
class ExplorerFixture {
 public:
  struct ScriptedReply {
    int code = 200;
    std::string body;
  };

  static constexpr char kPostedTxid[] =
      "8a1f7c1b2d3e4f5a6b7c8d9e0f1a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c";

  ExplorerFixture() {
    std::string text;
    CHECK(base::ReadFileToString(
        base::FilePath(base::test::SourceRoot())
            .Append("components/talvex_wallet/browser/bitcoin/test_data/explorer_fixture.json"),
        &text));
    fixture_ = nlohmann::json::parse(text);
  }

  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    const std::string path = request.relative_url;
    {
      std::lock_guard<std::mutex> hold(lock_);
      seen_.push_back(request.method_string + " " + path);
      if (request.method_string == "POST") posted_.push_back(request.content);
    }
    const int now = ++in_flight_;
    for (int seen = max_in_flight_; now > seen && !max_in_flight_.compare_exchange_weak(seen, now);) {
    }
    if (delay_ms_) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms_));
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content(Answer(request.method_string, path, response.get()));
    --in_flight_;
    return response;
  }

  std::string Answer(const std::string& method, const std::string& path,
                     net::test_server::BasicHttpResponse* response) {
    constexpr char kBase[] = "/api/";
    if (!path.starts_with(kBase)) {
      response->set_code(net::HTTP_NOT_FOUND);
      return "";
    }
    const std::string rest = path.substr(sizeof(kBase) - 1);
    response->set_content_type("application/json");
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (const auto& [prefix, reply] : scripted_) {
        if (!rest.starts_with(prefix)) continue;
        response->set_code(reply.code);
        return reply.body;
      }
    }
    if (method == "POST" && rest == "tx") {
      response->set_content_type("text/plain");
      return kPostedTxid;
    }
    if (rest == "blocks/tip/height") {
      response->set_content_type("text/plain");
      return fixture_["tip_height"].get<std::string>();
    }
    if (rest == "fee-estimates") return fixture_["fee_estimates"].dump();
    if (rest.starts_with("tx/")) {
      const std::string txid = answer_other_txid_ ? std::string(64, 'e') : rest.substr(3);
      return nlohmann::json{{"txid", txid}, {"status", {{"confirmed", confirmed_.load()}}}}.dump();
    }
    if (rest.starts_with("address/")) {
      std::string address = rest.substr(8);
      const bool utxo = address.ends_with("/utxo");
      if (utxo) address.resize(address.size() - 5);
      nlohmann::json entry = fixture_["addresses"].value(address, nlohmann::json());
      if (everything_used_) {
        entry = fixture_["addresses"]["bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu"];
      }
      if (utxo) return entry.is_object() ? entry["utxo"].dump() : "[]";
      nlohmann::json stats = {{"funded_txo_count", 0}, {"funded_txo_sum", 0},
                              {"spent_txo_count", 0}, {"spent_txo_sum", 0}, {"tx_count", 0}};
      return nlohmann::json{
          {"address", address},
          {"chain_stats", entry.is_object() ? entry["chain_stats"] : stats},
          {"mempool_stats", entry.is_object() ? entry["mempool_stats"] : stats}}
          .dump();
    }
    response->set_code(net::HTTP_NOT_FOUND);
    return "";
  }

  // Every request whose path under /api/ starts with `prefix` gets `reply`
  // (the first matching script, in the order scripted).
  void Script(std::string prefix, ScriptedReply reply) {
    std::lock_guard<std::mutex> hold(lock_);
    scripted_.emplace_back(std::move(prefix), std::move(reply));
  }
  void ClearScripts() {
    std::lock_guard<std::mutex> hold(lock_);
    scripted_.clear();
  }

  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> hold(lock_);
    return seen_;
  }
  std::vector<std::string> Posted() {
    std::lock_guard<std::mutex> hold(lock_);
    return posted_;
  }
  size_t CountSeen(std::string_view prefix) {
    size_t count = 0;
    for (const std::string& each : Seen()) count += each.starts_with(prefix);
    return count;
  }

  const nlohmann::json& fixture() const { return fixture_; }
  std::atomic<int> delay_ms_{0};
  std::atomic<int> in_flight_{0};
  std::atomic<int> max_in_flight_{0};
  std::atomic<bool> everything_used_{false};
  std::atomic<bool> answer_other_txid_{false};
  // What "tx/<txid>" says of the transaction's confirmation.
  std::atomic<bool> confirmed_{true};

 private:
  nlohmann::json fixture_;
  std::mutex lock_;
  std::vector<std::string> seen_;
  std::vector<std::string> posted_;
  std::vector<std::pair<std::string, ScriptedReply>> scripted_;
};

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_EXPLORER_FIXTURE_H_
