#include "renderer/bindings/dom_world.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/string_escape.h"

#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/task_environment.h"
#include "base/test/run_until.h"
#include "gtest/gtest.h"
#include "renderer/dom/html_parser.h"
#include "url/gurl.h"

namespace script {
namespace {

constexpr char kPage[] = R"(<html><head></head><body>
  <div id="ad" class="ad box">ad</div>
  <p id="text">hello <b>world</b></p>
</body></html>)";

class DomWorldTest : public testing::Test {
 protected:
  void SetUp() override {
    isolate_ = ScriptIsolate::Create(ScriptBudget());
    ASSERT_TRUE(isolate_);
    document_ = dom::ParseHtmlDocument(kPage, "https://site.test/page?q=1");
    main_ = ScriptContext::Create(isolate_.get(), 0, "https://site.test");
    isolated_ = ScriptContext::Create(isolate_.get(), 4, "redoze://cosmetic_filters");
    ASSERT_TRUE(main_ && isolated_);
    ASSERT_TRUE(DomWorld::Install(main_.get(), document_.get(),
                                  base::SingleThreadTaskRunner::GetCurrentDefault()));
    ASSERT_TRUE(DomWorld::Install(isolated_.get(), document_.get(),
                                  base::SingleThreadTaskRunner::GetCurrentDefault()));
  }

  base::Value Run(ScriptContext* context, const char* script) {
    ScriptResult result = context->Execute(script, "test.js");
    EXPECT_TRUE(result.ok()) << script << ": " << (result.ok() ? "" : result.error->message);
    return std::move(result.value);
  }

  base::test::TaskEnvironment env_;
  std::unique_ptr<ScriptIsolate> isolate_;
  scoped_refptr<dom::Document> document_;
  std::unique_ptr<ScriptContext> main_;
  std::unique_ptr<ScriptContext> isolated_;
};

TEST_F(DomWorldTest, PageScriptsReadAndChangeTheDocument) {
  EXPECT_EQ(Run(main_.get(), "document.querySelector('#text b').textContent").GetString(),
            "world");
  EXPECT_EQ(Run(main_.get(), "document.getElementsByClassName('box').length").GetInt(), 1);
  EXPECT_EQ(Run(main_.get(), R"(
      const ad = document.getElementById('ad');
      ad.classList.add('seen');
      ad.classList.remove('box');
      [ad.className, ad.classList.contains('ad'), ad.getAttribute('class'),
       ad.tagName, document.readyState, location.hostname, location.search].join('|'))")
                .GetString(),
            "ad seen|true|ad seen|DIV|loading|site.test|?q=1");
  EXPECT_EQ(Run(main_.get(), R"(
      const made = document.createElement('section');
      made.appendChild(document.createTextNode('new'));
      made.style.display = 'flex';
      document.body.appendChild(made);
      [getComputedStyle(made).display, made.style.cssText, document.body.children.length,
       made.parentNode === document.body, made.isConnected].join('|'))")
                .GetString(),
            "flex|display: flex;|3|true|true");
  EXPECT_EQ(Run(main_.get(), "document.querySelector('#ad') === document.getElementById('ad')")
                .GetBool(),
            true);
  // Bad selectors and bad receivers throw, as pages expect.
  ScriptResult bad = main_->Execute("document.querySelector('div{')", "bad.js");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error->message.find("not a valid selector"), std::string::npos);
  ScriptResult illegal =
      main_->Execute("document.querySelector.call({}, 'div')", "illegal.js");
  ASSERT_FALSE(illegal.ok());
  EXPECT_NE(illegal.error->message.find("Illegal invocation"), std::string::npos);
}

TEST_F(DomWorldTest, AnIsolatedWorldSharesTheDocumentButNoObject) {
  Run(main_.get(), "var pageOnly = 1; document.getElementById('ad').marker = 'page';");
  EXPECT_EQ(Run(isolated_.get(), R"(
      const ad = document.getElementById('ad');
      [typeof pageOnly, typeof ad.marker, ad.textContent].join('|'))")
                .GetString(),
            "undefined|undefined|ad");
  Run(isolated_.get(), "document.getElementById('ad').setAttribute('data-seen', 'yes')");
  EXPECT_EQ(Run(main_.get(), "document.getElementById('ad').dataset === undefined && "
                             "document.getElementById('ad').getAttribute('data-seen')")
                .GetString(),
            "yes");
}

