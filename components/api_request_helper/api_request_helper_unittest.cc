/*
 * Exercises the helper at two levels. The first fixture sends real HTTP to an embedded server
 * whose handler picks a canned reply by path, and its two wrappers turn the asynchronous calls
 * into blocking ones, so that a test reads as fetch, then check. The second puts a test loader
 * factory under the helper, which fixes chunk boundaries, injects network errors and exposes the
 * requests as they were built. The server's log is the one state shared between threads, so it is
 * written and copied out under its lock.
 */
#include "components/api_request_helper/api_request_helper.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/trace_event/trace_event.h"
#include "components/api_request_helper/features.h"
#include "gtest/gtest.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/test/test_url_loader_factory.h"

namespace api_request_helper {
namespace {

using net::test_server::BasicHttpResponse;
using net::test_server::ChunkedHttpResponse;
using net::test_server::HttpRequest;
using net::test_server::HttpResponse;

// What the server saw; written on server threads.
struct ServerLog {
  // Guards the vector: the handler appends on a server thread while a test may be copying the
  // requests out on its own.
  std::mutex lock;
  std::vector<HttpRequest> requests;
};

// Chooses the reply by path alone; "/scalar" also takes its body from the query. The log is held
// by plain pointer, so it must outlive the server that calls this.
std::unique_ptr<HttpResponse> Serve(ServerLog* log, const HttpRequest& request) {
  {
    // The scope ends right after the append, so the lock is not held while a reply, some of them
    // many megabytes long, is built.
    std::lock_guard<std::mutex> hold(log->lock);
    log->requests.push_back(request);
  }
  const std::string path = request.GetURL().path();
  const std::string query = request.GetURL().query();
  auto response = std::make_unique<BasicHttpResponse>();
  response->set_content_type("application/json");
  if (path == "/object") {
    response->set_content(R"({"name":"value","n":[1,2]})");
    // Two spellings of one name: lower-casing maps both to "x-dup", and the later line wins, so
    // the result holds "second".
    response->AddCustomHeader("X-Dup", "first");
    response->AddCustomHeader("x-dup", "second");
    // Gives the cookie test something that a client keeping cookies would send back on its next
    // request.
    response->AddCustomHeader("Set-Cookie", "session=secret");
  } else if (path == "/array") {
    response->set_content(R"([1,"two",{"three":3}])");
  } else if (path == "/scalar") {
    response->set_content(query);  // the scalar is given in the query
  } else if (path == "/not-found") {
    response->set_code(404);
    response->set_content(R"({"error":"no such thing"})");
  } else if (path == "/eleven") {
    response->set_content(R"({"a":"bcd"})");  // 11 bytes
  } else if (path == "/trailing-comma") {
    response->set_content(R"({"a":1,})");
  } else if (path == "/echo") {
    // The payload is pasted into the JSON unescaped, so a test may send only text without quotes,
    // backslashes or control characters; "abc" is fine.
    response->set_content(
        R"({"method":")" + request.method_string + R"(","body":")" + request.content +
        R"(","type":")" +
        (request.headers.count("Content-Type") ? request.headers.at("Content-Type") : "") +
        R"("})");
  } else if (path == "/hang") {
    return std::make_unique<net::test_server::HungResponse>();
  } else if (path == "/events") {
    // Records cut at awkward places: inside the prefix, inside the JSON
    // text, between CR and LF; with an event line, a comment and a data
    // line holding an array, which are all dropped.
    auto chunked = std::make_unique<ChunkedHttpResponse>();
    chunked->set_content_type("text/event-stream");
    // Spaces the chunks out in time so that they are not simply written back to back and read as
    // one piece, which would hide the joining under test.
    chunked->set_delay_between_chunks(base::Milliseconds(20));
    // Ends with "da", and the next chunk starts with "ta: ", so record 2 can be recognised only
    // after the two pieces are joined.
    chunked->AddChunk("data: {\"i\":1}\n\nda");
    chunked->AddChunk("ta: {\"i\":2}\n\nevent: ping\n: comment\ndata: [1]\n\ndata: {\"i\"");
    // Record 3 started in the chunk before. Its CR arrives here and its LF in the next chunk, so
    // the line end is split as well.
    chunked->AddChunk(":3}\r");
    // Record 4 has no line end at all: the end of the stream must complete it, or only three
    // records would arrive.
    chunked->AddChunk("\n\ndata: {\"i\":4}");
    return chunked;
  } else if (path == "/over-long-line") {
    // A line past the 32 MiB cap whose tail, in a later chunk, looks like
    // a record of its own; then a real record.
    auto chunked = std::make_unique<ChunkedHttpResponse>();
    chunked->set_content_type("text/event-stream");
    chunked->set_delay_between_chunks(base::Milliseconds(20));
    const std::string head = "data: {\"pad\":\"";
    // The head belongs to the long line and is 14 bytes, which the padding below has to count.
    chunked->AddChunk("data: {\"i\":1}\n" + head);
    // The line passes the cap with its last padding byte, so that what
    // comes next is the rest of the same line.
    constexpr size_t kCap = 32 * 1024 * 1024;
    chunked->AddChunk(std::string(kCap / 2, 'a'));
    // The line is now 14 + 16777216 + 16777203 = 33554433 bytes, one more than the cap of
    // 33554432. Changing the head needs no new sum here, since its size is subtracted.
    chunked->AddChunk(std::string(kCap - kCap / 2 - head.size() + 1, 'a'));
    // Still part of the long line, which this newline ends. A reader that forgot the line as soon
    // as it passed the cap would take this text for record 666.
    chunked->AddChunk("data: {\"i\":666}\n");
    chunked->AddChunk("data: {\"i\":2}\n");
    return chunked;
  } else if (path == "/plain-stream") {
    auto chunked = std::make_unique<ChunkedHttpResponse>();
    chunked->set_content_type("text/plain");
    chunked->AddChunk("raw ");
    chunked->AddChunk("text");
    return chunked;
  } else {
    return nullptr;
  }
  return response;
}

