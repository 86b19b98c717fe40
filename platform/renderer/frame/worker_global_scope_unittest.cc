// A worker's global as its script meets it, through real workers: a page
// of a loopback origin starts one worker from a blob: URL and one from a
// script of its own origin, each runs the same table of expressions over
// its global's interfaces (brand checks, the prototype chain, Web IDL's
// conversions and refusals), then throws; the page reports what each
// worker answered and which errors its Worker objects heard.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/bind.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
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
#include "renderer/test/loopback_tab_test.h"
#include "renderer/test/library_site.h"
#include "url/gurl.h"

namespace content {
namespace {

// The worker: each row is an expression and what it gives ("ok:" and its
// string, or "throw:" and the error's name). Then a handled error (its
// onerror returns true), an unhandled one (its Worker hears it) and the
// worker's report.
constexpr char kProbeScript[] = R"js('use strict';
const run = f => { try { return 'ok:' + String(f()); } catch (e) { return 'throw:' + e.name; } };
const proto = Object.getPrototypeOf;
const own = name => Object.getOwnPropertyDescriptor(self, name);
const heard = [];
addEventListener('ping', e => heard.push('listener:' + e.eventPhase + ':' + e.isTrusted));
const cases = {
  'self instanceof WorkerGlobalScope': () => self instanceof WorkerGlobalScope,
  'self instanceof EventTarget': () => self instanceof EventTarget,
  'chain': () => [proto(self) === DedicatedWorkerGlobalScope.prototype,
                  proto(DedicatedWorkerGlobalScope.prototype) === WorkerGlobalScope.prototype,
                  proto(WorkerGlobalScope.prototype) === EventTarget.prototype,
                  proto(EventTarget.prototype) === Object.prototype,
                  proto(DedicatedWorkerGlobalScope) === WorkerGlobalScope].join(),
  'class string': () => Object.prototype.toString.call(self),
  'self === globalThis': () => self === globalThis,
  'members are the global own': () => ['postMessage', 'close', 'self', 'location', 'navigator',
      'onmessage', 'onerror', 'setTimeout', 'fetch', 'atob', 'structuredClone']
      .filter(name => own(name) === undefined).join('|') || 'all',
  'addEventListener is the prototype one': () =>
      own('addEventListener') === undefined && self.addEventListener === EventTarget.prototype.addEventListener,
  'no shared scope here': () => typeof SharedWorkerGlobalScope + ',' + typeof MessagePort + ',' +
      typeof MessageChannel,
  'new WorkerGlobalScope()': () => new WorkerGlobalScope(),
  'navigator class': () => Object.prototype.toString.call(navigator) + ',' + (navigator instanceof WorkerNavigator),
  'navigator members': () => [typeof navigator.userAgent, navigator.languages[0] === navigator.language,
                              Object.isFrozen(navigator.languages), navigator.hardwareConcurrency > 0].join(),
  'location class': () => Object.prototype.toString.call(location) + ',' + (location instanceof WorkerLocation),
  'location is its href': () => String(location) === location.href,
  'navigator getter on another object': () => own('navigator').get.call({}),
  'userAgent of a location': () => Object.getOwnPropertyDescriptor(WorkerNavigator.prototype, 'userAgent').get.call(location),
  'href of a navigator': () => Object.getOwnPropertyDescriptor(WorkerLocation.prototype, 'href').get.call(navigator),
  'postMessage of another object': () => postMessage.call({}, 1),
  'addEventListener of a plain object': () => EventTarget.prototype.addEventListener.call({}, 'x', null),
  'a bare call in strict code': () => { const clear = clearTimeout; return clear(0); },
  'postMessage()': () => postMessage(),
  'postMessage of too deep a message': () => { let deep = 0; for (let i = 0; i < 600; ++i) deep = [deep];
                                               return postMessage(deep); },
  'postMessage with a bad transfer list': () => postMessage(1, [1]),
  'postMessage with bad options': () => postMessage(1, {transfer: 5}),
  'setTimeout()': () => setTimeout(),
  'setTimeout with a symbol delay': () => setTimeout(() => {}, Symbol()),
  'setTimeout gives an id': () => typeof setTimeout(() => {}, 1e10),
  'atob of a bad string': () => atob('*'),
  'btoa past Latin-1': () => btoa('\u0100'),
  'btoa': () => btoa('hi'),
  'structuredClone()': () => structuredClone(),
  'structuredClone(a function)': () => structuredClone(() => 1),
  'structuredClone keeps a date': () => structuredClone(new Date(5)).getTime(),
  'fetch() rejects, not throws': () => fetch() instanceof Promise,
  'new Event()': () => new Event(),
  'Event without new': () => Event('x'),
  'new Event with a number init': () => new Event('x', 5),
  'event fields': () => { const e = new Event('x', {cancelable: true}); e.preventDefault();
                          return [e.type, e.cancelable, e.defaultPrevented, e.eventPhase, e.isTrusted, e.target].join(); },
  'error event fields': () => { const e = new ErrorEvent('error', {message: 'm', lineno: 7, error: 'x'});
                                return [e instanceof Event, e.message, e.lineno, e.colno, e.filename, e.error].join(); },
  'message event data': () => new MessageEvent('message', {data: 5}).data,
  'an inherited error member': () => { Object.prototype.error = 'page';
      try { return String(new ErrorEvent('e').error); } finally { delete Object.prototype.error; } },
  'dispatchEvent of a plain object': () => dispatchEvent({type: 'ping'}),
  'dispatchEvent': () => dispatchEvent(new Event('ping')) + ',' + heard.join(),
  'a subclass of Event': () => { class Ping extends Event {} const e = new Ping('ping');
                                 return (e instanceof Ping) + ',' + e.type; },
  'a plain EventTarget': () => { const t = new EventTarget(); let got = 0;
                                 t.addEventListener('x', () => ++got, {once: true});
                                 t.dispatchEvent(new Event('x')); t.dispatchEvent(new Event('x')); return got; },
  'a listener option signal': () => addEventListener('x', () => {}, {signal: null}),
  // (Compact: the report's URL is near the test server's bound.) The
  // code of one made, then one the scope threw is an Error of the
  // interface's prototype, its copy one too, and the getter checks `this`.
  'DOMException': () => { let e; try { atob('*'); } catch (thrown) { e = thrown; }
    const name = Object.getOwnPropertyDescriptor(DOMException.prototype, 'name').get;
    let refused; try { name.call({}); } catch (thrown) { refused = thrown.name; }
    return [new DOMException('m', 'SyntaxError').code, e instanceof DOMException && e instanceof Error,
            Object.getPrototypeOf(DOMException.prototype) === Error.prototype, name.call(e),
            structuredClone(e).code, refused].join(); },
};
const table = {};
for (const [name, f] of Object.entries(cases)) table[name] = run(f);
// A response's headers iterate as a pair iterator: sorted names, an
// iterator of their own prototype. (The same-origin worker's.)
const headersRead = location.protocol === 'blob:' ? Promise.resolve() : fetch('/worker.js').then(r => {
  const h = r.headers, it = h.entries(), seen = [];
  h.forEach((value, name, object) => seen.push(name + (object === h)));
  table['headers iteration'] = [
      h[Symbol.iterator] === Headers.prototype.entries, Object.prototype.toString.call(it),
      proto(proto(it)) === proto(proto([].keys())), [...h.keys()].join() === [...h.keys()].sort().join(),
      [...h].some(([name, value]) => name === 'content-type' && value === 'text/javascript'),
      seen.length === [...h.values()].length && seen.every(s => s.endsWith('true')),
      run(() => h.forEach(5)), run(() => proto(it).next.call({}))].join();
}, e => { table['headers iteration'] = 'rejected ' + e; });
const errors = [];
addEventListener('error', e => errors.push(['listener', e instanceof ErrorEvent, e.message,
                                            e.filename === location.href, e.lineno > 0, e.colno > 0,
                                            e.error instanceof Error].join()));
onerror = (message, filename, lineno, colno, error) => {
  errors.push(['onerror', message, typeof filename, typeof lineno, error && error.message].join());
  return String(message).includes('handled');
};
setTimeout(() => { throw new Error('handled'); }, 0);
setTimeout(() => { throw new Error('boom'); /* the unhandled one */ }, 0);
headersRead.then(() => setTimeout(() => postMessage({table, errors, location: {
  href: location.href, origin: location.origin, protocol: location.protocol, host: location.host,
  hostname: location.hostname, port: location.port, pathname: location.pathname,
  search: location.search, hash: location.hash}}), 20));
)js";

// Starts the two workers and reports what each answered and which errors
// its Worker heard (with what fields).
constexpr char kPage[] = R"(<html><body><script>
const results = {};
const start = (name, url) => new Promise(resolve => {
  const worker = new Worker(url);
  const errors = [];
  worker.onerror = e => errors.push({message: e.message, filename: e.filename, lineno: e.lineno,
                                     colno: e.colno});
  // Anything else the worker posted is kept too: none of its refused
  // posts may arrive.
  const stray = [];
  worker.onmessage = e => {
    if (!e.data || !e.data.table) { stray.push(e.data); return; }
    setTimeout(() => { results[name] = {answer: e.data, errors, stray}; resolve(); }, 50);
  };
});
fetch('/worker.js').then(r => r.text()).then(text => Promise.all([
  start('blob', URL.createObjectURL(new Blob([text], {type: 'text/javascript'}))),
  start('same origin', '/worker.js?q#h'),
])).then(() => fetch('/report?' + encodeURIComponent(JSON.stringify(results))));
</script></body></html>)";

