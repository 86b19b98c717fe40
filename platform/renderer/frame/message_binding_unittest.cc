// Cross-document messaging between the frames of a real page: a page of
// one loopback origin embeds a frame of another, in an in-process renderer
// that the browser side drives; the two talk through window.parent, the
// frame's contentWindow and each message's source, and the page reports
// what it heard to its own server.
#include <memory>
#include <mutex>
#include <string>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/strings/escape.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "renderer/frame/device_binding.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/loopback_tab_test.h"
#include "renderer/test/library_site.h"
#include "services/network/loopback_websocket.h"
#include "services/network/test/loopback_websocket_server.h"
#include "url/origin.h"

namespace content {
namespace {

// The embedded frame: it says it is ready, answers what its parent sends
// by the message's source, and reports what postMessage refused.
constexpr char kFramePage[] = R"(<html><body><script>
const refused = [];
const attempt = (name, f) => { try { f(); refused.push(name + ':sent'); }
                               catch (e) { refused.push(name + ':' + e.name); } };
attempt('function', () => parent.postMessage({f: () => 1}, '*'));
attempt('bad origin', () => parent.postMessage('x', 'not a url'));
let deep = 0; for (let i = 0; i < 600; ++i) deep = [deep];
attempt('too deep', () => parent.postMessage(deep, '*'));
attempt('too large', () => parent.postMessage('x'.repeat(%MAX% + 1), '*'));
attempt('a node', () => parent.postMessage(document.body, '*'));
addEventListener('message', (event) => {
  event.source.postMessage({echo: event.data, origin: event.origin,
                            fromParent: event.source === parent}, event.origin);
});
// Only the page's origin may read these; the first never arrives.
parent.postMessage({to: 'wrong origin'}, '%FRAME_ORIGIN%');
parent.postMessage({ready: true, refused, nested: {list: [1, 'two', null, true, 2.5]},
                    parentIsSelf: parent === window, topIsParent: top === parent,
                    frameElement: String(frameElement)}, '%PAGE_ORIGIN%');
parent.postMessage({star: true}, '*');
</script></body></html>)";

// The page: it embeds the frame, writes back once the frame is ready, and
// sends what it heard to its own server.
constexpr char kTopPage[] = R"(<html><body><iframe id="frame" src="%FRAME_URL%"></iframe><script>
const heard = [];
const frame = document.getElementById('frame');
const report = () => fetch('/report?' + encodeURIComponent(JSON.stringify({
    heard, topIsSelf: top === window, parentIsSelf: parent === window, frames: window.length})));
window.onmessage = (event) => {
  heard.push({data: event.data, origin: event.origin,
              sourceIsFrame: event.source === frame.contentWindow,
              isMessageEvent: event instanceof MessageEvent, isTrusted: event.isTrusted,
              // Another frame's window is a source a page's own event takes.
              madeWithSource: new MessageEvent('m', {source: event.source}).source === event.source});
  if (event.data && event.data.ready) {
    event.source.postMessage({hello: [1, 2, 3]}, '%WRONG_ORIGIN%');
    frame.contentWindow.postMessage({hello: [1, 2, 3]}, event.origin);
  }
  if (event.data && event.data.echo) report();
};
</script></body></html>)";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The page's server is the fixture's; the frames of another origin have a
// server of their own.
class CrossDocumentMessagingTest : public LoopbackTabTest {
 protected:
  ~CrossDocumentMessagingTest() override {
    CloseTab();
    frame_server_.ShutdownAndWaitUntilComplete();
  }

  static std::unique_ptr<net::test_server::HttpResponse> Html(const std::string& body) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    response->set_content(body);
    return response;
  }

  // The page server answers `*page` (read as each request comes), and
  // `worker_script` at "/worker.js"; what the page sends to "/report?..."
  // is kept for WaitForReport().
  void ServePage(const std::string* page, const char* worker_script = nullptr) {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](CrossDocumentMessagingTest* test, const std::string* page, const char* worker_script,
           const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          if (request.relative_url.starts_with("/report?")) {
            test->report_.Take(request);
          }
          // An event stream of one event, with its id.
          if (request.relative_url == "/stream") {
            auto response = std::make_unique<net::test_server::BasicHttpResponse>();
            response->set_content_type("text/event-stream");
            response->set_content("id: 7\ndata: one\n\n");
            return response;
          }
          if (worker_script && request.relative_url == "/worker.js") {
            auto response = std::make_unique<net::test_server::BasicHttpResponse>();
            response->set_content_type("text/javascript");
            response->set_content(worker_script);
            return response;
          }
          return Html(*page);
        },
        this, page, worker_script));
  }

  // Serves `page` (and `worker_script`), opens it in a tab and waits for
  // its report (empty when none came).
  std::string LoadAndWaitForReport(const std::string* page, const char* worker_script = nullptr) {
    ServePage(page, worker_script);
    return OpenAndWaitForReport();
  }

  // What the page reported, once it has; empty when it did not in two
  // minutes.
  std::string WaitForReport() {
    return report_.Wait();
  }

  net::test_server::EmbeddedTestServer frame_server_;
};

TEST_F(CrossDocumentMessagingTest, FramesOfTwoOriginsTalkOnlyToTheOriginsTheyName) {
  // Both pages name the other server: written once both listen.
  std::string frame_page, top_page;
  frame_server_.RegisterRequestHandler(base::BindRepeating(
      [](const std::string* page, const net::test_server::HttpRequest&)
          -> std::unique_ptr<net::test_server::HttpResponse> { return Html(*page); },
      &frame_page));
  ServePage(&top_page);
  ASSERT_TRUE(server_.Start());
  ASSERT_TRUE(frame_server_.Start());
  const std::string page_origin = url::Origin::Create(server_.base_url()).Serialize();
  const std::string frame_origin = url::Origin::Create(frame_server_.base_url()).Serialize();
  ASSERT_NE(page_origin, frame_origin);
  frame_page = Replace(Replace(Replace(kFramePage, "%PAGE_ORIGIN%", page_origin), "%FRAME_ORIGIN%",
                               frame_origin),
                       "%MAX%", std::to_string(kMaxMessageBytes));
  top_page = Replace(Replace(kTopPage, "%FRAME_URL%", frame_server_.GetURL("/frame").spec()),
                     "%WRONG_ORIGIN%", page_origin);

  Open(server_.GetURL("/"));
  const std::string reported = WaitForReport();
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  std::optional<base::Value> parsed = base::JSONReader::Read(reported);
  ASSERT_TRUE(parsed && parsed->is_dict()) << reported;
  const base::Value::Dict& report = parsed->GetDict();
  EXPECT_EQ(std::optional<bool>(true), report.FindBool("topIsSelf"));
  EXPECT_EQ(std::optional<bool>(true), report.FindBool("parentIsSelf"));
  EXPECT_EQ(std::optional<int>(1), report.FindInt("frames"));
  const base::Value::List* heard = report.FindList("heard");
  ASSERT_TRUE(heard) << reported;
  // The message for the frame's own origin never arrived: ready, the one
  // for anyone, and the echo, in the order they were sent.
  ASSERT_EQ(3u, heard->size()) << reported;
  for (const base::Value& message : *heard) {
    EXPECT_EQ(frame_origin, *message.GetDict().FindString("origin")) << reported;
    EXPECT_EQ(std::optional<bool>(true), message.GetDict().FindBool("sourceIsFrame")) << reported;
    EXPECT_EQ(std::optional<bool>(true), message.GetDict().FindBool("isMessageEvent"));
    EXPECT_EQ(std::optional<bool>(true), message.GetDict().FindBool("isTrusted"));
    EXPECT_EQ(std::optional<bool>(true), message.GetDict().FindBool("madeWithSource"));
  }
  const base::Value::Dict& ready = *(*heard)[0].GetDict().FindDict("data");
  EXPECT_EQ(std::optional<bool>(false), ready.FindBool("parentIsSelf"));
  EXPECT_EQ(std::optional<bool>(true), ready.FindBool("topIsParent"));
  // Its container is another origin's: not the frame's to see.
  EXPECT_EQ("null", *ready.FindString("frameElement"));
  EXPECT_EQ(base::JSONReader::Read(R"({"list": [1, "two", null, true, 2.5]})").value(),
            base::Value(ready.FindDict("nested")->Clone()));
  base::Value::List refused;
  for (const char* expected : {"function:DataCloneError", "bad origin:SyntaxError",
                               "too deep:DataCloneError", "too large:DataCloneError",
                               "a node:DataCloneError"}) {
    refused.Append(expected);
  }
  EXPECT_EQ(refused, *ready.FindList("refused"));
  EXPECT_EQ(std::optional<bool>(true), (*heard)[1].GetDict().FindDict("data")->FindBool("star"));
  // The page wrote to the frame twice: once naming its own origin (never
  // delivered), once the frame's; the frame answered the one it got.
  const base::Value::Dict& echo = *(*heard)[2].GetDict().FindDict("data");
  EXPECT_EQ(base::JSONReader::Read(R"({"hello": [1, 2, 3]})").value(),
            base::Value(echo.FindDict("echo")->Clone()));
  EXPECT_EQ(page_origin, *echo.FindString("origin"));
  EXPECT_EQ(std::optional<bool>(true), echo.FindBool("fromParent"));
}

