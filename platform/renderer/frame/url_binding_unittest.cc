// URL and URLSearchParams (idl/url.idl, url_binding.h), a link's URL parts,
// FormData and a form's requestSubmit() in a page, through the frame's
// real objects, against the reference DOM: each table's rows
// run in jsdom and in our renderer, and each row's outcome (its value as a
// string, or "throw:" and the error's name) must be jsdom's.
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kHelpers[] = R"(
function parts(u) {
  return [u.href, u.protocol, u.username, u.password, u.host, u.hostname, u.port, u.pathname,
          u.search, u.hash, u.origin].join('|');
}
function set(href, name, value) { const u = new URL(href); u[name] = value; return parts(u); }
function linkSet(href, name, value) {
  const a = document.createElement('a'); a.href = href; a[name] = value;
  return [parts(a), a.getAttribute('href')].join(' ');
}
function list(params) { return JSON.stringify([...params]); }
function getter(o, name) { return Object.getOwnPropertyDescriptor(o, name).get; }
)";

class UrlBindingTest : public JsdomRowsTest<kHelpers> {
 protected:
  // Each row's outcome in jsdom (none when it did not run).
  std::optional<base::Value::List> JsdomOutcomes(const std::vector<std::string>& rows) {
    return JsdomRowOutcomes(kHelpers, rows);
  }

  // What the browser was asked for since the last call, once it has been
  // (the renderer's messages cross threads): the first navigation, or
  // "none" when none came.
  std::string NextNavigation() {
    std::vector<std::string>& seen = site_.browser().navigations;
    for (int i = 0; i < 20 && seen.empty(); ++i) {
      site_.EvaluateString("''");
    }
    std::string first = seen.empty() ? "none" : seen.front();
    seen.clear();
    return first;
  }
};

// Parsing: the parts of special, opaque, file, IPv6 and IDNA URLs, a
// relative one against a base, and the refusals (a TypeError).
TEST_F(UrlBindingTest, UrlsParseAsTheReferenceParsesThem) {
  ExpectRowsAsJsdomHasThem({
      "parts(new URL('https://user:pw@Example.COM:443/a/./b/../c?x=1#frag'))",
      "parts(new URL('http://example.com:8080/p q?a b#c d'))",
      "parts(new URL('../x?y', 'https://site.test/a/b/c'))",
      "parts(new URL('//other.test/p', 'https://site.test/a'))",
      "parts(new URL('?q', 'https://site.test/a/b#h'))",
      "parts(new URL('mailto:someone@example.com'))",
      "parts(new URL('data:text/plain,hello world'))",
      "parts(new URL('file:///etc/hosts'))",
      "parts(new URL('http://[0:0::1]:80/'))",
      "parts(new URL('HTTP://EXAMPLE.com/%7Efoo\\\\bar'))",
      "parts(new URL('blob:https://site.test/0b1c'))",
      "parts(new URL('foo://host/path?q#f'))",
      "parts(new URL('http://example.com/?#'))",
      "parts(new URL('https://m\\u00fcnchen.de/'))",
      "parts(new URL('  https://a.test/\\t\\nx  '))",
      "parts(new URL('http://0x7f.1/'))",
      "new URL('http://192.168.0.257/')",
      "new URL('nope')",
      "new URL('/x')",
      "new URL('/x', 'nope')",
      "new URL('https://a b/')",
      "[URL.canParse('https://a'), URL.canParse('a'), URL.canParse('a', 'https://b/')].join()",
      "[URL.parse('a'), URL.parse('/p', 'https://b/').href].join()",
      "[String(new URL('https://a/b')), JSON.stringify({u: new URL('https://a/b')})].join(' ')",
      "(() => { class Mine extends URL {}; const u = new Mine('https://a/');"
      "  return [u instanceof Mine, u.href].join(); })()",
  });
}