// Only the first two tests go through LoadAndWaitForReport, since one page and one script are all
// they serve. The later tests need import tables, slow bodies and posted reports, so they register
// handlers of their own and call OpenAndWaitForReport themselves. In both cases the result travels
// the same way: the page sends JSON to /report, the handler gives that request to report_, and the
// test parses the string it gets back.
class WorkerGlobalScopeTest : public LoopbackTabTest {
 protected:

  // Serves `page` and the worker's `script` (at /worker.js), opens the
  // page and waits for its report (empty when none came in two minutes).
  std::string LoadAndWaitForReport(const char* page, const char* script) {
    // Registered before the page is opened, so that the first request already finds the handler.
    // EmbeddedTestServer runs handlers on its own thread while the test waits, which is why this
    // one does no more than hand over the report and build a response from its bound arguments.
    // page and script are bound as bare pointers; the callers pass constexpr arrays, which live as
    // long as the program.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](WorkerGlobalScopeTest* test, const char* page, const char* script,
           const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          // A BasicHttpResponse starts out as 200 OK, so the branches below only have to set a
          // type and a body.
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          // No return here: a report request goes on to the last branch and is answered with the
          // page's HTML. That is harmless because the page's fetch of /report is its last step and
          // ignores the reply.
          if (request.relative_url.starts_with("/report?")) {
            test->report_.Take(request);
          }
          // A prefix match, because the same script is asked for under two URLs: /worker.js, which
          // the page fetches to build its blob and the probe fetches for its headers, and
          // /worker.js?q, the worker's own load. The #h of that worker's URL is not sent to a
          // server at all.
          if (request.relative_url.starts_with("/worker.js")) {
            // The type is part of what is tested: the probe's headers iteration row looks for a
            // content-type of exactly text/javascript, so a charset added here would turn that
            // field false.
            response->set_content_type("text/javascript");
            response->set_content(script);
          } else {
            // Whatever is neither the worker's script nor handled earlier gets the page, which
            // covers the tab's own navigation without naming its path.
            response->set_content_type("text/html");
            response->set_content(page);
          }
          return response;
        },
        this, page, script));
    return OpenAndWaitForReport();
  }
};

// The 1-based line of the probe script's unhandled throw.
int BoomLine() {
  const std::string script = kProbeScript;
  // The line is worked out from the text so that rows can be added to the script without touching
  // the expectation. It relies on this exact text being in kProbeScript and standing first at the
  // unhandled throw; the handled error uses another message and so is not matched.
  const size_t at = script.find("throw new Error('boom')");
  int line = 1;
  // Counts the newlines before the match, starting from 1. With the match after two newlines the
  // result is 3, the line the throw stands on.
  for (size_t i = 0; i < at; ++i) {
    // The comparison adds 1 for a newline and 0 for any other character.
    line += script[i] == '\n';
  }
  return line;
}

