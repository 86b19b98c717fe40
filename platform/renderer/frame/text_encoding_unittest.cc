// TextEncoder and TextDecoder (idl/encoding.idl, implemented by dom.js) in
// a page, through the frame's real objects: the glue's checks of `this`
// and of every argument, then what they encode and decode, streams
// included. jsdom has neither, so the expected values are the Encoding
// Standard's, worked out by hand.
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Bytes as numbers; a decoder's output as its code points in hex.
const std::string kEncodingPrelude =
    std::string(kSurfacePrelude) +
    "const bytes = (...b) => new Uint8Array(b);"
    "const list = a => Array.from(a).join();"
    "const points = s => Array.from(s, c => c.codePointAt(0).toString(16)).join();"
    "const getter = (o, name) => Object.getOwnPropertyDescriptor(o, name).get;"
    "const kind = f => { try { f(); return 'none'; } catch (e) { return e.name; } };";

class TextEncodingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started());
    ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// Each member refuses a `this` that is not an encoder or decoder (the
// other one included), and the constructors refuse a call without new.
TEST_F(TextEncodingTest, AThisOfAnotherKindIsAnIllegalInvocation) {
  const ExpressionCase kCases[] = {
      {"run(() => TextEncoder.prototype.encode.call({}, 'a'))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => TextEncoder.prototype.encodeInto.call(new TextDecoder(), 'a', bytes(0)))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(TextEncoder.prototype, 'encoding').call(document))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => TextDecoder.prototype.decode.call(new TextEncoder(), bytes(65)))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(TextDecoder.prototype, 'fatal').call(Object.create(TextDecoder.prototype)))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(TextDecoder.prototype, 'ignoreBOM').call(null))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(TextDecoder.prototype, 'encoding').call(new TextEncoder()))",
       "throw:TypeError:Illegal invocation"},
      {"kind(() => TextEncoder())", "TypeError"},
      {"kind(() => TextDecoder('utf-8'))", "TypeError"},
  };
  ExpectEachExpression(site_, kEncodingPrelude, kCases);
}

// The arguments are converted as Web IDL says before the implementation
// sees them: a label that names no encoding is a RangeError, the options
// must be objects, a decoded input a buffer or a view, encodeInto's
// destination a Uint8Array; a symbol is no string.
TEST_F(TextEncodingTest, BadArgumentsAreRefusedByTheGlue) {
  const ExpressionCase kCases[] = {
      {"kind(() => new TextDecoder('latin2'))", "RangeError"},
      {"kind(() => new TextDecoder(''))", "RangeError"},
      {"kind(() => new TextDecoder(Symbol()))", "TypeError"},
      {"kind(() => new TextDecoder('utf-8', 5))", "TypeError"},
      {"kind(() => new TextDecoder().decode('abc'))", "TypeError"},
      {"kind(() => new TextDecoder().decode({length: 1, 0: 65}))", "TypeError"},
      {"kind(() => new TextDecoder().decode(null))", "TypeError"},
      {"kind(() => new TextDecoder().decode(bytes(65), 'stream'))", "TypeError"},
      {"kind(() => new TextDecoder('utf-8', {fatal: true}).decode(bytes(0xff)))", "TypeError"},
      {"kind(() => new TextDecoder('utf-8', {fatal: true}).decode(bytes(0xed, 0xa0, 0x80)))",
       "TypeError"},
      {"kind(() => new TextEncoder().encodeInto('a', [0, 0]))", "TypeError"},
      {"kind(() => new TextEncoder().encodeInto('a', new Uint16Array(2)))", "TypeError"},
      {"kind(() => new TextEncoder().encodeInto('a', new ArrayBuffer(2)))", "TypeError"},
      {"kind(() => new TextEncoder().encodeInto('a'))", "TypeError"},
      {"kind(() => new TextEncoder().encode(Symbol()))", "TypeError"},
      {"(() => { const log = []; new TextDecoder({toString() { log.push('label'); return 'utf8'; }},"
       "  {get ignoreBOM() { log.push('ignoreBOM'); }, get fatal() { log.push('fatal'); }});"
       "  return log.join(); })()",
       "label,fatal,ignoreBOM"},
  };
  ExpectEachExpression(site_, kEncodingPrelude, kCases);
}

