// The structured serialisation as pages meet it: the language's values
// copied by structuredClone() in a page against Node's structuredClone
// (a real peer: the same rows run in both, each copy described by the
// same helper), the platform's objects by hand (jsdom has no
// structuredClone of them), a page's replaced builtins, and the wire
// format's reader against malformed messages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/frame/structured_serialization.h"
#include "renderer/test/jsdom_reference.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// describe(value): a text of everything a copy keeps (its class, its own
// enumerable keys in order, a map's and a set's entries, a buffer's bytes,
// a view's place in its buffer, shared and cyclic references as #n), the
// same in a page and in Node. clone(value, options) describes a copy.
constexpr char kHelpers[] = R"(
function describe(value) {
  const seen = new Map();
  const walk = v => {
    if (v === null) return 'null';
    const type = typeof v;
    if (type === 'number') return Object.is(v, -0) ? '-0' : String(v);
    if (type === 'bigint') return v + 'n';
    if (type === 'string') return JSON.stringify(v);
    if (type !== 'object') return type + ':' + String(v);
    if (seen.has(v)) return '#' + seen.get(v);
    seen.set(v, seen.size);
    const proto = Object.getPrototypeOf(v);
    let inner = '';
    if (v instanceof Date) inner = String(v.getTime());
    else if (v instanceof RegExp) inner = String(v) + ' ' + v.lastIndex;
    else if (v instanceof Map) inner = [...v].map(([k, x]) => walk(k) + '=>' + walk(x)).join(',');
    else if (v instanceof Set) inner = [...v].map(walk).join(',');
    else if (v instanceof ArrayBuffer) inner = [...new Uint8Array(v)].join(' ');
    else if (ArrayBuffer.isView(v)) inner = v.byteOffset + '+' + v.byteLength + ' of ' + walk(v.buffer);
    else if (v instanceof Error) inner = v.name + ':' + v.message + ':' + Object.prototype.hasOwnProperty.call(v, 'message');
    else if (v instanceof Boolean || v instanceof Number || v instanceof String) inner = walk(v.valueOf());
    else if (typeof BigInt === 'function' && Object.prototype.toString.call(v) === '[object BigInt]') inner = walk(BigInt.prototype.valueOf.call(v));
    const keys = Object.keys(v).map(k => k + ':' + walk(v[k]));
    if (Array.isArray(v)) keys.unshift('length=' + v.length);
    return Object.prototype.toString.call(v) + (proto && proto.constructor ? proto.constructor.name : 'null') +
        '(' + inner + '){' + keys.join(',') + '}';
  };
  return walk(value);
}
function clone(value, options) { return describe(structuredClone(value, options)); }
function run(f) { try { return f(); } catch (e) { return 'throw:' + e.name; } }
)";

