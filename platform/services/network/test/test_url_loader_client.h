// A URL loader client for unit tests that keeps what one load ended with:
// the body it received and the net error it completed with.
//
//   network::TestURLLoaderClient client;
//   factory->CreateLoaderAndStart(..., &client, ...);
//   EXPECT_EQ(net::OK, client.WaitForCompletion());
//   EXPECT_EQ("hello", client.body());
#ifndef SERVICES_NETWORK_TEST_TEST_URL_LOADER_CLIENT_H_
#define SERVICES_NETWORK_TEST_TEST_URL_LOADER_CLIENT_H_

#include <string>
#include <string_view>

#include "base/test/run_until.h"
#include "services/network/public/cpp/url_loader_factory.h"

namespace network {

class TestURLLoaderClient : public URLLoaderClient {
 public:
  void OnReceiveRedirect(const net::RedirectInfo&, mojom::URLResponseHeadPtr) override {}
  void OnReceiveResponse(mojom::URLResponseHeadPtr) override {}
  void OnReceiveData(std::string_view data) override { body_.append(data); }
  void OnComplete(const URLLoaderCompletionStatus& status) override {
    error_code_ = status.error_code;
    completed_ = true;
  }

  // Runs tasks until the load completes; its net error, or 1 when it never
  // completed (no net error is positive).
  int WaitForCompletion(base::TimeDelta timeout = base::Seconds(10)) {
    if (!base::test::RunUntil([this] { return completed_; }, timeout)) {
      return 1;
    }
    return error_code_;
  }

  bool completed() const { return completed_; }
  int error_code() const { return error_code_; }
  const std::string& body() const { return body_; }

 private:
  std::string body_;
  int error_code_ = 0;
  bool completed_ = false;
};

}  // namespace network

#endif  // SERVICES_NETWORK_TEST_TEST_URL_LOADER_CLIENT_H_