// What crosses to a frame of another site and to a worker is the value's
// structured copy: dates, maps and sets, regular expressions, errors,
// views sharing a buffer, cycles, blobs and files, DOMExceptions; a
// transferred buffer is detached where it was sent, both ways. A worker's
// Blob is the window's: it reads the one it was sent.
constexpr char kEchoFramePage[] = R"(<html><body><script>
addEventListener('message', event => {
  const data = event.data;
  event.source.postMessage(data, '*', [data.buffer]);
  event.source.postMessage({frameKeeps: data.buffer.byteLength}, '*');
});
parent.postMessage('ready', '*');
</script></body></html>)";
constexpr char kEchoWorkerScript[] = R"(
onmessage = event => {
  const blob = event.data.blob;
  if (blob) {
    postMessage({workerBlob: (blob instanceof Blob) + ' ' + new FileReaderSync().readAsText(blob)});
    return;
  }
  postMessage(event.data, [event.data.buffer]);
  postMessage({workerKeeps: event.data.buffer.byteLength});
};
onmessageerror = event => postMessage({messageerror: event.data});
)";
constexpr char kRichPage[] = R"(<html><body><iframe id="frame" src="%FRAME_URL%"></iframe><script>
const rich = () => {
  const buffer = new Uint8Array([1, 2, 3]).buffer;
  const o = {date: new Date(5), map: new Map([['k', new Set([1n])]]), re: /x/gi,
             error: new RangeError('r'), view: new Uint8Array(buffer, 1), buffer};
  o.self = o;
  return o;
};
const read = d => ({date: d.date instanceof Date && d.date.getTime(), map: d.map.get('k').has(1n),
                    re: String(d.re), error: d.error instanceof RangeError && d.error.message,
                    view: [...d.view].join(), shared: d.view.buffer === d.buffer, self: d.self === d});
const report = {};
let waiting = 5;
const done = () => { if (--waiting === 0) fetch('/report?' + encodeURIComponent(JSON.stringify(report))); };
onmessage = event => {
  if (event.data === 'ready') {
    const o = rich();
    o.blob = new Blob(['hi'], {type: 'text/plain'});
    o.file = new File(['f'], 'f.txt', {lastModified: 7});
    o.exception = new DOMException('m', 'AbortError');
    event.source.postMessage(o, '*', [o.buffer]);
    report.pageKeepsForFrame = o.buffer.byteLength;
    return;
  }
  const d = event.data;
  if ('frameKeeps' in d) { report.frameKeeps = d.frameKeeps; done(); return; }
  Promise.all([d.blob.text(), d.file.text()]).then(([blob, file]) => {
    report.frame = Object.assign(read(d), {blob: d.blob instanceof Blob && d.blob.type + ':' + blob,
        file: d.file instanceof File && d.file.name + d.file.lastModified + file,
        exception: d.exception instanceof DOMException && d.exception.name});
    done();
  });
};
const worker = new Worker('/worker.js');
const o = rich();
worker.postMessage(o, [o.buffer]);
report.pageKeepsForWorker = o.buffer.byteLength;
worker.postMessage({blob: new Blob(['a blob there'])});
worker.onmessage = event => {
  const d = event.data;
  if ('workerKeeps' in d) report.workerKeeps = d.workerKeeps;
  else if ('messageerror' in d) report.workerHeard = 'messageerror ' + d.messageerror;
  else if ('workerBlob' in d) report.workerHeard = d.workerBlob;
  else report.worker = read(d);
  done();
};
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, StructuredDataCrossesToAFrameOfAnotherSiteAndAWorkerAndBack) {
  const std::string frame_page = kEchoFramePage;
  frame_server_.RegisterRequestHandler(base::BindRepeating(
      [](const std::string* page, const net::test_server::HttpRequest&)
          -> std::unique_ptr<net::test_server::HttpResponse> { return Html(*page); },
      &frame_page));
  std::string top_page;
  ServePage(&top_page, kEchoWorkerScript);
  ASSERT_TRUE(server_.Start());
  ASSERT_TRUE(frame_server_.Start());
  ASSERT_NE(url::Origin::Create(server_.base_url()), url::Origin::Create(frame_server_.base_url()));
  top_page = Replace(kRichPage, "%FRAME_URL%", frame_server_.GetURL("/frame").spec());
  Open(server_.GetURL("/"));
  const std::string reported = WaitForReport();
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  const char kRead[] =
      R"({"date": 5, "map": true, "re": "/x/gi", "error": "r", "view": "2,3", "shared": true,
          "self": true)";
  EXPECT_EQ(base::JSONReader::Read(std::string(R"({"pageKeepsForFrame": 0, "frameKeeps": 0,
              "pageKeepsForWorker": 0, "workerKeeps": 0,
              "workerHeard": "true a blob there",
              "frame": )") + kRead + R"(, "blob": "text/plain:hi", "file": "f.txt7f",
                        "exception": "AbortError"},
              "worker": )" + kRead + "}}"),
            base::JSONReader::Read(reported).value_or(base::Value(reported)));
}

// A worker's messages hold to the same bounds both ways: what is too large
// throws a DataCloneError where it is sent (also before the worker's script
// is in), and what fits arrives.
constexpr char kWorkerScript[] = R"(
let refused;
try { postMessage('w'.repeat(64 << 20)); refused = 'sent'; } catch (e) { refused = e.name; }
onmessage = event => postMessage({refused, echo: event.data});
)";
constexpr char kWorkerPage[] = R"(<html><body><script>
const worker = new Worker('/worker.js');
const attempt = f => { try { f(); return 'sent'; } catch (e) { return e.name; } };
const early = attempt(() => worker.postMessage('p'.repeat(64 << 20)));
worker.postMessage({fits: [1, 'two']});
worker.onmessage = event => fetch('/report?' + encodeURIComponent(JSON.stringify({
    early, late: attempt(() => worker.postMessage(new Array(200000).fill(1))),
    worker: event.data})));
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, AWorkersMessagesHoldToTheBoundsBothWays) {
  const std::string page = kWorkerPage;
  const std::string reported = LoadAndWaitForReport(&page, kWorkerScript);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({"early": "DataCloneError", "late": "DataCloneError",
                                       "worker": {"refused": "DataCloneError",
                                                  "echo": {"fits": [1, "two"]}}})")
                .value(),
            base::JSONReader::Read(reported).value_or(base::Value(reported)));
}

// A worker's timers: in order of their delays, with their arguments; a
// string compiles in the worker's global; a cleared one never runs; an
// interval repeats until cleared; a handler that throws does not stop the
// others.
constexpr char kWorkerTimersScript[] = R"js(
const log = [];
setTimeout((a, b) => log.push('late:' + a + b), 30, 'x', 2);
setTimeout(() => log.push('early'), 0);
const cleared = setTimeout(() => log.push('cleared'), 5);
clearTimeout(cleared);
setTimeout("log.push('string:' + typeof self)", 10);
setTimeout(() => { throw new Error('a bad handler'); }, 12);
let ticks = 0;
const interval = setInterval(() => { if (++ticks === 3) { clearInterval(interval); } }, 1);
setTimeout(() => postMessage({log, ticks, ids: typeof cleared}), 80);
)js";
constexpr char kWorkerTimersPage[] = R"(<html><body><script>
const worker = new Worker('/worker.js');
worker.onmessage = event => fetch('/report?' + encodeURIComponent(JSON.stringify(event.data)));
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, AWorkersTimersRunInTheOrderOfTheirDelays) {
  const std::string page = kWorkerTimersPage;
  const std::string reported = LoadAndWaitForReport(&page, kWorkerTimersScript);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({"log": ["early", "string:object", "late:x2"],
                                       "ticks": 3, "ids": "number"})")
                .value(),
            base::JSONReader::Read(reported).value_or(base::Value(reported)));
}

