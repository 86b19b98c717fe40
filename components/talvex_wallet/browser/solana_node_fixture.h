// A Solana node on loopback for tests: one blockhash (always valid), a
// balance of kBalance lamports for every account, every transaction sent
// kept and answered with its first signature, and each signature asked
// about reported finalized. With a signature check, a transaction the check
// refuses is answered with the node's verification error and not kept.
// The handler runs on the test server's thread; the rest is thread-safe.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_NODE_FIXTURE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_NODE_FIXTURE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/json/json_reader.h"
#include "base/synchronization/lock.h"
#include "base/values.h"
#include "components/talvex_wallet/common/base58.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "url/gurl.h"

namespace talvex_wallet::test {

class FinalizingSolanaNode {
 public:
  static constexpr char kBlockhash[] = "Ty5QTvSg92NabhWFiQot1UFsDmxzfGhpHTGzBwJTb54";
  static constexpr uint64_t kBalance = 5000000;

  FinalizingSolanaNode() {
    server_.RegisterRequestHandler(
        base::BindRepeating(&FinalizingSolanaNode::Handle, base::Unretained(this)));
  }
  // The handler writes `sent_`, declared after the server: its threads end first.
  ~FinalizingSolanaNode() { server_.ShutdownAndWaitUntilComplete(); }
  // `check` gets each sent transaction's base64 text, on the server's
  // thread; true when all its signatures verify. Set before Start().
  void SetSignatureCheck(base::RepeatingCallback<bool(const std::string&)> check) {
    check_ = std::move(check);
  }
  bool Start() { return server_.Start(); }
  GURL url() { return server_.GetURL("/"); }
  std::vector<std::string> sent() {
    base::AutoLock hold(lock_);
    return sent_;
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    std::optional<base::Value> body = base::JSONReader::Read(request.content);
    const std::string* method =
        body && body->is_dict() ? body->GetDict().FindString("method") : nullptr;
    const base::Value::List* params =
        body && body->is_dict() ? body->GetDict().FindList("params") : nullptr;
    std::string result = "null";
    base::AutoLock hold(lock_);
    if (method && *method == "getBalance") {
      result = R"({"context":{"slot":1},"value":)" + std::to_string(kBalance) + "}";
    } else if (method && *method == "isBlockhashValid") {
      result = R"({"context":{"slot":1},"value":true})";
    } else if (method && *method == "getLatestBlockhash") {
      result = R"({"context":{"slot":1},"value":{"blockhash":)"
               "\"" + std::string(kBlockhash) + R"(","lastValidBlockHeight":500}})";
    } else if (method && *method == "getBlockHeight") {
      result = "400";
    } else if (method && *method == "sendTransaction" && params && !params->empty() &&
               (*params)[0].is_string()) {
      if (check_ && !check_.Run((*params)[0].GetString())) {
        auto refusal = std::make_unique<net::test_server::BasicHttpResponse>();
        refusal->set_content_type("application/json");
        refusal->set_content(
            R"({"jsonrpc":"2.0","id":1,"error":{"code":-32003,)"
            R"("message":"Transaction signature verification failure"}})");
        return refusal;
      }
      sent_.push_back((*params)[0].GetString());
      std::optional<std::vector<uint8_t>> bytes = base::Base64Decode(sent_.back());
      if (bytes && bytes->size() > 65) {
        result = "\"" +
                 EncodeBase58(std::span<const uint8_t>(*bytes).subspan(1, 64)) +
                 "\"";
      }
    } else if (method && *method == "getSignatureStatuses" && params && !params->empty() &&
               (*params)[0].is_list()) {
      std::string list;
      for (size_t i = 0; i < (*params)[0].GetList().size(); ++i) {
        list += std::string(i ? "," : "") +
                R"({"slot":9,"confirmations":null,"err":null,"confirmationStatus":"finalized"})";
      }
      result = R"({"context":{"slot":9},"value":[)" + list + "]}";
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    response->set_content(R"({"jsonrpc":"2.0","id":1,"result":)" + result + "}");
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  base::RepeatingCallback<bool(const std::string&)> check_;
  base::Lock lock_;
  std::vector<std::string> sent_;
};

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_NODE_FIXTURE_H_