class APIRequestHelperTest : public testing::Test {
 protected:
  void SetUp() override {
    // Registered before the server starts, so that no request can come in while there is nothing
    // to answer it.
    server_.RegisterRequestHandler(base::BindRepeating(&Serve, &log_));
    ASSERT_TRUE(server_.Start());
    helper_ = std::make_unique<APIRequestHelper>(TRAFFIC_ANNOTATION_FOR_TESTS,
                                                 network::NetworkURLLoaderFactory::Create());
  }

  // Sends one request and runs the loop until its result is in, so successive calls reach the
  // server in call order. The result is moved out of the future because it cannot be copied.
  APIRequestResult Fetch(const std::string& path, APIRequestOptions options = {},
                         const std::string& method = "GET", const std::string& payload = "",
                         const std::string& content_type = "",
                         std::map<std::string, std::string> headers = {}) {
    base::test::TestFuture<APIRequestResult> future;
    helper_->Request(method, server_.GetURL(path), payload, content_type, future.GetCallback(),
                     headers, options);
    return future.Take();
  }

  struct StreamResult {
    std::vector<ValueOrError> records;
    std::optional<APIRequestResult> completion;
    // How many records had come when completion ran. If it equals the final count, no record was
    // delivered after completion.
    size_t records_at_completion = 0;
  };

  // Both callbacks hold a plain pointer to the local result, so they must not run after this
  // returns. That rests on completion being the last callback, since it is what ends the loop.
  StreamResult Stream(const GURL& url) {
    StreamResult stream;
    base::RunLoop run_loop;
    helper_->RequestSSE(
        "GET", url, "", "",
        base::BindRepeating([](StreamResult* s, ValueOrError v) { s->records.push_back(std::move(v)); },
                            &stream),
        base::BindOnce(
            [](StreamResult* s, base::OnceClosure quit, APIRequestResult result) {
              // Counted inside the callback: after the loop has ended, a late record could no
              // longer be told from one in time.
              s->records_at_completion = s->records.size();
              s->completion = std::move(result);
              std::move(quit).Run();
            },
            &stream, run_loop.QuitClosure()),
        {}, {});
    run_loop.Run();
    return stream;
  }

  // Returns a copy made under the lock, so a test can walk it freely while the server goes on
  // logging.
  std::vector<HttpRequest> SeenRequests() {
    std::lock_guard<std::mutex> hold(log_.lock);
    return log_.requests;
  }

  // The order of these members matters. The task environment comes first because the others need
  // it to run, and destruction goes in reverse: the helper, then the server, then the log its
  // handler writes to.
  base::test::TaskEnvironment task_environment_;
  ServerLog log_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<APIRequestHelper> helper_;
};