// Both workers run the same script, so one table of expectations serves both, and a difference
// between a blob: worker and a same-origin one shows as a failure under that worker's trace. After
// the table come the checks that depend on events: the errors heard inside the worker, the
// messages and errors that reached the page, and the location, where the two workers are meant to
// differ.
TEST_F(WorkerGlobalScopeTest, AWorkersGlobalIsItsScopesInterfacesAsWebIdlSays) {
  const std::string reported = LoadAndWaitForReport(kPage, kProbeScript);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  // The page sends one object keyed by worker name, each entry holding answer (what the worker
  // posted), errors (what its Worker object heard) and stray (other messages). The raw text is
  // printed on failure, since a report that does not parse leaves nothing else to look at.
  std::optional<base::Value> parsed = base::JSONReader::Read(reported);
  ASSERT_TRUE(parsed && parsed->is_dict()) << reported;
  // Pairs a row of the script's cases table with the string its run helper gives for it. Rows are
  // looked up by name, so their order here is free, but a row renamed on one side only comes out
  // as "(none)".
  struct Row {
    // The key in cases, character for character; it is a label, and the code that runs is the
    // function beside it in the script.
    const char* expression;
    // "ok:" and the value as a string, or "throw:" and the error's name. Messages are left out, so
    // a reworded error does not fail a row.
    const char* outcome;
  };
  // Lists are joined with commas, and join writes null as nothing: event fields ends in a comma
  // because the target of an undispatched event is null, and error event fields has two commas
  // together because filename is empty. In the DOMException row 12 is the legacy code of
  // SyntaxError and 5 that of InvalidCharacterError, the second read from a structured clone. In
  // the dispatchEvent row 2 is the at-target phase, and false says that an event made by script is
  // not trusted.
  const Row kRows[] = {
      {"self instanceof WorkerGlobalScope", "ok:true"},
      {"self instanceof EventTarget", "ok:true"},
      {"chain", "ok:true,true,true,true,true"},
      {"class string", "ok:[object DedicatedWorkerGlobalScope]"},
      {"self === globalThis", "ok:true"},
      {"members are the global own", "ok:all"},
      {"addEventListener is the prototype one", "ok:true"},
      // A dedicated worker has no shared scope, but the window's ports.
      {"no shared scope here", "ok:undefined,function,function"},
      {"new WorkerGlobalScope()", "throw:TypeError"},
      {"navigator class", "ok:[object WorkerNavigator],true"},
      {"navigator members", "ok:string,true,true,true"},
      {"location class", "ok:[object WorkerLocation],true"},
      {"location is its href", "ok:true"},
      {"navigator getter on another object", "throw:TypeError"},
      {"userAgent of a location", "throw:TypeError"},
      {"href of a navigator", "throw:TypeError"},
      {"postMessage of another object", "throw:TypeError"},
      {"addEventListener of a plain object", "throw:TypeError"},
      {"a bare call in strict code", "ok:undefined"},
      {"postMessage()", "throw:TypeError"},
      {"postMessage of too deep a message", "throw:DataCloneError"},
      {"postMessage with a bad transfer list", "throw:TypeError"},
      {"postMessage with bad options", "throw:TypeError"},
      {"setTimeout()", "throw:TypeError"},
      {"setTimeout with a symbol delay", "throw:TypeError"},
      {"setTimeout gives an id", "ok:number"},
      {"atob of a bad string", "throw:InvalidCharacterError"},
      {"btoa past Latin-1", "throw:InvalidCharacterError"},
      {"btoa", "ok:aGk="},
      {"structuredClone()", "throw:TypeError"},
      {"structuredClone(a function)", "throw:DataCloneError"},
      {"structuredClone keeps a date", "ok:5"},
      {"fetch() rejects, not throws", "ok:true"},
      {"new Event()", "throw:TypeError"},
      {"Event without new", "throw:TypeError"},
      {"new Event with a number init", "throw:TypeError"},
      {"event fields", "ok:x,true,true,0,false,"},
      {"error event fields", "ok:true,m,7,0,,x"},
      {"message event data", "ok:5"},
      {"an inherited error member", "ok:null"},
      {"dispatchEvent of a plain object", "throw:TypeError"},
      {"dispatchEvent", "ok:true,listener:2:false"},
      {"a subclass of Event", "ok:true,ping"},
      {"a plain EventTarget", "ok:1"},
      {"a listener option signal", "throw:TypeError"},
      {"DOMException", "ok:12,true,true,InvalidCharacterError,5,TypeError"},
  };
  // A URL's spec for the root path ends in a slash, while location.origin has none.
  const std::string origin = server_.GetURL("/").spec();
  const std::string origin_text = origin.substr(0, origin.size() - 1);
  // The message as the ErrorEvent is expected to carry it: the error's name and message, with no
  // prefix such as "Uncaught". The same text is expected inside the worker and on the page.
  const std::string boom = "Error: boom";
  // These names are the keys the page passes to start(), and must match them exactly.
  for (const char* worker : {"blob", "same origin"}) {
    SCOPED_TRACE(worker);
    const base::Value::Dict* result = parsed->GetDict().FindDict(worker);
    // Asserted and not just expected, because the lookups below go through this pointer. The page
    // fills an entry only once that worker has posted its table.
    ASSERT_TRUE(result) << reported;
    // The dotted path steps from answer, the worker's posted message, to its table. It gives null
    // if either step is missing or is not a dictionary.
    const base::Value::Dict* table = result->FindDictByDottedPath("answer.table");
    ASSERT_TRUE(table) << reported;
    // The checks in the loop are EXPECTs, so one wrong row does not hide the rest, and the trace
    // names the expression that failed.
    for (const Row& row : kRows) {
      SCOPED_TRACE(row.expression);
      const std::string* outcome = table->FindString(row.expression);
      // A missing row reads as "(none)", which no expected outcome equals. The conditional yields
      // a std::string, so the comparison is by content and not by pointer.
      EXPECT_EQ(outcome ? *outcome : "(none)", row.outcome);
    }
    // worker is a const char*, so it is wrapped to compare text instead of addresses. The blob:
    // worker skips the fetch this row comes from, its headersRead resolving at once, and so has no
    // such row to check.
    if (std::string_view(worker) == "same origin") {
      const std::string* headers = table->FindString("headers iteration");
      // Eight fields in the order of the script's array. The first six are facts about the
      // iteration, the last two are refusals: forEach given a number, and the iterator's next
      // called on a plain object. If the worker's fetch failed, the row would read "rejected" and
      // the reason, and this comparison would show it.
      EXPECT_EQ(headers ? *headers : "(none)",
                "true,[object Headers Iterator],true,true,true,true,throw:TypeError,"
                "throw:TypeError");
    }
    // The scope heard both errors (its listener, then its onerror with
    // five arguments); the handled one never reached the page.
    const base::Value::List* errors = result->FindListByDottedPath("answer.errors");
    // The list was copied when the worker posted its report. That post is made from a timer set 20
    // ms ahead, after the two zero-delay timers that throw, so both errors are meant to be in it.
    ASSERT_TRUE(errors) << reported;
    // A List cannot be copied implicitly, so it is cloned into a Value to compare with the parsed
    // JSON in one go. Order counts: the timer for the handled error is set first, and for each
    // error the listener was added before onerror was assigned. The handled one is told apart by
    // onerror's return value, true only where the message contains "handled". The four trailing
    // trues of a listener entry are filename equal to the worker's href, line and column above
    // zero, and an Error as the error.
    EXPECT_EQ(base::Value(errors->Clone()),
              base::JSONReader::Read(R"([
                  "listener,true,Error: handled,true,true,true,true",
                  "onerror,Error: handled,string,number,handled",
                  "listener,true,Error: boom,true,true,true,true",
                  "onerror,Error: boom,string,number,boom"])")
                  .value());
    // The page puts every message without a table here.
    const base::Value::List* stray = result->FindList("stray");
    ASSERT_TRUE(stray) << reported;
    // The postMessage rows are all expected to throw, and a throw alone does not prove that
    // nothing was sent. If postMessage() had both thrown and posted, an entry would stand here.
    EXPECT_TRUE(stray->empty()) << reported;
    const base::Value::List* page_errors = result->FindList("errors");
    // Exactly one: the unhandled error. Two would mean that onerror returning true did not stop
    // the handled one from reaching the Worker object. The size is checked before the first
    // element is taken below.
    ASSERT_TRUE(page_errors && page_errors->size() == 1u) << reported;
    const base::Value::Dict& heard = (*page_errors)[0].GetDict();
    // A missing field falls back to an empty string, so it fails the comparison instead of
    // dereferencing null.
    EXPECT_EQ(heard.FindString("message") ? *heard.FindString("message") : "", boom);
    // Line numbers start at 1, so the fallback 0 for a missing field cannot pass.
    EXPECT_EQ(heard.FindInt("lineno").value_or(0), BoomLine());
    // The column is only required to be a real one; its exact value is not fixed here, and the
    // fallback 0 fails.
    EXPECT_GT(heard.FindInt("colno").value_or(0), 0);
    const base::Value::Dict* location = result->FindDictByDottedPath("answer.location");
    ASSERT_TRUE(location) << reported;
    // Checked for both workers: location.origin of the blob: worker is the origin of the page that
    // made the blob, although its host is empty.
    EXPECT_EQ(*location->FindString("origin"), origin_text);
    // The page must be told the worker's own URL as the error's source. For the same-origin worker
    // that includes the query and the fragment, since href does.
    EXPECT_EQ(heard.FindString("filename") ? *heard.FindString("filename") : "",
              *location->FindString("href"));
    if (std::string(worker) == "blob") {
      // A blob: URL is the scheme, the creator's origin, a slash and an identifier. The identifier
      // differs from run to run, so only the part before it is compared.
      EXPECT_TRUE(location->FindString("href")->starts_with("blob:" + origin_text + "/"));
      EXPECT_EQ(*location->FindString("protocol"), "blob:");
      // Everything after "blob:" is an opaque path to the URL parser, so the URL has no host of
      // its own even though an origin is written inside it.
      EXPECT_EQ(*location->FindString("host"), "");
    } else {
      // The fragment has to come from the URL given to the Worker constructor, because the request
      // the server saw did not carry it.
      EXPECT_EQ(*location->FindString("href"), server_.GetURL("/worker.js?q#h").spec());
      EXPECT_EQ(*location->FindString("protocol"), "http:");
      const GURL url = server_.GetURL("/");
      // host includes the port and hostname does not. The server's port is not the default for
      // http:, so it is expected to be written out.
      EXPECT_EQ(*location->FindString("host"), url.host() + ":" + url.port());
      EXPECT_EQ(*location->FindString("hostname"), url.host());
      // location.port is a string, so the server's numeric port is converted before comparing.
      EXPECT_EQ(*location->FindString("port"), base::NumberToString(server_.port()));
      EXPECT_EQ(*location->FindString("pathname"), "/worker.js");
      // search and hash keep their leading "?" and "#".
      EXPECT_EQ(*location->FindString("search"), "?q");
      EXPECT_EQ(*location->FindString("hash"), "#h");
    }
  }
}