// Where jsdom differs: URL.parse() gives an object that is no URL there,
// and it takes a sequence of any length, where ours, as every sequence the
// glue converts, holds at most 65536 items (and a pair at most two). An
// object's [Symbol.iterator] is read once, and the iterator it gives is
// the one read (jsdom reads it twice: a getter runs twice, and the second
// iterator is the one read).
TEST_F(UrlBindingTest, ParseMakesAUrlObjectAndPairsAreBounded) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const ExpressionCase kCases[] = {
      {"URL.parse('https://a/') instanceof URL", "true"},
      {"Object.getPrototypeOf(URL.parse('/p', 'https://a/')) === URL.prototype", "true"},
      {"new URLSearchParams(Array.from({length: 65536}, () => ['a', 'b'])).size", "65536"},
      {"(() => { try { new URLSearchParams(Array.from({length: 65537}, () => ['a', 'b'])); }"
       "  catch (e) { return e.name; } })()",
       "RangeError"},
      // (An endless pair, which jsdom would read for ever.)
      {"(() => { try { new URLSearchParams([{*[Symbol.iterator]() { for (;;) yield 'x'; }}]); }"
       "  catch (e) { return e.name; } })()",
       "TypeError"},
      {"(() => { let reads = 0; const init = {get [Symbol.iterator]() {"
       "  const pairs = ++reads === 1 ? [['a', '1']] : [['b', '2']];"
       "  return () => pairs[Symbol.iterator](); }};"
       "  return [String(new URLSearchParams(init)), reads].join(); })()",
       "a=1,1"},
      {"(() => { let reads = 0, n = 0; const init = {[Symbol.iterator]() { return {get next() {"
       "  ++reads; return () => n++ < 2 ? {value: ['k', String(n)], done: false} : {done: true}; }}; }};"
       "  return [String(new URLSearchParams(init)), reads].join(); })()",
       "k=1&k=2,1"},
      // (An endless sequence whose first pair is no pair: jsdom reads all
      // the pairs before it looks at one.) The iterator is closed, and the
      // pair's TypeError stays what is thrown.
      {"(() => { let closed = 0; const init = {[Symbol.iterator]() { return {"
       "  next: () => ({value: [1], done: false}), return() { ++closed; throw new RangeError(); } }; }};"
       "  try { new URLSearchParams(init); } catch (e) { return [e.name, closed].join(); } })()",
       "TypeError,1"},
  };
  ExpectEachExpression(site_, "", kCases);
}

// The setters: href refuses what does not parse; the others change what
// fits their part and leave the URL as it was otherwise.
TEST_F(UrlBindingTest, SettersChangeTheirPartAsTheReferenceDoes) {
  ExpectRowsAsJsdomHasThem({
      "set('https://a.test/p?q#h', 'href', 'http://b.test/x')",
      "set('https://a.test/p', 'href', 'nope')",
      "set('https://a.test/p', 'protocol', 'http')",
      "set('https://a.test:80/p', 'protocol', 'http:ignored')",
      "set('https://a.test/p', 'protocol', 'foo')",
      "set('foo://a.test/p', 'protocol', 'bar')",
      "set('foo://a.test/p', 'protocol', 'https')",
      "set('https://a.test/p', 'protocol', '1http')",
      "set('https://u:p@a.test/p', 'protocol', 'file')",
      "set('https://a.test/p', 'username', 'us er@:x')",
      "set('https://a.test/p', 'password', 'p@ss/')",
      "set('https://u:p@a.test/p', 'password', '')",
      "set('file:///p', 'username', 'x')",
      "set('mailto:x@y', 'username', 'x')",
      "set('https://a.test:81/p', 'host', 'b.test:8080')",
      "set('https://a.test:81/p', 'host', 'b.test')",
      "set('https://a.test:81/p', 'host', 'b.test:x')",
      "set('https://a.test/p', 'host', '')",
      "set('https://a.test/p', 'host', 'c.test/path?no')",
      "set('https://a.test/p', 'hostname', 'b.test:90')",
      "set('https://a.test/p', 'hostname', 'B.TEST')",
      "set('mailto:x@y', 'host', 'b.test')",
      "set('https://a.test/p', 'port', '8443')",
      "set('https://a.test:8443/p', 'port', '443')",
      "set('https://a.test:8443/p', 'port', '')",
      "set('https://a.test/p', 'port', '99999')",
      "set('https://a.test/p', 'port', '12ab')",
      "set('https://a.test/p', 'port', 'ab')",
      "set('file:///p', 'port', '1')",
      "set('https://a.test/p', 'pathname', 'a b/c?d#e')",
      "set('https://a.test/p', 'pathname', '')",
      "set('foo://a.test/p', 'pathname', 'x')",
      "set('mailto:x@y', 'pathname', 'z')",
      "set('https://a.test/p?q', 'search', 'a=1&b=2')",
      "set('https://a.test/p?q#h', 'search', '')",
      "set('https://a.test/p', 'search', '?x y#z')",
      "set('https://a.test/p#h', 'hash', 'new frag')",
      "set('https://a.test/p#h', 'hash', '')",
      "set('https://a.test/p', 'hash', '#')",
  });
}