TEST_F(APIRequestHelperTest, JsonObjectWithLowerCasedHeaders) {
  // Counts samples from its construction on, so it has to exist before the fetch.
  base::HistogramTester histograms;
  APIRequestResult result = Fetch("/object");
  EXPECT_EQ(200, result.response_code());
  EXPECT_EQ(net::OK, result.error_code());
  EXPECT_TRUE(result.Is2XXResponseCode());
  ASSERT_TRUE(result.value_body().is_dict());
  EXPECT_EQ("value", *result.value_body().GetDict().FindString("name"));
  EXPECT_EQ(server_.GetURL("/object"), result.final_url());
  EXPECT_EQ("second", result.headers().at("x-dup"));
  EXPECT_EQ(0u, result.headers().count("X-Dup"));
  // The server sends "name" before "n"; a dictionary keeps its keys sorted, so the text comes out
  // in the other order.
  EXPECT_EQ(R"({"n":[1,2],"name":"value"})", result.SerializeBodyToString());
  histograms.ExpectTotalCount("Zelko.APIRequestHelper.ProcessResultOnUI", 1);
}

// The work done on the owning sequence is traced in "zelko": one slice per
// delivered reply (with its URL), per raw chunk and per parsed record.
TEST_F(APIRequestHelperTest, OwningSequenceWorkIsTraced) {
  base::trace_event::TraceLog* log = base::trace_event::TraceLog::GetInstance();
  // Only this category is recorded, which is what makes the exact count of slice names at the end
  // meaningful.
  log->SetEnabled({"zelko"});
  Fetch("/object");
  Stream(server_.GetURL("/events"));
  Stream(server_.GetURL("/plain-stream"));
  log->SetDisabled();
  std::map<std::string, int> slices;
  for (const base::trace_event::TraceEvent& event : log->TakeEvents()) {
    ASSERT_EQ('X', event.phase) << event.name;
    ASSERT_EQ("zelko", event.category) << event.name;
    ++slices[event.name];
    if (event.name == "APIRequestHelper_ProcessResultOnUI") {
      ASSERT_EQ(1u, event.args.size());
      EXPECT_EQ("url", event.args[0].first);
      EXPECT_EQ(server_.GetURL("/object").spec(), event.args[0].second);
    }
  }
  // One, although three loads ran: the completion of a stream is not traced as a delivered reply.
  EXPECT_EQ(1, slices["APIRequestHelper_ProcessResultOnUI"]);
  // The four object records of "/events". Its event line, comment and array line leave no slice,
  // as they are dropped before parsing.
  EXPECT_EQ(4, slices["APIRequestHelper_ParseSSECallback"]);
  // A lower bound, because the two chunks of the plain reply may be read as one.
  EXPECT_LE(1, slices["APIRequestHelper_OnDataReceivedNoSSE"]);
  // Fails if work on the owning sequence gains a slice under a fourth name.
  EXPECT_EQ(3u, slices.size());
}

TEST_F(APIRequestHelperTest, JsonArray) {
  APIRequestResult result = Fetch("/array");
  ASSERT_TRUE(result.value_body().is_list());
  EXPECT_EQ(3u, result.value_body().GetList().size());
}

TEST_F(APIRequestHelperTest, ScalarBodiesAreDropped) {
  for (const char* scalar : {"42", "%22text%22", "true", "null", "1.5"}) {
    APIRequestResult result = Fetch(std::string("/scalar?") + scalar);
    // Losing the body is not a failure: the status of the reply stays as the server sent it.
    EXPECT_EQ(200, result.response_code()) << scalar;
    EXPECT_TRUE(result.value_body().is_none()) << scalar;
    EXPECT_EQ("", result.SerializeBodyToString());
  }
}

TEST_F(APIRequestHelperTest, NotFoundKeepsItsJsonBody) {
  APIRequestResult result = Fetch("/not-found");
  EXPECT_EQ(404, result.response_code());
  // An HTTP error status is no network error. Callers have to check both codes, and the error body
  // is parsed like any other.
  EXPECT_EQ(net::OK, result.error_code());
  ASSERT_TRUE(result.value_body().is_dict());
  EXPECT_EQ("no such thing", *result.value_body().GetDict().FindString("error"));
}

