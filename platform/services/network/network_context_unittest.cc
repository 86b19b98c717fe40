/*
 * Exercises a context from both sides: name lookups against a loopback DNS server, and URL loads
 * with cookies against a loopback HTTP server. The first fixture uses a lookups-only context
 * directly, while the second has a NetworkService make loading contexts whose files live in a
 * temporary directory. Answers arrive through posted tasks, so Client::Wait and Fetch run the
 * message loop until one comes, and RunUntilIdle is used where a test has to show that nothing
 * more arrives.
 */
#include "services/network/network_context.h"

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/cookies/cookie_store.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/test/loopback_dns_server.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_service.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace network {
namespace {

// The caller's end of one lookup: what it heard.
class Client : public mojom::ResolveHostClient {
 public:
  mojo::PendingRemote<mojom::ResolveHostClient> Bind() {
    return receiver_.BindNewPipeAndPassRemote();
  }
  // Closes the caller's end of the pipe, which is how a client abandons its lookup.
  void Reset() { receiver_.reset(); }
  void OnComplete(int32_t result) override {
    result_ = result;
    // quit_ is null unless Wait is running, so a completion that comes at another time is only
    // recorded. Moving it out makes it run once.
    if (quit_) std::move(quit_).Run();
  }
  void OnTextResults(const std::vector<std::string>& records) override { records_ = records; }
  // Has to be called before the completion is delivered: it does not look at result_, so it would
  // go on waiting for an answer that had already come.
  void Wait() {
    base::RunLoop loop;
    quit_ = loop.QuitClosure();
    loop.Run();
  }

  // Empty until OnComplete, which tells a client that heard nothing from one that heard net::OK.
  std::optional<int> result_;
  std::vector<std::string> records_;

 private:
  base::OnceClosure quit_;
  mojo::Receiver<mojom::ResolveHostClient> receiver_{this};
};

// Makes a new object for each lookup, since ResolveHost takes the parameters by value and the
// pointer can only be moved.
mojom::ResolveHostParametersPtr Txt() {
  auto parameters = mojom::ResolveHostParameters::New();
  parameters->dns_query_type = mojom::DnsQueryType::TXT;
  return parameters;
}

class NetworkContextTest : public testing::Test {
 protected:
  void SetUp() override {
    // The server has to be running before its address is handed to the context below.
    ASSERT_TRUE(dns_.Start());
    dns_.SetTxtRecords("_dnslink.site.test", {"dnslink=/ipfs/bafyexample"});
    context_.SetDnsServer(dns_.address());
  }
  // Declared first, so it is made before the context and destroyed after it; the context's lookups
  // need its thread pool and main loop.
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

  // The server has no record under this name. The context sends records only with net::OK, so the
  // client gets just the completion.
  Client missing;
  context_.ResolveHost(net::HostPortPair("_dnslink.none.test", 443), {}, Txt(), missing.Bind());
  missing.Wait();
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, missing.result_);
  EXPECT_TRUE(missing.records_.empty());
}

TEST_F(NetworkContextTest, WithoutAServerOrForOtherTypesNothingIsAsked) {
  // SetDnsServer is not called on this one, so its server is empty unless the command line names
  // one.
  NetworkContext no_server;
  Client client;
  no_server.ResolveHost(net::HostPortPair("_dnslink.site.test", 443), {}, Txt(), client.Bind());
  client.Wait();
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, client.result_);
  Client address;
  // Asked of the context that does have a server, which shows that the query type alone is enough
  // to turn the lookup down.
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
  // The lookup has already been handed to the thread pool here, so its answer comes back to a
  // closed pipe and OnTxtLookedUp drops it.
  abandoned.Reset();
  Client later;
  context_.ResolveHost(net::HostPortPair("_dnslink.site.test", 443), {}, Txt(), later.Bind());
  later.Wait();
  // Gives an answer to the abandoned client time to arrive, so that the empty result below means
  // that none was sent.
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
  // The requests travel over a pipe. Without this the changes below could come before the service
  // knows either client.
  task_environment_.RunUntilIdle();
  service->OnDnsConfigChanged();
  service->OnDnsConfigChanged();
  task_environment_.RunUntilIdle();
  // Two changes give two calls to each client; they are not merged into one.
  EXPECT_EQ(2, first.changes);
  EXPECT_EQ(2, second.changes);
  bool disconnected = false;
  first.receiver.set_disconnect_handler(
      base::BindOnce([](bool* flag) { *flag = true; }, &disconnected));
  service.reset();
  // The disconnect handler runs from the loop, not inside the reset above.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(disconnected);
}