// The language's values: primitives, boxes, dates, regular expressions,
// buffers and views, maps, sets, arrays (sparse ones too), ordinary
// objects, errors; references and cycles; transfers; and what is refused.
const std::vector<std::string>& LanguageRows() {
  static const std::vector<std::string> rows = {
      "clone(1) + clone(-0) + clone(NaN) + clone(-Infinity) + clone(2 ** 53 + 2) + clone(-7)",
      "clone('') + clone('text') + clone('\\u00e9\\u20ac\\ud83d\\ude00') + clone('\\ud800 lone')",
      "clone(true) + clone(null) + clone(undefined)",
      "clone(0n) + clone(-12345678901234567890123456789n) + clone(2n ** 200n)",
      "clone(new Number(-0)) + clone(new String('ab')) + clone(new Boolean(false)) + clone(Object(5n))",
      "clone(Object.assign(new String('x'), {extra: 1}))",
      "clone(new Date(0)) + clone(new Date(NaN)) + clone(new Date(8.64e15))",
      "clone(/a+b/gimsuy) + clone(new RegExp('\\\\/[\\u00e9]', 'd'))",
      "(r => (r.lastIndex = 3, clone(r)))(/x/g)",
      "clone([1, , 3]) + clone([]) + clone(Object.assign([1, 2], {extra: 'x'}))",
      "(a => (a[1000000] = 'far', clone(a)))([])",
      "(a => { a.length = 5; return clone(a); })([1])",
      "clone({a: 1, b: {c: [1, 'two', null]}, 2: 'index', 1: 'first'})",
      "(o => (o.self = o, o.list = [o], clone(o)))({})",
      "(s => clone({x: s, y: s, z: [s]}))({shared: true})",
      "clone({[Symbol('s')]: 1, visible: 2})",
      "clone(Object.defineProperty({a: 1}, 'hidden', {value: 2, enumerable: false}))",
      "clone({get g() { return 'gotten'; }})",
      "clone({get a() { delete this.b; return 1; }, b: 2, c: 3})",
      "clone(new (class Point { constructor() { this.x = 1; } get y() { return 2; } })())",
      "clone(Object.create(null, {a: {value: 1, enumerable: true}}))",
      "clone(new Map([[{k: 1}, 'object key'], ['s', new Set([1, 'a', 1n])], [NaN, -0]]))",
      "(m => (m.set('me', m), clone(m)))(new Map())",
      "(k => clone(new Map([[k, k]])))({})",
      "clone(new Set([[1], [1], 'x']))",
      "clone(new Uint8Array([1, 2, 255])) + clone(new Int16Array([-1, 300]))",
      "clone(new Float64Array([1.5, -0, NaN])) + clone(new Uint8ClampedArray([9]))",
      "clone(new BigInt64Array([-1n, 2n ** 62n])) + clone(new BigUint64Array([2n ** 64n - 1n]))",
      "clone(new DataView(new ArrayBuffer(6), 1, 3)) + clone(new ArrayBuffer(0))",
      "(b => clone({a: new Uint8Array(b, 1, 2), c: new Int32Array(b, 4), b}))"
      "(new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]).buffer)",
      "clone(new Float32Array(new ArrayBuffer(16), 4, 2))",
      "clone(new RangeError('r')) + clone(new TypeError()) + clone(new EvalError('e'))",
      "clone((e => (e.name = 'SyntaxError', e))(new Error('renamed')))",
      "clone((e => (e.name = 'Mine', e))(new Error('unknown kind')))",
      "clone({error: new URIError('u'), more: [new ReferenceError('x')]})",
      // Transfers: the sender's buffer is detached, the copy has the bytes.
      "(b => { const c = structuredClone({b, v: new Uint8Array(b)}, {transfer: [b]});"
      " return b.byteLength + ' ' + describe(c); })(new Uint8Array([7, 8]).buffer)",
      "(b => { structuredClone(b, {transfer: [b]}); return run(() => clone(b)); })(new ArrayBuffer(2))",
      "(b => run(() => structuredClone(b, {transfer: [b, b]})) + ' ' + b.byteLength)(new ArrayBuffer(2))",
      // A bad transfer list moves nothing.
      "(b => run(() => structuredClone({b, f() {}}, {transfer: [b]})) + ' ' + b.byteLength)"
      "(new ArrayBuffer(2))",
      // Refused.
      "run(() => clone(() => 1)) + run(() => clone({f: function () {}})) + run(() => clone(class {}))",
      "run(() => clone(Symbol('s'))) + run(() => clone({s: Symbol()})) + run(() => clone(Object(Symbol())))",
      "run(() => clone(new Proxy({}, {}))) + run(() => clone(new Proxy([], {})))",
      "run(() => clone(new WeakMap())) + run(() => clone(new WeakSet())) + run(() => clone(Promise.resolve()))",
      "run(() => clone(new WeakRef({})))",
      "run(() => clone({get a() { throw new RangeError('getter'); }}))",
      "run(() => clone(new Map([[1, () => 1]])))",
  };
  return rows;
}

class StructuredSerializationTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site_.started()); }

  // Each row's outcome in our page, in order.
  std::vector<std::string> OurOutcomes(const std::vector<std::string>& rows,
                                       const std::string& helpers = kHelpers) {
    std::vector<std::string> out;
    if (!site_.Commit(RowsPage(helpers, rows))) {
      return out;
    }
    std::optional<base::Value::List> results =
        base::JSONReader::ReadList(site_.EvaluateString("JSON.stringify(window.__results)"));
    if (results) {
      for (const base::Value& result : *results) {
        out.push_back(result.is_string() ? result.GetString() : "not a string");
      }
    }
    return out;
  }

  // Expects each row's outcome in our page to be the one `expected` has.
  void ExpectOutcomes(const std::vector<std::string>& rows,
                      const std::vector<std::string>& expected,
                      const std::string& helpers = kHelpers) {
    ASSERT_EQ(rows.size(), expected.size());
    const std::vector<std::string> ours = OurOutcomes(rows, helpers);
    ASSERT_EQ(rows.size(), ours.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i]);
      EXPECT_EQ(expected[i], ours[i]);
    }
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

TEST_F(StructuredSerializationTest, TheLanguagesValuesCopyAsNodesStructuredCloneCopiesThem) {
  const std::vector<std::string>& rows = LanguageRows();
  std::optional<base::Value::List> node = NodeRowOutcomes(kHelpers, rows);
  if (!node) {
    SKIP_OR_FAIL_WITHOUT_TOOL("Node did not run");
  }
  std::vector<std::string> expected;
  for (const base::Value& outcome : *node) {
    expected.push_back(outcome.is_string() ? outcome.GetString() : "not a string");
  }
  ExpectOutcomes(rows, expected);
}

