/*
 * Checks that factories of one browser context share a request handler and a numbering, while
 * another context has its own. The fixture builds proxying factories over a test network, adds a
 * recording hook to each context's handler, and loads through them. The test then reads the
 * records in load order, so what a request's context carried can be compared with the factory it
 * went through.
 */
#include "browser/net/zelko_proxy_registry.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "browser/net/zelko_proxying_url_loader_factory.h"
#include "browser/net/zelko_request_handler.h"
#include "content/public/browser/browser_context.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/test/test_url_loader_factory.h"

namespace zelko {
namespace {

// The least a browser context needs here: no profile path, and not off the record.
class TestContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

// What the recording hook copies out of one request's context, so the checks need not keep the
// context itself.
struct Seen {
  uint64_t request_identifier;
  int frame_tree_node_id;
  GURL tab_origin;
  content::BrowserContext* context;
};

class ProxyRegistryTest : public testing::Test {
 protected:
  ProxyRegistryTest() {
    network_.AddResponse("http://a.test/one", "1");
    network_.AddResponse("http://a.test/two", "2");
  }

  // A factory of `context` for frame `frame`, built the way the content
  // layer builds page factories.
  scoped_refptr<network::SharedURLLoaderFactory> MakeFactory(content::BrowserContext* context,
                                                             int frame, GURL tab) {
    RequestContextSources sources;
    // Without a valid tab URL the callback stays unset, and the test expects an empty tab origin
    // for such a factory.
    if (tab.is_valid()) {
      sources.tab_url_for_frame = base::BindRepeating([](GURL tab, int) { return tab; }, tab);
    }
    network::URLLoaderFactoryBuilder builder;
    ZelkoProxyingURLLoaderFactory::AttachProxyingURLLoaderFactory(context, frame ? 7 : -1, frame, builder,
                                                  nullptr, std::move(sources));
    // Every context's handler records what its hooks see.
    ZelkoRequestHandler* handler = ZelkoProxyRegistry::Get(context)->GetRequestHandler();
    // Two factories of one context share a handler. Adding the hook a second time would record
    // their requests twice and break the count of four, so it is added only when the handler is
    // new to the set.
    if (hooked_.insert(handler).second) {
      handler->AppendBeforeURLRequestHook(base::BindRepeating(
          [](std::vector<Seen>* seen, const HookContinuation&,
             std::shared_ptr<ZelkoRequestInfo> ctx) {
            seen->push_back(Seen{ctx->request_identifier, ctx->frame_tree_node_id,
                                 ctx->tab_origin, ctx->browser_context});
            return static_cast<int>(net::OK);
          },
          &seen_));
    }
    return std::move(builder).Finish(network_.GetSafeWeakWrapper());
  }

  std::optional<std::string> Load(network::SharedURLLoaderFactory* factory, const char* url) {
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = GURL(url);
    request->resource_type = 3;
    auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    std::optional<std::string> body;
    base::RunLoop run_loop;
    // The download finishes in a later task, so the callback stores the body and quits the loop.
    // Both it and the loop are locals that stay alive because Run() returns only after the
    // callback.
    loader->DownloadToString(factory,
                             base::BindOnce(
                                 [](std::optional<std::string>* out, base::OnceClosure quit,
                                    std::optional<std::string> body) {
                                   *out = std::move(body);
                                   std::move(quit).Run();
                                 },
                                 &body, run_loop.QuitClosure()),
                             1024);
    run_loop.Run();
    return body;
  }

  // Declared first, so it is ready before the other members and destroyed after them; the loaders
  // post tasks and the run loop needs its task runner.
  base::test::TaskEnvironment task_environment_;
  network::TestURLLoaderFactory network_;
  std::set<ZelkoRequestHandler*> hooked_;
  std::vector<Seen> seen_;
};

TEST_F(ProxyRegistryTest, FactoriesOfAContextShareOneHandlerAndOneNumbering) {
  // The contexts are declared before the factories and so outlive them. A factory keeps a plain
  // pointer to the handler, which its context owns through the registry.
  TestContext first;
  TestContext second;
  // Get() only looks up; the registry appears once the first factory is attached.
  EXPECT_EQ(nullptr, ZelkoProxyRegistry::Get(&first));
  auto navigation = MakeFactory(&first, 0, GURL());
  auto frame = MakeFactory(&first, 5, GURL("http://tab.test/page?q=1"));
  auto other = MakeFactory(&second, 9, GURL());
  ASSERT_NE(nullptr, ZelkoProxyRegistry::Get(&first));
  EXPECT_NE(ZelkoProxyRegistry::Get(&first), ZelkoProxyRegistry::Get(&second));
  EXPECT_EQ(ZelkoProxyRegistry::Get(&first)->GetRequestHandler(),
            ZelkoProxyRegistry::Get(&first)->GetRequestHandler());

  // Loads alternate between contexts on purpose. The first context numbers its loads 1, 2 and 3
  // across two factories, while the load of the second context in between gets its own number 1.
  EXPECT_EQ("1", Load(navigation.get(), "http://a.test/one"));
  EXPECT_EQ("2", Load(frame.get(), "http://a.test/two"));
  EXPECT_EQ("1", Load(other.get(), "http://a.test/one"));
  EXPECT_EQ("1", Load(frame.get(), "http://a.test/one"));

  ASSERT_EQ(4u, seen_.size());
  // The first load of each context is number 1; numbers are per context.
  EXPECT_EQ(1u, seen_[0].request_identifier);
  EXPECT_EQ(0, seen_[0].frame_tree_node_id);
  EXPECT_TRUE(seen_[0].tab_origin.is_empty());
  EXPECT_EQ(&first, seen_[0].context);
  EXPECT_EQ(2u, seen_[1].request_identifier);
  EXPECT_EQ(5, seen_[1].frame_tree_node_id);
  EXPECT_EQ(GURL("http://tab.test/"), seen_[1].tab_origin);
  EXPECT_EQ(1u, seen_[2].request_identifier);
  EXPECT_EQ(&second, seen_[2].context);
  EXPECT_EQ(3u, seen_[3].request_identifier);
}

}  // namespace
}  // namespace zelko