TEST_F(DomWorldTest, ConstructedSheetsHideThroughAdoptedStyleSheetsAndTakeOneRuleAtATime) {
  EXPECT_EQ(Run(isolated_.get(), R"(
      const sheet = new CSSStyleSheet();
      sheet.insertRule('.ad{display:none !important;}', 0);
      document.adoptedStyleSheets = [sheet, ...document.adoptedStyleSheets];
      let refused = 0;
      for (const text of ['.a{} body{display:none}', '.a}body{display:none', 'x']) {
        try { sheet.insertRule(text, 0); } catch (e) { refused++; }
      }
      [refused, sheet.rules.length, document.adoptedStyleSheets.includes(sheet)].join('|'))")
                .GetString(),
            "3|1|true");
  EXPECT_EQ(Run(main_.get(), "getComputedStyle(document.getElementById('ad')).display")
                .GetString(),
            "none");
  EXPECT_EQ(Run(main_.get(), "getComputedStyle(document.body).display").GetString(), "block");
  ASSERT_EQ(document_->adopted_style_sheets().size(), 1u);
  EXPECT_TRUE(document_->adopted_style_sheets()[0]->made_by_isolated_world());
}

// What a product script's world adopted is the document's, but not the
// page's to see or take out: the page's list holds its own sheets only,
// and setting it keeps the other world's where it stands.
TEST_F(DomWorldTest, APagesAdoptedSheetsLeaveAnIsolatedWorldsAlone) {
  Run(isolated_.get(), R"(
      const hide = new CSSStyleSheet();
      hide.replaceSync('.ad { display: none !important; }');
      document.adoptedStyleSheets = [hide];)");
  EXPECT_EQ(Run(main_.get(), R"(
      const mine = new CSSStyleSheet();
      mine.replaceSync('#ad { color: rgb(1, 2, 3); }');
      const before = document.adoptedStyleSheets.length;
      document.adoptedStyleSheets = [mine];
      [before, document.adoptedStyleSheets.length, getComputedStyle(document.getElementById('ad')).display,
       getComputedStyle(document.getElementById('ad')).color].join('|'))")
                .GetString(),
            "0|1|none|rgb(1, 2, 3)");
  EXPECT_EQ(Run(isolated_.get(), "document.adoptedStyleSheets.length").GetInt(), 2);
  EXPECT_EQ(
      Run(main_.get(), "document.adoptedStyleSheets = []; document.adoptedStyleSheets.length").GetInt(),
      0);
  ASSERT_EQ(document_->adopted_style_sheets().size(), 1u);
  EXPECT_TRUE(document_->adopted_style_sheets()[0]->made_by_isolated_world());
}

TEST_F(DomWorldTest, ObserversTimersAndEventsRunFromTheTaskQueue) {
  Run(main_.get(), R"(
      var log = [];
      new MutationObserver(records => {
        for (const r of records) log.push(r.type + ':' + (r.addedNodes[0] || {}).nodeName);
      }).observe(document.body, {childList: true, subtree: true});
      setTimeout(() => log.push('timer'), 0);
      document.addEventListener('DOMContentLoaded', e => log.push(e.type));
      document.body.appendChild(document.createElement('span'));)");
  // Mutation records come at the end of the script (its microtask
  // checkpoint); timers and events from the task queue.
  EXPECT_EQ(Run(main_.get(), "log.join(',')").GetString(), "childList:SPAN");
  base::RunLoop().RunUntilIdle();
  DomWorld::FromContext(main_.get())->DispatchEvent(document_.get(), "DOMContentLoaded");
  EXPECT_EQ(Run(main_.get(), "log.join(',')").GetString(),
            "childList:SPAN,timer,DOMContentLoaded");
}