// A loopback server that sets cookies on "/set", echoes the cookies it got
// on "/echo" and never answers "/hang".
class CookieServer {
 public:
  CookieServer() {
    // Handle is static, so the callback needs no pointer to this object.
    server_.RegisterRequestHandler(base::BindRepeating(&CookieServer::Handle));
  }
  bool Start() { return server_.Start(); }
  GURL GetURL(const std::string& path) { return server_.GetURL(path); }

 private:
  // Matches the whole relative URL. "/echo" has no branch of its own: a path other than "/hang"
  // gets the request's cookies back as its body, "/set" included.
  static std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    if (request.relative_url == "/hang") {
      return std::make_unique<net::test_server::HungResponse>();
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url == "/set") {
      // Max-Age makes the first cookie persistent. The second has no lifetime, so it is a session
      // cookie and must stay out of the database.
      response->AddCustomHeader("Set-Cookie", "kept=1; Max-Age=3600");
      response->AddCustomHeader("Set-Cookie", "session=2");
    }
    auto cookie = request.headers.find("Cookie");
    response->set_content(cookie == request.headers.end() ? "" : cookie->second);
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
};

// A failed load leaves `body` empty as an optional, while an answer without content gives an empty
// string.
struct Fetched {
  std::optional<std::string> body;
  int error = net::OK;
};

// Loads `url` and returns when the load has ended. Bodies are limited to 1024 bytes, and
// credentials are included unless the caller says otherwise.
Fetched Fetch(SharedURLLoaderFactory* factory, const GURL& url,
              mojom::CredentialsMode credentials = mojom::CredentialsMode::kInclude,
              int load_flags = 0) {
  auto request = std::make_unique<ResourceRequest>();
  request->url = url;
  request->credentials_mode = credentials;
  request->load_flags = load_flags;
  std::unique_ptr<SimpleURLLoader> loader =
      SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  base::test::TestFuture<std::optional<std::string>> body;
  loader->DownloadToString(factory, body.GetCallback(), 1024);
  Fetched fetched;
  // Take runs the loop until the callback has come, so NetError below is read from a finished
  // load.
  fetched.body = body.Take();
  fetched.error = loader->NetError();
  return fetched;
}

class ServiceNetworkContextTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
  }

  // The name alone decides the paths: "Own" gives "Own Network/Own Cookies" under the temporary
  // directory. Using a name again means the same database, and another name a separate one.
  NetworkContextParams Params(const std::string& name, bool encrypted_cookies) {
    NetworkContextParams params;
    // With the cache off, "/echo" reaches the server each time and its body shows the cookies of
    // that very request.
    params.http_cache_enabled = false;
    params.enable_encrypted_cookies = encrypted_cookies;
    NetworkContextFilePaths paths;
    paths.data_directory = dir_.GetPath().Append(name + " Network");
    paths.unsandboxed_data_path = dir_.GetPath();
    paths.cookie_database_name = base::FilePath(name + " Cookies");
    params.file_paths = paths;
    return params;
  }

  base::test::TaskEnvironment task_environment_;
  CookieServer server_;
  base::ScopedTempDir dir_;
};