TEST_F(APIRequestHelperTest, BodyOverTheLimit) {
  APIRequestOptions limited;
  // The body is 11 bytes, so 10 is the largest limit that refuses it; 11, tried below, lets it
  // through. The limit is therefore inclusive.
  limited.max_body_size = 10;
  APIRequestResult over = Fetch("/eleven", limited);
  EXPECT_EQ(net::ERR_INSUFFICIENT_RESOURCES, over.error_code());
  // Pins the number itself, for callers that compare or store the plain integer.
  EXPECT_EQ(-12, over.error_code());
  EXPECT_TRUE(over.value_body().is_none());

  // Shows that a limit belongs to its request: the same helper, asked again with default options,
  // loads the whole body.
  APIRequestResult unlimited = Fetch("/eleven");
  EXPECT_TRUE(unlimited.value_body().is_dict());
  limited.max_body_size = 11;
  EXPECT_TRUE(Fetch("/eleven", limited).value_body().is_dict());
}

TEST_F(APIRequestHelperTest, Timeout) {
  APIRequestOptions options;
  options.timeout = base::Milliseconds(100);
  APIRequestResult result = Fetch("/hang", options);
  EXPECT_EQ(net::ERR_TIMED_OUT, result.error_code());
  // The server sent no headers before the time ran out, so there is no status to report.
  EXPECT_EQ(-1, result.response_code());
  EXPECT_TRUE(result.value_body().is_none());
}

// A caller that fetches a URL an outside party chose holds it to public
// addresses: the loopback server is never reached, and the failure says
// why.
TEST_F(APIRequestHelperTest, PublicAddressesOnlyNeverReachesTheLoopbackServer) {
  APIRequestOptions options;
  options.public_addresses_only = true;
  APIRequestResult held = Fetch("/object", options);
  EXPECT_EQ(net::ERR_BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS, held.error_code());
  EXPECT_EQ(-1, held.response_code());
  // The log is empty, so the load was refused before any request was sent and not after a reply
  // had come.
  EXPECT_TRUE(SeenRequests().empty());
  // The same URL loads without the option, so the refusal above came from the option and not from
  // a dead server.
  EXPECT_TRUE(Fetch("/object").Is2XXResponseCode());
  EXPECT_EQ(1u, SeenRequests().size());
}

TEST_F(APIRequestHelperTest, EmptyMethodIsGetAndEmptyPayloadSendsNoBody) {
  APIRequestResult get = Fetch("/echo", {}, "");
  ASSERT_TRUE(get.value_body().is_dict());
  EXPECT_EQ("GET", *get.value_body().GetDict().FindString("method"));
  // The echo reports an empty type when the header is absent, so without a payload no Content-Type
  // goes out.
  EXPECT_EQ("", *get.value_body().GetDict().FindString("type"));

  APIRequestResult post = Fetch("/echo", {}, "POST", "abc", "text/x-test");
  ASSERT_TRUE(post.value_body().is_dict());
  EXPECT_EQ("POST", *post.value_body().GetDict().FindString("method"));
  EXPECT_EQ("abc", *post.value_body().GetDict().FindString("body"));
  EXPECT_EQ("text/x-test", *post.value_body().GetDict().FindString("type"));
}

TEST_F(APIRequestHelperTest, CookiesAreNeverSent) {
  // The first reply sets a cookie; a caller-supplied Cookie header is
  // dropped too.
  Fetch("/object");
  // "X-Api-Key" travels beside the forged cookie to show that one header is filtered out and not
  // the whole map.
  Fetch("/echo", {}, "GET", "", "", {{"Cookie", "session=forged"}, {"X-Api-Key", "k"}});
  const std::vector<HttpRequest> seen = SeenRequests();
  ASSERT_EQ(2u, seen.size());
  for (const HttpRequest& request : seen) EXPECT_EQ(0u, request.headers.count("Cookie"));
  // Index 1 is the "/echo" request, because each fetch waits for its reply before the next begins.
  EXPECT_EQ("k", seen[1].headers.at("X-Api-Key"));
}