// A shared worker's port is the document's MessagePort of the connection:
// what the worker sends waits until the port is started (a listener alone
// does not start it), then comes in order, each a MessageEvent copied
// here; what the page posts before the worker runs reaches it in order;
// after close() nothing comes and posting does nothing.
constexpr char kPortEchoWorker[] = R"js(
onconnect = event => {
  const port = event.ports[0];
  port.postMessage('hello');
  port.onmessage = message => port.postMessage({echo: message.data});
};
)js";
constexpr char kSharedPortPage[] = R"(<html><body><script>
const worker = new SharedWorker('/worker.js', 'port');
const port = worker.port;
const heard = [];
let beforeStart = -1;
port.addEventListener('message', event => {
  heard.push([event.constructor.name, event.isTrusted, event.target === port,
              JSON.stringify(event.data)].join());
  if (heard.length < 3) { return; }
  port.close();
  port.postMessage('after close');
  setTimeout(() => fetch('/report?' + encodeURIComponent(JSON.stringify(
      {heard, beforeStart, isPort: port instanceof MessagePort}))), 100);
});
port.postMessage('one');
port.postMessage({two: [2]});
setTimeout(() => { beforeStart = heard.length; port.start(); }, 300);
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, ASharedWorkersPortIsAMessagePortThatWaitsToBeStarted) {
  const std::string page = kSharedPortPage;
  const std::string reported = LoadAndWaitForReport(&page, kPortEchoWorker);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({"heard": [
      "MessageEvent,true,true,\"hello\"",
      "MessageEvent,true,true,{\"echo\":\"one\"}",
      "MessageEvent,true,true,{\"echo\":{\"two\":[2]}}"],
      "beforeStart": 0, "isPort": true})")
                .value(),
            base::JSONReader::Read(reported).value_or(base::Value(reported)));
}

// A port the page never starts holds at most 1024 of the worker's
// messages: the rest are dropped, not kept. The worker floods the first
// connection's port, then says so on the second's (which comes after, in
// order).
constexpr char kFloodWorker[] = R"js(
let first = null;
onconnect = event => {
  if (!first) {
    first = event.ports[0];
    for (let i = 0; i < 1100; ++i) { first.postMessage(i); }
    return;
  }
  event.ports[0].postMessage('flooded');
};
)js";
constexpr char kFloodPage[] = R"(<html><body><script>
const flooded = new SharedWorker('/worker.js', 'flood');
let count = 0, last = -1;
flooded.port.addEventListener('message', event => { ++count; last = event.data; });
setTimeout(() => {
  const told = new SharedWorker('/worker.js', 'flood');
  told.port.onmessage = () => {
    flooded.port.start();
    setTimeout(() => fetch('/report?' + encodeURIComponent(JSON.stringify({count, last}))), 200);
  };
}, 100);
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, AnUnstartedSharedWorkerPortHoldsABoundedQueue) {
  const std::string page = kFloodPage;
  const std::string reported = LoadAndWaitForReport(&page, kFloodWorker);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({"count": 1024, "last": 1023})").value(),
            base::JSONReader::Read(reported).value_or(base::Value(reported)));
}

// A shared worker is one per script URL and name: two SharedWorkers of one
// name reach one worker (each by a port of its own, numbered in the order
// they connected), another name another worker; the scope hears its name
// and fetches a relative URL as its script's; a script of another origin
// is refused at once.
constexpr char kSharedWorkerScript[] = R"js(
'use strict';
let connections = 0;
const fetched = fetch('worker.js').then(response => response.status);
onconnect = event => {
  const port = event.ports[0];
  const number = ++connections;
  port.onmessage = message => fetched.then(status => port.postMessage(
      {echo: message.data, number, name: self.name, isPort: port instanceof MessagePort,
       source: event.source === port, postsOnItsOwn: typeof postMessage, status}));
};
)js";
constexpr char kSharedWorkerPage[] = R"(<html><body><script>
let refused;
try { new SharedWorker('http://other.test/worker.js'); refused = 'made'; }
catch (e) { refused = e.name; }
const ask = (worker, label) => new Promise(resolve => {
  worker.port.onmessage = event => resolve(event.data);
  worker.port.postMessage(label);
});
const one = new SharedWorker('/worker.js', 'one');
const again = new SharedWorker('/worker.js', {name: 'one'});
const two = new SharedWorker('/worker.js', 'two');
Promise.all([ask(one, 'a'), ask(again, 'b'), ask(two, 'c')]).then(answers => {
  const numbers = [answers[0].number, answers[1].number].sort();
  const two = answers[2].number;
  for (const answer of answers) { delete answer.number; }
  fetch('/report?' + encodeURIComponent(JSON.stringify(
      {answers, numbers, two, refused, tag: String(one)})));
});
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, SharedWorkersAreOnePerScriptAndName) {
  const std::string page = kSharedWorkerPage;
  const std::string reported = LoadAndWaitForReport(&page, kSharedWorkerScript);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({"answers": [
      {"echo": "a", "name": "one", "isPort": true, "source": true, "postsOnItsOwn": "undefined",
       "status": 200},
      {"echo": "b", "name": "one", "isPort": true, "source": true, "postsOnItsOwn": "undefined",
       "status": 200},
      {"echo": "c", "name": "two", "isPort": true, "source": true, "postsOnItsOwn": "undefined",
       "status": 200}],
      "numbers": [1, 2], "two": 1, "refused": "SecurityError",
      "tag": "[object SharedWorker]"})")
                .value(),
            base::JSONReader::Read(reported).value_or(base::Value(reported)));
}

// A worker made from a blob: URL fetches through its document's frame: a
// same-origin answer with its status, headers and body (read once, as text
// or JSON), another origin's answer only where that origin allows it, a
// custom header to another origin not at all, and a URL that is not http
// refused; the server saw exactly the requests that went out.
TEST_F(CrossDocumentMessagingTest, ABlobWorkersFetchGoesOutThroughItsDocument) {
  std::mutex lock;
  std::vector<std::string> seen;
  frame_server_.RegisterRequestHandler(base::BindRepeating(
      [](std::mutex* lock, std::vector<std::string>* seen,
         const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        {
          std::lock_guard<std::mutex> hold(*lock);
          seen->push_back(request.method_string + " " + request.relative_url);
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("application/json");
        if (request.relative_url == "/open") {
          response->AddCustomHeader("Access-Control-Allow-Origin", "*");
        }
        response->set_content("{\"from\": \"" + request.relative_url + "\"}");
        return response;
      },
      &lock, &seen));
  ASSERT_TRUE(frame_server_.Start());
  const std::string other = frame_server_.GetURL("/").spec();
  const std::string page = R"(<html><body><script>
const worker = new Worker(URL.createObjectURL(new Blob([`
  const other = ')" + other + R"(';
  const attempt = p => p.then(r => r, e => e.name);
  (async () => {
    const own = await fetch('${location.origin}/own.txt', {method: 'POST', body: 'sent',
                                                       headers: {'X-Mine': 'yes'}});
    const text = await own.text();
    const again = await attempt(own.text());
    const open = await fetch(other + 'open').then(r => r.json());
    postMessage({status: own.status, ok: own.ok, type: own.headers.get('content-type'),
                 starts: text.slice(0, 6), again, open: open.from,
                 closed: await attempt(fetch(other + 'closed')),
                 custom: await attempt(fetch(other + 'custom', {headers: {'X-Mine': 'yes'}})),
                 file: await attempt(fetch('file:///etc/passwd'))});
  })();
`], {type: 'text/javascript'})));
worker.onmessage = event => fetch('/report?' + encodeURIComponent(JSON.stringify(event.data)));
worker.onerror = event => fetch('/report?' + encodeURIComponent(JSON.stringify({error: event.message || String(event)})));
</script></body></html>)";
  const std::string reported = LoadAndWaitForReport(&page);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({"status": 200, "ok": true, "type": "text/html",
                                       "starts": "<html>", "again": "TypeError",
                                       "open": "/open", "closed": "TypeError",
                                       "custom": "TypeError", "file": "TypeError"})")
                .value(),
            base::JSONReader::Read(reported).value_or(base::Value(reported)));
  // The other origin saw the two simple requests and nothing else.
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(seen, (std::vector<std::string>{"GET /open", "GET /closed"}));
}