// A shared worker's global: its own scope interface (and no dedicated
// one), its connections' ports as MessagePorts behind the same glue, and
// its connect event a trusted MessageEvent.
constexpr char kSharedScript[] = R"js('use strict';
const run = f => { try { return 'ok:' + String(f()); } catch (e) { return 'throw:' + e.name; } };
const proto = Object.getPrototypeOf;
onconnect = event => {
  const port = event.ports[0];
  const table = {
    'class string': run(() => Object.prototype.toString.call(self)),
    'chain': run(() => [proto(self) === SharedWorkerGlobalScope.prototype,
                        proto(SharedWorkerGlobalScope.prototype) === WorkerGlobalScope.prototype].join()),
    'no dedicated scope': run(() => typeof DedicatedWorkerGlobalScope + ',' + typeof self.postMessage),
    'connect event': run(() => [event instanceof MessageEvent, event.type, event.source === port,
                                event.ports.length, Object.isFrozen(event.ports), event.isTrusted].join()),
    'port': run(() => [port instanceof MessagePort, port instanceof EventTarget,
                       Object.prototype.toString.call(port)].join()),
    'name': run(() => self.name),
    'a port postMessage of the global': run(() => MessagePort.prototype.postMessage.call(self, 1)),
    'new MessagePort()': run(() => new MessagePort()),
  };
  port.onmessage = message => port.postMessage(
      {table, echo: message.data, isMessageEvent: message instanceof MessageEvent});
};
)js";
// The page posts 'hi' straight away, possibly before the worker has run; a port queues messages
// until it is started, and assigning onmessage starts it. The worker assigns its handler inside
// onconnect, after building the table, and answers with the table and the echoed message together.
// One reply thus shows both the scope's interfaces and a working port in each direction. The
// second constructor argument, 'one', is what the worker's name row reads back.
constexpr char kSharedPage[] = R"(<html><body><script>
const worker = new SharedWorker('/worker.js', 'one');
worker.port.onmessage = e => fetch('/report?' + encodeURIComponent(JSON.stringify(e.data)));
worker.port.postMessage('hi');
</script></body></html>)";

// There is one worker and one message, so the whole report is compared as a single value instead
// of row by row. The rows about the absent dedicated scope mirror the first test's row about the
// absent shared one.
TEST_F(WorkerGlobalScopeTest, ASharedWorkersGlobalIsItsOwnScopesWithPortsForItsConnections) {
  // The shared worker's script is served from the same /worker.js path as the dedicated ones.
  const std::string reported = LoadAndWaitForReport(kSharedPage, kSharedScript);
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  // If the report does not parse, the raw text takes its place, so the failure prints what came.
  // Dictionaries compare by content, so the order of keys does not matter. The expected text needs
  // the json delimiter because it contains a closing parenthesis followed by a quote, as in "new
  // MessagePort()", which would end a plain raw string. In the connect event row 1 is the number
  // of ports.
  EXPECT_EQ(base::JSONReader::Read(reported).value_or(base::Value(reported)),
            base::JSONReader::Read(R"json({"echo": "hi", "isMessageEvent": true, "table": {
                "class string": "ok:[object SharedWorkerGlobalScope]",
                "chain": "ok:true,true",
                "no dedicated scope": "ok:undefined,undefined",
                "connect event": "ok:true,connect,true,1,true,true",
                "port": "ok:true,true,[object MessagePort]",
                "name": "ok:one",
                "a port postMessage of the global": "throw:TypeError",
                "new MessagePort()": "throw:TypeError"}})json")
                .value());
}


