#include "services/network/network_context.h"

#include <optional>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "net/base/net_errors.h"
#include "net/test/loopback_dns_server.h"
#include "services/network/network_service.h"

namespace network {
namespace {

// The caller's end of one lookup: what it heard.
class Client : public mojom::ResolveHostClient {
 public:
  mojo::PendingRemote<mojom::ResolveHostClient> Bind() {
    return receiver_.BindNewPipeAndPassRemote();
  }
  void Reset() { receiver_.reset(); }
  void OnComplete(int32_t result) override {
    result_ = result;
    if (quit_) std::move(quit_).Run();
  }
  void OnTextResults(const std::vector<std::string>& records) override { records_ = records; }
  void Wait() {
    base::RunLoop loop;
    quit_ = loop.QuitClosure();
    loop.Run();
  }

  std::optional<int> result_;
  std::vector<std::string> records_;

 private:
  base::OnceClosure quit_;
  mojo::Receiver<mojom::ResolveHostClient> receiver_{this};
};

mojom::ResolveHostParametersPtr Txt() {
  auto parameters = mojom::ResolveHostParameters::New();
  parameters->dns_query_type = mojom::DnsQueryType::TXT;
  return parameters;
}

class NetworkContextTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dns_.Start());
    dns_.SetTxtRecords("_dnslink.site.test", {"dnslink=/ipfs/bafyexample"});
    context_.SetDnsServer(dns_.address());
  }
  base::test::TaskEnvironment task_environment_;
  net::test_server::LoopbackDnsServer dns_;
  NetworkContext context_;
};

TEST_F(NetworkContextTest, ATxtLookupAnswersRecordsThenCompletion) {
  Client client;
  context_.ResolveHost(net::HostPortPair("_dnslink.site.test", 443), {}, Txt(), client.Bind());
  client.Wait();
  EXPECT_EQ(net::OK, client.result_);
  EXPECT_EQ(std::vector<std::string>{"dnslink=/ipfs/bafyexample"}, client.records_);

  Client missing;
  context_.ResolveHost(net::HostPortPair("_dnslink.none.test", 443), {}, Txt(), missing.Bind());
  missing.Wait();
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, missing.result_);
  EXPECT_TRUE(missing.records_.empty());
}

TEST_F(NetworkContextTest, WithoutAServerOrForOtherTypesNothingIsAsked) {
  NetworkContext no_server;
  Client client;
  no_server.ResolveHost(net::HostPortPair("_dnslink.site.test", 443), {}, Txt(), client.Bind());
  client.Wait();
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, client.result_);
  Client address;
  auto a = mojom::ResolveHostParameters::New();
  a->dns_query_type = mojom::DnsQueryType::A;
  context_.ResolveHost(net::HostPortPair("_dnslink.site.test", 443), {}, std::move(a),
                       address.Bind());
  address.Wait();
  EXPECT_EQ(net::ERR_NOT_IMPLEMENTED, address.result_);
  EXPECT_EQ(0, dns_.QueryCount("_dnslink.site.test"));
}

TEST_F(NetworkContextTest, AClientThatWentAwayHearsNothing) {
  Client abandoned;
  context_.ResolveHost(net::HostPortPair("_dnslink.site.test", 443), {}, Txt(), abandoned.Bind());
  abandoned.Reset();
  Client later;
  context_.ResolveHost(net::HostPortPair("_dnslink.site.test", 443), {}, Txt(), later.Bind());
  later.Wait();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(abandoned.result_);
  EXPECT_EQ(net::OK, later.result_);
}

// Every client that asked hears of each change, until the service goes.
class ChangeClient : public mojom::DnsConfigChangeManagerClient {
 public:
  void OnDnsConfigChanged() override { ++changes; }
  mojo::Receiver<mojom::DnsConfigChangeManagerClient> receiver{this};
  int changes = 0;
};

TEST_F(NetworkContextTest, DnsConfigChangesReachEveryClientUntilTheServiceGoes) {
  auto service = std::make_unique<NetworkService>();
  mojo::Remote<mojom::DnsConfigChangeManager> manager;
  service->GetDnsConfigChangeManager(manager.BindNewPipeAndPassReceiver());
  ChangeClient first, second;
  manager->RequestNotifications(first.receiver.BindNewPipeAndPassRemote());
  manager->RequestNotifications(second.receiver.BindNewPipeAndPassRemote());
  task_environment_.RunUntilIdle();
  service->OnDnsConfigChanged();
  service->OnDnsConfigChanged();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, first.changes);
  EXPECT_EQ(2, second.changes);
  bool disconnected = false;
  first.receiver.set_disconnect_handler(
      base::BindOnce([](bool* flag) { *flag = true; }, &disconnected));
  service.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(disconnected);
}

}  // namespace
}  // namespace network