// Extra arguments reach the callback; an interval repeats until it clears
// itself; an animation frame gets the time it runs at.
TEST_F(DomWorldTest, IntervalsRepeatUntilClearedAndTimersPassTheirArguments) {
  Run(main_.get(), R"(
      var log = [];
      setTimeout((a, b) => log.push('timeout:' + a + b), 0, 'x', 2);
      let runs = 0;
      const id = setInterval(sign => {
        log.push('interval' + sign + (++runs));
        if (runs === 3) clearInterval(id);
      }, 0, ':');
      requestAnimationFrame(time => log.push('frame:' + typeof time + ':' + (time >= 0)));
      const never = setInterval(() => log.push('cleared interval ran'), 1);
      clearInterval(never);)");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return Run(main_.get(), "log.length").GetInt() >= 5; }, base::Seconds(30)));
  // Long enough for a fourth run of an interval still going.
  base::RunLoop wait;
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, wait.QuitClosure(), base::Milliseconds(60));
  wait.Run();
  EXPECT_EQ(Run(main_.get(), "log.sort().join(',')").GetString(),
            "frame:number:true,interval:1,interval:2,interval:3,timeout:x2");
}

// A string handler runs as a script of the page when its timer fires (its
// declarations are the window's), an interval's each time; one that throws
// is reported and ends only itself; a handler that is no string converts
// as a DOMString (a symbol throws at once).
TEST_F(DomWorldTest, StringHandlersRunAsScriptsWhenTheirTimersFire) {
  Run(main_.get(), R"JS(
      var log = [], ticks = 0;
      const id = setTimeout("var declared = 'global'; log.push('string:' + typeof log)", 0);
      const interval = setInterval("if (++ticks === 2) clearInterval(interval); log.push('tick' + ticks)", 0);
      setTimeout("throw new Error('bad handler')", 0);
      setTimeout("log.push('after')", 1);
      setTimeout({toString() { return "log.push('object')"; }}, 0);
      try { setTimeout(Symbol(), 0); log.push('symbol taken'); } catch (e) { log.push(e.name); }
      log.push('id ' + (id > 0));)JS");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return Run(main_.get(), "log.length").GetInt() >= 7; }, base::Seconds(30)));
  EXPECT_EQ(Run(main_.get(), "log.sort().join(',') + ' ' + declared").GetString(),
            "TypeError,after,id true,object,string:object,tick1,tick2 global");
}

// location's navigations: a URL resolved against the document's base goes
// to the world's handler; one that differs only in its fragment stays in
// the document, whose URL takes it, and the window gets hashchange a task
// later (not at once), with the URLs before and after.
TEST_F(DomWorldTest, LocationNavigatesThroughItsWorldOrWithinTheDocument) {
  std::vector<std::pair<std::string, bool>> navigations;
  DomWorld::FromContext(main_.get())
      ->set_navigation_handler(base::BindRepeating(
          [](std::vector<std::pair<std::string, bool>>* out, const GURL& url, bool replace) {
            out->emplace_back(url.spec(), replace);
          },
          &navigations));
  Run(main_.get(), R"(
      var seen = [];
      addEventListener('hashchange', e => seen.push(e.oldURL + ' > ' + e.newURL, e.isTrusted));
      location.assign('/next');
      location.replace('other?x#y');
      location.hash = 'part';
      seen.push('sync ' + location.hash);)");
  EXPECT_EQ(Run(main_.get(), "document.URL").GetString(), "https://site.test/page?q=1#part");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(Run(main_.get(), "seen.join()").GetString(),
            "sync #part,https://site.test/page?q=1 > https://site.test/page?q=1#part,true");
  // Against the <base href> once there is one; the same fragment again is
  // no navigation at all.
  Run(main_.get(), R"(
      const base = document.createElement('base');
      base.href = 'https://cdn.test/dir/';
      document.head.appendChild(base);
      location.href = 'file.html';
      location.hash = '#part';
      location.search = '?z=2';)");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(Run(main_.get(), "seen.length").GetInt(), 3);
  const std::vector<std::pair<std::string, bool>> expected = {
      {"https://site.test/next", false},
      {"https://site.test/other?x#y", true},
      {"https://cdn.test/dir/file.html", false},
      {"https://site.test/page?z=2#part", false}};
  EXPECT_EQ(navigations, expected);
  // An isolated world's location reads the same document URL, and its own
  // navigations go nowhere without a handler.
  EXPECT_EQ(Run(isolated_.get(), "location.assign('/elsewhere'); location.hash").GetString(),
            "#part");
  EXPECT_EQ(navigations.size(), 4u);
}

