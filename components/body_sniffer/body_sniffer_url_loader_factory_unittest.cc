#include "components/body_sniffer/body_sniffer_url_loader_factory.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/bind.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/public/cpp/url_response_head.h"

namespace body_sniffer {
namespace {

struct Seen {
  size_t largest_buffer = 0;
  int calls = 0;
};

// Reads every body and never decides; cancels when `cancel_at` bytes are in.
class GreedyHandler : public BodyHandler {
 public:
  GreedyHandler(Seen* seen, size_t cap, size_t cancel_at)
      : seen_(seen), cap_(cap), cancel_at_(cancel_at) {}
  bool OnRequest(network::ResourceRequest*) override { return true; }
  bool ShouldProcess(const GURL&, network::mojom::URLResponseHead*, bool* defer) override {
    *defer = true;
    return true;
  }
  Action OnBodyUpdated(std::string_view body, bool) override {
    ++seen_->calls;
    seen_->largest_buffer = std::max(seen_->largest_buffer, body.size());
    return body.size() >= cancel_at_ ? Action::kCancel : Action::kContinue;
  }
  size_t MaxBytesToSniff() const override { return cap_; }

 private:
  Seen* seen_;
  size_t cap_;
  size_t cancel_at_;
};

class BodySnifferTest : public testing::Test {
 protected:
  BodySnifferTest() {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content(std::string(3 * 1024 * 1024, 'b'));
          return response;
        }));
    EXPECT_TRUE(server_.Start());
  }

  // The body the consumer got (none on failure) and the load's error.
  std::pair<std::optional<std::string>, int> Load(size_t cap, size_t cancel_at, Seen* seen) {
    return LoadThrough(base::MakeRefCounted<BodySnifferURLLoaderFactory>(
        base::BindRepeating(
            [](Seen* seen, size_t cap, size_t cancel_at, const network::ResourceRequest&) {
              std::vector<std::unique_ptr<BodyHandler>> handlers;
              handlers.push_back(std::make_unique<GreedyHandler>(seen, cap, cancel_at));
              return handlers;
            },
            seen, cap, cancel_at),
        network::NetworkURLLoaderFactory::Create()));
  }

  std::pair<std::optional<std::string>, int> LoadThrough(
      scoped_refptr<BodySnifferURLLoaderFactory> factory) {
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = server_.GetURL("/");
    auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    base::test::TestFuture<std::optional<std::string>> body;
    loader->DownloadToString(factory.get(), body.GetCallback(), 8 * 1024 * 1024);
    // A load that never ends fails the test instead of hanging it.
    if (!base::test::RunUntil([&] { return body.IsReady(); }, base::Seconds(60))) {
      ADD_FAILURE() << "the load never ended";
      return {std::nullopt, net::ERR_TIMED_OUT};
    }
    std::optional<std::string> result = body.Take();
    return {std::move(result), loader->NetError()};
  }

  base::test::TaskEnvironment task_environment_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(BodySnifferTest, AHandlerThatNeverDecidesStopsAtItsCapAndThePageGetsEverything) {
  Seen seen;
  auto [body, error] = Load(/*cap=*/196608, /*cancel_at=*/SIZE_MAX, &seen);
  EXPECT_EQ(net::OK, error);
  ASSERT_TRUE(body);
  EXPECT_EQ(3u * 1024 * 1024, body->size());
  // Asked in read steps, and never with more than its cap plus one step.
  EXPECT_GE(seen.calls, 1);
  EXPECT_LE(seen.largest_buffer, 196608 + BodySnifferURLLoaderFactory::kReadSize);
}

TEST_F(BodySnifferTest, ACancelEndsTheLoadWithAborted) {
  Seen seen;
  auto [body, error] = Load(/*cap=*/1024 * 1024, /*cancel_at=*/1, &seen);
  EXPECT_EQ(net::ERR_ABORTED, error);
  EXPECT_FALSE(body);
  EXPECT_EQ(1, seen.calls);
}

// Reads the body without holding the response, or rewrites what it read
// (`cap`: how much it reads; `mark`: what its rewrite adds), at once or in
// a later task.
class RewritingHandler : public BodyHandler {
 public:
  RewritingHandler(bool defer, bool transformer, size_t cap, std::string mark, bool later,
                   Seen* seen)
      : defer_(defer), transformer_(transformer), cap_(cap), mark_(std::move(mark)),
        later_(later), seen_(seen) {}
  bool OnRequest(network::ResourceRequest*) override { return true; }
  bool ShouldProcess(const GURL&, network::mojom::URLResponseHead*, bool* defer) override {
    *defer = defer_;
    return true;
  }
  Action OnBodyUpdated(std::string_view body, bool is_complete) override {
    ++seen_->calls;
    seen_->largest_buffer = std::max(seen_->largest_buffer, body.size());
    return is_complete ? Action::kComplete : Action::kContinue;
  }
  size_t MaxBytesToSniff() const override { return cap_; }
  bool IsTransformer() const override { return transformer_; }
  void Transform(std::string body, base::OnceCallback<void(std::string)> done) override {
    std::string rewritten =
        body.starts_with("len=") ? body + mark_ : "len=" + std::to_string(body.size()) + mark_;
    if (!later_) {
      std::move(done).Run(std::move(rewritten));
      return;
    }
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(done), std::move(rewritten)));
  }

 private:
  const bool defer_;
  const bool transformer_;
  const size_t cap_;
  const std::string mark_;
  const bool later_;
  Seen* const seen_;
};