TEST_F(APIRequestHelperTest, ConversionCallback) {
  {
    base::test::TestFuture<APIRequestResult> future;
    helper_->Request("GET", server_.GetURL("/object"), "", "", future.GetCallback(), {}, {},
                     base::BindOnce([](const std::string&) -> std::optional<std::string> {
                       return std::nullopt;
                     }));
    APIRequestResult result = future.Take();
    // The server answered 200; a conversion that returns nothing replaces that status, while the
    // headers of the real reply are kept.
    EXPECT_EQ(422, result.response_code());
    EXPECT_TRUE(result.value_body().is_none());
    EXPECT_EQ("second", result.headers().at("x-dup"));
  }
  {
    base::test::TestFuture<APIRequestResult> future;
    helper_->Request("GET", server_.GetURL("/scalar?7"), "", "", future.GetCallback(), {}, {},
                     base::BindOnce([](const std::string& raw) -> std::optional<std::string> {
                       // Turns "7" into "[7]". Unconverted, the scalar would be dropped, so a list
                       // in the result proves that the conversion ran before the parse and its
                       // top-level check.
                       return "[" + raw + "]";
                     }));
    APIRequestResult result = future.Take();
    ASSERT_TRUE(result.value_body().is_list());
    EXPECT_EQ(7, result.value_body().GetList()[0].GetInt());
  }
}

TEST_F(APIRequestHelperTest, TrailingCommaDumpsAtMostOncePerDay) {
  // Static because the dump function below is a lambda without captures, which can still name a
  // static. It is set to zero again on the next line in case the test runs more than once in a
  // process.
  static int dumps = 0;
  dumps = 0;
  // Forgets earlier dumps. One remembered from another test in this process could hold back the
  // first dump expected here.
  base::debug::ClearMapsForTesting();
  base::debug::SetDumpWithoutCrashingFunction([] { ++dumps; });
  EXPECT_TRUE(Fetch("/trailing-comma").value_body().is_none());
  EXPECT_TRUE(Fetch("/trailing-comma").value_body().is_none());
  EXPECT_EQ(1, dumps);
  // The dump function is global to the process, so it must not stay in place for the tests that
  // follow.
  base::debug::SetDumpWithoutCrashingFunction(nullptr);
  base::debug::ClearMapsForTesting();
}

TEST_F(APIRequestHelperTest, DataDecoderPathGivesTheSameAnswers) {
  base::test::ScopedFeatureList features;
  // The helper was already made in SetUp, so this switches the parser only as long as the feature
  // is read when a body is parsed and not when the helper is constructed.
  features.InitAndDisableFeature(features::kUseZelkoJSONSanitizer);
  EXPECT_TRUE(Fetch("/object").value_body().is_dict());
  EXPECT_TRUE(Fetch("/array").value_body().is_list());
  EXPECT_TRUE(Fetch("/scalar?1").value_body().is_none());
  EXPECT_TRUE(Fetch("/trailing-comma").value_body().is_none());
  StreamResult stream = Stream(server_.GetURL("/events"));
  EXPECT_EQ(4u, stream.records.size());
}

TEST_F(APIRequestHelperTest, EventStreamRecordsSplitAcrossChunksAreAllDelivered) {
  base::HistogramTester histograms;
  StreamResult stream = Stream(server_.GetURL("/events"));
  ASSERT_EQ(4u, stream.records.size());
  // Record i must hold i + 1, which checks the order as well as the count: parsing away from the
  // sequence must not let one record overtake another.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(stream.records[i].has_value()) << stream.records[i].error();
    EXPECT_EQ(i + 1, *stream.records[i]->GetDict().FindInt("i"));
  }
  // Completion comes after the last record, and carries no body.
  EXPECT_EQ(4u, stream.records_at_completion);
  ASSERT_TRUE(stream.completion);
  EXPECT_EQ(200, stream.completion->response_code());
  EXPECT_EQ(net::OK, stream.completion->error_code());
  EXPECT_TRUE(stream.completion->value_body().is_none());
  // One sample per parsed record; the dropped lines add none.
  histograms.ExpectTotalCount("Zelko.APIRequestHelper.ParseSSECallback", 4);
}

TEST_F(APIRequestHelperTest, AnOverLongEventStreamLineIsDroppedToItsEnd) {
  StreamResult stream = Stream(server_.GetURL("/over-long-line"));
  std::vector<int> seen;
  for (const ValueOrError& record : stream.records) {
    ASSERT_TRUE(record.has_value()) << record.error();
    // A record without "i" shows up as -1 in the comparison, so part of the padded line could not
    // slip through unnoticed.
    seen.push_back(record->GetDict().FindInt("i").value_or(-1));
  }
  // Nothing of the dropped line, its tail included, reads as a record.
  EXPECT_EQ((std::vector<int>{1, 2}), seen);
  ASSERT_TRUE(stream.completion);
}