// Where Node has no answer (its bound is its own, it has no DOM) or
// differs from HTML, the rows are written by hand, with the reason.
TEST_F(StructuredSerializationTest, ThePlatformsObjectsCopyAsWhatTheyAreOrAreRefused) {
  const std::vector<std::string> rows = {
      // Nesting past the bound is refused, not a crash (Node's bound is
      // its stack's).
      "run(() => { let d = 0; for (let i = 0; i < 512; ++i) d = [d]; return structuredClone(d).length; })",
      "run(() => { let d = 0; for (let i = 0; i < 600; ++i) d = [d]; return clone(d); })",
      // DOMException: its name and message, a new one.
      "(e => { const c = structuredClone(e); return [c instanceof DOMException, c !== e, c.name,"
      " c.message, c.code].join(); })(new DOMException('m', 'NotFoundError'))",
      // A Blob and a File: of their interface, their size, type, name and
      // lastModified; one object twice is one copy.
      "(b => { const c = structuredClone({x: b, y: b}); return [c.x instanceof Blob, c.x === c.y,"
      " c.x !== b, c.x.size, c.x.type].join(); })(new Blob(['h\\u00e9', new Uint8Array([0, 255])],"
      " {type: 'Text/Plain'}))",
      "(f => { const c = structuredClone(f); return [c instanceof File, c.name, c.lastModified,"
      " c.type, c.size].join(); })(new File(['abc'], 'n\\u00e9.txt', {type: 'a/b', lastModified: 42}))",
      "describe(structuredClone(new Blob([]))).startsWith('[object Blob]Blob')",
      // Points, rectangles and matrices: of their interface (a read-only
      // one stays read-only, a subclass's object is its interface's), with
      // their numbers.
      "(p => { const c = structuredClone(p); return [c instanceof DOMPoint, c !== p, c.x, c.y, c.z,"
      " c.w].join(); })(new DOMPoint(1, 2, 3, 4))",
      "(c => [c instanceof DOMPointReadOnly, c instanceof DOMPoint, c.w].join())"
      "(structuredClone(new DOMPointReadOnly(0, 0, 0, -0.5)))",
      "(c => [c instanceof DOMPoint, c.constructor.name].join())"
      "(structuredClone(new (class P extends DOMPoint {})(1)))",
      "(c => [c instanceof DOMRect, c.x, c.y, c.width, c.height, c.right].join())"
      "(structuredClone(new DOMRect(1, 2, 3, 4)))",
      "(c => [c instanceof DOMRectReadOnly, c instanceof DOMRect, c.bottom].join())"
      "(structuredClone(new DOMRectReadOnly(0, 1, 2, NaN)))",
      "structuredClone(document.body.getBoundingClientRect()) instanceof DOMRect",
      "(c => [c instanceof DOMMatrix, c.is2D, c.a, c.f, c.m33].join())"
      "(structuredClone(new DOMMatrix([1, 2, 3, 4, 5, 6])))",
      "(c => [c instanceof DOMMatrix, c.is2D, c.m44, c.m42].join())(structuredClone("
      "new DOMMatrixReadOnly([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16])))",
      // An ImageData: its size and its own copy of its pixels.
      "(d => { d.data[0] = 9; const c = structuredClone({x: d, y: d}); return [c.x instanceof"
      " ImageData, c.x === c.y, c.x !== d, c.x.width, c.x.height, c.x.data.length, c.x.data[0],"
      " c.x.data !== d.data].join(); })(new ImageData(2, 3))",
      // Every other platform object is a DataCloneError.
      "run(() => clone(document.body)) + run(() => clone(document)) + run(() => clone(window))",
      "run(() => clone(new Headers())) + run(() => clone(new Request('https://a.test/')))",
      "run(() => clone(new Response(''))) + run(() => clone(new Event('e')))",
      "run(() => clone(new MessageChannel().port1)) + run(() => clone(document.createRange()))",
      "run(() => clone(new AbortController())) + run(() => clone(location))",
      "run(() => clone({deep: [new FileReader()]}))",
      "run(() => structuredClone(0, {transfer: [new Blob([])]}))",
      // A transfer list of a detached buffer, or of what cannot move, is a
      // DataCloneError as HTML has it (Node copies the first and makes the
      // second a TypeError); nothing is moved.
      "(b => { structuredClone(b, {transfer: [b]});"
      " return run(() => structuredClone(0, {transfer: [b]})); })(new ArrayBuffer(2))",
      "(b => run(() => structuredClone(b, {transfer: [b, {}]})) + ' ' + b.byteLength)(new ArrayBuffer(2))",
      // Its message names what was refused.
      "(() => { try { structuredClone(new Headers()); } catch (e) { return e.message; } })()",
  };
  const std::vector<std::string> expected = {
      "1",
      "throw:DataCloneError",
      "true,true,NotFoundError,m,8",
      "true,true,true,5,text/plain",
      "true,n\u00e9.txt,42,a/b,3",
      "true",
      "true,true,1,2,3,4",
      "true,false,-0.5",
      "true,DOMPoint",
      "true,1,2,3,4,4",
      "true,false,NaN",
      "true",
      "true,true,1,6,1",
      "false,false,16,14",
      "true,true,true,2,3,24,9,true",
      "throw:DataCloneErrorthrow:DataCloneErrorthrow:DataCloneError",
      "throw:DataCloneErrorthrow:DataCloneError",
      "throw:DataCloneErrorthrow:DataCloneError",
      "throw:DataCloneErrorthrow:DataCloneError",
      "throw:DataCloneErrorthrow:DataCloneError",
      "throw:DataCloneError",
      "throw:DataCloneError",
      "throw:DataCloneError",
      "throw:DataCloneError 2",
      "Headers object could not be cloned.",
  };
  ExpectOutcomes(rows, expected);
  // An ImageBitmap: a copy of its pixels; a transferred one is closed
  // where it was, and cannot move or be copied again. A Blob's copy holds
  // its bytes.
  EXPECT_EQ(SettledOutcomes(
                site_,
                "[() => createImageBitmap(new ImageData(new Uint8ClampedArray([255, 0, 0, 255, 0, 0,"
                "    255, 255]), 2, 1)).then(b => { const c = structuredClone(b);"
                "    const x = new OffscreenCanvas(2, 1).getContext('2d'); x.drawImage(c, 0, 0);"
                "    return [c instanceof ImageBitmap, c !== b, c.width, c.height, b.width,"
                "            x.getImageData(0, 0, 2, 1).data.join()].join(); }),"
                " () => createImageBitmap(new ImageData(3, 2)).then(b => {"
                "    const c = structuredClone({b}, {transfer: [b]}).b;"
                "    return [c.width, c.height, b.width, run(() => structuredClone(b)),"
                "            run(() => structuredClone(0, {transfer: [b]}))].join(); }),"
                " () => createImageBitmap(new ImageData(1, 1)).then(b =>"
                "    run(() => structuredClone(0, {transfer: [b, b]})) + ' ' + b.width),"
                // A copied blob's bytes are its own.
                " () => structuredClone(new Blob(['h\\u00e9'])).text(),"
                " () => structuredClone(new File([new Uint8Array([1, 2])], 'f'))"
                "    .arrayBuffer().then(b => new Uint8Array(b).join())]",
                "x"),
            "ok true,true,2,1,2,255,0,0,255,0,0,255,255|"
            "ok 3,2,0,throw:DataCloneError,throw:DataCloneError|ok throw:DataCloneError 1|"
            "ok h\u00e9|ok 1,2");
}