// Handlers that do not hold the response still read the body; transformers
// rewrite what they read one after another, and what they did not read
// follows unchanged.
TEST_F(BodySnifferTest, ReadersThatDoNotDeferStillReadAndTransformersRewriteInTurn) {
  constexpr size_t kBody = 3 * 1024 * 1024;
  struct HandlerSpec {
    bool defer;
    bool transformer;
    size_t cap;
    const char* mark;
    bool later;
  };
  struct Case {
    const char* name;
    std::vector<HandlerSpec> handlers;
    // The body's start, and how much of the network's body follows it
    // (SIZE_MAX: what the first handler did not read).
    std::string start;
    size_t rest;
  } cases[] = {
      {"a reader that does not defer", {{false, false, 4u << 20, "", false}}, "bbb", kBody - 3},
      {"two transformers, the second later",
       {{true, true, 4u << 20, "!", false}, {true, true, 4u << 20, "?", true}},
       "len=3145728!?", 0},
      {"a transformer that reads a part", {{false, true, 65536, "!", true}}, "len=", SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Seen> seen(c.handlers.size());
    auto factory = base::MakeRefCounted<BodySnifferURLLoaderFactory>(
        base::BindLambdaForTesting([&](const network::ResourceRequest&) {
          std::vector<std::unique_ptr<BodyHandler>> handlers;
          for (size_t i = 0; i < c.handlers.size(); ++i) {
            const HandlerSpec& h = c.handlers[i];
            handlers.push_back(std::make_unique<RewritingHandler>(h.defer, h.transformer, h.cap,
                                                                  h.mark, h.later, &seen[i]));
          }
          return handlers;
        }),
        network::NetworkURLLoaderFactory::Create());
    auto [body, error] = LoadThrough(factory);
    EXPECT_EQ(net::OK, error);
    ASSERT_TRUE(body);
    for (const Seen& s : seen) {
      EXPECT_GE(s.calls, 1);
    }
    const size_t read = seen[0].largest_buffer;
    std::string start = c.start;
    if (c.rest == SIZE_MAX) {
      start += std::to_string(read) + "!";
    }
    const size_t rest = c.rest == SIZE_MAX ? kBody - read : c.rest;
    EXPECT_EQ(body->substr(0, start.size()), start);
    EXPECT_EQ(body->size(), start.size() + rest);
    EXPECT_EQ(body->find_first_not_of('b', start.size()), std::string::npos);
  }
}

// Stands in for the network's body; counts its completion.
class MadeBody : public BodyProducer {
 public:
  MadeBody(std::string content, int* completed) : content_(std::move(content)), completed_(completed) {}
  void UpdateResponseHead(network::mojom::URLResponseHead* head) override {
    head->mime_type = "text/plain";
  }
  std::string TakeContent() override { return std::move(content_); }
  void OnComplete() override { ++*completed_; }

 private:
  std::string content_;
  int* completed_;
};

// A producer's body replaces the network's, and no handler reads it; a
// producer with nothing to give lets the network's body through.
TEST_F(BodySnifferTest, AProducersBodyReplacesTheNetworksAndNoHandlerReadsIt) {
  for (const char* made : {"<p>made here</p>", ""}) {
    SCOPED_TRACE(made);
    Seen seen;
    int completed = 0;
    auto factory = base::MakeRefCounted<BodySnifferURLLoaderFactory>(
        base::BindLambdaForTesting([&](const network::ResourceRequest&) {
          std::vector<std::unique_ptr<BodyHandler>> handlers;
          handlers.push_back(std::make_unique<GreedyHandler>(&seen, 1u << 20, SIZE_MAX));
          return handlers;
        }),
        network::NetworkURLLoaderFactory::Create(),
        base::BindLambdaForTesting([&](const network::ResourceRequest&) {
          return std::unique_ptr<BodyProducer>(std::make_unique<MadeBody>(made, &completed));
        }));
    auto [body, error] = LoadThrough(factory);
    EXPECT_EQ(net::OK, error);
    ASSERT_TRUE(body);
    if (*made) {
      EXPECT_EQ(*body, made);
    } else {
      EXPECT_EQ(body->size(), 3u * 1024 * 1024);
    }
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(completed, 1);
  }
}


// A network that ignores the pause: it sends its whole body in chunks, one
// task each, whatever the loader asked.
class FloodingFactory : public network::SharedURLLoaderFactory {
 public:
  FloodingFactory(size_t chunks, size_t chunk_size) : chunks_(chunks), chunk_size_(chunk_size) {}

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest&, const net::MutableNetworkTrafficAnnotationTag&,
      network::URLLoaderClient* client) override {
    auto loader = std::make_unique<Loader>(client, chunks_, chunk_size_, &sent_, &destroyed_);
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&Loader::Send, loader->weak_factory.GetWeakPtr()));
    return loader;
  }
  size_t sent() const { return sent_; }
  bool destroyed() const { return destroyed_; }

 private:
  struct Loader : network::URLLoader {
    Loader(network::URLLoaderClient* client, size_t chunks, size_t chunk_size, size_t* sent,
           bool* destroyed)
        : client(client), chunks(chunks), chunk(chunk_size, 'f'), sent(sent),
          destroyed(destroyed) {}
    ~Loader() override { *destroyed = true; }
    void PauseReadingBodyFromNet() override {}
    void ResumeReadingBodyFromNet() override {}
    void Send() {
      if (*sent == 0 && !head_sent) {
        head_sent = true;
        auto head = std::make_unique<network::mojom::URLResponseHead>();
        head->mime_type = "text/html";
        client->OnReceiveResponse(std::move(head));
      }
      if (*sent == chunks) {
        client->OnComplete(network::URLLoaderCompletionStatus(net::OK));
        return;
      }
      ++*sent;
      auto weak = weak_factory.GetWeakPtr();
      client->OnReceiveData(chunk);
      if (weak) {
        base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
            FROM_HERE, base::BindOnce(&Loader::Send, weak));
      }
    }
    network::URLLoaderClient* client;
    size_t chunks;
    std::string chunk;
    size_t* sent;
    bool* destroyed;
    bool head_sent = false;
    base::WeakPtrFactory<Loader> weak_factory{this};
  };
  ~FloodingFactory() override = default;

  const size_t chunks_;
  const size_t chunk_size_;
  size_t sent_ = 0;
  bool destroyed_ = false;
};