// Every setter, each with the values that try its part's edges, on URLs
// of each kind: special with credentials and a port, special plain,
// non-special with a host, with a path alone and with an empty path, an
// opaque path, file URLs with and without a host. Through URL objects and
// through links, whose setters rewrite href.
TEST_F(UrlBindingTest, EverySetterOnEveryKindOfUrlAsTheReferenceHasIt) {
  const char* const kUrls[] = {
      "https://u:p@a.test:8443/p/q?s#f", "http://a.test/",  "foo://u@h.test:9/p?s#f",
      "foo:/path-only",                  "foo://host",      "mailto:me@x.test?subject=1",
      "file:///C:/dir/f",                "file://server/share",
  };
  const struct {
    const char* part;
    std::vector<const char*> values;
  } kSetters[] = {
      {"href", {"http://x.test/y", "foo:bar", "nope"}},
      {"protocol", {"http", "https:", "foo", "file", "wss:rest", " http", "ht\ttp", "1x", "",
                    "FOO+1.-:", "\\nhttp\t", "\u0001http", "http\u0001"}},
      {"username", {"me", "a b:@/", "", "\t%\u00e9", "\\n", "\u0001u\u001f"}},
      {"password", {"pw", ":@#", "", "\t"}},
      {"host", {"h.test", "h.test:8080", "h.test:", "h.test:0x", "h.test:99999", "", "x@y",
                "[::1]:1", "a b", "H.TEST/p?q", "h\\x", "localhost", "0x7f.1", "\u00fc.test",
                "h.test:443", ":1", "h:1:2", "h.test:4294967377", "\t", "h.\ttest:8\\n1",
                "\u0001h.test", "h.test\u001f", "h\\u007f"}},
      {"hostname", {"h.test", "h.test:1", "", "[::1]", "x@y", "localhost", "h.test#x", "\\n",
                    "\th.te\\rst\t", "\u0001h.test"}},
      {"port", {"8080", "", "0443", "65536", "12ab", "x", " 1", "80", "\t9", "4294967377", "\t",
                "\\n\\r", "8\t0", "\u00018", "8\u001f"}},
      {"pathname", {"a/b", "", "/x/../y", "?#", " trailing ", "//double", "\\back",
                    "%2e%2E/z", "C|/w", "\t", "\\n/a\tb", "\u0001p\u001f",
                    "p\\u007fq"}},
      {"search", {"q=1", "", "?", "??x", "#f", " sp ", "'", "\u0001", "\t", "\t?a", "?\t",
                  "a\\nb", "\u001fq\u0001"}},
      {"hash", {"h", "", "#", "##x", " sp ", "\u00e9", "\u0000<>", "\t", "\\n#x", "#\t",
                "a\tb", "\u0001h\u001f", "\\u007f"}},
  };
  std::vector<std::string> rows;
  for (const char* helper : {"set", "linkSet"}) {
    for (const char* url : kUrls) {
      for (const auto& setter : kSetters) {
        for (const char* value : setter.values) {
          rows.push_back(std::string(helper) + "('" + url + "', '" + setter.part + "', '" + value +
                         "')");
        }
      }
    }
  }
  ExpectRowsAsJsdomHasThem(rows);
}