// A generated interface's prototype makes its members when first used; a
// page must not be able to tell. Each first use, in a world of its own,
// leaves the prototype as it is in a world where the members were made
// before it (a walk of the prototype's keys first).
TEST_F(DomWorldTest, APrototypesMembersAreTheSameWhateverUsesThemFirst) {
  constexpr char kState[] = R"(
      JSON.stringify({
        first,
        keys: Object.getOwnPropertyNames(P),
        symbols: Object.getOwnPropertySymbols(P).map(String),
        id: JSON.stringify(Object.getOwnPropertyDescriptor(P, 'id')),
        idGetter: typeof (Object.getOwnPropertyDescriptor(P, 'id') || {}).get,
        enumerable: Object.keys(P).length,
        frozen: Object.isFrozen(P),
        constructor: P.constructor === Element,
        tag: Object.prototype.toString.call(P),
        made: typeof document.createElement('p').getAttribute,
      }))";
  const char* const kFirstUses[] = {
      "'id' in P",
      "P.hasOwnProperty('getAttribute')",
      "P.getAttribute",
      "delete P.id",
      "Object.defineProperty(P, 'id', {value: 5, configurable: true})",
      "try { P.id = 5; } catch (e) {}",
      "P.fresh = 1",
      "Object.freeze(P)",
      "Object.preventExtensions(P)",
      "Object.keys(P)",
      "Reflect.ownKeys(P)",
      "for (const key in P) {}",
      "Object.getOwnPropertyDescriptor(P, Symbol.toStringTag)",
      "Object.prototype.toString.call(P)",
      "P.constructor",
      "Object.setPrototypeOf(P, null)",
      "document.body.setAttribute('data-x', '1')",
      "document.createElement('p').id = 'q'",
      "class Mine extends Element {}; 'id' in Mine.prototype",
  };
  int world_id = 10;
  auto run_in_new_world = [&](const std::string& script) {
    std::unique_ptr<ScriptContext> world =
        ScriptContext::Create(isolate_.get(), ++world_id, "https://site.test");
    EXPECT_TRUE(world && DomWorld::Install(world.get(), document_.get(),
                                           base::SingleThreadTaskRunner::GetCurrentDefault()));
    ScriptResult result = world->Execute(script, "test.js");
    EXPECT_TRUE(result.ok()) << script << ": " << (result.ok() ? "" : result.error->message);
    return result.ok() && result.value.is_string() ? result.value.GetString() : std::string();
  };
  for (const char* first_use : kFirstUses) {
    SCOPED_TRACE(first_use);
    // What the first use answers is part of what must not differ.
    std::string quoted;
    base::EscapeJSONString(first_use, /*put_in_quotes=*/true, &quoted);
    const std::string use = "const P = Element.prototype; let first;\n"
                            "try { first = String(eval(" + quoted + ")); }\n"
                            "catch (e) { first = 'threw ' + e.name; }\n";
    const std::string lazily = run_in_new_world(use + kState);
    const std::string eagerly =
        run_in_new_world(std::string("Object.getOwnPropertyNames(Element.prototype);\n") + use +
                         kState);
    EXPECT_FALSE(lazily.empty());
    EXPECT_EQ(lazily, eagerly);
  }
  // The members come in the interface's order, its tag and interface object
  // after them, as when a prototype made them at once.
  EXPECT_EQ(Run(main_.get(), R"(
      const keys = Object.getOwnPropertyNames(Element.prototype);
      [keys.indexOf('id') >= 0, keys.indexOf('getAttribute') > keys.indexOf('id'),
       keys[keys.length - 1], Object.getOwnPropertySymbols(Element.prototype).map(String)
       .join()].join('|'))")
                .GetString(),
            "true|true|constructor|Symbol(Symbol.toStringTag)");
}

}  // namespace
}  // namespace script