// The copy asks nothing of what a page replaced: maps and sets are walked
// by the engine's own iteration, keys are defined (no setter runs), boxes
// are read from within.
TEST_F(StructuredSerializationTest, APagesReplacedBuiltinsAreNotConsulted) {
  const std::string poisons = std::string(kHelpers) + R"(
const numberValue = Number.prototype.valueOf, stringValue = String.prototype.valueOf;
const mapGet = Map.prototype.get, setHas = Set.prototype.has;
const fail = () => { throw new Error('poisoned'); };
const mapIterator = Object.getPrototypeOf(new Map().entries());
const setIterator = Object.getPrototypeOf(new Set().values());
Map.prototype.forEach = Set.prototype.forEach = fail;
Map.prototype.entries = Map.prototype[Symbol.iterator] = Set.prototype.values = fail;
mapIterator.next = setIterator.next = fail;
Object.defineProperty(Object.prototype, 'a', {set: fail, configurable: true});
Object.defineProperty(Array.prototype, '0', {set: fail, configurable: true});
Number.prototype.valueOf = String.prototype.valueOf = fail;
Object.keys = Object.entries = Reflect.ownKeys = fail;
Object.defineProperty = fail;
Array.prototype.push = fail;
)";
  const std::vector<std::string> rows = {
      "mapGet.call(structuredClone(new Map([[1, 'one']])), 1)",
      "setHas.call(structuredClone(new Set(['x'])), 'x')",
      "structuredClone({a: 'kept'}).a",
      "structuredClone(['first'])[0]",
      "numberValue.call(structuredClone(new Number(5)))",
      "stringValue.call(structuredClone(new String('s')))",
      "structuredClone(new Uint8Array([3]))[0]",
  };
  ExpectOutcomes(rows, {"one", "true", "kept", "first", "5", "s", "3"}, poisons);
}

// The reader against messages no writer made: each is refused as
// malformed, nothing is left pending, and the context goes on.
class WireFormatTest : public testing::Test {
 protected:
  void SetUp() override {
    isolate_ = script::ScriptIsolate::Create(budget_);
    ASSERT_TRUE(isolate_);
    context_ = script::ScriptContext::Create(isolate_.get(), 0, "https://site.test");
    ASSERT_TRUE(context_);
  }

