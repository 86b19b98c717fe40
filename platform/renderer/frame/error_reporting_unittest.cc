// What a page's scripts leave uncaught, as the HTML standard reports it: an
// ErrorEvent at the window (message, filename, lineno, colno, error) whose
// onerror gets those five arguments, a true return or preventDefault()
// keeping it off the console, for classic scripts, timers, listeners,
// microtasks and module scripts; a promise rejected with no handler as an
// unhandledrejection PromiseRejectionEvent. The frame's load report counts
// them. One table of pages, each with what its listeners saw and what the
// console got.
#include <string>
#include <vector>

#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Every page starts with these listeners: each records what it saw in
// window.__log, as one line.
constexpr char kRecorders[] = R"(<script>
window.__log = [];
const note = (...parts) => __log.push(parts.map(String).join('|'));
window.onerror = function (message, filename, lineno, colno, error) {
  note('onerror', arguments.length, message, filename.replace(/^.*\//, ''), lineno, colno,
       error && error.message, this === window);
  return window.__onerrorReturns;
};
addEventListener('error', event => {
  note('error', event instanceof ErrorEvent, event.message, event.filename.replace(/^.*\//, ''),
       event.lineno, event.colno, event.error && event.error.message, event.cancelable,
       event.target === window);
  if (window.__preventError) { event.preventDefault(); }
});
addEventListener('unhandledrejection', event => {
  note('unhandledrejection', event instanceof PromiseRejectionEvent,
       event.reason && event.reason.message, event.promise instanceof Promise, event.cancelable);
  if (window.__preventRejection) { event.preventDefault(); }
});
</script>)";

// Holds no renderer of its own: each row of the table builds one inside the loop, so what a page
// sets, such as window.__onerrorReturns or a replaced window.onerror, cannot reach the next row.
class ErrorReportingTest : public testing::Test {
 protected:
  // A fixture member, so it is there before the test body makes its first renderer and goes after
  // the last one is destroyed.
  base::test::TaskEnvironment env_;
};

// Each row is one document, committed to a fresh renderer and judged three ways: the lines its
// listeners logged, the number of console errors, and the load report's count of uncaught errors.
// The three are separate on purpose, because a prevented error is still logged and counted but
// leaves the console empty.
TEST_F(ErrorReportingTest, UncaughtErrorsReachTheWindowAndTheConsoleAsTheStandardSays) {
  // The place a row expects depends on what was thrown. An Error or a DOMException made by the
  // page reports where it was constructed: in "throw new Error('boom')" the `new` is at column 7.
  // A value without a place of its own takes that of the statement or call reporting it, so "throw
  // 42" gives column 1 and reportError(undefined) column 40, where that call starts. An exception
  // thrown inside a native or platform function points at the page's call.
  const struct {
    // Shown when a row fails, and also compared at the end of the loop: the row called "a timer"
    // skips the counter check, so renaming it means changing that string too.
    const char* name;
    const char* page;  // after the recorders
    // An onerror line holds the argument count, message, last path segment of the filename, line,
    // column, the error's message and whether `this` was the window. The error line follows it
    // because the recorders set window.onerror before adding their listener. An error's message
    // prints as "undefined" when the thrown value has none, as for 42. In the row with a page's
    // own ErrorEvent the two lines differ: onerror gets the event's real message, "mine", while
    // the listener reads the shadowing property.
    const char* log;   // what the listeners saw, lines joined by "\n"
    // Errors from the load and from later tasks together. The row whose onerror throws expects 2,
    // the page's first error and the handler's own, though only the first one reaches a listener.
    int console_errors;
    // Counts errors whether or not the page kept them off the console: with onerror returning true
    // the row has 0 console errors and 1 uncaught. An error raised while another is being reported
    // is not counted again (2 and 1), and an ErrorEvent the page dispatches itself counts as
    // neither.
    int uncaught;
  } kCases[] = {
      {"a classic script",
       "<script>\nthrow new Error('boom');</script>",
       "onerror|5|Error: boom|page|2|7|boom|true\n"
       "error|true|Error: boom|page|2|7|boom|true|true",
       1, 1},
      {"onerror returning true keeps it off the console",
       "<script>window.__onerrorReturns = true;</script><script>null.x;</script>",
       "onerror|5|TypeError: null has no properties|page|1|1|null has no properties|true\n"
       "error|true|TypeError: null has no properties|page|1|1|null has no properties|true|true",
       0, 1},
      {"onerror returning false does not",
       "<script>window.__onerrorReturns = false;</script><script>throw new RangeError('r');</script>",
       "onerror|5|RangeError: r|page|1|7|r|true\nerror|true|RangeError: r|page|1|7|r|true|true",
       1, 1},
      {"a listener preventing the default keeps it off the console",
       "<script>window.__preventError = true;</script><script>throw new Error('quiet');</script>",
       "onerror|5|Error: quiet|page|1|7|quiet|true\nerror|true|Error: quiet|page|1|7|quiet|true|true",
       0, 1},
      {"a thrown value that is no Error",
       "<script>throw 42;</script>",
       "onerror|5|uncaught exception: 42|page|1|1|undefined|true\n"
       "error|true|uncaught exception: 42|page|1|1|undefined|true|true",
       1, 1},
      {"a DOMException a page made",
       "<script>\nthrow new DOMException('bad', 'SyntaxError');</script>",
       "onerror|5|SyntaxError: bad|page|2|7|bad|true\n"
       "error|true|SyntaxError: bad|page|2|7|bad|true|true",
       1, 1},
      {"a DOMException a native threw, at the page's call",
       "<script>\n  document.createElement('1');</script>",
       "onerror|5|InvalidCharacterError: Failed to execute 'createElement' on 'Document': '1' is not a valid element name.|page|2|12|"
       "Failed to execute 'createElement' on 'Document': '1' is not a valid element name.|true\n"
       "error|true|InvalidCharacterError: Failed to execute 'createElement' on 'Document': '1' is not a valid element name.|page|2|12|"
       "Failed to execute 'createElement' on 'Document': '1' is not a valid element name.|true|true",
       1, 1},
      {"a DOMException a platform script threw, at the page's call",
       "<script>\n\n    atob('*');</script>",
       "onerror|5|InvalidCharacterError: Failed to execute 'atob' on 'Window': The string to be decoded is not correctly encoded.|page|3|9|"
       "Failed to execute 'atob' on 'Window': The string to be decoded is not correctly encoded.|true\n"
       "error|true|InvalidCharacterError: Failed to execute 'atob' on 'Window': The string to be decoded is not correctly encoded.|page|3|9|"
       "Failed to execute 'atob' on 'Window': The string to be decoded is not correctly encoded.|true|true",
       1, 1},
      {"a promise rejected with a DOMException",
       "<script>Promise.reject(new DOMException('r', 'AbortError'));</script>",
       "unhandledrejection|true|r|true|true", 1, 1},
      {"a timer",
       "<script>setTimeout(() => { throw new Error('late'); }, 0);</script>",
       "onerror|5|Error: late|page|1|26|late|true\nerror|true|Error: late|page|1|26|late|true|true",
       1, 1},
      {"a listener, the next listener and the dispatching script still running",
       "<script>const b = document.createElement('button');"
       "b.addEventListener('click', () => { throw new Error('in listener'); });"
       "b.addEventListener('click', () => note('second listener'));"
       "b.click(); note('after dispatch');</script>",
       "onerror|5|Error: in listener|page|1|86|in listener|true\n"
       "error|true|Error: in listener|page|1|86|in listener|true|true\n"
       "second listener\nafter dispatch",
       1, 1},
      {"a listener of a file read, and the next listener",
       "<script>const r = new FileReader();"
       "r.onload = () => { throw new Error('in onload'); };"
       "r.addEventListener('load', e => note('next', e.target === r));"
       "r.readAsText(new Blob(['x']));</script>",
       "onerror|5|Error: in onload|page|1|53|in onload|true\n"
       "error|true|Error: in onload|page|1|53|in onload|true|true\n"
       "next|true",
       1, 1},
      {"reportError, where the script goes on after the call",
       "<script>\nreportError(new TypeError('told')); note('went on');</script>",
       "onerror|5|TypeError: told|page|2|13|told|true\n"
       "error|true|TypeError: told|page|2|13|told|true|true\nwent on",
       1, 1},
      {"a microtask",
       "<script>queueMicrotask(() => { throw new Error('micro'); }); note('queued');</script>",
       "queued\nonerror|5|Error: micro|page|1|30|micro|true\n"
       "error|true|Error: micro|page|1|30|micro|true|true",
       1, 1},
      {"a promise rejected with no handler",
       "<script>Promise.reject(new Error('rejected'));</script>",
       "unhandledrejection|true|rejected|true|true", 1, 1},
      {"an unhandled rejection the page handles",
       "<script>window.__preventRejection = true; Promise.reject(new Error('kept'));</script>",
       "unhandledrejection|true|kept|true|true", 0, 1},
      {"a rejection handled in the same task is no event",
       "<script>const p = Promise.reject(new Error('x')); p.catch(() => note('caught'));</script>",
       "caught", 0, 0},
      {"a module script",
       "<script type=module>\n\nthrow new Error('from a module');</script>",
       "onerror|5|Error: from a module|page|3|7|from a module|true\n"
       "error|true|Error: from a module|page|3|7|from a module|true|true",
       1, 1},
      {"a module script failing after an await is the module's error, not a rejection",
       "<script type=module>\nawait null;\nthrow new Error('after await');</script>",
       "onerror|5|Error: after await|page|3|7|after await|true\n"
       "error|true|Error: after await|page|3|7|after await|true|true",
       1, 1},
      {"an error thrown by onerror itself goes to the console alone",
       "<script>window.onerror = () => { throw new Error('in onerror'); };</script>"
       "<script>throw new Error('first');</script>",
       "error|true|Error: first|page|1|7|first|true|true", 2, 1},
      {"a caught error is no event", "<script>try { null.x; } catch (e) { note('caught'); }</script>",
       "caught", 0, 0},
      // reportError() reports what a page caught as if uncaught, there and
      // then: the error's own place, and the script goes on.
      {"an error handed to reportError",
       "<script>\nconst e = new TypeError('handed');\nreportError(e); note('went on', typeof "
       "reportError(undefined));</script>",
       "onerror|5|TypeError: handed|page|2|11|handed|true\n"
       "error|true|TypeError: handed|page|2|11|handed|true|true\n"
       "onerror|5|uncaught exception: undefined|page|3|40|undefined|true\n"
       "error|true|uncaught exception: undefined|page|3|40|undefined|true|true\n"
       "went on|undefined",
       2, 2},
      {"reportError given a DOMException, its default prevented",
       "<script>window.__preventError = true;"
       " reportError(new DOMException('gone', 'AbortError'));</script>",
       "onerror|5|AbortError: gone|page|1|43|gone|true\n"
       "error|true|AbortError: gone|page|1|43|gone|true|true",
       0, 1},
      {"reportError called by an error listener goes to the console alone",
       "<script>addEventListener('error', () => reportError(new Error('again')));"
       " reportError(new Error('once'));</script>",
       "onerror|5|Error: once|page|1|79|once|true\n"
       "error|true|Error: once|page|1|79|once|true|true",
       2, 1},
      {"a page's own ErrorEvent calls onerror with its fields, not what shadows them",
       "<script>const own = new ErrorEvent('error', {message: 'mine', filename: 'x.js', lineno: 4,"
       " colno: 5, error: new Error('inner')});"
       " Object.defineProperty(own, 'message', {value: 'shadowed'});"
       " note('dispatched', dispatchEvent(own));</script>",
       "onerror|5|mine|x.js|4|5|inner|true\n"
       "error|true|shadowed|x.js|4|5|inner|false|true\n"
       "dispatched|true",
       0, 0},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // Declared before the renderer made from it, so it is destroyed after it.
    script::ScriptBudget budget;
    SiteRenderer site(budget);
    // An ASSERT leaves the whole test, so the remaining rows do not run; the EXPECTs further down
    // let the loop go on to the next row.
    ASSERT_TRUE(site.started());
    // The recorders come before the row's markup so that their listeners are in place when its
    // first script runs.
    mojom::FrameLoadReportPtr report = site.Commit(
        std::string("<!DOCTYPE html><html><body>") + kRecorders + test.page + "</body></html>");
    ASSERT_TRUE(report);
    // The page's later tasks (timers, module jobs) have run once the log
    // stops growing; a few rounds of the renderer's tasks suffice.
    std::string log;
    // At most 50 rounds with 10 ms of sleep in each, about half a second for a row that never
    // matches; a matching row leaves at once.
    for (int attempt = 0; attempt < 50; ++attempt) {
      // The doubled backslash reaches the script as \n, so the lines are joined by the same line
      // break the table uses.
      log = site.EvaluateString("__log.join('\\n')");
      if (log == test.log) {
        break;
      }
      base::PlatformThread::Sleep(base::Milliseconds(10));
    }
    // Compared again after the loop, so that a row that ran out of rounds fails showing the last
    // log read.
    EXPECT_EQ(log, test.log);
    // Starts with what the load report already carried; the loop below adds what came afterwards,
    // such as the timer's error. Either list alone could fall short of the expected number.
    std::vector<std::string> console = report->console_errors;
    for (std::string& later : site.TakeConsoleErrors()) {
      console.push_back(std::move(later));
    }
    // Only the number of lines is checked; their text is gathered to explain a mismatch.
    std::string console_text;
    for (const std::string& line : console) {
      console_text += line + "\n";
    }
    EXPECT_EQ(static_cast<int>(console.size()), test.console_errors) << console_text;
    // The load report counts what was uncaught by the time the document
    // loaded (the timer's error comes later).
    if (std::string(test.name) != "a timer") {
      // Rows that fail in a microtask, a module or a file read are checked here too, so their
      // errors have to be counted before the report is made.
      EXPECT_EQ(report->counters["uncaught_errors"], test.uncaught);
    }
  }
}

}  // namespace
}  // namespace content
