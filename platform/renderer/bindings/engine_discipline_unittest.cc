// The binding layer's engine discipline, with a testing-only gc() native
// that collects (and compacts, moving what it keeps) at the worst moments:
// inside listeners, {once: true} handlers, observers and the toString()
// and valueOf() of arguments a native is converting. Under the address
// sanitizer a pointer held unrooted across one of these is a use after
// free; without it, a wrong value.
#include <js/CallAndConstruct.h>
#include <js/GCAPI.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/html_parser.h"

namespace script {
namespace {

bool CollectAndCompact(ScriptArguments& args) {
  args.context()->isolate()->CollectAndCompactGarbage();
  return true;
}

class EngineDisciplineTest : public testing::Test {
 protected:
  void SetUp() override {
    ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(1000);
    isolate_ = ScriptIsolate::Create(budget);
    ASSERT_TRUE(isolate_);
    isolate_->set_console_sink(base::BindRepeating(
        [](std::vector<std::string>* console, const ConsoleMessage& message) {
          console->push_back(message.text);
        },
        &console_));
    document_ = dom::ParseHtmlDocument("<html><body><p id=p>text</p></body></html>",
                                       "https://site.test/");
    main_ = ScriptContext::Create(isolate_.get(), 0, "https://site.test");
    ASSERT_TRUE(main_);
    ASSERT_TRUE(DomWorld::Install(main_.get(), document_.get(),
                                  base::SingleThreadTaskRunner::GetCurrentDefault()));
    DefineTestingNatives(main_.get());
  }

  static void DefineTestingNatives(ScriptContext* context) {
    ContextScope scope(context);
    JS::RootedObject global(context->cx(), context->global());
    ASSERT_TRUE(context->DefineFunction(global, "gc", 0, base::BindRepeating(&CollectAndCompact)));
  }

  std::string Run(const char* script) {
    ScriptResult result = main_->Execute(script, "test.js");
    if (!result.ok()) {
      return "error: " + result.error->message;
    }
    return result.value.is_string() ? result.value.GetString() : result.value.DebugString();
  }

  void Dispatch(dom::Node* target, const char* type) {
    DomWorld::FromContext(main_.get())->DispatchEvent(target, type);
  }