// The window's URL, encodings, crypto, microtask queue, performance
// timeline, abort signals and blobs, as a worker's global has them: rows
// Node (a real peer with the same classes) answers too.
const std::vector<std::string> kSharedApiRows = {
    "new URL('b/../c?x=1#h', 'http://EXAMPLE.com:80/a/').href",
    "new URL('x')",
    "URL.canParse('http://[')",
    "new URL('http://h/p?a=1&b=2').searchParams.get('b')",
    "(() => { const u = new URL('http://h/?a=1'); u.searchParams.append('b', 'c d'); "
    "return u.href; })()",
    "(() => { const p = new URLSearchParams('a=1&b=2&a=3'); p.sort(); "
    "return p.toString() + ',' + p.getAll('a') + ',' + p.size; })()",
    "new URLSearchParams({x: '\u00e9', y: '&'}).toString()",
    "new URLSearchParams([['a']])",
    "JSON.stringify(new URL('https://u:p@h.test:8080/x').toJSON())",
    "new URL('http://h/').origin + ',' + new URL('http://h:80/').port",
    "new Request('http://h/', {method: 'POST', body: new URLSearchParams('a=1')})"
    ".headers.get('content-type')",
    "Array.from(new TextEncoder().encode('\u00e9\u20ac\\ud83d\\ude00\\ud800')).join()",
    "JSON.stringify(new TextEncoder().encodeInto('a\u20ac\\ud83d\\ude00', new Uint8Array(5)))",
    "new TextDecoder().decode(new Uint8Array([0xef, 0xbb, 0xbf, 0xe2, 0x82, 0xac]))",
    "new TextDecoder('latin1').encoding",
    "new TextDecoder('shift_jis').decode(new Uint8Array([0x82, 0xa0]))",
    "new TextDecoder('nope')",
    "new TextDecoder('utf-8', {fatal: true}).decode(new Uint8Array([255]))",
    "(() => { const d = new TextDecoder(); return d.decode(new Uint8Array([0xe2, 0x82]), "
    "{stream: true}) + '|' + d.decode(new Uint8Array([0xac])); })()",
    "new TextDecoder('utf-16le').decode(new Uint8Array([65, 0, 66]))",
    "crypto.getRandomValues(new Uint8Array(8)).length",
    "crypto.getRandomValues(new Float32Array(1))",
    "crypto.getRandomValues(new Uint8Array(65537))",
    "crypto.getRandomValues(new DataView(new ArrayBuffer(4)))",
    "Crypto.prototype.getRandomValues.call({}, new Uint8Array(1))",
    "crypto.randomUUID().length",
    "queueMicrotask(5)",
    "typeof queueMicrotask(() => {})",
    "typeof performance.now() + ',' + typeof performance.timeOrigin",
    "performance instanceof Performance",
    "(() => { performance.mark('a'); performance.mark('b', {detail: 5}); "
    "const m = performance.measure('ab', 'a', 'b'); return [m.entryType, m.name, m.duration >= 0, "
    "performance.getEntriesByType('mark').map(e => e.name + ':' + e.detail).join(' ')].join(); })()",
    "performance.measure('x', 'nope')",
    "new PerformanceMark('p', {detail: {n: 1}}).detail.n + new PerformanceMark('p').entryType",
    "performance.getEntriesByName('ab')[0] instanceof PerformanceMeasure",
    "(() => { performance.clearMarks('a'); return performance.getEntriesByType('mark').length; })()",
    "Math.abs(performance.timeOrigin + performance.now() - Date.now()) < 1000",
    // The timeline's observers: what the worker records comes to them.
    "new Promise(r => { const o = new PerformanceObserver(l => { o.disconnect(); "
    "r(l.getEntries().map(e => e.entryType + ':' + e.name).join()); }); "
    "o.observe({entryTypes: ['mark', 'measure']}); performance.mark('w1'); "
    "performance.measure('w2', 'w1'); })",
    "(() => { const o = new PerformanceObserver(() => {}); o.observe({type: 'mark'}); "
    "performance.mark('w3'); const taken = o.takeRecords().map(e => e.name).join(); "
    "o.disconnect(); return taken; })()",
    "new PerformanceObserver(() => {}).observe({})",
    "(() => { const c = new AbortController(); c.abort('why'); "
    "return [c.signal.aborted, c.signal.reason, c.signal instanceof EventTarget].join(); })()",
    "AbortSignal.abort().reason.name",
    "(() => { const c = new AbortController(); let heard = 0; "
    "c.signal.addEventListener('abort', () => ++heard); c.signal.onabort = () => ++heard; "
    "c.abort(); c.abort(); return heard; })()",
    "AbortSignal.any([new AbortController().signal, AbortSignal.abort(1)]).reason",
    "(() => { try { AbortSignal.abort('r').throwIfAborted(); } catch (e) { return e; } })()",
    "new Request('http://h/', {signal: AbortSignal.abort()}).signal.aborted",
    "new Request('http://h/', {signal: 5})",
    "(() => { const t = new EventTarget(), c = new AbortController(); let n = 0; "
    "t.addEventListener('x', () => ++n, {signal: c.signal}); t.dispatchEvent(new Event('x')); "
    "c.abort(); t.dispatchEvent(new Event('x')); "
    "t.addEventListener('x', () => ++n, {signal: c.signal}); t.dispatchEvent(new Event('x')); "
    "return n; })()",
    "new EventTarget().addEventListener('x', () => {}, {signal: 1})",
    // (Node's signal timers do not keep it running: a timer of the page's
    // does.)
    "new Promise(r => { const s = AbortSignal.timeout(5); s.onabort = () => r(s.reason.name); "
    "setTimeout(() => {}, 100); })",
    "fetch('http://127.0.0.1:9/', {signal: AbortSignal.abort()})",
    "(() => { const c = new AbortController(); const p = fetch('http://127.0.0.1:9/', "
    "{signal: c.signal}); c.abort(); return p; })()",
    "new Blob(['a', new Uint8Array([98]), 'é']).size",
    "new Blob(['x'], {type: 'Text/Plain'}).type",
    "new Blob(['abcdef']).slice(1, -1).text()",
    "(() => { const f = new File(['x'], 'f.txt', {lastModified: 5}); "
    "return [f.name, f.lastModified, f instanceof Blob, f.size].join(); })()",
    "new Blob(['hi']).arrayBuffer().then(b => new Uint8Array(b).join())",
    "new Response(new Blob(['q'], {type: 'a/b'})).headers.get('content-type')",
    "new Response(new Blob(['q'])).text()",
    "new Response('zz').blob().then(b => b.size + ',' + (b instanceof Blob))",
    "new Blob('x')",
    "Object.prototype.toString.call(new File([], 'n'))",
    // FormData: a list of strings and Files.
    "(() => { const f = new FormData(); f.append('a', '1'); f.append('b', new Blob(['xy'])); "
    "f.append('c', new File(['z'], 'z.txt'), 'renamed.txt'); f.set('a', '2'); f.append('a', 3); "
    "return [...f].map(([k, v]) => k + '=' + (typeof v === 'string' ? v : v.name + ':' + v.size))"
    ".join() + '|' + f.getAll('a') + '|' + f.has('c') + '|' + f.get('none'); })()",
    "(() => { const f = new FormData(); f.append('x', 'y'); f.delete('x'); return [...f.keys()].length; })()",
    "new FormData(5)",
    "new FormData().append('a', 'b', 'c')",
    "Object.prototype.toString.call(new FormData())",
    "new Response('a=1&b=%C3%A9', {headers: {'content-type': 'application/x-www-form-urlencoded'}})"
    ".formData().then(f => f.get('b') + ',' + (f instanceof FormData))",
    // MessageChannel: a message in order, a port sent through a port (both
    // closed after, so Node ends).
    "new Promise(r => { const c = new MessageChannel(), seen = []; c.port2.onmessage = e => { "
    "seen.push(e.data.n + ':' + e.ports.length); if (seen.length === 2) { r(seen.join()); "
    "c.port1.close(); c.port2.close(); } }; c.port1.postMessage({n: 1}); c.port1.postMessage({n: 2}); })",
    "new Promise(r => { const a = new MessageChannel(), b = new MessageChannel(); "
    "a.port2.onmessage = e => { const p = e.ports[0]; p.onmessage = m => { "
    "r([m.data, p === e.data, p instanceof MessagePort].join()); "
    "[a.port1, a.port2, b.port1, p].forEach(x => x.close()); }; }; "
    "b.port1.postMessage('queued first'); a.port1.postMessage(b.port2, [b.port2]); })",
    "(() => { const c = new MessageChannel(); try { c.port1.postMessage(0, [c.port1]); } "
    "finally { c.port1.close(); } })()",
    "(() => { const c = new MessageChannel(); structuredClone(0, {transfer: [c.port1]}); "
    "try { structuredClone(0, {transfer: [c.port1]}); } finally { c.port2.close(); } })()",
    "(() => { const c = new MessageChannel(); const p = structuredClone(c.port1, {transfer: [c.port1]}); "
    "const same = p === c.port1; p.close(); c.port2.close(); return same; })()",
};

// The worker: the shared rows (as fetch_reference.mjs runs them), then a
// table of its own (importScripts, the global's crypto), then the order
// of its microtasks and what its error listener heard of one that threw.
constexpr char kImportingScript[] = R"js(
const run = f => { try { return 'ok:' + String(f()); } catch (e) { return 'throw:' + e.name; } };
// As fetch_reference.mjs runs them: a promise is waited for.
const sharedDone = (async () => {
  const outcomes = [];
  for (const source of rows) {
    let value;
    try { value = (0, eval)(source); } catch (e) { outcomes.push('throw:' + e.name); continue; }
    outcomes.push(value instanceof Promise ? await value.then(v => 'ok ' + v, e => e.name)
                                           : String(value));
  }
  return outcomes;
})();
const named = f => () => { self.order = []; let name = 'none';
                           try { f(); } catch (e) { name = e.name; } return name + ':' + self.order.join(); };