// Reads the first 64 KiB and rewrites them after `delay`, or never.
class SlowTransformer : public BodyHandler {
 public:
  explicit SlowTransformer(std::optional<base::TimeDelta> delay) : delay_(delay) {}
  bool OnRequest(network::ResourceRequest*) override { return true; }
  bool ShouldProcess(const GURL&, network::mojom::URLResponseHead*, bool* defer) override {
    *defer = true;
    return true;
  }
  Action OnBodyUpdated(std::string_view, bool is_complete) override {
    return is_complete ? Action::kComplete : Action::kContinue;
  }
  size_t MaxBytesToSniff() const override { return 65536; }
  bool IsTransformer() const override { return true; }
  void Transform(std::string body, base::OnceCallback<void(std::string)> done) override {
    if (!delay_) {
      kept_ = std::move(done);
      return;
    }
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, base::BindOnce(std::move(done), "<rewritten>"), *delay_);
  }

 private:
  const std::optional<base::TimeDelta> delay_;
  base::OnceCallback<void(std::string)> kept_;
};

// What arrives while a transformer works is held, up to a bound: a network
// that goes on sending past it ends the load instead of growing the
// loader; within it the body follows the rewrite whole.
TEST_F(BodySnifferTest, WhatArrivesWhileTransformingIsHeldUpToItsBound) {
  constexpr size_t kChunk = 256 * 1024;
  const size_t bound = BodySnifferURLLoaderFactory::kMaxHeldWhileTransforming;
  struct Case {
    const char* name;
    size_t chunks;
    std::optional<base::TimeDelta> transform_delay;
    int error;
  } cases[] = {
      {"a body that fits while the rewrite takes its time", bound / kChunk,
       base::Milliseconds(20), net::OK},
      {"a flood past the bound while the rewrite never ends", 4 * bound / kChunk, std::nullopt,
       net::ERR_INSUFFICIENT_RESOURCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto network = base::MakeRefCounted<FloodingFactory>(c.chunks, kChunk);
    auto factory = base::MakeRefCounted<BodySnifferURLLoaderFactory>(
        base::BindLambdaForTesting([&](const network::ResourceRequest&) {
          std::vector<std::unique_ptr<BodyHandler>> handlers;
          handlers.push_back(std::make_unique<SlowTransformer>(c.transform_delay));
          return handlers;
        }),
        network);
    auto [body, error] = LoadThrough(factory);
    EXPECT_EQ(c.error, error);
    EXPECT_TRUE(network->destroyed());
    if (c.error == net::OK) {
      ASSERT_TRUE(body);
      EXPECT_EQ(std::string("<rewritten>").size() + c.chunks * kChunk - 65536, body->size());
      EXPECT_TRUE(body->starts_with("<rewritten>"));
    } else {
      EXPECT_FALSE(body);
      // The network stopped being read soon after the bound.
      EXPECT_LE(network->sent() * kChunk, bound + 2 * kChunk);
    }
  }
}
}  // namespace
}  // namespace body_sniffer
