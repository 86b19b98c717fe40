// TextEncoder and TextDecoder (idl/encoding.idl, implemented by dom.js) in
// a page, through the frame's real objects: the glue's checks of `this`
// and of every argument, then what they encode and decode, streams
// included. jsdom has neither, so the expected values are worked out by
// hand from the encodings' tables, and streams are checked against Node's
// own TextDecoder.
#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/jsdom_reference.h"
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

class TextEncodingTest : public SitePageTest {};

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
      {"kind(() => new TextDecoder('utf-7'))", "RangeError"},
      {"kind(() => new TextDecoder('latin 2'))", "RangeError"},
      {"kind(() => new TextDecoder('replacement'))", "RangeError"},
      {"kind(() => new TextDecoder('iso-2022-kr'))", "RangeError"},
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

// Every label names its encoding (the decoder's `encoding` is its name in
// lower case), and each kind of decoder reads its bytes: the single-byte
// tables (an unassigned byte is U+FFFD, or with `fatal` a TypeError),
// UTF-16 both ways with its BOM and surrogate pairs, the CJK double-byte
// encodings, x-user-defined's private-use range.
TEST_F(TextEncodingTest, EachEncodingDecodesItsOwnBytes) {
  const ExpressionCase kCases[] = {
      {"['latin1', 'ascii', 'l2', ' KOI8 ', 'koi8-ru', 'dos-874', 'mac', 'x-mac-ukrainian', 'sjis',"
       " 'windows-949', 'gb2312', 'big5-hkscs', 'ucs-2', 'unicodefffe', 'logical', 'x-user-defined',"
       " 'iso-8859-16', 'csiso2022jp', 'x-euc-jp']"
       ".map(l => new TextDecoder(l).encoding).join()",
       "windows-1252,windows-1252,iso-8859-2,koi8-r,koi8-u,windows-874,macintosh,x-mac-cyrillic,"
       "shift_jis,euc-kr,gbk,big5,utf-16le,utf-16be,iso-8859-8-i,x-user-defined,iso-8859-16,"
       "iso-2022-jp,euc-jp"},
      {"points(new TextDecoder('windows-1252').decode(bytes(0x41, 0x80, 0x81, 0x9f, 0xe9, 0xff)))",
       "41,20ac,81,178,e9,ff"},
      {"points(new TextDecoder('iso-8859-2').decode(bytes(0xa1, 0xb1, 0xe8)))", "104,105,10d"},
      {"points(new TextDecoder('koi8-r').decode(bytes(0xc1, 0xe1, 0xa3)))", "430,410,451"},
      {"points(new TextDecoder('koi8-u').decode(bytes(0xa4, 0xae, 0xbe)))", "454,45e,40e"},
      {"points(new TextDecoder('windows-1251').decode(bytes(0xc0, 0xff, 0x88, 0x98)))",
       "410,44f,20ac,98"},
      {"points(new TextDecoder('iso-8859-15').decode(bytes(0xa4, 0xbd)))", "20ac,153"},
      {"points(new TextDecoder('iso-8859-7').decode(bytes(0xa4, 0xc1, 0xae)))", "20ac,391,fffd"},
      {"kind(() => new TextDecoder('iso-8859-7', {fatal: true}).decode(bytes(0xae)))",
       "TypeError"},
      {"points(new TextDecoder('windows-874').decode(bytes(0xa1, 0xdb)))", "e01,fffd"},
      {"points(new TextDecoder('macintosh').decode(bytes(0x80, 0xdb, 0xf0)))", "c4,20ac,f8ff"},
      {"points(new TextDecoder('ibm866').decode(bytes(0x80, 0xf0)))", "410,401"},
      {"points(new TextDecoder('iso-8859-16').decode(bytes(0xa4, 0xaa, 0xde)))", "20ac,218,21a"},
      {"points(new TextDecoder('utf-16le').decode(bytes(0xff, 0xfe, 0x41, 0, 0x3d, 0xd8, 0, 0xde)))",
       "41,1f600"},
      {"points(new TextDecoder('utf-16be').decode(bytes(0xfe, 0xff, 0, 0x41, 0xd8, 0x3d)))",
       "41,fffd"},
      {"points(new TextDecoder('utf-16le').decode(bytes(0x00, 0xdc, 0x41, 0x00, 0x42)))",
       "fffd,41,fffd"},
      {"points(new TextDecoder('utf-16le', {ignoreBOM: true}).decode(bytes(0xff, 0xfe, 0x41, 0)))",
       "feff,41"},
      {"points(new TextDecoder('shift_jis').decode(bytes(0x82, 0xa0, 0x88, 0x9f, 0xb1)))",
       "3042,4e9c,ff71"},
      {"points(new TextDecoder('euc-kr').decode(bytes(0xb0, 0xa1, 0x41)))", "ac00,41"},
      {"points(new TextDecoder('gbk').decode(bytes(0xc4, 0xe3, 0xba, 0xc3)))", "4f60,597d"},
      {"points(new TextDecoder('gb18030').decode(bytes(0x81, 0x30, 0x81, 0x30)))", "80"},
      {"points(new TextDecoder('big5').decode(bytes(0xa4, 0x40, 0xa4, 0x41)))", "4e00,4e59"},
      {"points(new TextDecoder('euc-jp').decode(bytes(0xa4, 0xa2, 0x8e, 0xb1)))", "3042,ff71"},
      {"points(new TextDecoder('iso-2022-jp').decode(bytes(0x1b, 0x24, 0x42, 0x24, 0x22, 0x1b,"
       " 0x28, 0x42, 0x41)))",
       "3042,41"},
      {"points(new TextDecoder('x-user-defined').decode(bytes(0x41, 0x80, 0xff)))", "41,f780,f7ff"},
  };
  ExpectEachExpression(site_, kEncodingPrelude, kCases);
}