// The window's location: each setter navigates where the URL setter of
// its part leads from the page's URL (jsdom's URL setters say where; its
// Location navigates nowhere), the hash within the document; a value that
// does not fit goes to the same URL. Where a location differs from a URL,
// the outcome is written by hand.
TEST_F(UrlBindingTest, LocationSettersNavigateWhereUrlSettersLead) {
  const struct {
    const char* part;
    const char* value;
    const char* location = nullptr;  // where it differs from a URL
  } kRows[] = {
      {"protocol", "http"},
      {"protocol", "HTTP:x"},
      {"protocol", "foo"},
      // (A location goes to no scheme but HTTP(S), and a value naming no
      // scheme throws.)
      {"protocol", "ftp", "none"},
      {"protocol", "1x", "throw:SyntaxError"},
      {"host", "h.test:8080"},
      {"host", "h.test:"},
      {"host", "x@y"},
      {"host", "h.test:99999"},
      {"host", ""},
      {"hostname", "H.test"},
      {"hostname", "h:1"},
      {"port", "8443"},
      {"port", "443"},
      {"port", "x"},
      {"port", "4294967377"},
      {"pathname", "a b/../c"},
      {"pathname", "?#"},
      {"search", "q=1 2"},
      {"search", ""},
      {"search", "??x#"},
      {"hash", "frag"},
      {"hash", "##x"},
      {"hash", " sp "},
      // (A location's empty hash is an empty fragment, not none.)
      {"hash", "", "same-document https://site.test/page#"},
      {"hash", "#", "same-document https://site.test/page#"},
  };
  std::vector<std::string> rows;
  for (const auto& row : kRows) {
    rows.push_back(std::string("(() => { const u = new URL(location.href); u.") + row.part +
                   " = '" + row.value + "'; return u.href; })()");
  }
  std::optional<base::Value::List> urls = JsdomOutcomes(rows);
  ASSERT_TRUE(urls) << "jsdom did not run (npm ci in platform/renderer/test/js)";
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(std::string(kRows[i].part) + " = '" + kRows[i].value + "'");
    ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
    site_.browser().navigations.clear();
    const std::string thrown = site_.EvaluateString(
        std::string("(() => { try { location.") + kRows[i].part + " = '" + kRows[i].value +
        "'; return ''; } catch (e) { return 'throw:' + e.name; } })()");
    const std::string outcome = thrown.empty() ? NextNavigation() : thrown;
    const std::string& url = (*urls)[i].GetString();
    const std::string expected = kRows[i].location ? kRows[i].location
                                 : std::string_view(kRows[i].part) == "hash"
                                     ? "same-document " + url
                                     : url;
    EXPECT_EQ(outcome, expected);
  }
}