const cases = {
  'crypto': () => [crypto === self.crypto, crypto instanceof Crypto, Object.prototype.toString.call(crypto),
                   Object.getPrototypeOf(crypto) === Crypto.prototype].join(),
  'new Crypto()': () => new Crypto(),
  'randomUUID of another object': () => Crypto.prototype.randomUUID.call({}),
  'randomUUID': () => /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/.test(crypto.randomUUID()),
  'FileReaderSync': () => { const r = new FileReaderSync(), b = new Blob(['h\u00e9'], {type: 'text/plain'});
                            return [r.readAsText(b), r.readAsBinaryString(b).length,
                                    new Uint8Array(r.readAsArrayBuffer(b)).join(), r.readAsDataURL(b),
                                    r.readAsText(new Blob([new Uint8Array([0xe9])]), 'latin1')].join('|'); },
  'FileReaderSync of another object': () => new FileReaderSync().readAsText({}),
  'URL objects': () => [new URL('http://a/') instanceof URL,
                        Object.getPrototypeOf(new URL('http://a/?q').searchParams) === URLSearchParams.prototype,
                        Object.prototype.toString.call(new URLSearchParams())].join(),
  'importScripts()': () => importScripts(),
  'in order': named(() => importScripts('/imports/a.js', 'imports/b.js')),
  'each URL converted': named(() => importScripts({toString: () => '/imports/a.js'})),
  'every URL resolved first': named(() => importScripts('/imports/a.js', 'http://[')),
  'a missing script': named(() => importScripts('/imports/missing.js')),
  'a script served as text': named(() => importScripts('/imports/plain.txt')),
  'stops at a failure': named(() => importScripts('/imports/a.js', '/imports/missing.js', '/imports/b.js')),
  'what a script throws': () => { try { importScripts('/imports/throws.js'); } catch (e) { return e.message; } },
  'a script that does not parse': () => importScripts('/imports/broken.js'),
  'its globals': () => { importScripts('/imports/a.js'); return typeof fromA + ',' + fromA(); },
  'origin': () => [self.origin === location.origin, typeof origin].join(),
  // Of the loopback origin, which is potentially trustworthy.
  'secure context': () => [isSecureContext, self.isSecureContext, typeof isSecureContext,
                           typeof Object.getOwnPropertyDescriptor(self, 'isSecureContext').get].join(),
  // data: scripts, their type checked as a fetched one's.
  'a data: script': named(() => importScripts('data:text/javascript,self.order.push(%22data%22)')),
  'a data: script in base64': named(() => importScripts(
      'data:application/javascript;base64,' + btoa('self.order.push("b64")'))),
  'a data: script of another type': named(() => importScripts('data:text/plain,self.order.push(1)')),
  'a data: URL that does not decode': named(() => importScripts('data:text/javascript;base64,@@')),
  'a library': () => { importScripts('/lib/mustache/mustache.min.js', '/lib/marked/lib/marked.umd.js');
                       return Mustache.render('{{a}} & {{b}}', {a: 1, b: '<x>'}) + '|' +
                              marked.parse('# Hi *there*'); },
};
const table = {};
for (const [name, f] of Object.entries(cases)) table[name] = run(f);
const timeline = [];
addEventListener('error', e => { timeline.push('error ' + e.message); e.preventDefault(); });
setTimeout(() => timeline.push('timeout'), 0);
queueMicrotask(() => timeline.push('micro 1'));
queueMicrotask(() => { throw new Error('from a microtask'); });
queueMicrotask(() => timeline.push('micro 2'));
timeline.push('sync');
// A read's events, in their order, each a trusted ProgressEvent.
const readerDone = new Promise(resolve => {
  const r = new FileReader(), seen = [];
  r.onloadstart = e => seen.push('loadstart:' + e.isTrusted);
  r.addEventListener('progress', e => seen.push('progress:' + e.loaded + '/' + e.total + ':' +
                                                (e instanceof ProgressEvent)));
  r.onload = () => seen.push('load:' + r.result + ':' + r.readyState);
  r.onloadend = () => resolve(seen.join(' '));
  r.readAsText(new Blob(['h\u00e9']));
  seen.push('reading:' + r.readyState);
});
// The answer comes as its headers do, its body as it arrives: the fetch
// settles well before the body's end (the server waits a second between
// its two chunks).
const streamDone = fetch('/dribble').then(async r => {
  const at = Date.now();
  const text = await r.text();
  // A body the script cancels ends its load; the next fetch is served.
  const cancelled = await fetch('/dribble').then(r => r.body.cancel()).then(() => 'cancelled');
  const next = await fetch('/imports/a.js').then(r => r.status);
  return [text, Date.now() - at >= 500, cancelled, next].join('|');
}, e => 'rejected ' + e.name);
// A blob crosses to the page as the window's do.
Promise.all([sharedDone, readerDone, streamDone]).then(([shared, reader, stream]) => setTimeout(() => postMessage({
    shared, table, timeline, reader, stream,
    blob: new File(['from the worker'], 'w.txt', {type: 'text/plain'})}), 20));
)js";

// A module worker has no importScripts; a blob: worker imports from its
// document's origin.
constexpr char kModuleScript[] = R"js(
try { importScripts('/imports/a.js'); postMessage('imported'); } catch (e) { postMessage(e.name); }
)js";

// Each worker's answer is the first thing heard from it, a message or an error, so a worker that
// fails gives "error ..." in the report instead of leaving the page waiting. A File turns into an
// empty object under JSON.stringify, so the page reads the one it was sent and replaces it with
// its name, type and text before reporting. Reading the text is asynchronous, hence the await
// ahead of the final fetch.
constexpr char kImportingPage[] = R"(<html><body><script>
const results = {};
const answer = worker => new Promise(resolve => {
  worker.onmessage = e => resolve(e.data);
  worker.onerror = e => resolve('error ' + e.message);
});
const blob = new Blob(["importScripts('/imports/a.js'); postMessage(typeof fromA);"],
                      {type: 'text/javascript'});
Promise.all([answer(new Worker('/worker.js')),
             answer(new Worker('/module.js', {type: 'module'})),
             answer(new Worker(URL.createObjectURL(blob)))])
    .then(async ([classic, module, fromBlob]) => {
      const blob = classic.blob;
      classic.blob = blob instanceof File ? [blob.name, blob.type, await blob.text()].join() : String(blob);
      return [classic, module, fromBlob];
    })
    .then(([classic, module, fromBlob]) => fetch('/report', {method: 'POST',
        body: encodeURIComponent(JSON.stringify({classic, module, fromBlob}))}));
</script></body></html>)";