// Each worker is a thread with an engine of its own, so a document holds a
// bounded number: past it a new worker is refused at once (a blob worker's
// constructor throws, a fetched one fires its error event), and one ended
// makes room for the next.
constexpr char kTooManyWorkersPage[] = R"(<html><body><script>
const script = URL.createObjectURL(new Blob(['onmessage = e => postMessage(e.data)'],
                                            {type: 'text/javascript'}));
const made = [];
let refused = 0, message = '';
for (let i = 0; i < 40; ++i) {
  try { made.push(new Worker(script)); }
  catch (e) { ++refused; message = e.name + ': ' + e.message; }
}
const fetched = new Promise(resolve => {
  const late = new Worker('/worker.js');
  late.onerror = event => resolve('error: ' + event.message);
  late.onmessage = () => resolve('ran');
  late.postMessage('x');
});
fetched.then(late => {
  made.pop().terminate();
  const next = new Worker(script);
  next.onmessage = event => fetch('/report?' + encodeURIComponent(JSON.stringify(
      {made: made.length + 1, refused, message, late, after: event.data})));
  next.postMessage('room again');
});
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, ADocumentsWorkersAreBounded) {
  const std::string page = kTooManyWorkersPage;
  const std::string reported = LoadAndWaitForReport(&page, "onmessage = e => postMessage(e.data)");
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({"made": 16, "refused": 24,
      "message": "TypeError: Failed to construct 'Worker': the document has too many workers.",
      "late": "error: Failed to construct 'Worker': the document has too many workers.",
      "after": "room again"})")
                .value(),
            base::JSONReader::Read(reported).value_or(base::Value(reported)));
}

// Ending a worker in the middle of a script that would run out its whole
// budget: terminate() stops that script and returns, and the page's own
// script goes on (it used to wait for the worker's budget, which outlasts
// the page's, so the page's script was stopped inside terminate()).
constexpr char kTerminateASpinningWorkerPage[] = R"(<html><body><script>
const worker = new Worker(URL.createObjectURL(new Blob([
    'onmessage = () => { postMessage("spinning"); for (;;) {} }'], {type: 'text/javascript'})));
worker.onmessage = () => {
  const until = Date.now() + 300;
  while (Date.now() < until) {}
  worker.terminate();
  const next = new Worker(URL.createObjectURL(new Blob(['onmessage = e => postMessage(e.data)'],
                                                       {type: 'text/javascript'})));
  next.onmessage = event => fetch('/report?' + encodeURIComponent(JSON.stringify(event.data)));
  next.postMessage({after: 'terminate'});
};
worker.postMessage('spin');
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, TerminatingABusyWorkerLetsThePagesScriptGoOn) {
  const std::string page = kTerminateASpinningWorkerPage;
  const std::string reported = LoadAndWaitForReport(&page);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({"after": "terminate"})"), base::JSONReader::Read(reported));
}

// Documents that come from their own URL: empty frames, a srcdoc and data:
// frames, images, scripts and fetches. The frames say where they are and
// whose they are by writing to the page; the page reports, then tries to
// put a data: document at the top of the tab (refused), where the user's
// own typed one shows.
constexpr char kLocalDocumentsPage[] = R"(<html><body>
<iframe></iframe><iframe src="about:blank"></iframe>
<iframe srcdoc="<script>parent.postMessage({kind: 'srcdoc', url: location.href}, '*')</script>"></iframe>
<iframe src="data:text/html,<script>parent.postMessage({kind: 'data', url: location.href}, '*')</script>"></iframe>
<script src="data:text/javascript,window.fromDataScript = 'ran'"></script>
<script>
const heard = {};
const image = new Image();
const imageLoaded = new Promise(resolve => { image.onload = () => resolve('load'); image.onerror = () => resolve('error'); });
image.src = 'data:image/gif;base64,R0lGODlhAQABAAAAACw=';
const broken = new Image();
const brokenLoaded = new Promise(resolve => { broken.onload = () => resolve('load'); broken.onerror = () => resolve('error'); });
broken.src = 'data:image/gif;base64,%%%';
window.onmessage = event => {
  heard[event.data.kind] = {url: event.data.url, origin: event.origin};
  if (Object.keys(heard).length < 2) { return; }
  Promise.all([fetch('data:text/plain;charset=utf-8,hello%20there').then(r => r.text()), imageLoaded,
               brokenLoaded]).then(([fetched, image, broken]) => {
    return fetch('/report?' + encodeURIComponent(JSON.stringify({heard, fetched, image, broken,
        frames: window.length, script: window.fromDataScript || 'not run'})));
  }).then(() => { location.href = 'data:text/html,<title>from the page</title>'; });
};
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, DocumentsOfTheirOwnURLLoadWhereBrowsersAllowThem) {
  const std::string page = kLocalDocumentsPage;
  ServePage(&page);
  ASSERT_TRUE(server_.Start());
  const std::string page_origin = url::Origin::Create(server_.base_url()).Serialize();
  Open(server_.GetURL("/"));
  const std::string reported = WaitForReport();
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  // The srcdoc is its page's own; the data: frame is of no site.
  EXPECT_EQ(base::JSONReader::Read(R"({"heard": {
        "srcdoc": {"url": "about:srcdoc", "origin": ")" + page_origin + R"("},
        "data": {"url": "data:text/html,<script>parent.postMessage({kind: 'data', url: location.href}, '*')</script>",
                 "origin": "null"}},
      "fetched": "hello there", "image": "load", "broken": "error", "frames": 4,
      "script": "ran"})"),
            base::JSONReader::Read(reported))
      << reported;
  // The page's own data: navigation of the tab is refused: it stays.
  task_environment_.RunUntilIdle();
  (void)base::test::RunUntil([] { return false; }, base::Milliseconds(300));
  EXPECT_EQ(server_.GetURL("/"), tab_->GetLastCommittedURL());
  // Typed, a data: document shows.
  tab_->GetController().LoadURL(GURL("data:text/html,<title>typed</title>"));
  EXPECT_TRUE(base::test::RunUntil([&] { return tab_->GetTitle() == u"typed"; },
                                   base::Seconds(10)))
      << tab_->GetLastCommittedURL().spec();
}

// A page's channels: a port handed over another channel (its queue goes
// with it), window.postMessage to itself in both of its forms, and
// structuredClone moving a buffer; the messages heard in the order sent.
constexpr char kChannelsPage[] = R"(<html><body><script>
const heard = [];
const done = () => fetch('/report?' + encodeURIComponent(JSON.stringify(heard)));
const a = new MessageChannel(), carrier = new MessageChannel();
a.port1.postMessage('queued before the hand-over');
carrier.port1.postMessage({port: a.port2, note: 'the port'}, [a.port2]);
carrier.port2.onmessage = event => {
  const port = event.data.port;
  heard.push({note: event.data.note, same: port === event.ports[0], isPort: port instanceof MessagePort,
              old: a.port2 === port});
  port.onmessage = e => {
    heard.push({onPort: e.data, ports: e.ports.length});
    if (e.data === 'after the hand-over') {
      const buffer = new ArrayBuffer(4);
      const copy = structuredClone({buffer}, {transfer: [buffer]});
      heard.push({moved: buffer.byteLength, copied: copy.buffer.byteLength});
      postMessage({form: 'options'}, {targetOrigin: '/'});
      postMessage({form: 'origin'}, location.origin, []);
    }
  };
  a.port1.postMessage('after the hand-over');
};
window.onmessage = event => {
  heard.push({window: event.data.form, origin: event.origin === location.origin,
              source: event.source === window});
  if (event.data.form === 'origin') done();
};
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, APortHandedOverAChannelKeepsItsQueueAndTheWindowPostsToItself) {
  const std::string page = kChannelsPage;
  const std::string reported = LoadAndWaitForReport(&page);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"([
      {"note": "the port", "same": true, "isPort": true, "old": false},
      {"onPort": "queued before the hand-over", "ports": 0},
      {"onPort": "after the hand-over", "ports": 0},
      {"moved": 0, "copied": 4},
      {"window": "options", "origin": true, "source": true},
      {"window": "origin", "origin": true, "source": true}])"),
            base::JSONReader::Read(reported))
      << reported;
}