TEST_F(APIRequestHelperTest, NonEventStreamIsDeliveredRaw) {
  StreamResult stream = Stream(server_.GetURL("/plain-stream"));
  // Only the joined text is compared, as the network may merge or split the chunks on the way.
  std::string joined;
  for (const ValueOrError& record : stream.records) {
    ASSERT_TRUE(record.has_value());
    ASSERT_TRUE(record->is_string());
    joined += record->GetString();
  }
  EXPECT_EQ("raw text", joined);
  ASSERT_TRUE(stream.completion);
  EXPECT_EQ(stream.records.size(), stream.records_at_completion);
}

TEST_F(APIRequestHelperTest, ResponseStartedCallback) {
  base::test::TestFuture<const std::string&, int64_t> started;
  base::test::TestFuture<APIRequestResult> done;
  helper_->RequestSSE("GET", server_.GetURL("/events"), "", "",
                      APIRequestHelper::DataReceivedCallback(base::DoNothing()),
                      done.GetCallback(), {}, {}, started.GetCallback());
  // Get runs the loop until the callback has come, so the start of the response is checked before
  // the test waits for the end of the stream.
  EXPECT_EQ(server_.GetURL("/events").spec(), started.Get<0>());
  EXPECT_EQ(-1, started.Get<1>());  // chunked: no length
  EXPECT_TRUE(done.Wait());
}

TEST_F(APIRequestHelperTest, NoCallbackAfterTheHelperIsDestroyed) {
  int callbacks = 0;
  // "/hang" gets no reply, so at least one load is still open when the helper goes. The others may
  // by then be loading, parsing or finished.
  for (const char* path : {"/object", "/hang", "/array"}) {
    helper_->Request("GET", server_.GetURL(path), "", "",
                     base::BindOnce([](int* n, APIRequestResult) { ++*n; }, &callbacks));
  }
  helper_->RequestSSE("GET", server_.GetURL("/events"), "", "",
                      base::BindRepeating([](int* n, ValueOrError) { ++*n; }, &callbacks),
                      base::BindOnce([](int* n, APIRequestResult) { ++*n; }, &callbacks), {}, {});
  // Let the first replies reach the parse stage, then destroy.
  base::RunLoop run_loop;
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                                  base::Milliseconds(30));
  run_loop.Run();
  // Some callbacks may rightly have run in the first 30 ms, so the test looks for no further ones
  // and not for none at all.
  const int before = callbacks;
  helper_.reset();
  base::RunLoop wait;
  // The loop has to keep running after the destruction: a late reply or a posted parse result
  // could call back only while tasks are run, and without this wait the test would pass whatever
  // happened.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, wait.QuitClosure(),
                                                                  base::Milliseconds(300));
  wait.Run();
  EXPECT_EQ(before, callbacks);
}

TEST_F(APIRequestHelperTest, CallbackMayDestroyTheHelper) {
  base::RunLoop run_loop;
  helper_->Request("GET", server_.GetURL("/object"), "", "",
                   base::BindOnce(
                       [](std::unique_ptr<APIRequestHelper>* helper, base::OnceClosure quit,
                          APIRequestResult result) {
                         EXPECT_TRUE(result.value_body().is_dict());
                         // Destroys the helper from inside its own callback, so the helper must
                         // not touch its members once it has run it. What is used afterwards is
                         // the closure, a parameter of this lambda.
                         helper->reset();
                         std::move(quit).Run();
                       },
                       &helper_, run_loop.QuitClosure()));
  run_loop.Run();
  EXPECT_FALSE(helper_);
}

// Exact chunk boundaries and failures, through the test loader factory.
class APIRequestHelperTestFactoryTest : public testing::Test {
 protected:
  // The helper takes its loader factory from the member declared before it, so the declaration
  // order below must stay as it is.
  APIRequestHelperTestFactoryTest()
      : helper_(TRAFFIC_ANNOTATION_FOR_TESTS, factory_.GetSafeWeakWrapper()) {}

  network::mojom::URLResponseHeadPtr EventStreamHead() {
    auto head = network::CreateURLResponseHead(net::HTTP_OK);
    // The MIME type is what makes the helper split the reply into records; without it the chunks
    // would be delivered as plain strings.
    head->mime_type = "text/event-stream";
    return head;
  }