  base::test::TaskEnvironment env_;
  std::vector<std::string> console_;
  std::unique_ptr<ScriptIsolate> isolate_;
  scoped_refptr<dom::Document> document_;
  std::unique_ptr<ScriptContext> main_;
};

TEST_F(EngineDisciplineTest, ACollectionInsideListenersAndOnceHandlersLosesNothing) {
  ASSERT_EQ(Run(R"(
      var log = [];
      const p = document.getElementById('p');
      p.addEventListener('ping', function once(e) {
        gc();
        // Listeners added while the event runs wait for the next one.
        p.addEventListener('ping', e => { gc(); log.push('late:' + e.type); });
        log.push('once:' + e.type + ':' + e.target.id);
      }, {get once() { gc(); return true; }});
      p.addEventListener('ping', function always(e) {
        gc();
        log.push('always:' + e.target.tagName + ':' + 'x'.repeat(3));
      });
      p.addEventListener('ping', function removesItself(e) {
        p.removeEventListener('ping', removesItself);
        gc();
        log.push('removed');
      });
      window.addEventListener('ping', e => { gc(); log.push('window:' + e.type); }, {once: true});
      'ready')"),
            "ready");
  dom::Node* p = document_->GetElementById("p");
  Dispatch(p, "ping");
  Dispatch(p, "ping");
  Dispatch(nullptr, "ping");
  Dispatch(nullptr, "ping");
  EXPECT_EQ(Run("log.join(' ')"),
            "once:ping:p always:P:xxx removed always:P:xxx late:ping window:ping");
}

TEST_F(EngineDisciplineTest, ACollectionInsideArgumentConversionsLosesNothing) {
  struct Case {
    const char* script;
    const char* result;
  } cases[] = {
      {"document.body.setAttribute({toString() { gc(); return 'data-' + 'x'; }},"
       "                            {toString() { gc(); return 'v'.repeat(3); }});"
       "document.body.getAttribute('data-x')",
       "vvv"},
      {"document.createElement({toString() { gc(); return 'sp' + 'an'; }}).tagName", "SPAN"},
      {"document.querySelectorAll({toString() { gc(); return '#' + 'p'; }})[0].id", "p"},
      {"const e = document.createElement('i'); e.textContent = {toString() { gc(); return 'moved'; }};"
       "e.textContent",
       "moved"},
      {"document.getElementById('p').classList.add({toString() { gc(); return 'c' + 1; }},"
       "                                           {toString() { gc(); return 'c' + 2; }});"
       "document.getElementById('p').className",
       "c1 c2"},
      {"const sheet = new CSSStyleSheet(); sheet.insertRule({toString() { gc(); return 'p { color: red }'; }});"
       "gc(); sheet.cssRules.length + '|' + sheet.cssRules[0].selectorText",
       "1|p"},
      // A dictionary's node, which only the conversion holds, outlives the
      // getters of the members read after it.
      {"const made = [];"
       "const range = new StaticRange({get endContainer() { return document.createElement('em'); },"
       "  endOffset: {valueOf() { gc(); return 1; }},"
       "  get startContainer() {"
       "    gc();"
       "    for (let i = 0; i < 64; ++i) { made.push(document.createElement('q')); }"
       "    return document.body;"
       "  },"
       "  startOffset: 0});"
       "gc(); range.endContainer.nodeName + '|' + range.endOffset + '|' + range.startContainer.nodeName",
       "EM|1|BODY"},
      {"const e = document.createElement('i'); e.setAttribute('a', '1');"
       "e.attributes.getNamedItem({toString() { gc(); return 'a'; }}).value + '|' +"
       "e.getAttributeNode({toString() { gc(); return 'a'; }}).name",
       "1|a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A block: its completion value is the last expression's.
    EXPECT_EQ(Run((std::string("{") + c.script + "}").c_str()), c.result);
  }
}

TEST_F(EngineDisciplineTest, ACollectionWhileMutationRecordsAreBuiltLosesNothing) {
  ASSERT_EQ(Run(R"(
      var seen = [];
      new MutationObserver(records => {
        gc();
        for (const r of records) {
          seen.push(r.type + ':' + r.target.nodeName + ':' + (r.addedNodes[0] || {}).nodeName +
                    ':' + (r.removedNodes[0] || {}).nodeName + ':' + (r.attributeName || ''));
        }
      }).observe(document.body, {childList: true, attributes: true, subtree: true});
      const b = document.createElement('b');
      document.body.appendChild(b);
      b.setAttribute('title', 't');
      b.remove();
      'queued')"),
            "queued");
  EXPECT_EQ(Run("seen.join(' ')"),
            "childList:BODY:B:undefined: attributes:B:undefined:undefined:title "
            "childList:BODY:undefined:B:");
}

// An Attr a script holds goes on with its last value when its attribute,
// its element and then its element's document go; its element's map
// finds the attributes anew after a change in a tree no document counts.
TEST_F(EngineDisciplineTest, AnAttributeOutlivesItsElementAndItsDocument) {
  scoped_refptr<dom::Document> other =
      dom::ParseHtmlDocument("<p id=q title=t lang=en></p>", "https://site.test/other");
  scoped_refptr<dom::Node> q = other->GetElementById("q");
  {
    ContextScope scope(main_.get());
    JSContext* cx = main_->cx();
    JS::RootedObject global(cx, main_->global());
    JS::RootedValue wrapper(cx, JS::ObjectValue(*DomWorld::FromContext(main_.get())->Wrap(q.get())));
    ASSERT_TRUE(JS_SetProperty(cx, global, "q", wrapper));
  }
  ASSERT_EQ(Run(R"(
      var map = q.attributes, title = q.getAttributeNode('title'), lang = map.lang;
      [map.length, map[1] === title, title.ownerElement === q].join())"),
            "3,true,true");
  // The document goes; its element lives on in the script's hands.
  other = nullptr;
  EXPECT_EQ(Run(R"(
      gc();
      q.removeAttribute('lang');
      [map.length, lang.ownerElement, lang.value, title.ownerElement === q, title.value,
       title.ownerDocument].join())"),
            "2,,en,true,t,");
  // Then the element goes too.
  q = nullptr;
  EXPECT_EQ(Run("q = null; map = null; gc(); gc(); [title.value, title.ownerElement, title.name].join()"),
            "t,,title");
  EXPECT_EQ(Run("title.value = 'kept'; title.value + '|' + lang.value"), "kept|en");
}

// A live list holds its root, not the nodes it found: after a change it
// finds them anew, even in a tree whose document was collected (whose
// changes no document counts), and never reads a node that was freed.
TEST_F(EngineDisciplineTest, ALiveListFindsItsNodesAnewAfterItsDocumentWent) {
  scoped_refptr<dom::Document> other = dom::ParseHtmlDocument(
      "<ul id=u><li id=i0></li><li id=i1></li><li id=i2></li></ul>", "https://site.test/other");
  scoped_refptr<dom::Node> list = other->GetElementById("u");
  {
    ContextScope scope(main_.get());
    JSContext* cx = main_->cx();
    JS::RootedObject global(cx, main_->global());
    JS::RootedValue wrapper(cx, JS::ObjectValue(*DomWorld::FromContext(main_.get())->Wrap(list.get())));
    ASSERT_TRUE(JS_SetProperty(cx, global, "list", wrapper));
  }
  ASSERT_EQ(Run(R"(
      var kids = list.children, nodes = list.childNodes, byTag = list.getElementsByTagName('li');
      String(kids.length + nodes.length + byTag.length))"),
            "9");
  // The list's tree outlives its document: no document counts its changes.
  other = nullptr;
  ASSERT_EQ(Run("String(list.ownerDocument)"), "null");
  ASSERT_EQ(Run("list.firstElementChild.remove(); list.lastElementChild.id = 'moved'; gc(); 'removed'"),
            "removed");
  EXPECT_EQ(Run("[kids.length, nodes.length, byTag.length, kids[0].id, kids[1].id, nodes[1].id,"
                " String(kids[2])].join()"),
            "2,2,2,i1,moved,moved,undefined");
}

// A live list keeps its root and nothing it found: a subtree that left the
// root is freed once no script holds it, however long the list lives.
TEST_F(EngineDisciplineTest, ALiveListKeepsNoNodeThatLeftItsRoot) {
  ASSERT_EQ(Run(R"(
      var kept = document.body.childNodes, byTag = document.getElementsByTagName('section');
      (() => {
        const gone = document.createElement('section');
        gone.innerHTML = '<section><p>deep</p></section>';
        document.body.appendChild(gone);
      })();
      String(kept.length + byTag.length))"),
            "4");
  scoped_refptr<dom::Node> gone = document_->Body()->children().back();
  ASSERT_EQ(Run("document.body.lastChild.remove(); gc(); String(kept.length + byTag.length)"), "1");
  // Only this test's reference is left.
  EXPECT_TRUE(gone->HasOneRef());
}

// A node no script holds and no tree holds is freed with its wrapper; one
// in the document keeps its wrapper, and what scripts put on it, through
// collections.
TEST_F(EngineDisciplineTest, WrappersOfDetachedNodesNoScriptHoldsAreCollected) {
  ASSERT_EQ(Run(R"(
      document.body.expando = 'kept';
      var held = document.createElement('em');
      held.expando = 'also kept';
      (() => {
        // Held only by its own listener's closure once removed.
        const dropped = document.createElement('strong');
        dropped.addEventListener('ping', () => dropped.textContent = 'a cycle through the wrapper');
        document.body.appendChild(dropped);
      })();
      'made')"),
            "made");
  // The C++ side keeps its own reference to the node the script drops.
  scoped_refptr<dom::Node> dropped = document_->Body()->children().back();
  ASSERT_TRUE(dropped->IsElement());
  EXPECT_EQ(dropped->AsElement()->tag_name(), "strong");
  ASSERT_EQ(Run("document.body.lastChild.remove(); gc(); 'removed'"), "removed");
  EXPECT_TRUE(dropped->HasOneRef()) << "the wrapper cache kept a removed node alive";
  EXPECT_EQ(Run("gc(); document.body.expando + ' ' + held.expando + ' ' + "
                "(document.body === document.querySelector('body'))"),
            "kept also kept true");
}

TEST_F(EngineDisciplineTest, AFunctionOfAGoneDocumentThrowsInsteadOfRunning) {
  std::unique_ptr<ScriptContext> frame =
      ScriptContext::Create(isolate_.get(), 0, "https://frame.test");
  ASSERT_TRUE(frame);
  scoped_refptr<dom::Document> frame_document =
      dom::ParseHtmlDocument("<html><body></body></html>", "https://frame.test/");
  ASSERT_TRUE(DomWorld::Install(frame.get(), frame_document.get(),
                                base::SingleThreadTaskRunner::GetCurrentDefault()));
  JSContext* cx = isolate_->cx();
  JS::PersistentRootedObject kept(cx);
  {
    ContextScope scope(frame.get());
    JS::RootedObject global(cx, frame->global());
    JSFunction* native = frame->NewFunction(
        "frameNative", 0, base::BindRepeating([](ScriptArguments& args) {
          args.Return(std::string_view("ran"));
          return true;
        }));
    ASSERT_TRUE(native);
    kept = JS_GetFunctionObject(native);
  }
  // The frame's document goes while the page still holds its function.
  frame.reset();
  frame_document.reset();
  {
    ContextScope scope(main_.get());
    JS::RootedValue function(cx, JS::ObjectValue(*kept));
    ASSERT_TRUE(JS_WrapValue(cx, &function));
    JS::RootedObject global(cx, main_->global());
    ASSERT_TRUE(JS_DefineProperty(cx, global, "frameNative", function, 0));
  }
  EXPECT_EQ(Run("gc(); try { frameNative() } catch (e) { e.constructor.name + ': ' + e.message }"),
            "TypeError: The document this function belongs to is gone.");
  EXPECT_EQ(Run("'and the page goes on'"), "and the page goes on");
}

TEST_F(EngineDisciplineTest, FailingWithoutAnExceptionIsItsOwnOutcomeAndBudgetsStayUncatchable) {
  {
    ContextScope scope(main_.get());
    JS::RootedObject global(isolate_->cx(), main_->global());
    ASSERT_TRUE(main_->DefineFunction(global, "failsSilently", 0,
                                      base::BindRepeating([](ScriptArguments&) { return false; })));
    // Calls its argument: a page callback inside a native.
    ASSERT_TRUE(main_->DefineFunction(
        global, "callBack", 1, base::BindRepeating([](ScriptArguments& args) {
          JS::RootedValue result(args.cx());
          JS::RootedValue receiver(args.cx());
          return JS::Call(args.cx(), receiver, args.args().get(0), JS::HandleValueArray::empty(),
                          &result);
        })));
  }
  EXPECT_EQ(Run("try { failsSilently(); 'no' } catch (e) { e.message }"),
            "A native call failed without an exception.");
  ScriptResult looped =
      main_->Execute("try { callBack(() => { for (;;) {} }) } catch (e) {} 'caught'", "loop.js");
  ASSERT_FALSE(looped.ok());
  EXPECT_EQ(looped.error->termination, Termination::kTimeBudget);
  EXPECT_EQ(Run("'next'"), "next");
}

}  // namespace
}  // namespace script