// Ports moved in every postMessage's transfer list: a port to a port in one
// window, the window to its same-origin frame and back, the window to a
// dedicated worker and back, a worker to a worker through a port. The page
// (its frame is the same page at /frame) runs each case in turn and reports
// what each side heard; the moved port left behind is detached, the pair
// keeps its order across the move, and closing either end stops delivery.
constexpr char kPortTransfersPage[] = R"(<html><body><script>
const heardOn = port => new Promise(resolve => { port.onmessage = e => resolve(e); });
const describe = e => ({data: e.data, ports: e.ports.length, frozen: Object.isFrozen(e.ports),
                        origin: e.origin, source: e.source, trusted: e.isTrusted});
const run = f => { try { f(); return 'ok'; } catch (e) { return 'throw:' + e.name; } };
if (location.pathname === '/frame') {
  // The frame: answers on a port the parent sends, and sends one of its own.
  onmessage = e => {
    const port = e.ports[0];
    port.onmessage = m => port.postMessage('frame heard ' + m.data);
    const c = new MessageChannel();
    c.port1.onmessage = m => c.port1.postMessage('frame channel heard ' + m.data);
    parent.postMessage({op: 'from frame', port: c.port2}, '*', [c.port2]);
  };
} else {
  const results = {};
  const workerHeard = (worker, op) => new Promise(resolve => {
    worker.addEventListener('message', function listener(e) {
      if (e.data.op === op) { worker.removeEventListener('message', listener); resolve(e); }
    });
  });
  (async () => {
    // 1. Port to port in one window: what was posted before the move comes
    // first; the port left behind is detached.
    {
      const a = new MessageChannel(), carrier = new MessageChannel();
      a.port1.postMessage('before');
      carrier.port1.postMessage({port: a.port2}, [a.port2]);
      const e = await heardOn(carrier.port2);
      const moved = e.data.port;
      const heard = [];
      const done = new Promise(resolve => { moved.onmessage = m => { heard.push(m.data); if (heard.length === 2) resolve(); }; });
      a.port1.postMessage('after');
      await done;
      results.portToPort = {same: moved === e.ports[0], isPort: moved instanceof MessagePort,
                            old: moved === a.port2, frozen: Object.isFrozen(e.ports), heard,
                            oldPosts: run(() => a.port2.postMessage('lost')),
                            again: run(() => carrier.port1.postMessage(0, [a.port2])),
                            twice: run(() => { const c = new MessageChannel(); carrier.port1.postMessage(0, [c.port1, c.port1]); })};
    }
    // 2. The window to its frame, and the frame's port to the window.
    {
      const frame = document.createElement('iframe');
      const loaded = new Promise(resolve => { frame.onload = resolve; });
      frame.src = '/frame';
      document.body.appendChild(frame);
      await loaded;
      const c = new MessageChannel();
      c.port1.postMessage('queued for the frame');
      const fromFrame = new Promise(resolve => { window.onmessage = resolve; });
      frames[0].postMessage({op: 'take'}, '*', [c.port2]);
      const theirs = await fromFrame;
      const reply = await heardOn(c.port1);
      const their = theirs.ports[0];
      const channelReply = heardOn(their);
      their.postMessage('hello frame');
      results.frame = {reply: describe(reply), fromFrame: {op: theirs.data.op, same: theirs.data.port === their,
                       ports: theirs.ports.length, source: theirs.source === frames[0]},
                       channel: (await channelReply).data};
    }
    // 3. The window to a dedicated worker and back, and the worker's own
    // channel to the window.
    const worker = new Worker('/worker.js');
    {
      const c = new MessageChannel();
      c.port1.postMessage('queued for the worker');
      worker.postMessage({op: 'echo', port: c.port2}, [c.port2]);
      const first = await heardOn(c.port1);
      const made = workerHeard(worker, 'made');
      worker.postMessage({op: 'make'});
      const e = await made;
      const port = e.ports[0];
      const answer = heardOn(port);
      port.postMessage('hello worker channel');
      results.worker = {echo: describe(first), made: {same: e.data.port === port, isPort: port instanceof MessagePort,
                        frozen: Object.isFrozen(e.ports)}, channel: (await answer).data,
                        again: run(() => worker.postMessage(0, [c.port2])),
                        oldPosts: run(() => c.port2.postMessage('lost'))};
    }
    // 4. A worker to another worker, through the two ends of one channel.
    {
      const other = new Worker('/worker.js');
      const c = new MessageChannel();
      const heard = workerHeard(other, 'heard');
      other.postMessage({op: 'listen', port: c.port2, name: 'B'}, [c.port2]);
      worker.postMessage({op: 'speak', port: c.port1, name: 'A'}, [c.port1]);
      const e = await heard;
      results.workerToWorker = e.data;
      other.terminate();
    }
    // 5. Closing: the worker closes its end, then the window's posts go
    // nowhere; the window closes its end, then nothing the worker posts
    // arrives.
    {
      const c = new MessageChannel();
      const closed = workerHeard(worker, 'closed');
      worker.postMessage({op: 'close', port: c.port2}, [c.port2]);
      await closed;
      c.port1.postMessage('after its close');
      const count = workerHeard(worker, 'count');
      worker.postMessage({op: 'count'});
      const d = new MessageChannel();
      let heardAfterClose = 0;
      d.port1.onmessage = () => { ++heardAfterClose; };
      d.port1.close();
      const posted = workerHeard(worker, 'posted');
      worker.postMessage({op: 'post', port: d.port2}, [d.port2]);
      await posted;
      results.close = {workerHeard: (await count).data.heard, windowHeard: heardAfterClose};
    }
    // 6. A port nobody starts holds a bounded queue, its sender in a worker.
    {
      const c = new MessageChannel();
      const flooded = workerHeard(worker, 'flooded');
      worker.postMessage({op: 'flood', port: c.port2}, [c.port2]);
      results.flood = (await flooded).data;
    }
    worker.terminate();
    fetch('/report?' + encodeURIComponent(JSON.stringify(results)));
  })();
}
</script></body></html>)";

constexpr char kPortTransfersWorker[] = R"(
let closedPort = null, heardOnClosed = 0;
onmessage = e => {
  const d = e.data;
  if (d.op === 'echo') {
    const port = e.ports[0];
    port.onmessage = m => port.postMessage('worker heard ' + m.data);
  } else if (d.op === 'make') {
    const c = new MessageChannel();
    c.port1.onmessage = m => c.port1.postMessage('worker channel heard ' + m.data);
    postMessage({op: 'made', port: c.port2}, [c.port2]);
  } else if (d.op === 'speak') {
    d.port.postMessage('from ' + d.name);
  } else if (d.op === 'listen') {
    d.port.onmessage = m => postMessage({op: 'heard', data: m.data, by: d.name,
                                         isPort: d.port instanceof MessagePort});
  } else if (d.op === 'close') {
    closedPort = d.port;
    closedPort.onmessage = () => { ++heardOnClosed; };
    closedPort.close();
    postMessage({op: 'closed'});
  } else if (d.op === 'count') {
    postMessage({op: 'count', heard: heardOnClosed});
  } else if (d.op === 'post') {
    d.port.postMessage('to a closed end');
    postMessage({op: 'posted'});
  } else if (d.op === 'flood') {
    let i = 0;
    try { for (; i < 5000; ++i) d.port.postMessage(i); } catch (err) {
      postMessage({op: 'flooded', at: i, name: err.name});
    }
  }
};
)";