// A context's jar: requests with credentials carry what answers set, the
// persistent cookies go to its database in the clear and come back for a
// context made on it again; requests without credentials carry none.
TEST_F(ServiceNetworkContextTest, AContextKeepsItsOwnCookiesInItsDatabase) {
  NetworkService service;
  NetworkContextRemote context = service.CreateNetworkContext(Params("Own", false));
  ASSERT_TRUE(context.is_connected());
  scoped_refptr<NetworkContextURLLoaderFactory> factory =
      context->CreateURLLoaderFactory({kBrowserProcessId, false, true});
  ASSERT_TRUE(factory);
  EXPECT_TRUE(factory->params().is_trusted);
  EXPECT_EQ(net::OK, Fetch(factory.get(), server_.GetURL("/set")).error);
  // The jar was empty for "/set", so both cookies here come from that answer.
  EXPECT_EQ("kept=1; session=2", Fetch(factory.get(), server_.GetURL("/echo")).body);
  EXPECT_EQ("", Fetch(factory.get(), server_.GetURL("/echo"), mojom::CredentialsMode::kOmit).body);
  EXPECT_EQ(2u, context->cookie_store()->size());

  const base::FilePath database = dir_.GetPath().Append("Own Network").Append("Own Cookies");
  EXPECT_EQ(database, context->cookie_database_path());
  // The write happens on the thread pool. The file can exist before its content is complete, so
  // the loop is run until idle before it is read.
  ASSERT_TRUE(base::test::RunUntil([&] { return base::PathExists(database); }));
  task_environment_.RunUntilIdle();
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(database, &text));
  EXPECT_NE(std::string::npos, text.find("kept=1"));
  EXPECT_EQ(std::string::npos, text.find("session"));

  // No HTTP cache: nothing is answered from one.
  EXPECT_EQ(net::ERR_CACHE_MISS, Fetch(factory.get(), server_.GetURL("/echo"),
                                       mojom::CredentialsMode::kOmit, net::LOAD_ONLY_FROM_CACHE)
                                     .error);

  // Closed, and made again on the same files: the persistent cookie is back.
  context.reset();
  // The test still holds the factory, but its weak pointer to the context is now null.
  EXPECT_FALSE(factory->is_connected());
  EXPECT_EQ(0u, service.live_network_contexts());
  NetworkContextRemote again = service.CreateNetworkContext(Params("Own", false));
  scoped_refptr<NetworkContextURLLoaderFactory> again_factory =
      again->CreateURLLoaderFactory({kBrowserProcessId, false, true});
  // Only the persistent cookie was in the file; the session cookie went with the old jar.
  EXPECT_EQ("kept=1", Fetch(again_factory.get(), server_.GetURL("/echo")).body);

  // A context that wants its cookies encrypted keeps them in memory only.
  NetworkContextRemote encrypted = service.CreateNetworkContext(Params("Sealed", true));
  scoped_refptr<NetworkContextURLLoaderFactory> sealed =
      encrypted->CreateURLLoaderFactory({kBrowserProcessId, false, true});
  EXPECT_EQ(net::OK, Fetch(sealed.get(), server_.GetURL("/set")).error);
  EXPECT_EQ("kept=1; session=2", Fetch(sealed.get(), server_.GetURL("/echo")).body);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(encrypted->cookie_database_path().empty());
  // The database path is empty, so no write is ever posted and the directory is not made.
  EXPECT_FALSE(base::PathExists(dir_.GetPath().Append("Sealed Network")));
  // Counts contexts made, not those alive: "Own" twice and "Sealed" once.
  EXPECT_EQ(3u, service.network_contexts_created());
}

// The service going away ends its contexts as a crash would: the remote
// fails, a load under way fails, the factory refuses new loads.
TEST_F(ServiceNetworkContextTest, WhenTheServiceGoesItsContextsAndTheirLoadsFail) {
  // Held by pointer so that the test can destroy it while a load is under way.
  auto service = std::make_unique<NetworkService>();
  NetworkContextRemote context = service->CreateNetworkContext(Params("Gone", false));
  scoped_refptr<NetworkContextURLLoaderFactory> factory =
      context->CreateURLLoaderFactory({kBrowserProcessId, false, true});

  auto request = std::make_unique<ResourceRequest>();
  request->url = server_.GetURL("/hang");
  std::unique_ptr<SimpleURLLoader> hanging =
      SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  base::test::TestFuture<std::optional<std::string>> body;
  hanging->DownloadToString(factory.get(), body.GetCallback(), 1024);
  // Lets the load get going; "/hang" never answers, so it is still open when the service goes.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(body.IsReady());

  service.reset();
  // The remote stays bound after the service has gone; only its connection is lost, and get()
  // gives null.
  EXPECT_TRUE(context.is_bound());
  EXPECT_FALSE(context.is_connected());
  EXPECT_FALSE(context.get());
  EXPECT_FALSE(factory->is_connected());
  // The failure is a posted task, so Take has to run the loop before it arrives. NetError is read
  // only after that.
  EXPECT_FALSE(body.Take());
  EXPECT_EQ(net::ERR_FAILED, hanging->NetError());
  // A new load through the surviving factory finds no context and gets a loader that fails with
  // the same error.
  EXPECT_EQ(net::ERR_FAILED, Fetch(factory.get(), server_.GetURL("/echo")).error);
  // Closing a remote whose service is gone does nothing more.
  context.reset();
  EXPECT_FALSE(context.is_bound());
}

// A storage partition's context only looks names up.
TEST_F(ServiceNetworkContextTest, ALookupsOnlyContextMakesNoFactory) {
  // The default constructor makes neither a loader factory nor a jar, so both calls give null.
  NetworkContext lookups;
  EXPECT_FALSE(lookups.CreateURLLoaderFactory({kBrowserProcessId, false, true}));
  EXPECT_FALSE(lookups.cookie_store());
}

}  // namespace
}  // namespace network