// The other encodings stream as UTF-8 does: a character cut at the end of
// one call (half a UTF-16 unit, a lead surrogate, the first byte of a
// double-byte character) waits for the next, and is U+FFFD when the stream
// ends there; a BOM split across calls is still dropped.
TEST_F(TextEncodingTest, EveryEncodingKeepsACutCharacterForTheNextCall) {
  const ExpressionCase kCases[] = {
      {"(() => { const d = new TextDecoder('utf-16le'); const s = {stream: true};"
       "  return points(d.decode(bytes(0xff), s) + d.decode(bytes(0xfe, 0x41), s) +"
       "                d.decode(bytes(0, 0x3d, 0xd8), s) + d.decode(bytes(0, 0xde))); })()",
       "41,1f600"},
      {"(() => { const d = new TextDecoder('utf-16be');"
       "  return points(d.decode(bytes(0, 0x41, 0xd8), {stream: true}) + d.decode()); })()",
       "41,fffd"},
      {"(() => { const d = new TextDecoder('shift_jis');"
       "  return points(d.decode(bytes(0x41, 0x82), {stream: true}) + d.decode(bytes(0xa0))); })()",
       "41,3042"},
      {"(() => { const d = new TextDecoder('gb18030'); const s = {stream: true};"
       "  return points(d.decode(bytes(0x81, 0x30), s) + d.decode(bytes(0x81), s) +"
       "                d.decode(bytes(0x30))); })()",
       "80"},
      {"(() => { const d = new TextDecoder('euc-kr', {fatal: true});"
       "  const first = d.decode(bytes(0xb0), {stream: true});"
       "  return [first.length, kind(() => d.decode()), points(d.decode(bytes(0xb0, 0xa1)))].join();"
       "})()",
       "0,TypeError,ac00"},
      {"(() => { const d = new TextDecoder('windows-1252');"
       "  return points(d.decode(bytes(0xe9), {stream: true}) + d.decode(bytes(0x80))); })()",
       "e9,20ac"},
  };
  ExpectEachExpression(site_, kEncodingPrelude, kCases);
}

// Per case, what one decoder gives for the whole input, for the input cut
// in two at every offset (the first part streamed), and for it a byte at
// a time; the one decoder serves every run, so each flush must leave no
// state behind. The same script runs in Node and in the page.
constexpr char kSplitDecodings[] = R"(
function splitDecodings(label, bytes, fatal) {
  const points = s => Array.from(s, c => c.codePointAt(0).toString(16)).join(' ');
  const attempt = f => { try { return points(f()); } catch (e) { return e.name; } };
  const input = new Uint8Array(bytes);
  const d = new TextDecoder(label, {fatal});
  const out = [attempt(() => d.decode(input))];
  for (let k = 1; k < input.length; ++k) {
    out.push(attempt(() => d.decode(input.subarray(0, k), {stream: true}) + d.decode(input.subarray(k))));
  }
  out.push(attempt(() => {
    let text = '';
    for (let k = 0; k < input.length; ++k) { text += d.decode(input.subarray(k, k + 1), {stream: true}); }
    return text + d.decode();
  }));
  return out.join('|');
}
)";