TEST_F(CrossDocumentMessagingTest, PortsMoveBetweenWindowsFramesAndWorkers) {
  const std::string page = kPortTransfersPage;
  const std::string reported = LoadAndWaitForReport(&page, kPortTransfersWorker);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(R"({
      "portToPort": {"same": true, "isPort": true, "old": false, "frozen": true,
                     "heard": ["before", "after"], "oldPosts": "ok",
                     "again": "throw:DataCloneError", "twice": "throw:DataCloneError"},
      "frame": {"reply": {"data": "frame heard queued for the frame", "ports": 0, "frozen": true,
                          "origin": "", "source": null, "trusted": true},
                "fromFrame": {"op": "from frame", "same": true, "ports": 1, "source": true},
                "channel": "frame channel heard hello frame"},
      "worker": {"echo": {"data": "worker heard queued for the worker", "ports": 0, "frozen": true,
                          "origin": "", "source": null, "trusted": true},
                 "made": {"same": true, "isPort": true, "frozen": true},
                 "channel": "worker channel heard hello worker channel",
                 "again": "throw:DataCloneError", "oldPosts": "ok"},
      "workerToWorker": {"op": "heard", "data": "from A", "by": "B", "isPort": true},
      "close": {"workerHeard": 0, "windowHeard": 0},
      "flood": {"op": "flooded", "at": 1024, "name": "QuotaExceededError"}})"),
            base::JSONReader::Read(reported))
      << reported;
}

// A page that never made a port hears one a worker sends (its ports are
// made as the message is read), and answers through it.
constexpr char kPortFromAWorkerPage[] = R"(<html><body><script>
const worker = new Worker('/worker.js');
worker.onmessage = e => {
  const port = e.ports[0];
  port.onmessage = m => fetch('/report?' + encodeURIComponent(JSON.stringify(
      {first: e.data, isPort: port instanceof MessagePort, answer: m.data})));
  port.postMessage('page');
};
</script></body></html>)";
constexpr char kChannelMakingWorker[] = R"(
const c = new MessageChannel();
c.port1.onmessage = e => c.port1.postMessage('worker heard ' + e.data);
postMessage('take this port', [c.port2]);
)";

TEST_F(CrossDocumentMessagingTest, APageThatMadeNoPortHearsOneFromAWorker) {
  const std::string page = kPortFromAWorkerPage;
  const std::string reported = LoadAndWaitForReport(&page, kChannelMakingWorker);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(
                R"({"first": "take this port", "isPort": true, "answer": "worker heard page"})"),
            base::JSONReader::Read(reported))
      << reported;
}

// Ports under the collector (gc() for testing) at its worst moments: a
// started port the page no longer holds still hears its channel, and a
// collection inside the getters a message's copy runs, and in the listener
// that takes a moved port, loses nothing.
constexpr char kPortsUnderTheCollectorPage[] = R"(<html><body><script>
const heard = [];
let sender = null;
(() => {
  const c = new MessageChannel();
  c.port2.onmessage = e => { heard.push('kept ' + e.data); if (e.data === 2) moveOne(); };
  sender = c.port1;
})();
gc();
sender.postMessage(1);
setTimeout(() => { gc(); sender.postMessage(2); }, 0);
function moveOne() {
  const a = new MessageChannel(), carrier = new MessageChannel();
  carrier.port2.onmessage = e => {
    gc();
    const port = e.data.port;
    heard.push('moved ' + (port === e.ports[0]) + ' ' + e.data.other);
    port.onmessage = m => {
      gc();
      heard.push('heard ' + m.data);
      fetch('/report?' + encodeURIComponent(JSON.stringify(heard)));
    };
    gc();
    a.port1.postMessage('after collections');
  };
  carrier.port1.postMessage({get port() { gc(); return a.port2; }, other: {toString() { gc(); return 'x'; }}.toString()},
                            [a.port2]);
}
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, PortsKeepTheirMessagesThroughCollections) {
  const bool had_command_line = base::CommandLine::InitializedForCurrentProcess();
  if (!had_command_line) {
    base::CommandLine::Init(0, nullptr);
  }
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  command_line->AppendSwitch(kExposeGcForTestingSwitch);
  const std::string page = kPortsUnderTheCollectorPage;
  const std::string reported = LoadAndWaitForReport(&page);
  command_line->RemoveSwitch(kExposeGcForTestingSwitch);
  if (!had_command_line) {
    base::CommandLine::Reset();
  }
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(
                R"(["kept 1", "kept 2", "moved true x", "heard after collections"])"),
            base::JSONReader::Read(reported))
      << reported;
}

// Every message the platform delivers to a page, from each of its peers
// (the window itself, a port, a real worker and shared worker, the loopback
// server's socket and event stream): a trusted MessageEvent whose origin,
// last event id, source and ports are those of its kind.
constexpr char kEveryMessagePage[] = R"(<html><body><script>
const seen = [];
const kinds = new Set(['window', 'port', 'worker', 'shared', 'socket', 'stream']);
const tagOf = o => Object.prototype.toString.call(o);
const heard = (kind, e) => {
  seen.push({kind, tag: tagOf(e), trusted: e.isTrusted, isMessageEvent: e instanceof MessageEvent,
             type: e.type, data: e.data, origin: e.origin, lastEventId: e.lastEventId,
             source: e.source === window ? 'window' : e.source === null ? null : tagOf(e.source),
             ports: e.ports.map(tagOf), frozen: Object.isFrozen(e.ports)});
  kinds.delete(kind);
  if (!kinds.size) {
    seen.sort((a, b) => a.kind < b.kind ? -1 : 1);
    fetch('/report?' + encodeURIComponent(JSON.stringify(seen)));
  }
};
addEventListener('message', e => heard('window', e));
postMessage('to myself', '*');
const channel = new MessageChannel(), carried = new MessageChannel();
channel.port2.onmessage = e => heard('port', e);
channel.port1.postMessage('through a port', [carried.port1]);
const worker = new Worker('/worker.js');
worker.onmessage = e => { worker.terminate(); heard('worker', e); };
worker.postMessage('hello');
const shared = new SharedWorker('/worker.js');
shared.port.onmessage = e => heard('shared', e);
shared.port.postMessage('hi');
const socket = new WebSocket('%SOCKET_URL%');
socket.onopen = () => socket.send('echo me');
socket.onmessage = e => { socket.close(); heard('socket', e); };
const stream = new EventSource('/stream');
stream.onmessage = e => { stream.close(); heard('stream', e); };
</script></body></html>)";

// Both a dedicated and a shared worker's script.
constexpr char kEchoWorker[] = R"(
onmessage = e => postMessage('worker heard ' + e.data);
onconnect = e => { const port = e.ports[0];
                   port.onmessage = m => port.postMessage('shared heard ' + m.data); };
)";

TEST_F(CrossDocumentMessagingTest, EveryMessageThePlatformDeliversIsATrustedMessageEvent) {
  network::test::LoopbackWebSocketServer sockets;
  ASSERT_TRUE(sockets.Start());
  const std::string page = Replace(kEveryMessagePage, "%SOCKET_URL%",
                                   sockets.GetURL("/echo").spec());
  const std::string reported = LoadAndWaitForReport(&page, kEchoWorker);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  const std::string page_origin = url::Origin::Create(server_.base_url()).Serialize();
  const std::string socket_origin = "ws://127.0.0.1:" +
                                    std::to_string(sockets.GetURL("/").EffectiveIntPort());
  const std::string expected = Replace(Replace(R"([
      {"kind": "port", "data": "through a port", "origin": "", "lastEventId": "", "source": null,
       "ports": ["[object MessagePort]"]},
      {"kind": "shared", "data": "shared heard hi", "origin": "", "lastEventId": "",
       "source": null, "ports": []},
      {"kind": "socket", "data": "echo me", "origin": "%SOCKET%", "lastEventId": "",
       "source": null, "ports": []},
      {"kind": "stream", "data": "one", "origin": "%PAGE%", "lastEventId": "7", "source": null,
       "ports": []},
      {"kind": "window", "data": "to myself", "origin": "%PAGE%", "lastEventId": "",
       "source": "window", "ports": []},
      {"kind": "worker", "data": "worker heard hello", "origin": "", "lastEventId": "",
       "source": null, "ports": []}])",
                                               "%PAGE%", page_origin),
                                       "%SOCKET%", socket_origin);
  std::optional<base::Value> want = base::JSONReader::Read(expected);
  ASSERT_TRUE(want);
  // What every one of them is, whatever its kind.
  for (base::Value& event : want->GetList()) {
    base::Value::Dict& fields = event.GetDict();
    fields.Set("tag", "[object MessageEvent]");
    fields.Set("trusted", true);
    fields.Set("isMessageEvent", true);
    fields.Set("type", "message");
    fields.Set("frozen", true);
  }
  EXPECT_EQ(*want, base::JSONReader::Read(reported)) << reported;
}