// Two sources of truth are used. The shared rows are compared with what Node answers for the same
// expressions, so there is no table of them to keep up by hand. What Node lacks or does
// differently, such as importScripts, FileReaderSync and the order of a worker's events, has its
// expected strings written out below.
TEST_F(WorkerGlobalScopeTest, AWorkerHasTheWindowsUrlEncodingsCryptoAndImportsScripts) {
  // Worked out before the browser is involved. The rows are not independent of each other: the
  // performance rows share one timeline. The row that makes marks a and b and the measure ab has
  // to run before the one that looks ab up, and after clearMarks('a') the count of marks is 1, the
  // remaining b. Moving or removing such a row changes later answers, on both sides alike.
  std::optional<base::Value::List> expected = NodeRowOutcomes("", kSharedApiRows);
  ASSERT_TRUE(expected) << "Node did not run (npm ci in platform/renderer/test/js)";
  // kImportingScript reads a variable named rows that it does not declare, so this line has to
  // come in front of it. A JSON array of strings is also a valid JavaScript literal, which lets
  // the rows be pasted in as they are, quotes and escapes taken care of. The worker then evaluates
  // them one at a time.
  const std::string worker_script = "const rows = " + RowsJson(kSharedApiRows) + ";\n" +
                                    kImportingScript;
  // The handler holds pointers to report_ and to the local worker_script, so both have to stay
  // alive and unchanged while the page is being served.
  server_.RegisterRequestHandler(base::BindRepeating(
      [](PageReport* report_to, const std::string* worker_script,
         const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        // Cuts off the query. Without a "?" find gives npos, and substr then keeps the whole
        // string.
        const std::string path = request.relative_url.substr(0, request.relative_url.find('?'));
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        // The default for every branch that does not set another type, which suits the scripts,
        // imports and libraries. The type matters: importScripts refuses a script that is not
        // served as JavaScript.
        response->set_content_type("text/javascript");
        // Static, so the lambda can use the table without capturing anything; base::BindRepeating
        // takes only captureless lambdas. The bodies leave traces in self.order, which the
        // worker's named helper empties before each case.
        static constexpr struct {
          const char* path;
          // a.js creates order if it is absent, because the blob: worker imports it without having
          // set one. b.js records typeof fromA, and "b:function" proves that a.js had already run
          // when b.js did. broken.js lacks a closing parenthesis, so it fails to parse and pushes
          // nothing.
          const char* body;
        } kImports[] = {
            {"/imports/a.js", "(self.order ||= []).push('a'); function fromA() { return 'a'; }"},
            {"/imports/b.js", "self.order.push('b:' + typeof fromA);"},
            {"/imports/throws.js", "throw new Error('thrown by the import');"},
            {"/imports/broken.js", "self.order.push('never'"},
        };
        if (path == "/report") {
          // Posted: the report is longer than a URL may be.
          net::test_server::HttpRequest report = request;
          // Rewrites the POST into the form a GET report has, with the body where the query would
          // be. The page has already passed the body through encodeURIComponent, as the other
          // pages do with their query, so Take sees the same kind of URL in either case.
          report.relative_url = "/report?" + request.content;
          report_to->Take(report);
          response->set_content_type("text/plain");
        } else if (path == "/worker.js") {
          // Served with the rows in front; kImportingScript alone would fail at its first use of
          // rows.
          response->set_content(*worker_script);
        } else if (path == "/dribble") {
          // A response of its own type, returned from here directly, because the headers have to
          // go out before the body is complete. The worker notes the time when its fetch settles
          // and again when the text is in.
          auto chunked = std::make_unique<net::test_server::ChunkedHttpResponse>();
          chunked->set_content_type("text/plain");
          chunked->AddChunk("first");
          chunked->AddChunk("second");
          // The worker requires at least 500 ms between headers and end of body, half of this
          // delay, which leaves room for a slow machine. If the fetch settled only once the whole
          // body was in, the measured gap would be near zero and the check would fail. The worker
          // asks for this path twice: once to read it to the end and once to cancel it.
          chunked->set_delay_between_chunks(base::Seconds(1));
          return chunked;
        } else if (path == "/module.js") {
          response->set_content(kModuleScript);
        } else if (path == "/imports/plain.txt") {
          // The body is a script that would run if it were let in and would push 'text'. Only the
          // type is wrong, so a NetworkError with an empty order shows that the type alone stopped
          // it. This branch has to stand before the general /imports/ one, which would answer 404
          // and give the same error for another reason.
          response->set_content_type("text/plain");
          response->set_content("self.order.push('text');");
        } else if (path.starts_with("/lib/") && path.find("..") == std::string::npos) {
          std::string body;
          // substr(5) removes "/lib/", so "/lib/mustache/mustache.min.js" becomes
          // "mustache/mustache.min.js" under the packages directory. A path containing ".." does
          // not get this far and falls through to the page.
          if (!base::ReadFileToString(ReferencePackages().Append(path.substr(5)), &body)) {
            // A library that is not on disk becomes a 404, so the import in the worker throws and
            // the library row shows the error's name instead of the rendered text.
            response->set_code(net::HTTP_NOT_FOUND);
          }
          response->set_content(body);
        } else if (path.starts_with("/imports/")) {
          // Starts as not found and is turned into OK only by a match in the table. That is how
          // /imports/missing.js gets its 404 without an entry of its own.
          response->set_code(net::HTTP_NOT_FOUND);
          for (const auto& script : kImports) {
            if (path == script.path) {
              response->set_code(net::HTTP_OK);
              response->set_content(script.body);
            }
          }
        } else {
          // Everything else, the tab's navigation included, is answered with the page.
          response->set_content_type("text/html");
          response->set_content(kImportingPage);
        }
        return response;
      },
      &report_, &worker_script));
  const std::string reported = OpenAndWaitForReport();
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  // The top level holds classic, module and fromBlob, one entry for each worker.
  std::optional<base::Value::Dict> parsed = base::JSONReader::ReadDict(reported);
  ASSERT_TRUE(parsed) << reported;
  // If the classic worker failed, its entry is an "error ..." string, this lookup gives null, and
  // the assertion below prints the report with that text in it.
  const base::Value::List* shared = parsed->FindListByDottedPath("classic.shared");
  // The two lists are walked by index, so their lengths have to agree first. The worker pushes one
  // outcome for each row, whether it returned, threw or gave a promise.
  ASSERT_TRUE(shared && shared->size() == kSharedApiRows.size()) << reported;
  for (size_t i = 0; i < kSharedApiRows.size(); ++i) {
    SCOPED_TRACE(kSharedApiRows[i]);
    // A plain value is compared as its string, a thrown error as "throw:" and its name, a settled
    // promise as "ok " and its value, and a rejected one as the bare name. For example, slicing
    // the blob 'abcdef' from 1 to -1 and reading its text gives "ok bcde". Both sides must use
    // this format for the strings to be equal.
    EXPECT_EQ((*shared)[i], (*expected)[i]);
  }
  const base::Value::Dict* table = parsed->FindDictByDottedPath("classic.table");
  ASSERT_TRUE(table) << reported;
  // The same pairing as in the first test, for the rows that are the worker's own.
  struct Row {
    const char* name;
    // Rows made with the script's named helper have a second part: the error's name or "none", a
    // colon, and then what the imports pushed into self.order. So "ok:NetworkError:a" means that
    // the call threw but a.js had run before it did.
    const char* outcome;
  };
  // Two rows that look alike differ in timing. With an unparsable URL second in the list, order
  // stays empty, because all URLs are resolved before any script runs; with a missing file second,
  // a.js has already run. In the FileReaderSync row 'hé' is three bytes in UTF-8, 104, 195 and
  // 169, hence the binary string's length of 3 and the base64 aMOp, while the single byte 0xE9
  // read as latin1 gives é.
  const Row kRows[] = {
      {"crypto", "ok:true,true,[object Crypto],true"},
      {"new Crypto()", "throw:TypeError"},
      {"randomUUID of another object", "throw:TypeError"},
      {"randomUUID", "ok:true"},
      {"FileReaderSync", "ok:hé|3|104,195,169|data:text/plain;base64,aMOp|é"},
      {"FileReaderSync of another object", "throw:TypeError"},
      {"URL objects", "ok:true,true,[object URLSearchParams]"},
      {"importScripts()", "ok:undefined"},
      {"in order", "ok:none:a,b:function"},
      {"each URL converted", "ok:none:a"},
      {"every URL resolved first", "ok:SyntaxError:"},
      {"a missing script", "ok:NetworkError:"},
      {"a script served as text", "ok:NetworkError:"},
      {"stops at a failure", "ok:NetworkError:a"},
      {"what a script throws", "ok:thrown by the import"},
      {"a script that does not parse", "throw:SyntaxError"},
      {"its globals", "ok:function,a"},
      {"origin", "ok:true,string"},
      {"secure context", "ok:true,true,boolean,function"},
      {"a data: script", "ok:none:data"},
      {"a data: script in base64", "ok:none:b64"},
      {"a data: script of another type", "ok:NetworkError:"},
      {"a data: URL that does not decode", "ok:NetworkError:"},
      // The libraries' own documented output (a template's text is its
      // own; a value is escaped).
      {"a library", "ok:1 & &lt;x&gt;|<h1>Hi <em>there</em></h1>\n"},
  };
  // As with the first table, a row the worker did not send reads as "(none)", and the remaining
  // rows are still checked.
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string* outcome = table->FindString(row.name);
    EXPECT_EQ(outcome ? *outcome : "(none)", row.outcome);
  }
  // Microtasks run after the script, in order, before the timer; the one
  // that threw was reported and the next still ran.
  const base::Value::List* timeline = parsed->FindListByDottedPath("classic.timeline");
  ASSERT_TRUE(timeline) << reported;
  // The worker's error listener calls preventDefault, and the test depends on it: otherwise the
  // error would go on to the Worker object, and the page, which takes the first message or error
  // as the answer, would report that in place of the results.
  EXPECT_EQ(base::Value(timeline->Clone()),
            base::JSONReader::Read(R"(["sync", "micro 1", "error Error: from a microtask",
                                       "micro 2", "timeout"])")
                .value());
  const std::string* stream = parsed->FindStringByDottedPath("classic.stream");
  // Four fields: the two chunks joined, whether the body's end came at least 500 ms after the
  // headers, the cancelled second fetch, and the status of a fetch made after it. The last shows
  // that a cancelled body does not block later loads.
  EXPECT_EQ(stream ? *stream : "(none)", "firstsecond|true|cancelled|200");
  const std::string* reader = parsed->FindStringByDottedPath("classic.reader");
  // "reading:1" comes first because readAsText returns before its events are fired; 1 is the
  // loading state and 2, seen in the load event, is done. The progress is 3/3 because it counts
  // bytes, and é takes two of them in UTF-8.
  EXPECT_EQ(reader ? *reader : "(none)",
            "reading:1 loadstart:true progress:3/3:true load:hé:2");
  const std::string* blob = parsed->FindStringByDottedPath("classic.blob");
  // Put together by the page from the File it received. Had the object arrived as something other
  // than a File, this would be its plain string form, such as "[object Object]".
  EXPECT_EQ(blob ? *blob : "(none)", "w.txt,text/plain,from the worker");
  const std::string* module = parsed->FindString("module");
  // The name of what importScripts threw; "imported" here would mean that the call was allowed in
  // a module worker.
  EXPECT_EQ(module ? *module : "(none)", "TypeError");
  const std::string* from_blob = parsed->FindString("fromBlob");
  // The blob's script names its import by path only, "/imports/a.js", so the answer "function"
  // shows that the path was resolved to the page's origin and that the imported function became a
  // global.
  EXPECT_EQ(from_blob ? *from_blob : "(none)", "function");
}


