// A Filecoin node on loopback for tests: answers the wallet's methods from
// a table (nonce 4, a fixed gas estimate, a balance of 1 FIL, a height that
// grows with every ask) and keeps the last pushed message. The handler runs
// on the test server's thread; the rest is thread-safe.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_NODE_FIXTURE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_NODE_FIXTURE_H_

#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/synchronization/lock.h"
#include "base/values.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "url/gurl.h"

namespace talvex_wallet::test {

class FilecoinNode {
 public:
  FilecoinNode() {
    server_.RegisterRequestHandler(
        base::BindRepeating(&FilecoinNode::Handle, base::Unretained(this)));
  }
  // The handler reads the state declared after the server: its threads end first.
  ~FilecoinNode() { server_.ShutdownAndWaitUntilComplete(); }
  bool Start() { return server_.Start(); }
  GURL url() { return server_.GetURL("/rpc/v1"); }
  void set_exit_code(int exit_code) {
    base::AutoLock hold(lock_);
    exit_code_ = exit_code;
  }
  std::string pushed() {
    base::AutoLock hold(lock_);
    return pushed_;
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    std::optional<base::Value> body = base::JSONReader::Read(request.content);
    std::string method;
    if (body && body->is_dict() && body->GetDict().FindString("method")) {
      method = *body->GetDict().FindString("method");
    }
    std::string result = "null";
    base::AutoLock hold(lock_);
    if (method == "Filecoin.MpoolGetNonce") {
      result = "4";
    } else if (method == "Filecoin.WalletBalance") {
      result = R"("1000000000000000000")";
    } else if (method == "Filecoin.GasEstimateMessageGas") {
      result = R"({"GasPremium":"100","GasFeeCap":"200","GasLimit":1500000})";
    } else if (method == "Filecoin.MpoolPush") {
      pushed_ = request.content;
      result = R"({"/":"bafy2bzacebtest"})";
    } else if (method == "Filecoin.ChainHead") {
      result = R"({"Height":)" + std::to_string(++height_) + "}";
    } else if (method == "Filecoin.StateSearchMsgLimited") {
      result = R"({"Message":{"/":"bafy2bzacebtest"},"Receipt":{"ExitCode":)" +
               std::to_string(exit_code_) + "}}";
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    response->set_content(R"({"jsonrpc":"2.0","id":1,"result":)" + result + "}");
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  base::Lock lock_;
  std::string pushed_;
  int exit_code_ = 0;
  int height_ = 100;
};

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_NODE_FIXTURE_H_