// A form's entries as the browser gets them: a POST's body and a GET's
// query are the application/x-www-form-urlencoded text jsdom's
// URLSearchParams makes of the form's FormData (a GET keeps its action's
// fragment, not its query).
TEST_F(UrlBindingTest, FormsSubmitTheTextUrlSearchParamsMakes) {
  const std::string form =
      "(() => { const f = document.createElement('form');"
      "  f.innerHTML = '<input name=\"a b\" value=\"c&d=e+f\"><input name=\u00e9 value=\"*-._~ \u00a0!\">'"
      "    + '<input name=lone><select name=s><option>x y<option selected>\u20ac</select>'"
      "    + '<input type=checkbox name=c checked><input name=%41 value=%><textarea name=t>\\'\"</textarea>';"
      "  document.body.append(f); f.querySelector('[name=lone]').value = 'x\\ud800\\ud83d\\ude00y';"
      "  return f; })()";
  std::optional<base::Value::List> expected =
      JsdomOutcomes({"String(new URLSearchParams(new FormData(" + form + ")))"});
  ASSERT_TRUE(expected) << "jsdom did not run (npm ci in platform/renderer/test/js)";
  const std::string& text = (*expected)[0].GetString();
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  site_.EvaluateString("(() => { const f = " + form +
                       "; f.method = 'post'; f.action = '/next'; f.submit();"
                       "  f.method = 'get'; f.action = '/next?old=1#frag'; f.submit(); return ''; })()");
  for (int i = 0; i < 20 && site_.browser().submissions.size() < 2; ++i) {
    site_.EvaluateString("''");
  }
  const auto& submissions = site_.browser().submissions;
  ASSERT_EQ(submissions.size(), 2u);
  EXPECT_EQ(submissions[0]->method, "POST");
  EXPECT_EQ(submissions[0]->content_type, "application/x-www-form-urlencoded");
  EXPECT_EQ(submissions[0]->body, text);
  EXPECT_EQ(submissions[1]->url, "https://site.test/next?" + text + "#frag");
}

// A link's URL parts (HTMLHyperlinkElementUtils of <a> and <area>): read
// from href resolved against the document's base URL, set by rewriting
// href; `this` checked by the glue.
TEST_F(UrlBindingTest, LinksReadAndSetTheirUrlAsTheReferenceDoes) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const a = document.createElement('a'); a.href = 'https://u:p@b.test:81/p?q#h';"
      "  return parts(a); })()",
      "(() => { const a = document.createElement('area'); a.href = 'rel/x?y';"
      "  return parts(a); })()",
      "(() => { const a = document.createElement('a');"
      "  return [a.protocol, a.host, a.pathname, a.search, a.hash, a.origin].join('|'); })()",
      "(() => { const a = document.createElement('a'); a.href = 'http://[nope';"
      "  return [a.protocol, a.host, a.href].join('|'); })()",
      "(() => { const a = document.createElement('a'); a.href = 'https://b.test/p?q#h';"
      "  a.protocol = 'http'; a.username = 'me'; a.password = 'pw'; a.host = 'c.test:8080';"
      "  a.pathname = 'x y'; a.search = 'k=v'; a.hash = 'frag';"
      "  return a.getAttribute('href'); })()",
      "(() => { const a = document.createElement('a'); a.href = 'https://b.test/';"
      "  a.hostname = 'd.test'; a.port = '99'; const first = a.href; a.port = '';"
      "  return first + ' ' + a.href; })()",
      "(() => { const a = document.createElement('a'); a.search = 'x'; a.hash = 'y';"
      "  return a.hasAttribute('href'); })()",
      "(() => { const a = document.createElement('a'); a.href = 'mailto:x@y';"
      "  a.pathname = 'z'; a.host = 'h'; return a.href; })()",
      "(() => { const a = document.createElement('a'); a.href = 'https://b.test/?old';"
      "  a.setAttribute('href', '/n?new'); return [a.search, a.pathname].join(); })()",
      "(() => { const b = document.createElement('base'); b.href = 'https://base.test/dir/';"
      "  document.head.append(b); const a = document.createElement('a'); a.href = 'f?x';"
      "  const out = [a.host, a.pathname].join(); b.remove(); return out; })()",
      "getter(HTMLAnchorElement.prototype, 'host').call(document.createElement('div'))",
      "getter(HTMLAreaElement.prototype, 'hash').call(document.createElement('a'))",
      "Object.getOwnPropertyDescriptor(HTMLAnchorElement.prototype, 'search').set"
      "  .call(new URL('https://a/'), 'x')",
      "['origin', 'protocol', 'username', 'password', 'host', 'hostname', 'port', 'pathname',"
      "  'search', 'hash'].map(n => { const d = Object.getOwnPropertyDescriptor("
      "  HTMLAreaElement.prototype, n); return typeof d.get + typeof d.set + d.enumerable; }).join()",
  });
}