  // The bytes of the value `source` evaluates to.
  std::vector<uint8_t> Serialize(const std::string& source) {
    script::ContextScope scope(context_.get());
    JSContext* cx = context_->cx();
    JS::RootedValue value(cx);
    JS::CompileOptions options(cx);
    JS::SourceText<mozilla::Utf8Unit> text;
    EXPECT_TRUE(text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed));
    EXPECT_TRUE(JS::Evaluate(cx, options, text, &value));
    const SerializeRequest request{.value = value,
                                   .transfer = JS::UndefinedHandleValue,
                                   .ports = PortTransfer::kRefuse,
                                   .limits = kMessageLimits};
    std::optional<mojo::RawMessage> message = StructuredSerialize(cx, request);
    EXPECT_TRUE(message);
    return message ? std::move(message->bytes) : std::vector<uint8_t>();
  }

  // What reading `wire` gives, and that nothing was left pending. With
  // `port_count`, the message came with that many ports (plain objects
  // here, named port0, port1...), and `shape` is what the value reads as
  // (each port by its name, "same" where one reappears).
  DeserializeResult Read(const std::vector<uint8_t>& wire, int port_count = -1,
                         std::string* shape = nullptr) {
    script::ContextScope scope(context_.get());
    JSContext* cx = context_->cx();
    JS::RootedValue value(cx), ports(cx);
    if (port_count >= 0) {
      JS::RootedValueVector list(cx);
      for (int i = 0; i < port_count; ++i) {
        JS::RootedObject port(cx, JS_NewPlainObject(cx));
        JS::RootedValue name(cx, JS::StringValue(JS_NewStringCopyZ(
                                     cx, ("port" + std::to_string(i)).c_str())));
        EXPECT_TRUE(port && JS_DefineProperty(cx, port, "name", name, JSPROP_ENUMERATE));
        EXPECT_TRUE(list.append(JS::ObjectValue(*port)));
      }
      ports.setObject(*JS::NewArrayObject(cx, list));
    }
    const DeserializeResult result =
        StructuredDeserialize(cx, wire, ports, kMessageLimits, &value);
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    if (shape && result == DeserializeResult::kOk) {
      JS::RootedObject global(cx, context_->global());
      JS::RootedValue read(cx);
      EXPECT_TRUE(JS_DefineProperty(cx, global, "readValue", value, 0));
      const std::string describe =
          "readValue.map((p, i, all) => all.indexOf(p) < i ? 'same' : p.name).join()";
      JS::CompileOptions options(cx);
      JS::SourceText<mozilla::Utf8Unit> text;
      EXPECT_TRUE(text.init(cx, describe.data(), describe.size(), JS::SourceOwnership::Borrowed));
      EXPECT_TRUE(JS::Evaluate(cx, options, text, &read));
      JS::UniqueChars chars = read.isString() ? JS_EncodeStringToUTF8(cx, JS::RootedString(cx, read.toString())) : nullptr;
      *shape = chars ? chars.get() : "";
    }
    return result;
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  std::unique_ptr<script::ScriptIsolate> isolate_;
  std::unique_ptr<script::ScriptContext> context_;
};

// The header, the transfer counts, then a value (tags as the writer has them).
std::vector<uint8_t> Message(std::vector<uint8_t> value,
                             std::vector<uint8_t> transfers = {0, 0, 0, 0, 0, 0, 0, 0}) {
  std::vector<uint8_t> wire = {'T', 'v', 1};
  wire.insert(wire.end(), transfers.begin(), transfers.end());
  wire.insert(wire.end(), value.begin(), value.end());
  return wire;
}

TEST_F(WireFormatTest, EveryTruncationOfARichMessageIsRefused) {
  const std::vector<uint8_t> wire = Serialize(
      "(() => { const o = {n: 1.5, s: 'x\\u20ac', big: -5n, d: new Date(3), r: /a/g,"
      " m: new Map([[1, new Set([true])]]), v: new Int16Array([1, 2]), e: new TypeError('t'),"
      " boxed: [new String('b'), new Number(2), new Boolean(true), Object(7n)], sparse: [, 1]};"
      " o.self = o; return o; })()");
  ASSERT_GT(wire.size(), 40u);
  EXPECT_EQ(DeserializeResult::kOk, Read(wire));
  for (size_t length = 0; length < wire.size(); ++length) {
    EXPECT_EQ(DeserializeResult::kMalformed,
              Read(std::vector<uint8_t>(wire.begin(), wire.begin() + length)))
        << "cut at " << length;
  }
  std::vector<uint8_t> longer = wire;
  longer.push_back(0);
  EXPECT_EQ(DeserializeResult::kMalformed, Read(longer));
}

// Every byte of a rich message changed in turn: the reader takes the
// message or refuses it as malformed, never with an exception.
TEST_F(WireFormatTest, AChangedByteIsReadOrRefusedNeverThrown) {
  const std::vector<uint8_t> wire = Serialize(
      "(() => { const b = new ArrayBuffer(8); const o = {s: 'x\\u20ac', big: 5n, d: new Date(3),"
      " r: /a/g, m: new Map([[1, new Set([true])]]), v: new Int16Array(b, 2, 1), b,"
      " e: new TypeError('t'), boxed: [new String('b'), Object(7n)], sparse: [, 1]};"
      " o.self = o; return o; })()");
  for (size_t at = 0; at < wire.size(); ++at) {
    for (uint8_t change : {0x00, 0x01, 0x02, 0x07, 0x7F, 0x80, 0xFF}) {
      std::vector<uint8_t> changed = wire;
      changed[at] = change;
      EXPECT_NE(DeserializeResult::kException, Read(changed)) << "byte " << at << " = " << +change;
    }
  }
}