// A socket sends a blob as its bytes in a binary message (the echo comes
// back binary), a buffer's view as the bytes it views, and text as text.
TEST_F(CrossDocumentMessagingTest, ASocketSendsABlobAsItsBytes) {
  network::test::LoopbackWebSocketServer sockets;
  ASSERT_TRUE(sockets.Start());
  const std::string page = Replace(R"(<!DOCTYPE html><html><body><script>
const heard = [];
const socket = new WebSocket('%SOCKET_URL%');
socket.binaryType = 'arraybuffer';
socket.onopen = () => {
  socket.send(new Blob(['ab', new Uint8Array([0, 255])]));
  socket.send(new Uint8Array([1, 2, 3, 4]).subarray(1, 3));
  socket.send('text');
};
socket.onmessage = e => {
  heard.push(typeof e.data === 'string' ? 'text ' + e.data : 'binary ' + [...new Uint8Array(e.data)].join(','));
  if (heard.length === 3) { socket.close(); fetch('/report?' + encodeURIComponent(heard.join('|'))); }
};
</script></body></html>)",
                                   "%SOCKET_URL%", sockets.GetURL("/echo").spec());
  EXPECT_EQ(LoadAndWaitForReport(&page), "binary 97,98,0,255|binary 2,3|text text");
}

// The browser's events at a socket, an event stream, a worker and a shared
// worker (its script fails) reach each target's handler in its place among
// its listeners: after the one added before it, before the one added after
// it. A handler that is no object reads back null.
constexpr char kHandlerPlacesPage[] = R"(<!DOCTYPE html><html><body><script>
const heard = {socket: [], stream: [], worker: [], sharedError: []};
const watch = (target, type, list) => {
  target.addEventListener(type, () => list.push('first'));
  target['on' + type] = 5;
  list.push(String(target['on' + type]));
  target['on' + type] = e => list.push('handler ' + e.isTrusted + ' ' + (e.currentTarget === target));
  target.addEventListener(type, () => list.push('last'));
};
const socket = new WebSocket('%SOCKET_URL%');
watch(socket, 'message', heard.socket);
socket.onopen = () => socket.send('hi');
const stream = new EventSource('/stream');
watch(stream, 'message', heard.stream);
stream.addEventListener('message', () => stream.close());
const worker = new Worker('/worker.js');
watch(worker, 'message', heard.worker);
worker.postMessage('hello');
const shared = new SharedWorker('/not-a-script.js');
watch(shared, 'error', heard.sharedError);
const done = () => Object.values(heard).every(list => list.length >= 4);
const poll = setInterval(() => {
  if (!done()) return;
  clearInterval(poll);
  socket.close();
  worker.terminate();
  fetch('/report?' + encodeURIComponent(JSON.stringify(heard)));
}, 10);
</script></body></html>)";

TEST_F(CrossDocumentMessagingTest, ABrowserEventReachesTheHandlerInItsPlaceAmongTheListeners) {
  network::test::LoopbackWebSocketServer sockets;
  ASSERT_TRUE(sockets.Start());
  const std::string page = Replace(kHandlerPlacesPage, "%SOCKET_URL%",
                                   sockets.GetURL("/echo").spec());
  const std::string reported = LoadAndWaitForReport(&page, kEchoWorker);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  EXPECT_EQ(base::JSONReader::Read(Replace(
                R"({"socket": %IN_PLACE%, "stream": %IN_PLACE%, "worker": %IN_PLACE%,
                    "sharedError": %IN_PLACE%})",
                "%IN_PLACE%", R"(["null", "first", "handler true true", "last"])")),
            base::JSONReader::Read(reported))
      << reported;
}

// A server that floods a socket while the page is busy in its script: the
// browser stops reading the socket once the renderer has not taken a
// bounded number of bytes (the server's writes wait on the socket), and
// the flood goes on once the page takes its messages again.
TEST_F(CrossDocumentMessagingTest, ASocketFloodedWhileThePageIsBusyWaitsOnTheServer) {
  network::test::LoopbackWebSocketServer sockets;
  ASSERT_TRUE(sockets.Start());
  constexpr size_t kMessages = 300;
  const std::string page = Replace(Replace(R"(<!DOCTYPE html><html><body><script>
const socket = new WebSocket('%SOCKET_URL%');
socket.binaryType = 'arraybuffer';
let received = 0, bytes = 0;
socket.onmessage = e => {
  bytes += e.data.byteLength;
  if (++received !== %MESSAGES%) return;
  socket.close();
  fetch('/report?' + received + ' ' + bytes);
};
const end = Date.now() + 1800;
while (Date.now() < end) {}
</script></body></html>)",
                                           "%SOCKET_URL%", sockets.GetURL("/flood").spec()),
                                   "%MESSAGES%", std::to_string(kMessages));
  ServePage(&page);
  ASSERT_TRUE(server_.Start());
  Open(server_.GetURL("/"));
  // While the page is busy the flood stalls, once the renderer's share and
  // the connection's read-ahead are full: far from everything the server
  // would send (beyond them, a message being read and what the sockets'
  // buffers hold).
  size_t flooded = 0;
  base::TimeTicks changed = base::TimeTicks::Now();
  ASSERT_TRUE(base::test::RunUntil(
      [&] {
        const size_t now = sockets.flooded_bytes();
        if (now == 0 || now != flooded) {
          flooded = now;
          changed = base::TimeTicks::Now();
          return false;
        }
        return base::TimeTicks::Now() - changed > base::Milliseconds(300);
      },
      base::Seconds(60)));
  constexpr size_t kSize = network::test::LoopbackWebSocketServer::kFloodMessageSize;
  constexpr size_t kSocketBuffers = 24u << 20;
  EXPECT_LT(flooded, (8u << 20) + network::kMaxLoopbackReadAhead + kSize + kSocketBuffers);
  EXPECT_EQ(WaitForReport(), std::to_string(kMessages) + " " + std::to_string(kMessages * kSize));
}

// An event stream whose line never ends is cut at the bound of a body (the
// page hears an error and the source is closed), while an event under the
// bound, its line in many pieces, arrives whole and the stream goes on.
TEST_F(CrossDocumentMessagingTest, AnEventStreamsEndlessLineEndsInAnError) {
  constexpr size_t kBig = 6u << 20;
  server_.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        std::string body;
        if (request.relative_url == "/endless-line") {
          body = "data: " + std::string(12u << 20, 'x');
        } else if (request.relative_url == "/big-event") {
          body = "data: " + std::string(kBig, 'y') + "\r\n\r\ndata: after\n\n";
        } else {
          return nullptr;
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/event-stream");
        response->set_content(body);
        return response;
      }));
  const std::string page = R"(<!DOCTYPE html><html><body><script>
const heard = {};
const done = () => { if (Object.keys(heard).length === 2) fetch('/report?' + JSON.stringify(heard)); };
const endless = new EventSource('/endless-line');
endless.onmessage = () => { heard.endless = 'a message'; };
endless.onerror = () => { heard.endless = heard.endless || 'error ' + endless.readyState; done(); };
const big = new EventSource('/big-event');
const sizes = [];
big.onmessage = e => {
  sizes.push(e.data.length);
  if (sizes.length < 2) return;
  big.close();
  heard.big = sizes.join(' ');
  done();
};
</script></body></html>)";
  EXPECT_EQ(base::JSONReader::Read(LoadAndWaitForReport(&page)),
            base::JSONReader::Read(R"({"endless": "error 2", "big": ")" +
                                   std::to_string(kBig) + R"( 5"})"));
}