// A form's requestSubmit() refuses a submitter that is not an HTML
// element, not a submit button, or of another form; a cancelled submit
// event ends the submission. document.currentScript is the running
// script element.
TEST_F(UrlBindingTest, FormsAndScriptsCheckTheirArgumentsAsTheReferenceDoes) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const f = document.createElement('form'); document.body.append(f);"
      "  return f.requestSubmit(document.createElement('div')); })()",
      "(() => { const f = document.createElement('form'); document.body.append(f);"
      "  const b = document.createElement('button'); document.body.append(b);"
      "  return f.requestSubmit(b); })()",
      "(() => { const f = document.createElement('form'); f.innerHTML = '<input type=text>';"
      "  return f.requestSubmit(f.firstChild); })()",
      "(() => { const f = document.createElement('form'); return f.requestSubmit({}); })()",
      "(() => { const f = document.createElement('form'); return f.requestSubmit(new Text('x')); })()",
      "HTMLFormElement.prototype.requestSubmit.call(document.createElement('div'))",
      "HTMLFormElement.prototype.submit.call(document)",
      "(() => { const f = document.createElement('form'); f.innerHTML = '<button name=b>go</button>';"
      "  document.body.append(f); const seen = [];"
      "  f.addEventListener('submit', e => { seen.push(e.type, e.cancelable, e.bubbles);"
      "    e.preventDefault(); });"
      "  f.requestSubmit(f.firstChild); f.requestSubmit(); f.remove(); return seen.join(); })()",
      "[HTMLFormElement.prototype.requestSubmit.length, HTMLFormElement.prototype.submit.length].join()",
      "[document.currentScript.localName, document.currentScript === document.scripts[0]].join()",
      "getter(Document.prototype, 'currentScript').call(document.body)",
      "document.implementation.createHTMLDocument('').currentScript",
      // (Last: the submission asks the browser to navigate.)
      "(() => { const f = document.createElement('form'); f.method = 'post';"
      "  f.action = 'https://site.test/next'; f.innerHTML = '<input name=a value=1>';"
      "  document.body.append(f); const seen = [];"
      "  f.addEventListener('submit', e => seen.push(e.type)); f.requestSubmit(); f.submit();"
      "  f.remove(); return seen.join(); })()",
  });
}