// The fuzzer's seeds are messages the reader takes.
TEST_F(WireFormatTest, TheFuzzersSeedsAreGoodMessages) {
  const base::FilePath corpus =
      base::FilePath(base::test::SourceRoot())
          .Append("platform/renderer/frame/structured_serialization_fuzzer_corpus");
  base::FileEnumerator files(corpus, false, base::FileEnumerator::FILES);
  int seeds = 0;
  for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
    SCOPED_TRACE(file.value());
    std::string bytes;
    ASSERT_TRUE(base::ReadFileToString(file, &bytes));
    EXPECT_EQ(DeserializeResult::kOk, Read(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

TEST_F(WireFormatTest, MalformedMessagesAreRefused) {
  // Tags: 5 int32, 6 double, 7 string, 8 bigint, 9 back reference, 10
  // object, 11 array, 13 regexp, 14 boolean box, 18 buffer, 19 view, 22
  // error, 24 blob, 26 transferred buffer, 27 transferred port, 31 picked
  // file, 32 file list.
  struct Case {
    const char* name;
    std::vector<uint8_t> wire;
  };
  std::vector<uint8_t> too_deep;
  for (int i = 0; i < 600; ++i) {
    too_deep.insert(too_deep.end(), {11, 1, 0, 0, 0, 5, 0, 0, 0, 0});
  }
  too_deep.push_back(2);
  too_deep.insert(too_deep.end(), 600, 0);
  const Case kCases[] = {
      {"empty", {}},
      {"another magic", {'X', 'v', 1, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
      {"another version", {'T', 'v', 2, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
      {"no value", Message({})},
      {"an unknown tag", Message({0xEE})},
      {"the end tag as a value", Message({0})},
      {"a string longer than the message", Message({7, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
      {"a string of an unknown encoding", Message({7, 9, 1, 0, 0, 0, 'a'})},
      {"a two-byte string cut in a character", Message({7, 1, 1, 0, 0, 0, 'a'})},
      {"a BigInt of letters", Message({8, 0, 2, 0, 0, 0, '1', 'x'})},
      {"a BigInt of nothing", Message({8, 0, 0, 0, 0, 0})},
      {"a BigInt in hexadecimal", Message({8, 0, 3, 0, 0, 0, '0', 'x', '1'})},
      {"a reference forward", Message({11, 1, 0, 0, 0, 5, 0, 0, 0, 0, 9, 4, 0, 0, 0, 0})},
      {"an object without its end", Message({10, 7, 0, 1, 0, 0, 0, 'a', 2})},
      {"an object key of another kind", Message({10, 2, 2, 0})},
      {"a regular expression of unknown flags", Message({13, 0, 1, 0, 0, 0, 'a', 0x80})},
      {"a regular expression that does not parse", Message({13, 0, 1, 0, 0, 0, '(', 0})},
      {"a box of no truth", Message({14, 7})},
      {"a buffer longer than the message",
       Message({18, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"a view past its buffer",
       Message({19, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0,
                18, 4, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4})},
      {"a view at an offset of no element",
       Message({19, 5, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                18, 8, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8})},
      {"a view of no buffer",
       Message({19, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0, 0, 0})},
      {"a view of an unknown kind",
       Message({19, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                18, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"an error of an unknown kind", Message({22, 9, 3})},
      {"a blob where there are none", Message({24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"a transferred buffer that was not sent", Message({26, 0, 0, 0, 0})},
      {"a transferred port that was not sent", Message({27, 0, 0, 0, 0})},
      {"ports that were not handed over", Message({2}, {0, 0, 0, 0, 1, 0, 0, 0})},
      {"a transferred buffer longer than the message",
       Message({2}, {1, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0})},
      {"nesting past the bound", Message(too_deep)},
      {"geometry of an unknown interface", Message({28, 9, 3})},
      {"geometry neither 2D nor not", Message({28, 0, 7})},
      {"geometry where there is none",
       Message({28, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0})},
      {"an ImageData whose pixels are too few",
       Message({29, 1, 0, 0, 0, 1, 0, 0, 0, 19, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0,
                18, 3, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3})},
      {"an ImageData of no pixels", Message({29, 1, 0, 0, 0, 1, 0, 0, 0, 2})},
      {"an ImageBitmap of no size", Message({30, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"an ImageBitmap of more pixels than its size",
       Message({30, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8})},
      {"an ImageBitmap where there is none",
       Message({30, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4})},
      {"a picked file where there is no chooser",
       Message({31, 0, 1, 0, 0, 0, 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"a picked file of a negative size",
       Message({31, 0, 1, 0, 0, 0, 'i', 0, 0, 0, 0, 0, 0, 0xF0, 0xBF, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"a file list longer than the message", Message({32, 0xFF, 0xFF, 0xFF, 0x7F, 2})},
      {"a file list of what is no file", Message({32, 1, 0, 0, 0, 5, 0, 0, 0, 0})},
      {"a file list where there are none", Message({32, 0, 0, 0, 0})},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(DeserializeResult::kMalformed, Read(test.wire));
  }
  // And the context goes on: a good message still reads.
  EXPECT_EQ(DeserializeResult::kOk, Read(Message({11, 1, 0, 0, 0, 5, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0})));
}

// The ports a message names are those that came with it, each named once
// (a writer writes a second place holding one as a back reference): the
// receiver refuses an index past them, one named twice, and a count that
// is not theirs, and never throws.
TEST_F(WireFormatTest, AMessageNamesEachPortThatCameWithItOnce) {
  // Tags: 11 array (its length, then index and value pairs, 0 at the end),
  // 27 a transferred port (its index), 26 a transferred buffer, 9 a back
  // reference (the value's index in write order).
  const std::vector<uint8_t> two_ports = {0, 0, 0, 0, 2, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<uint8_t> wire;
    int ports_given;
    const char* outcome;  // the value's shape, or "malformed"
  };
  const Case kCases[] = {
      {"both ports, in their order",
       Message({11, 2, 0, 0, 0, 5, 0, 0, 0, 0, 27, 0, 0, 0, 0, 5, 1, 0, 0, 0, 27, 1, 0, 0, 0, 0},
               two_ports),
       2, "port0,port1"},
      {"a port and a back reference to it",
       Message({11, 2, 0, 0, 0, 5, 0, 0, 0, 0, 27, 1, 0, 0, 0, 5, 1, 0, 0, 0, 9, 1, 0, 0, 0, 0},
               two_ports),
       2, "port1,same"},
      {"a port named twice",
       Message({11, 2, 0, 0, 0, 5, 0, 0, 0, 0, 27, 0, 0, 0, 0, 5, 1, 0, 0, 0, 27, 0, 0, 0, 0, 0},
               two_ports),
       2, "malformed"},
      {"a port past those that came",
       Message({11, 1, 0, 0, 0, 5, 0, 0, 0, 0, 27, 2, 0, 0, 0, 0}, two_ports), 2, "malformed"},
      {"a port index far past them",
       Message({11, 1, 0, 0, 0, 5, 0, 0, 0, 0, 27, 0xFF, 0xFF, 0xFF, 0xFF, 0}, two_ports), 2,
       "malformed"},
      {"fewer ports than the message counts",
       Message({11, 1, 0, 0, 0, 5, 0, 0, 0, 0, 27, 0, 0, 0, 0, 0}, two_ports), 1, "malformed"},
      {"more ports than the message counts",
       Message({11, 1, 0, 0, 0, 5, 0, 0, 0, 0, 27, 0, 0, 0, 0, 0}, two_ports), 3, "malformed"},
      {"a transferred buffer named twice",
       Message({11, 2, 0, 0, 0, 5, 0, 0, 0, 0, 26, 0, 0, 0, 0, 5, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0},
               {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0}),
       0, "malformed"},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    std::string shape;
    const DeserializeResult result = Read(test.wire, test.ports_given, &shape);
    EXPECT_EQ(test.outcome, result == DeserializeResult::kMalformed ? "malformed"
                            : result == DeserializeResult::kOk      ? shape
                                                                    : "exception");
  }
}

}  // namespace
}  // namespace content