// UTF-8 both ways: a lone surrogate encodes as U+FFFD's bytes, each
// maximal ill-formed sequence decodes as one U+FFFD, a BOM is dropped
// unless told to keep it, and encodeInto writes only whole characters.
TEST_F(TextEncodingTest, TextIsEncodedAndDecodedAsUtf8) {
  const ExpressionCase kCases[] = {
      {"list(new TextEncoder().encode('\\u00e9\\ud83d\\ude00'))", "195,169,240,159,152,128"},
      {"list(new TextEncoder().encode('\\ud800a'))", "239,191,189,97"},
      {"[new TextEncoder().encode().length, new TextEncoder().encode(12).length].join()", "0,2"},
      {"new TextEncoder().encode('a') instanceof Uint8Array", "true"},
      {"(() => { const d = bytes(0, 0, 0, 0, 0, 0, 0, 9);"
       "  const r = new TextEncoder().encodeInto('a\\u00e9\\ud83d\\ude00', d.subarray(0, 4));"
       "  return [r.read, r.written, list(d), Object.keys(r)].join('|'); })()",
       "2|3|97,195,169,0,0,0,0,9|read,written"},
      {"(() => { const d = bytes(0, 0, 0, 0, 0, 0, 0);"
       "  const r = new TextEncoder().encodeInto('a\\u00e9\\ud83d\\ude00', d);"
       "  return [r.read, r.written, list(d)].join('|'); })()",
       "4|7|97,195,169,240,159,152,128"},
      {"points(new TextDecoder().decode(bytes(0xef, 0xbb, 0xbf, 0x61, 0xc3, 0xa9, 0xff)))",
       "61,e9,fffd"},
      {"points(new TextDecoder('utf-8', {ignoreBOM: true}).decode(bytes(0xef, 0xbb, 0xbf, 0x61)))",
       "feff,61"},
      {"points(new TextDecoder().decode(bytes(0xf0, 0x9f, 0x98, 0x41, 0xc0, 0x80)))",
       "fffd,41,fffd,fffd"},
      {"points(new TextDecoder().decode(new DataView(bytes(0x62, 0x63).buffer, 1)))", "63"},
      {"new TextDecoder().decode() + '|' + new TextDecoder().decode(undefined, {})", "|"},
      {"(() => { const d = new TextDecoder(' UTF8\\n', {fatal: 1});"
       "  return [d.encoding, d.fatal, d.ignoreBOM, new TextEncoder().encoding].join(); })()",
       "utf-8,true,false,utf-8"},
      {"(() => { class Mine extends TextDecoder {}; const d = new Mine();"
       "  return [d instanceof Mine, d.decode(bytes(0x6f, 0x6b)),"
       "          Object.prototype.toString.call(new TextEncoder())].join(); })()",
       "true,ok,[object TextEncoder]"},
  };
  ExpectEachExpression(site_, kEncodingPrelude, kCases);
}

// With `stream` a decoder keeps a character cut at the end of its input
// for the next call (a BOM too); the call without `stream` ends the stream
// (a cut character left over is U+FFFD, or with `fatal` a TypeError) and
// the next starts a new one.
TEST_F(TextEncodingTest, AStreamKeepsACutCharacterForTheNextCall) {
  const ExpressionCase kCases[] = {
      {"(() => { const d = new TextDecoder();"
       "  return points(d.decode(bytes(0x41, 0xe2, 0x82), {stream: true}) + d.decode(bytes(0xac)));"
       "})()",
       "41,20ac"},
      {"(() => { const d = new TextDecoder();"
       "  return points(d.decode(bytes(0xe2, 0x82)) + d.decode(bytes(0xac))); })()",
       "fffd,fffd"},
      {"(() => { const d = new TextDecoder();"
       "  return points(d.decode(bytes(0xf0), {stream: true}) + d.decode(bytes(0x9f), {stream: true})"
       "                + d.decode(bytes(0x98), {stream: true}) + d.decode(bytes(0x80, 0x41))); })()",
       "1f600,41"},
      {"(() => { const d = new TextDecoder();"
       "  return points(d.decode(bytes(0xe2), {stream: true}) + d.decode()); })()",
       "fffd"},
      {"(() => { const d = new TextDecoder();"
       "  return points(d.decode(bytes(0xef, 0xbb), {stream: true}) + d.decode(bytes(0xbf, 0x41)) +"
       "                d.decode(bytes(0xef, 0xbb, 0xbf))); })()",
       "41"},
      {"(() => { const d = new TextDecoder();"
       "  return points(d.decode(bytes(0x41), {stream: true}) + d.decode(bytes(0xef, 0xbb, 0xbf)));"
       "})()",
       "41,feff"},
      {"(() => { const d = new TextDecoder('utf-8', {fatal: true});"
       "  const first = d.decode(bytes(0xe2), {stream: true});"
       "  return [first.length, kind(() => d.decode()), d.decode(bytes(0x6f))].join(); })()",
       "0,TypeError,o"},
  };
  ExpectEachExpression(site_, kEncodingPrelude, kCases);
}

}  // namespace
}  // namespace content