// URLSearchParams: its constructor's three forms, the list's operations,
// its serialization, the pair iterator, and a URL's list live both ways.
TEST_F(UrlBindingTest, SearchParamsKeepTheirListAsTheReferenceDoes) {
  ExpectRowsAsJsdomHasThem({
      "list(new URLSearchParams('?a=1&b=2&a=3'))",
      "list(new URLSearchParams('a=%zz&b=%C3%A9+x&c&=d&&e=&f=%F0%9F'))",
      "list(new URLSearchParams([['x', 1], ['y', null]]))",
      "list(new URLSearchParams({q: 'v', n: 2}))",
      "list(new URLSearchParams(Object.create({inherited: 1}, {own: {value: 'o', enumerable: true},"
      "  hidden: {value: 'h'}})))",
      "list(new URLSearchParams(new Map([['m', 'v']])))",
      "list(new URLSearchParams(new URLSearchParams('k=v')))",
      "list(new URLSearchParams())",
      "list(new URLSearchParams(undefined))",
      "list(new URLSearchParams(null))",
      "new URLSearchParams([['only']])",
      "new URLSearchParams([['a', 'b', 'c']])",
      "new URLSearchParams([1])",
      "new URLSearchParams({[Symbol.iterator]: 5})",
      "new URLSearchParams({[Symbol.iterator]() { return 5; }})",
      "new URLSearchParams({[Symbol.iterator]() { return {next: () => 5}; }})",
      "list(new URLSearchParams({[Symbol.iterator]() { let i = 0; return {"
      "  next: () => ({value: ['i', i], done: ++i > 2}), get return() { throw 1; } }; }}))",
      "new URLSearchParams({[Symbol()]: 1})",
      "new URLSearchParams({}).append('a', Symbol())",
      "URLSearchParams('a=1')",
      "String(new URLSearchParams({'a b': 'c&d=', '\\u00e9': '*-._~+'}))",
      "String(new URLSearchParams([['\\ud800', 'x']]))",
      "(() => { const p = new URLSearchParams('a=1&b=2&a=3');"
      "  return [p.get('a'), p.get('z'), p.getAll('a').join(), p.has('b'), p.has('a', '3'),"
      "          p.has('a', '4'), p.size].join(); })()",
      "(() => { const p = new URLSearchParams('a=1&b=2&a=3&a=1');"
      "  p.delete('a', '1'); const once = String(p); p.delete('a'); return once + ' ' + p; })()",
      "(() => { const p = new URLSearchParams('a=1&b=2&a=3'); p.set('a', 'x'); p.set('c', 'y');"
      "  return String(p); })()",
      "(() => { const p = new URLSearchParams('z=1&a=2&z=0&a=1&%F0%9F%98%80=e&%EF%BF%BD=f&A=g');"
      "  p.sort(); return list(p); })()",
      "(() => { const p = new URLSearchParams('a=1'); const seen = [];"
      "  for (const [k, v] of p) { seen.push(k + v); if (seen.length < 3) p.append('n' + seen.length, 'x'); }"
      "  return seen.join(); })()",
      "(() => { const p = new URLSearchParams('a=1&b=2');"
      "  return [[...p.keys()].join(), [...p.values()].join(), JSON.stringify([...p.entries()])].join('|');"
      "})()",
      "(() => { const p = new URLSearchParams('a=1&b=2'), seen = [], me = {};"
      "  p.forEach(function (v, k, o) { seen.push(k + '=' + v, o === p, this === me); }, me);"
      "  return seen.join(); })()",
      "new URLSearchParams('a=1').forEach(5)",
      "(() => { const p = new URLSearchParams('a=1&b=2&c=3'), seen = [];"
      "  p.forEach((v, k) => { seen.push(k); p.delete('b'); p.delete('c'); }); return seen.join(); })()",
      "(() => { const i = new URLSearchParams('a=1').entries();"
      "  return [Object.prototype.toString.call(i), typeof i.next, JSON.stringify(i.next()),"
      "          JSON.stringify(i.next())].join('|'); })()",
      "Object.getPrototypeOf(Object.getPrototypeOf(new URLSearchParams().keys())) ==="
      "  Object.getPrototypeOf(Object.getPrototypeOf([][Symbol.iterator]()))",
      "typeof URLSearchParams.prototype[Symbol.iterator]",
      "Object.getPrototypeOf(new URLSearchParams().keys()).next.call({})",
      "(() => { const u = new URL('https://a.test/?x=1#h'), p = u.searchParams;"
      "  p.append('y', 'a b'); const first = u.href; u.search = '?z=2';"
      "  return [first, list(p), p === u.searchParams].join(' '); })()",
      "(() => { const u = new URL('https://a.test/p?x=1#h'); u.searchParams.delete('x');"
      "  return u.href; })()",
      "(() => { const u = new URL('https://a.test/?b=2&a=1'); u.searchParams.sort();"
      "  u.href = 'https://c.test/?k=v'; return [u.search, list(u.searchParams)].join(); })()",
      "(() => { const u = new URL('https://a.test/'); u.searchParams.set('q', 'x&y');"
      "  return [u.search, u.searchParams.size].join(); })()",
      "URLSearchParams.prototype.get.call({}, 'a')",
      "getter(URL.prototype, 'href').call(new URLSearchParams())",
      "getter(URLSearchParams.prototype, 'size').call(new URL('https://a/'))",
      "URL('https://a/')",
      "(() => { class P extends URLSearchParams {}; const p = new P('a=1');"
      "  return [p instanceof P, p.get('a'), Object.prototype.toString.call(p)].join(); })()",
  });
}

