// document.cookie as its IDL module declares it: the generated glue checks
// `this` (a document) and converts the value as a DOMString before the
// jar is asked. (The jar itself, the shields' rules over it and the page
// graph's record of it are the browser's end-to-end tests'.)
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

TEST(DocumentCookieTest, TheGlueRefusesWhatIsNotADocumentOrADomString) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const cookie = Object.getOwnPropertyDescriptor(Document.prototype, 'cookie');"
      "const made = () => document.implementation.createHTMLDocument('t');";
  const ExpressionCase kCases[] = {
      {"typeof cookie.get + typeof cookie.set + cookie.enumerable + cookie.configurable",
       "functionfunctiontruetrue"},
      {"Object.getOwnPropertyNames(document).includes('cookie')", "false"},
      {"typeof document.cookie", "string"},
      // Not a document: a TypeError (the getter and the setter alike).
      {"run(() => cookie.get.call({}))", "throw:TypeError"},
      {"run(() => cookie.get.call(document.body))", "throw:TypeError"},
      {"run(() => cookie.get.call(Object.create(document)))", "throw:TypeError"},
      {"run(() => cookie.set.call(navigator, 'a=1'))", "throw:TypeError"},
      {"run(() => cookie.set.call(undefined, 'a=1'))", "throw:TypeError"},
      // The value is a DOMString: a symbol is a TypeError, an object's
      // toString() runs (and its exception comes out).
      {"run(() => { document.cookie = Symbol(); })", "throw:TypeError"},
      {"run(() => { document.cookie = {toString() { throw new RangeError(); }}; })",
       "throw:RangeError"},
      {"run(() => { let read = 0; document.cookie = {toString() { ++read; return 'a=1'; }};"
       " return read; })",
       "1"},
      {"run(() => { const d = made(); d.cookie = {toString() { throw new URIError(); }}; })",
       "throw:URIError"},
      // A document without a browsing context has no cookies.
      {"run(() => { const d = made(); d.cookie = 'lost=1'; return '[' + d.cookie + ']'; })",
       "[]"},
      {"run(() => '[' + cookie.get.call(new DOMParser().parseFromString('<p>', 'text/html')) +"
       " ']')",
       "[]"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