struct StreamCase {
  const char* label;
  std::vector<int> bytes;
  bool fatal = false;
};

// A character's bytes or an encoding's shift state split by a call's end
// carry into the next call: ISO-2022-JP's escapes (JIS X 0208, then
// Roman, then back), double-byte and four-byte characters, UTF-16's
// units, BOMs and surrogate pairs, and errors within a character.
TEST_F(TextEncodingTest, AStreamCutAnywhereDecodesAsNodeDecodesIt) {
  const std::vector<StreamCase> kCases = {
      {"iso-2022-jp", {0x1b, 0x24, 0x42, 0x24, 0x22, 0x24, 0x24, 0x1b, 0x28, 0x4a, 0x5c, 0x7e,
                       0x1b, 0x28, 0x42, 0x41}},
      {"iso-2022-jp", {0x41, 0x1b, 0x24, 0x42, 0x30, 0x21, 0x1b, 0x28, 0x42, 0x42}},
      {"shift_jis", {0x82, 0xa0, 0x88, 0x9f, 0xb1, 0x41, 0x81, 0x40}},
      {"euc-kr", {0xb0, 0xa1, 0x41, 0xc7, 0xd1, 0xb1, 0xdb}},
      {"gb18030", {0x81, 0x30, 0x81, 0x30, 0xc4, 0xe3, 0x41, 0x95, 0x32, 0x82, 0x36}},
      {"gbk", {0xc4, 0xe3, 0xba, 0xc3, 0x80, 0x81, 0x80, 0x41}},
      {"big5", {0xa4, 0x40, 0xa4, 0x41, 0x41, 0xa5, 0x40}},
      {"euc-jp", {0xa4, 0xa2, 0x8e, 0xb1, 0x41, 0xb0, 0xa1}},
      {"utf-16le", {0xff, 0xfe, 0x41, 0x00, 0x3d, 0xd8, 0x00, 0xde, 0x42, 0x00}},
      {"utf-16be", {0xfe, 0xff, 0xd8, 0x3d, 0xde, 0x00, 0x00, 0x41}},
      {"utf-16le", {0x3d, 0xd8, 0x41, 0x00, 0x00, 0xdc}},
      {"utf-8", {0xef, 0xbb, 0xbf, 0xf0, 0x9f, 0x98, 0x80, 0xe2, 0x82, 0xac, 0x41}},
      {"utf-8", {0xe2, 0x82, 0x41, 0xf0, 0x9f, 0x98, 0xed, 0xa0, 0x80}},
      {"shift_jis", {0x82, 0xa0, 0x82}, true},
      {"iso-2022-jp", {0x1b, 0x24, 0x42, 0x24, 0x22}, true},
  };
  base::Value::List cases;
  for (const StreamCase& test : kCases) {
    base::Value::List bytes;
    for (int b : test.bytes) {
      bytes.Append(b);
    }
    base::Value::List entry;
    entry.Append(test.label);
    entry.Append(std::move(bytes));
    entry.Append(test.fatal);
    cases.Append(std::move(entry));
  }
  std::string json;
  ASSERT_TRUE(base::JSONWriter::Write(cases, &json));
  const std::string run = std::string(kSplitDecodings) +
                          "JSON.stringify(" + json + ".map(c => splitDecodings(c[0], c[1], c[2])))";

  const std::string node = NodeProgram();
  ASSERT_FALSE(node.empty()) << "no Node to compare with";
  std::optional<base::AppOutput> reference = base::GetAppOutputWithTimeout(
      {node, "-e", "process.stdout.write(String(eval(process.argv[1])))", run},
      base::LaunchOptions(), base::Seconds(60), 1u << 20);
  ASSERT_TRUE(reference && reference->exit_code == 0);
  std::optional<base::Value::List> expected = base::JSONReader::ReadList(reference->output);
  std::optional<base::Value::List> ours =
      base::JSONReader::ReadList(site_.EvaluateString("(0, eval)(" + [&] {
        std::string quoted;
        EXPECT_TRUE(base::JSONWriter::Write(base::Value(run), &quoted));
        return quoted;
      }() + ")"));
  ASSERT_TRUE(expected && ours);
  ASSERT_EQ(ours->size(), kCases.size());
  ASSERT_EQ(expected->size(), kCases.size());
  for (size_t i = 0; i < kCases.size(); ++i) {
    SCOPED_TRACE(std::string(kCases[i].label) + " case " + std::to_string(i));
    EXPECT_EQ((*ours)[i].GetString(), (*expected)[i].GetString());
  }
}

}  // namespace
}  // namespace content