// FormData: a form's entries (its submitter's too), a page's own list of
// strings and Files (a Blob becomes a File), and the glue's refusals.
TEST_F(UrlBindingTest, FormDataKeepsEntriesAsTheReferenceDoes) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const f = document.createElement('form');"
      "  f.innerHTML = '<input name=a value=1><input name=b type=checkbox checked>'"
      "    + '<input name=c type=checkbox><select name=s><option>x<option selected>y</select>'"
      "    + '<textarea name=t>l1\\nl2</textarea><input name=d disabled value=no>'"
      "    + '<button name=go value=v>Go</button><input type=submit name=sub value=S>';"
      "  document.body.append(f); const d = new FormData(f, f.querySelector('[type=submit]'));"
      "  const plain = new FormData(f); f.remove();"
      "  return JSON.stringify([...d]) + ' ' + JSON.stringify([...plain.keys()]); })()",
      "(() => { const f = document.createElement('form'); f.innerHTML = '<input name=a>';"
      "  return new FormData(f, f.firstChild); })()",
      "(() => { const f = document.createElement('form'), g = document.createElement('form');"
      "  g.innerHTML = '<button>b</button>'; return new FormData(f, g.firstChild); })()",
      "new FormData(document.body)",
      "new FormData(null)",
      "new FormData(undefined, null).has('x')",
      "FormData()",
      "(() => { const d = new FormData(); d.append('a', 1); d.append('b', '2'); d.append('a', 'x');"
      "  d.set('b', 'y'); d.append('c', {toString() { return 'obj'; }});"
      "  const before = [d.get('a'), d.getAll('a').join(), d.has('b'), d.get('z')].join();"
      "  d.delete('a'); return before + ' ' + JSON.stringify([...d]); })()",
      "(() => { const d = new FormData(); d.append('f', new Blob(['abc'], {type: 'text/plain'}));"
      "  d.append('g', new Blob(['z']), 'x.txt'); const f = d.get('f'), g = d.get('g');"
      "  return [f instanceof File, f.name, f.type, f.size, g.name, g.type].join(); })()",
      "(() => { const d = new FormData(), file = new File(['z'], 'orig.txt', {type: 'a/b'});"
      "  d.append('g', file); d.set('h', file, 'new.txt'); const h = d.get('h');"
      "  return [d.get('g') === file, h === file, h.name, h.type, h.size].join(); })()",
      "new FormData().append('s', 'str', 'fn')",
      "new FormData().append('s')",
      "new FormData().append(Symbol(), 'x')",
      "(() => { const d = new FormData(); d.append('a', '1'); const seen = [];"
      "  for (const [k, v] of d) { seen.push(k + v); if (seen.length < 3) d.append('n' + seen.length, 'x'); }"
      "  return seen.join(); })()",
      "(() => { const d = new FormData(); d.append('a', '1'); d.append('b', '2'); const seen = [], me = {};"
      "  d.forEach(function (v, k, o) { seen.push(k + '=' + v, o === d, this === me); }, me);"
      "  return [seen.join(), [...d.values()].join(), Object.prototype.toString.call(d)].join('|'); })()",
      "new FormData().forEach()",
      "FormData.prototype.get.call({}, 'a')",
      "FormData.prototype.append.call(new URLSearchParams(), 'a', 'b')",
      "(() => { class Mine extends FormData {}; const d = new Mine(); d.append('k', 'v');"
      "  return [d instanceof Mine, d.get('k')].join(); })()",
  });
}

}  // namespace
}  // namespace content