  base::test::TaskEnvironment task_environment_;
  network::TestURLLoaderFactory factory_;
  APIRequestHelper helper_;
};

TEST_F(APIRequestHelperTestFactoryTest, WithoutALimitABodyStillEndsAtTheCap) {
  const GURL url("https://api.test/huge");
  // A JSON array just over the cap, and one at it.
  const size_t cap = APIRequestOptions::kMaxBodySizeWithoutLimit;
  // Brackets around spaces: white space is legal there, so the text parses to an empty list at any
  // size from 2 up, without building millions of values.
  const auto array_of = [](size_t size) { return "[" + std::string(size - 2, ' ') + "]"; };
  // The cap is 64 << 20 = 67108864 bytes. One byte more is refused and exactly that many are
  // accepted.
  for (const auto& [size, loads] : {std::pair{cap + 1, false}, std::pair{cap, true}}) {
    SCOPED_TRACE(size);
    factory_.AddResponse(url, network::CreateURLResponseHead(net::HTTP_OK), array_of(size),
                         network::URLLoaderCompletionStatus(net::OK));
    base::test::TestFuture<APIRequestResult> done;
    // The options are left at their defaults, so what ends the larger body is the built-in cap and
    // not a limit of the caller's.
    helper_.Request("GET", url, "", "", done.GetCallback());
    APIRequestResult result = done.Take();
    EXPECT_EQ(loads ? net::OK : net::ERR_INSUFFICIENT_RESOURCES, result.error_code());
    EXPECT_EQ(loads, result.value_body().is_list());
  }
}

TEST_F(APIRequestHelperTestFactoryTest, RecordCutAfterItsPrefixIsJoined) {
  const GURL url("https://api.test/stream");
  factory_.AddChunkedResponse(url, EventStreamHead(),
                              {"data: {\"text\":\"hel", "lo\"}\n\n", "data: not json\n"},
                              network::URLLoaderCompletionStatus(net::OK));
  std::vector<ValueOrError> records;
  base::test::TestFuture<APIRequestResult> done;
  helper_.RequestSSE("GET", url, "", "",
                     base::BindRepeating([](std::vector<ValueOrError>* out,
                                            ValueOrError v) { out->push_back(std::move(v)); },
                                         &records),
                     done.GetCallback(), {}, {});
  // Completion follows the last record, so the vector is final once this returns.
  EXPECT_TRUE(done.Wait());
  // "data: not json" lacks the "data: {" prefix and is dropped.
  ASSERT_EQ(1u, records.size());
  ASSERT_TRUE(records[0].has_value());
  EXPECT_EQ("hello", *records[0]->GetDict().FindString("text"));
}

TEST_F(APIRequestHelperTestFactoryTest, InvalidRecordGivesAnErrorAndTheStreamGoesOn) {
  const GURL url("https://api.test/stream");
  factory_.AddChunkedResponse(url, EventStreamHead(),
                              {"data: {broken\n", "data: {\"ok\":true}\n", "data: {\"last\":1}"},
                              network::URLLoaderCompletionStatus(net::OK));
  std::vector<ValueOrError> records;
  base::test::TestFuture<APIRequestResult> done;
  helper_.RequestSSE("GET", url, "", "",
                     base::BindRepeating([](std::vector<ValueOrError>* out,
                                            ValueOrError v) { out->push_back(std::move(v)); },
                                         &records),
                     done.GetCallback(), {}, {});
  EXPECT_TRUE(done.Wait());
  ASSERT_EQ(3u, records.size());
  EXPECT_FALSE(records[0].has_value());
  EXPECT_TRUE(records[1].has_value());
  ASSERT_TRUE(records[2].has_value());
  EXPECT_EQ(1, *records[2]->GetDict().FindInt("last"));
}