// An event stream is UTF-8 decoded: a byte that is no UTF-8 is U+FFFD,
// and its event arrives with the ones after it (it was lost).
TEST_F(CrossDocumentMessagingTest, AnEventStreamsBadBytesAreReplacementCharacters) {
  server_.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        if (request.relative_url != "/bad-bytes") {
          return nullptr;
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/event-stream");
        response->set_content("data: a\xff\xc3" "b\n\ndata: \xe2\x82\xac\n\n");
        return response;
      }));
  const std::string page = R"(<!DOCTYPE html><html><body><script>
const heard = [];
const source = new EventSource('/bad-bytes');
source.onmessage = e => {
  heard.push(Array.from(e.data, c => c.codePointAt(0).toString(16)).join(' '));
  if (heard.length === 2) { source.close(); fetch('/report?' + heard.join('|')); }
};
</script></body></html>)";
  EXPECT_EQ(LoadAndWaitForReport(&page), "61 fffd fffd 62|20ac");
}

// The members of idl/messaging.idl, through their generated glue: `this`
// checked, the arguments counted and converted as Web IDL says, and what
// cannot be copied or moved a DataCloneError.
TEST(WindowMessagingTest, TheGlueConvertsAndRefusesAsWebIdlSays) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const iterates = f => ({[Symbol.iterator]: f});"
      "const worker = () => new Worker(URL.createObjectURL(new Blob([''],"
      " {type: 'text/javascript'})));";
  const ExpressionCase kCases[] = {
      {"[structuredClone.length, postMessage.length].join()", "1,1"},
      {"run(() => structuredClone())", "throw:TypeError"},
      {"run(() => structuredClone.call({}, 1))", "throw:TypeError"},
      {"structuredClone({a: [1, new Date(0)]}).a[1].getTime()", "0"},
      {"run(() => structuredClone(() => 1))", "throw:DataCloneError"},
      {"run(() => structuredClone(document.body))", "throw:DataCloneError"},
      {"run(() => structuredClone(1, 5))", "throw:TypeError"},
      {"run(() => structuredClone(1, {transfer: 5}))", "throw:TypeError"},
      {"run(() => structuredClone(1, {transfer: [5]}))", "throw:TypeError"},
      {"run(() => structuredClone(1, {transfer: iterates(() => { throw new RangeError(); })}))",
       "throw:RangeError"},
      {"(() => { const b = new ArrayBuffer(8); const c = structuredClone(b, {transfer: [b]});"
       " return b.byteLength + ',' + c.byteLength; })()",
       "0,8"},
      {"run(() => { const b = new ArrayBuffer(8); structuredClone(b, {transfer: [b, b]}); })",
       "throw:DataCloneError"},
      // Ports: objects of their interface, made only by a channel.
      {"new MessageChannel().port1 instanceof MessagePort", "true"},
      {"Object.getPrototypeOf(MessagePort.prototype) === EventTarget.prototype", "true"},
      {"Object.prototype.toString.call(new MessageChannel().port2)", "[object MessagePort]"},
      {"run(() => new MessagePort())", "throw:TypeError"},
      {"run(() => MessageChannel())", "throw:TypeError"},
      {"run(() => MessagePort.prototype.postMessage.call({}, 1))", "throw:TypeError"},
      {"run(() => MessagePort.prototype.start.call(new EventTarget()))", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(MessageChannel.prototype, 'port1').get"
       ".call({}))",
       "throw:TypeError"},
      {"run(() => new MessageChannel().port1.postMessage())", "throw:TypeError"},
      {"run(() => new MessageChannel().port1.postMessage(() => 1))", "throw:DataCloneError"},
      {"run(() => new MessageChannel().port1.postMessage(1, 5))", "throw:TypeError"},
      {"run(() => new MessageChannel().port1.postMessage(1, {transfer: 5}))", "throw:TypeError"},
      {"run(() => new MessageChannel().port1.postMessage(1, [1]))", "throw:TypeError"},
      {"run(() => new MessageChannel().port1.postMessage(1, [new MessageChannel().port1]))",
       "undefined"},
      {"run(() => { const c = new MessageChannel(); c.port1.postMessage(1, [c.port1]); })",
       "throw:DataCloneError"},
      // A port that is not transferred is not copied; one transferred is
      // another object, and the first is gone.
      {"run(() => structuredClone(new MessageChannel().port1))", "throw:DataCloneError"},
      {"(() => { const c = new MessageChannel();"
       " const p = structuredClone(c.port1, {transfer: [c.port1]});"
       " return (p instanceof MessagePort) + ',' + (p !== c.port1); })()",
       "true,true"},
      {"run(() => { const c = new MessageChannel(); structuredClone(0, {transfer: [c.port1]});"
       " structuredClone(0, {transfer: [c.port1]}); })",
       "throw:DataCloneError"},
      {"run(() => structuredClone(0, {transfer: [new MessageChannel()]}))",
       "throw:DataCloneError"},
      // A port nobody starts holds a bounded queue.
      {"run(() => { const c = new MessageChannel();"
       " for (let i = 0; i < 5000; ++i) c.port1.postMessage(i); })",
       "throw:QuotaExceededError"},
      {"(() => { const c = new MessageChannel(), f = () => {}; c.port2.onmessage = f;"
       " c.port2.onmessage = 5; return c.port2.onmessage; })()",
       "null"},
      // window.postMessage: (message, targetOrigin, transfer) or (message,
      // options).
      {"run(() => postMessage())", "throw:TypeError"},
      {"run(() => postMessage.call({}, 1))", "throw:TypeError"},
      {"run(() => postMessage(1))", "undefined"},
      {"run(() => postMessage(1, null))", "undefined"},
      {"run(() => postMessage(1, 'not a url'))", "throw:SyntaxError"},
      {"run(() => postMessage(1, {targetOrigin: 'not a url'}))", "throw:SyntaxError"},
      {"run(() => postMessage(1, {targetOrigin: {toString() { throw new RangeError(); }}}))",
       "throw:RangeError"},
      {"run(() => postMessage(1, Symbol()))", "throw:TypeError"},
      {"run(() => postMessage(() => 1, '*'))", "throw:DataCloneError"},
      {"run(() => postMessage(new Date(0), '*'))", "undefined"},
      {"run(() => postMessage(document.body, '*'))", "throw:DataCloneError"},
      {"run(() => postMessage(new Headers(), '*'))", "throw:DataCloneError"},
      {"run(() => postMessage(1, '*', 5))", "throw:TypeError"},
      {"run(() => postMessage(1, {transfer: [5]}))", "throw:TypeError"},
      // A buffer moves with the message (detached here).
      {"(b => run(() => postMessage(b, '*', [b])) + b.byteLength)(new ArrayBuffer(1))",
       "undefined0"},
      {"run(() => { const b = new ArrayBuffer(1); postMessage(b, '*', [b, b]); })",
       "throw:DataCloneError"},
      // A port moves with the message; once moved it moves no more.
      {"run(() => postMessage(1, {transfer: [new MessageChannel().port1]}))", "undefined"},
      {"(p => run(() => postMessage(1, '*', [p])) + run(() => postMessage(1, '*', [p])))"
       "(new MessageChannel().port1)",
       "undefinedthrow:DataCloneError"},
      // A worker's postMessage: the same two forms; buffers and ports move.
      {"Worker.prototype.postMessage.length", "1"},
      {"run(() => worker().postMessage())", "throw:TypeError"},
      {"run(() => worker().postMessage(1, 5))", "throw:TypeError"},
      {"run(() => worker().postMessage(1, {transfer: [5]}))", "throw:TypeError"},
      {"(b => run(() => worker().postMessage(1, [b])) + b.byteLength)(new ArrayBuffer(1))",
       "undefined0"},
      {"run(() => worker().postMessage(1, [new MessageChannel().port1]))", "undefined"},
      {"(c => run(() => worker().postMessage(c.port1, [c.port1, c.port1])) + run(() => c.port1.start()))"
       "(new MessageChannel())",
       "throw:DataCloneErrorundefined"},
      {"run(() => worker().postMessage(Symbol()))", "throw:DataCloneError"},
      {"run(() => worker().postMessage(1, []))", "undefined"},
      {"run(() => worker().postMessage({a: 1}, {transfer: []}))", "undefined"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