// Module workers: their script's imports, each module run once, with its
// own import.meta; a message posted before the graph is in waits for it;
// import() in module and classic workers; graphs that cannot load.
constexpr char kModuleWorkerPage[] = R"(<html><body><script>
const answer = (url, options, message) => new Promise(resolve => {
  const worker = new Worker(url, options);
  worker.onmessage = e => { resolve(e.data); worker.terminate(); };
  worker.onerror = e => { e.preventDefault(); resolve('error'); worker.terminate(); };
  if (message !== undefined) { worker.postMessage(message); }
});
const module = {type: 'module'};
Promise.all([
  answer('/mods/main.js', module, 'early'),
  answer('/mods/dynamic.js', module),
  answer('/mods/classic.js', {}),
  answer('/mods/missing-import.js', module),
  answer('/mods/bare.js', module),
  answer('/mods/broken-import.js', module),
  answer('/mods/throws.js', module),
  answer('/mods/as-text.js', module),
]).then(outcomes => fetch('/report?' + encodeURIComponent(JSON.stringify(outcomes))));
</script></body></html>)";

// Eight workers are started together, and their outcomes come back as an array in the order the
// page lists them, whichever finishes first. The first is sent 'early' right after it is created.
// Its main.js sets onmessage only once its imports are in, so an answer containing that word shows
// the message was held back and not lost.
TEST_F(WorkerGlobalScopeTest, AModuleWorkerRunsItsGraphAndThenHearsWhatWasPostedMeanwhile) {
  server_.RegisterRequestHandler(base::BindRepeating(
      [](PageReport* report_to, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        // The server's file system for this test. Imports name these paths absolutely or relative
        // to the importing module, and both forms of lib.js must lead to the same module.
        static constexpr struct {
          const char* path;
          // lib.js adds 1 to a counter on the global each time it is evaluated, so runs() would
          // give 2 if the two ways main.js imports it led to two modules. Bodies ending in
          // postMessage('ran') belong to graphs that must fail; that message arriving would show
          // that the module ran in spite of its broken import.
          const char* body;
        } kModules[] = {
            {"/mods/main.js",
             "import {twice, runs} from './lib.js';\n"
             "import * as again from '/mods/lib.js';\n"
             "import {later} from './deep/later.js';\n"
             "const heard = [];\n"
             "self.onmessage = e => {\n"
             "  let imported = 'none';\n"
             "  try { importScripts('/mods/lib.js'); } catch (error) { imported = error.name; }\n"
             "  postMessage([twice(21), runs(), again.twice === twice, later,\n"
             "               new URL(import.meta.url).pathname, e.data, imported, typeof window].join());\n"
             "};\n"},
            {"/mods/lib.js",
             "self.libRuns = (self.libRuns || 0) + 1;\n"
             "export const twice = n => n * 2;\n"
             "export const runs = () => self.libRuns;\n"},
            {"/mods/deep/later.js", "export const later = new URL(import.meta.url).pathname;\n"},
            {"/mods/dynamic.js",
             "const {twice} = await import('./lib.js');\n"
             "const failed = await import('./nowhere.js').then(() => 'loaded', e => e.name);\n"
             "postMessage(twice(4) + ',' + failed);\n"},
            {"/mods/classic.js",
             "import('/mods/lib.js').then(m => postMessage('classic ' + m.twice(5)),\n"
             "                              e => postMessage('classic ' + e.name));\n"},
            {"/mods/missing-import.js", "import './nowhere.js';\npostMessage('ran');\n"},
            {"/mods/bare.js", "import 'lodash';\npostMessage('ran');\n"},
            {"/mods/broken-import.js", "import './broken.js';\npostMessage('ran');\n"},
            {"/mods/broken.js", "export const = ;\n"},
            {"/mods/throws.js", "throw new Error('module threw');\n"},
            {"/mods/as-text.js", "import './text.js';\npostMessage('ran');\n"},
        };
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        // Compared without its query, because the report carries its whole text there.
        const std::string path = request.relative_url.substr(0, request.relative_url.find('?'));
        if (path == "/report") {
          // This report is short enough for a URL, so the request is passed on as it came, without
          // the rewriting the posted one needs.
          report_to->Take(request);
          return response;
        }
        // A valid module under the wrong type, so that only the type can be the reason for the
        // failure. It has to come before the /mods/ branch, which does not list this path and
        // would answer 404 instead.
        if (path == "/mods/text.js") {
          response->set_content_type("text/plain");
          response->set_content("export const x = 1;");
          return response;
        }
        if (path.starts_with("/mods/")) {
          // Not found unless the table has the path; /mods/nowhere.js depends on this. The bare
          // name 'lodash' does not reach the server, since it cannot be resolved to a URL.
          response->set_code(net::HTTP_NOT_FOUND);
          response->set_content_type("text/javascript");
          for (const auto& module : kModules) {
            if (path == module.path) {
              response->set_code(net::HTTP_OK);
              response->set_content(module.body);
            }
          }
          return response;
        }
        // The page itself, for any path outside /mods/ and the report.
        response->set_content_type("text/html");
        response->set_content(kModuleWorkerPage);
        return response;
      },
      &report_));
  const std::string reported = OpenAndWaitForReport();
  ASSERT_FALSE(reported.empty()) << "the page never reported";
  // The page sends a bare array here, so the top level is read as a list.
  std::optional<base::Value::List> outcomes = base::JSONReader::ReadList(reported);
  ASSERT_TRUE(outcomes) << reported;
  // In the order of the page's answer calls. The first string joins eight values: 42 is twice(21),
  // 1 the number of times lib.js ran, true that both imports share one function, then the two
  // modules' own paths from import.meta.url, the early message, the name of what importScripts
  // threw, and typeof window. Further down, 8 is twice(4) and 10 is twice(5).
  const char* const kExpected[] = {
      // Its module shared by two imports runs once; importScripts throws.
      "42,1,true,/mods/deep/later.js,/mods/main.js,early,TypeError,undefined",
      // Top-level await of import(); a missing one rejects.
      "8,TypeError",
      "classic 10",
      // A graph that cannot load (a missing module, a bare name, a module
      // that does not parse, one served as text) and a module that
      // throws: the worker's error, and nothing of it runs.
      "error",
      "error",
      "error",
      "error",
      "error",
  };
  // Checked first because the loop indexes both sequences together.
  ASSERT_EQ(outcomes->size(), std::size(kExpected)) << reported;
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    // Each element has to be a string equal to the expected one, so a null or an object in the
    // report fails as well. The index is printed because several expected values are the same
    // word, "error", and would not tell the workers apart.
    EXPECT_EQ((*outcomes)[i], base::Value(kExpected[i])) << i;
  }
}

}  // namespace
}  // namespace content