TEST_F(APIRequestHelperTestFactoryTest, NetworkFailureAndRetryOnNetworkChange) {
  const GURL url("https://api.test/fail");
  {
    base::test::TestFuture<APIRequestResult> future;
    helper_.Request("GET", url, "", "", future.GetCallback());
    // Lets the load reach the factory, so that there is a pending request to answer.
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(factory_.SimulateResponseForPendingRequest(
        url, network::URLLoaderCompletionStatus(net::ERR_CONNECTION_RESET), nullptr, ""));
    APIRequestResult result = future.Take();
    EXPECT_EQ(net::ERR_CONNECTION_RESET, result.error_code());
    EXPECT_EQ(-1, result.response_code());
    EXPECT_TRUE(result.headers().empty());
  }
  {
    APIRequestOptions options;
    options.auto_retry_on_network_change = true;
    base::test::TestFuture<APIRequestResult> future;
    helper_.Request("GET", url, "", "", future.GetCallback(), {}, options);
    task_environment_.RunUntilIdle();
    // This failure must not reach the callback: with the option set, the helper loads the URL once
    // more.
    ASSERT_TRUE(factory_.SimulateResponseForPendingRequest(
        url, network::URLLoaderCompletionStatus(net::ERR_NETWORK_CHANGED), nullptr, ""));
    task_environment_.RunUntilIdle();
    // Answers the second load. Without a retry nothing would be pending here and the assertion
    // would fail.
    ASSERT_TRUE(factory_.SimulateResponseForPendingRequest(url.spec(), R"({"second":true})"));
    EXPECT_TRUE(future.Take().value_body().is_dict());
  }
}

TEST_F(APIRequestHelperTestFactoryTest, RequestCarriesFlagsAndNoCredentials) {
  const GURL url("https://api.test/flags");
  // The second header name contains a line break, which HTTP does not allow in a name. It is left
  // out while the valid header beside it is kept.
  helper_.Request("", url, "", "", base::DoNothing(), {{"X-A", "1"}, {"Bad\nName", "x"}});
  APIRequestOptions cached;
  cached.enable_cache = true;
  helper_.Request("PUT", url, "{}", "application/json", base::DoNothing(), {}, cached);
  // No loop has run yet, so this also relies on Request handing the load to the factory before it
  // returns.
  ASSERT_EQ(2u, factory_.pending_requests()->size());
  const network::ResourceRequest& first = (*factory_.pending_requests())[0].request;
  EXPECT_EQ("GET", first.method);
  EXPECT_EQ(net::LOAD_DO_NOT_SAVE_COOKIES | net::LOAD_BYPASS_CACHE | net::LOAD_DISABLE_CACHE,
            first.load_flags);
  EXPECT_EQ(network::mojom::CredentialsMode::kOmit, first.credentials_mode);
  EXPECT_EQ("1", first.headers.GetHeader("X-A"));
  // Exactly one header: the malformed one is gone, and no Content-Type was added for the empty
  // payload.
  EXPECT_EQ(1u, first.headers.GetHeaderVector().size());
  EXPECT_EQ("", network::GetUploadData(first));
  const network::ResourceRequest& second = (*factory_.pending_requests())[1].request;
  EXPECT_EQ("PUT", second.method);
  // With the cache enabled both cache flags are gone, but the cookie flag stays.
  EXPECT_EQ(net::LOAD_DO_NOT_SAVE_COOKIES, second.load_flags);
  EXPECT_EQ("{}", network::GetUploadData(second));
  EXPECT_EQ("application/json", second.headers.GetHeader("Content-Type"));
}

TEST(SanitizeAndParseJsonTest, AnyValueOrTheError) {
  base::test::TaskEnvironment task_environment;
  for (bool sanitizer : {true, false}) {
    // Scoped to one pass of the loop, so each setting is undone before the next is applied.
    base::test::ScopedFeatureList features;
    if (sanitizer) {
      features.InitAndEnableFeature(features::kUseZelkoJSONSanitizer);
    } else {
      features.InitAndDisableFeature(features::kUseZelkoJSONSanitizer);
    }
    base::test::TestFuture<ValueOrError> number;
    // A bare number is accepted here, whereas a request would drop it from its result, since this
    // function makes no check of the top-level type.
    SanitizeAndParseJson("12", number.GetCallback());
    ASSERT_TRUE(number.Get().has_value());
    EXPECT_EQ(12, number.Get()->GetInt());
    base::test::TestFuture<ValueOrError> bad;
    SanitizeAndParseJson("{\"a\":", bad.GetCallback());
    EXPECT_FALSE(bad.Get().has_value());
    // The error text must carry no "Line:" position, whichever parser produced it.
    EXPECT_EQ(std::string::npos, bad.Get().error().find("Line:"));
  }
}

}  // namespace
}  // namespace api_request_helper
