// The language's builtins the engine lacks, as the platform gives them
// (js/builtins.js): where Node has one, the same script runs in Node and in
// a page here and the answers must be the same; where Node (20) has none,
// the answers are the standard's, written by hand.
#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/test/required_tool.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "renderer/test/jsdom_reference.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Shared by the expressions: a thrown error as "throw:<its name>".
constexpr char kRunHelper[] =
    "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";

// What each of `expressions` gives (as a string) when `script` runs them:
// the same text in Node and in the page.
std::string AnswersScript(const std::vector<std::string>& expressions) {
  // The order of this list is the order of the answers: the script maps over it and gives an array
  // of the same length, so answer i belongs to expression i. The Node test relies on that when it
  // pairs both arrays with its expressions by index.
  base::Value::List list;
  for (const std::string& expression : expressions) {
    list.Append(expression);
  }
  std::string json;
  CHECK(base::JSONWriter::Write(list, &json));
  // The expression is compiled inside run's callback, so one that does not parse answers
  // "throw:SyntaxError" in its own place and the others still run. A function made by new Function
  // sees only globals, not the arrow function's constants, which is why run is handed in as a
  // parameter. For "1 + 1" and "nope" the whole script gives ["2","throw:ReferenceError"], as JSON
  // text. Because run turns its result into a string, even undefined, the array holds nothing but
  // strings.
  return std::string("(() => {") + kRunHelper + "return JSON.stringify(" + json +
         ".map(e => run(() => new Function('run', 'return (' + e + ');')(run))));})()";
}

// Adds nothing to its base, which supplies site_, the page the tests evaluate in; the separate
// class gives these tests a suite name of their own.
class LanguageBuiltinsTest : public SitePageTest {};

// Node 20 has Intl.Segmenter (over its own ICU, as ours is over the
// system's) and, behind a flag, ArrayBuffer's transfer.
TEST_F(LanguageBuiltinsTest, SegmenterAndTransferAnswerAsNodeDoes) {
  // The path serves twice: empty, it means there is no Node to compare with; otherwise it is the
  // program launched below. The other tests of this suite carry their expected answers with them
  // and do not ask for it.
  const std::string node = NodeProgram();
  if (node.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("node is missing");
  }
  // An entry has to be a single expression, since it is compiled as "return (" + entry + ");".
  // What needs statements is wrapped in a function called on the spot. Rows joining several
  // answers show undefined as an empty piece: containing(-1) on 'one two' adds nothing between its
  // semicolons, while 3.9 is cut to 3 and NaN counts as 0. In the transfer row, lengths 5, 1 and 0
  // over the bytes 1, 2, 3 give "1,2,3,0,0|1|". The lone surrogate stays an escape up to the last
  // compile, so the script's own text remains plain.
  const std::vector<std::string> kExpressions = {
      // Words, with what is word-like; graphemes of combining marks,
      // emoji modifiers and flags; sentences after abbreviations.
      "JSON.stringify([...new Intl.Segmenter('en', {granularity: 'word'})"
      ".segment('Hello, world! 3.5 caf\\u00e9s')])",
      "JSON.stringify([...new Intl.Segmenter().segment('e\\u0301\\u{1F44D}\\u{1F3FD}"
      "\\u{1F1EB}\\u{1F1F7}a\\r\\n')].map(s => [s.segment, s.index]))",
      "JSON.stringify([...new Intl.Segmenter('en', {granularity: 'sentence'})"
      ".segment('It is 5 p.m. now. Did he go? Yes!  Ok')].map(s => s.segment))",
      "JSON.stringify([...new Intl.Segmenter().segment('a\\uD800b')].map(s => s.index))",
      "[...new Intl.Segmenter().segment('')].length",
      // containing() at and past the ends, and of what is no integer.
      "[-1, 0, 3, 4, 6, 7, 100, NaN, 3.9, '5'].map(i => JSON.stringify("
      "new Intl.Segmenter('en', {granularity: 'word'}).segment('one two').containing(i))).join(';')",
      "new Intl.Segmenter().segment(12345).containing(2).input",
      "(() => { const s = new Intl.Segmenter().segment('ab'); const a = [...s], b = [...s];"
      " return JSON.stringify(a) === JSON.stringify(b); })()",
      // Locales and options.
      "JSON.stringify(new Intl.Segmenter('en-US-u-co-phonebk', {granularity: 'sentence'})"
      ".resolvedOptions())",
      "JSON.stringify(new Intl.Segmenter(['de-AT', 'fr']).resolvedOptions())",
      "Intl.Segmenter.supportedLocalesOf(['en-GB', 'fr']).join()",
      "(() => { const seen = []; new Intl.Segmenter('en', {get localeMatcher() {"
      " seen.push('matcher'); return 'lookup'; }, get granularity() { seen.push('granularity');"
      " return 'word'; }}); return seen.join(); })()",
      "run(() => new Intl.Segmenter('en', {granularity: 'line'}))",
      "run(() => new Intl.Segmenter('en', {localeMatcher: 'nearest'}))",
      "run(() => new Intl.Segmenter('en', 5))",
      "run(() => new Intl.Segmenter('not a tag!'))",
      "run(() => Intl.Segmenter('en'))",
      "run(() => Intl.Segmenter.prototype.segment.call({}, 'a'))",
      "run(() => new Intl.Segmenter().segment('a').containing.call({}, 0))",
      "run(() => new Intl.Segmenter().segment(Symbol()))",
      // The shapes: names, lengths, tags, prototypes.
      "[Intl.Segmenter.length, Intl.Segmenter.name, Object.prototype.toString.call(new Intl.Segmenter()),"
      " Object.getOwnPropertyNames(Intl.Segmenter.prototype).sort().join('/'),"
      " JSON.stringify(Object.getOwnPropertyDescriptor(Intl, 'Segmenter').enumerable)].join()",
      "(() => { const s = new Intl.Segmenter().segment('ab'); const it = s[Symbol.iterator]();"
      " return [Object.prototype.toString.call(it), Object.getPrototypeOf(Object.getPrototypeOf(it))"
      " === Object.getPrototypeOf(Object.getPrototypeOf([].values())),"
      " Object.getOwnPropertyNames(Object.getPrototypeOf(s)).sort().join('/'),"
      " Object.getPrototypeOf(Object.getPrototypeOf(s)) === Object.prototype,"
      " Object.keys(it.next().value).join('/')].join(); })()",
      // transfer: the bytes move, the old buffer is detached, a length
      // grows with zeros or cuts.
      "(() => { const a = new Uint8Array([1, 2, 3, 4]); const b = a.buffer.transfer();"
      " return [a.buffer.detached, a.byteLength, b.byteLength, new Uint8Array(b).join(), b.detached]"
      ".join('|'); })()",
      "[5, 1, 0].map(n => new Uint8Array(new Uint8Array([1, 2, 3]).buffer.transfer(n)).join()).join('|')",
      "new Uint8Array(new Uint8Array([7, 8]).buffer.transferToFixedLength(3)).join()",
      "run(() => { const a = new ArrayBuffer(2); a.transfer(); return a.transfer(); })",
      "run(() => new ArrayBuffer(2).transfer(-1))",
      "run(() => new ArrayBuffer(1).transfer(2 ** 53))",
      "run(() => ArrayBuffer.prototype.transfer.call(new Uint8Array(2)))",
      "run(() => ArrayBuffer.prototype.transferToFixedLength.call({}))",
      "run(() => Object.getOwnPropertyDescriptor(ArrayBuffer.prototype, 'detached').get.call({}))",
      // The length is read before the buffer is looked at: a valueOf that
      // detaches it leaves nothing to transfer.
      "(() => { const a = new ArrayBuffer(4); return run(() => a.transfer({valueOf() {"
      " a.transfer(); return 1; }})); })()",
      "(() => { const a = new ArrayBuffer(8); const v = new DataView(a); a.transfer();"
      " return run(() => v.getInt8(0)); })()",
      "[new ArrayBuffer(0).detached, ArrayBuffer.prototype.transfer.length,"
      " ArrayBuffer.prototype.transferToFixedLength.length,"
      " typeof Object.getOwnPropertyDescriptor(ArrayBuffer.prototype, 'detached').set,"
      " Object.getOwnPropertyDescriptor(ArrayBuffer.prototype, 'detached').get.name,"
      " Object.keys(ArrayBuffer.prototype).length].join()",
  };
  // Built once and used for both runs, so a difference in the answers cannot come from a
  // difference in the text.
  const std::string script = AnswersScript(kExpressions);
  // With -e, Node puts the first extra argument at process.argv[1], so the script travels as an
  // argument and needs no shell quoting or temporary file. The eval's value is already JSON text;
  // process.stdout.write adds no newline or formatting to it. The flag is needed for the transfer
  // rows: without it this Node would answer them with TypeErrors of its own.
  std::optional<base::AppOutput> reference = base::GetAppOutputWithTimeout(
      {node, "--harmony-rab-gsab-transfer", "-e",
       "process.stdout.write(String(eval(process.argv[1])))", script},
      base::LaunchOptions(), base::Seconds(60), 1u << 20);
  // The optional is tested before its exit code is read, and the test ends here on failure,
  // because the next line dereferences it.
  ASSERT_TRUE(reference && reference->exit_code == 0);
  // Both sides are parsed and compared as values, not as text, so it does not matter if the two
  // engines escape a character differently when they write the JSON.
  std::optional<base::Value::List> expected = base::JSONReader::ReadList(reference->output);
  std::optional<base::Value::List> ours = base::JSONReader::ReadList(site_.EvaluateString(script));
  // Either parse can come back empty, for instance when a script failed as a whole and gave an
  // error's text and no array. The lines below dereference both.
  ASSERT_TRUE(expected && ours);
  // Each array is measured against the expressions and not against the other one, so two equally
  // short answers cannot pass for agreement. These are assertions that end the test because the
  // loop indexes both arrays up to kExpressions.size().
  ASSERT_EQ(expected->size(), kExpressions.size());
  ASSERT_EQ(ours->size(), kExpressions.size());
  // The comparison inside only records a failure and goes on, so one run reports every expression
  // that differs, not just the first.
  for (size_t i = 0; i < kExpressions.size(); ++i) {
    // The loop's failures share one source line; the trace tells which expression a failure
    // belongs to.
    SCOPED_TRACE(kExpressions[i]);
    // GetString needs a string element, which run's conversion provides for results and thrown
    // errors alike.
    EXPECT_EQ((*ours)[i].GetString(), (*expected)[i].GetString());
  }
}

// The Set methods over sets and set-like records (size, has, keys), as
// the standard defines them: which side is walked goes by the sizes, and
// a result is a plain Set.
TEST_F(LanguageBuiltinsTest, SetMethodsTakeSetLikeRecordsAsTheStandardDefinesThem) {
  // The records show which side is walked as well as the result. Where keys() {} returns
  // undefined, a method that walked the other's keys would throw a TypeError, so those rows pass
  // only if has() alone is asked: with size 5 against a set of 2 or 3, this set is the one walked.
  // For {1,2,3,4} and {4,2} the other is smaller, its keys are walked and the answer is "4,2"; for
  // two sets of three, this set is walked and gives "2,3". A size of '2' is converted to a number,
  // and a -0 from keys() is stored as +0.
  const ExpressionCase kCases[] = {
      {"[...new Set([1, 2, 3]).union(new Set([3, 4]))].join()", "1,2,3,4"},
      {"[...new Set([1, 2, 3]).intersection(new Set([3, 2, 9]))].join()", "2,3"},
      // The smaller other is walked: its order.
      {"[...new Set([1, 2, 3, 4]).intersection(new Set([4, 2]))].join()", "4,2"},
      {"[...new Set([1, 2, 3]).difference(new Set([2]))].join()", "1,3"},
      {"[...new Set([1, 2, 3, 4]).difference(new Set([4, 9]))].join()", "1,2,3"},
      {"[...new Set([1, 2, 3]).symmetricDifference(new Set([3, 4]))].join()", "1,2,4"},
      {"[new Set([1]).isSubsetOf(new Set([1, 2])), new Set([1, 3]).isSubsetOf(new Set([1, 2])),"
       " new Set([1, 2]).isSupersetOf(new Set([2])), new Set([1]).isSupersetOf(new Set([1, 2])),"
       " new Set([1]).isDisjointFrom(new Set([2])), new Set([1, 2]).isDisjointFrom(new Set([2])),"
       " new Set([1, 2, 3]).isDisjointFrom(new Set([3]))].join()",
       "true,false,true,false,true,false,false"},
      {"[...new Set(['a', 'b']).union(new Map([['c', 1]]))].join()", "a,b,c"},
      {"[...new Set([1, 2, 3]).intersection({size: 1, has: x => x === 2, keys: () => [2].values()})]"
       ".join()",
       "2"},
      {"new Set([1]).isSubsetOf({size: '2', has: () => true, keys() {}})", "true"},
      {"[...new Set().union({size: 1, has: () => false, keys: () => [-0].values()})]"
       ".map(x => Object.is(x, -0)).join()",
       "false"},
      {"run(() => new Set().union([1]))", "throw:TypeError"},
      {"run(() => new Set().union({size: -1, has() {}, keys() {}}))", "throw:RangeError"},
      {"run(() => new Set().union({size: 1n, has() {}, keys() {}}))", "throw:TypeError"},
      {"run(() => new Set().union({size: 1, has: 1, keys() {}}))", "throw:TypeError"},
      {"run(() => new Set().union({size: 1, has() {}, keys: () => 5}))", "throw:TypeError"},
      {"run(() => Set.prototype.union.call(new Map(), new Set()))", "throw:TypeError"},
      // A walk of the other's keys that stops early closes its iterator.
      {"(() => { let closed = 0; const it = {next: () => ({value: 9, done: false}),"
       " return: () => { closed++; return {}; }};"
       " return [new Set([1]).isSupersetOf({size: 0, has() {}, keys: () => it}), closed].join(); })()",
       "false,1"},
      // has() may change this set: difference walks its copy, intersection
      // this set as it grows.
      {"(() => { const s = new Set([1, 2, 3]); return [...s.difference({size: 5,"
       " has(v) { if (v === 1) s.add(4); return v === 2; }, keys() {}})].join(); })()",
       "1,3"},
      {"(() => { const s = new Set([1, 2]); return [...s.intersection({size: 5,"
       " has(v) { if (v === 1) s.add(3); return true; }, keys() {}})].join(); })()",
       "1,2,3"},
      {"(() => { class S extends Set {} const r = new S([1]).union(new Set());"
       " return [r instanceof Set, r.constructor === Set].join(); })()",
       "true,true"},
      {"['union', 'intersection', 'difference', 'symmetricDifference', 'isSubsetOf',"
       " 'isSupersetOf', 'isDisjointFrom'].map(n => { const d ="
       " Object.getOwnPropertyDescriptor(Set.prototype, n); return [d.value.length,"
       " d.value.name === n, d.writable, d.enumerable, d.configurable, 'prototype' in d.value]"
       ".join(':'); }).every(t => t === '1:true:true:false:true:false')",
       "true"},
  };
  // The run helper goes in as the prelude because the rows that expect an error call run
  // themselves to turn it into "throw:" and its name.
  ExpectEachExpression(site_, kRunHelper, kCases);
}

// Iterator helpers and the Iterator global: lazy helpers that close what
// they iterate when they stop early, are returned from or are handed a
// wrong argument; Iterator.from wraps what does not inherit from
// Iterator.prototype.
TEST_F(LanguageBuiltinsTest, IteratorHelpersAreLazyAndCloseWhatTheyIterate) {
  // counting() never reports done, so a row over it ends only if the helper stops by itself, and
  // closed counts the return() calls that follow. The expected counts start from zero in each row
  // that reads closed, so the prelude has to run afresh for each expression; a counter carried
  // over would break them.
  const std::string prelude =
      std::string(kRunHelper) +
      "let closed = 0; const counting = () => ({__proto__: Iterator.prototype, i: 0,"
      " next() { return {value: this.i++, done: false}; },"
      " return() { closed++; return {}; }});";
  // Some rows worked through: reduce from 10 with a + b * i over 1, 2, 3 is 10 + 0 + 2 + 6 = 18.
  // The filter keeps only 1, as 2 is even and 3 comes at index 2. some, every and find on three
  // counting() iterators stop at 3, 2 and 2 and close one each, hence the final 3. A find without
  // a match gives undefined, which join writes as nothing, hence the trailing comma in
  // "true,false,6,". In the string of lengths the single 0 is toArray's.
  const ExpressionCase kCases[] = {
      {"[typeof Iterator, Iterator.prototype ==="
       " Object.getPrototypeOf(Object.getPrototypeOf([].values()))].join()",
       "function,true"},
      {"[1, 2, 3, 4].values().map((x, i) => x * 10 + i).toArray().join()", "10,21,32,43"},
      {"[1, 2, 3, 4].values().filter((x, i) => x % 2 && i < 2).toArray().join()", "1"},
      {"[[1, 2, 3].values().take(2).toArray().join(), [1, 2, 3].values().drop(1).toArray().join(),"
       " [1, 2].values().take(Infinity).toArray().join(), [1].values().drop(Infinity).toArray().length,"
       " [1, 2].values().take('1.9').toArray().join()].join('|')",
       "1,2|2,3|1,2|0|1"},
      {"[1, 2].values().flatMap(x => [x, x * 10]).toArray().join()", "1,10,2,20"},
      {"[1].values().flatMap(x => ({next: () => ({done: true})})).toArray().length", "0"},
      {"run(() => [1].values().flatMap(x => 'ab').toArray())", "throw:TypeError"},
      {"[[1, 2, 3].values().reduce((a, b) => a + b), [1, 2, 3].values().reduce((a, b, i) => a + b * i, 10),"
       " [].values().reduce((a, b) => a, 'init')].join()",
       "6,18,init"},
      {"run(() => [].values().reduce((a, b) => a))", "throw:TypeError"},
      {"[[1, 2, 3].values().some(x => x > 2), [1].values().every(x => x > 2),"
       " [5, 6].values().find(x => x > 5), [5].values().find(x => x > 5)].join()",
       "true,false,6,"},
      {"(() => { const seen = []; const r = [7, 8].values().forEach((v, i) => seen.push(v + ':' + i));"
       " return [seen.join(), r].join('|'); })()",
       "7:0,8:1|"},
      {"(function* () { yield 1; yield 2; yield 3; })().map(x => x * 2).take(2).toArray().join()", "2,4"},
      // Nothing runs before next().
      {"(() => { let calls = 0; const h = [1, 2].values().map(x => ++calls); const before = calls;"
       " h.next(); return [before, calls].join(); })()",
       "0,1"},
      // Closing: take at its limit, some/every/find when they know, a
      // return() before or after the first next(), a callback that throws,
      // a wrong argument.
      {"[counting().take(2).toArray().join(), closed].join('|')", "0,1|1"},
      {"[counting().some(x => x === 3), counting().every(x => x < 2), counting().find(x => x > 1),"
       " closed].join()",
       "true,false,2,3"},
      {"(() => { const h = counting().map(x => x); const r = h.return();"
       " return [JSON.stringify(r), closed, JSON.stringify(h.next())].join('|'); })()",
       "{\"done\":true}|1|{\"done\":true}"},
      {"(() => { const h = counting().filter(x => true); h.next(); h.return(); h.return();"
       " return closed; })()",
       "1"},
      {"(() => { try { counting().map(() => { throw new Error('x'); }).next(); }"
       " catch (e) { return e.message + closed; } })()",
       "x1"},
      {"(() => { const names = [run(() => counting().map(5)), run(() => counting().take(-1)),"
       " run(() => counting().drop(NaN)), run(() => counting().reduce())]; return names.join() + ','"
       " + closed; })()",
       "throw:TypeError,throw:RangeError,throw:RangeError,throw:TypeError,4"},
      // flatMap's return() closes the inner iterator, then the outer.
      {"(() => { const order = []; const inner = {__proto__: Iterator.prototype,"
       " next: () => ({value: 'i', done: false}), return() { order.push('inner'); return {}; }};"
       " const outer = {__proto__: Iterator.prototype, next: () => ({value: 1, done: false}),"
       " return() { order.push('outer'); return {}; }};"
       " const h = outer.flatMap(() => inner); h.next(); h.return(); return order.join(); })()",
       "inner,outer"},
      {"run(() => Iterator.prototype.map.call(5, x => x))", "throw:TypeError"},
      {"run(() => { const h = [1].values().map(x => h.next()); return h.next(); })", "throw:TypeError"},
      {"run(() => new Iterator())", "throw:TypeError"},
      {"run(() => Iterator())", "throw:TypeError"},
      {"(() => { class My extends Iterator { next() { return {done: true}; } } const m = new My();"
       " return [m instanceof Iterator, m.toArray().length].join(); })()",
       "true,0"},
      {"(() => { const plain = {i: 0, next() { return {value: this.i++, done: this.i > 3}; }};"
       " const w = Iterator.from(plain); return [w instanceof Iterator, w.map(x => x * 2).toArray().join(),"
       " JSON.stringify(Iterator.from({next() {}}).return())].join('|'); })()",
       "true|0,2,4|{\"done\":true}"},
      {"(() => { const a = [1].values(); return Iterator.from(a) === a; })()", "true"},
      {"Iterator.from('a\\u{1F600}').toArray().length", "2"},
      {"[run(() => Iterator.from(5)), run(() => Iterator.from({[Symbol.iterator]: 1}))].join()",
       "throw:TypeError,throw:TypeError"},
      {"[Object.prototype.toString.call([].values().map(x => x)),"
       " Object.prototype.toString.call(Iterator.from({next() {}})),"
       " Object.prototype.toString.call(Iterator.prototype)].join()",
       "[object Iterator Helper],[object Iterator],[object Iterator]"},
      // @@toStringTag and constructor are accessors whose setters give an
      // inheriting object an own property and refuse on the prototype.
      {"(() => { const d = Object.getOwnPropertyDescriptor(Iterator.prototype, Symbol.toStringTag);"
       " const c = Object.getOwnPropertyDescriptor(Iterator.prototype, 'constructor');"
       " return [typeof d.get, typeof d.set, d.enumerable, d.configurable, c.get() === Iterator,"
       " c.enumerable].join(); })()",
       "function,function,false,true,true,false"},
      {"(() => { const o = Object.create(Iterator.prototype); o[Symbol.toStringTag] = 'Mine';"
       " o.constructor = 5; return [Object.prototype.toString.call(o), o.constructor,"
       " Object.getOwnPropertyDescriptor(o, Symbol.toStringTag).enumerable,"
       " run(() => { Iterator.prototype[Symbol.toStringTag] = 'x'; }),"
       " Iterator.prototype[Symbol.toStringTag]].join(); })()",
       "[object Mine],5,true,throw:TypeError,Iterator"},
      {"['map', 'filter', 'take', 'drop', 'flatMap', 'reduce', 'toArray', 'forEach', 'some', 'every',"
       " 'find'].map(n => Iterator.prototype[n].length).join('')",
       "11111101111"},
      {"[Iterator.length, Iterator.name, Object.getOwnPropertyDescriptor(globalThis, 'Iterator').enumerable,"
       " Object.getOwnPropertyDescriptor(Iterator, 'prototype').writable, Iterator.from.length,"
       " Object.keys(Iterator.prototype).length].join()",
       "0,Iterator,false,false,1,0"},
  };
  // This prelude already begins with the run helper, so it takes the helper's place here instead
  // of being added to it.
  ExpectEachExpression(site_, prelude, kCases);
}

// Array.fromAsync awaits each value (of an async iterable, an iterable or
// an array-like) and its mapped value; what goes wrong rejects the promise,
// never throws, and closes the iterator.
TEST_F(LanguageBuiltinsTest, ArrayFromAsyncAwaitsEachValueAndRejectsWhatFails) {
  // The loop below starts every expression inside a then callback, where a synchronous throw and a
  // rejection end in the same "throw:" answer. The row with try and catch is therefore the one
  // that tells them apart: it gives "threw" if fromAsync throws and "true" if it returns a
  // promise. In "m1" and "a1" the digit is the number of times the iterator was closed. The mapper
  // called with {k: 10} adds this.k, the value 1 and the index 0, giving 11.
  const ExpressionCase kCases[] = {
      {"Array.fromAsync([1, Promise.resolve(2), 3]).then(a => a.join())", "1,2,3"},
      {"Array.fromAsync((async function* () { yield 1; yield 2; })()).then(a => a.join())", "1,2"},
      {"Array.fromAsync({length: 2, 0: 'a', 1: Promise.resolve('b')}).then(a => a.join())", "a,b"},
      {"Array.fromAsync([1, 2], async x => x * 2).then(a => a.join())", "2,4"},
      {"Array.fromAsync([1], function (x, i) { return this.k + x + i; }, {k: 10}).then(a => a.join())",
       "11"},
      {"Array.fromAsync([1], 5)", "throw:TypeError"},
      {"Array.fromAsync(null)", "throw:TypeError"},
      {"Array.fromAsync([Promise.reject(new RangeError())])", "throw:RangeError"},
      {"(() => { class C { constructor() { this.made = true; } }"
       " return Array.fromAsync.call(C, [1, 2]).then(a => [a instanceof C, a.made, a.length, a[1]].join());"
       " })()",
       "true,true,2,2"},
      {"Array.fromAsync.call(undefined, {length: 1, 0: 'x'}).then(a => Array.isArray(a) + a[0])", "truex"},
      {"(() => { let closed = 0; const it = {[Symbol.iterator]() { return {next: () => ({value: 1,"
       " done: false}), return: () => { closed++; return {}; }}; }};"
       " return Array.fromAsync(it, () => { throw new Error('m'); }).catch(e => e.message + closed); })()",
       "m1"},
      {"(() => { let closed = 0; const it = {[Symbol.asyncIterator]() { return {next: async () =>"
       " ({value: 1, done: false}), return: async () => { closed++; return {}; }}; }};"
       " return Array.fromAsync(it, async () => { throw new Error('a'); }).catch(e => e.message + closed);"
       " })()",
       "a1"},
      {"(() => { try { return Array.fromAsync([1], 5).catch(() => {}) instanceof Promise; }"
       " catch (e) { return 'threw'; } })()",
       "true"},
      {"[Array.fromAsync.length, Array.fromAsync.name,"
       " Object.getOwnPropertyDescriptor(Array, 'fromAsync').enumerable, 'prototype' in Array.fromAsync]"
       ".join()",
       "1,fromAsync,false,false"},
  };
  // These answers arrive through a promise, so each case takes two evaluations, one to start it
  // and one to read what it left on the window.
  for (const ExpressionCase& test : kCases) {
    SCOPED_TRACE(test.expression);
    // Setting 'pending' first wipes the previous row's answer, so a promise that never settles
    // cannot pass on a stale value. The completion value 'started' shows that the script parsed
    // and ran to its end; if it did not, the test stops here. The expression becomes the body of
    // an arrow function, so it must not begin with a brace, which would open a block and return
    // nothing.
    ASSERT_EQ(site_.EvaluateString(std::string("window.__answer = 'pending'; Promise.resolve().then(() => ") +
                                   test.expression +
                                   ").then(v => { window.__answer = String(v); },"
                                   " e => { window.__answer = 'throw:' + e.name; }); 'started'"),
              "started");
    // No wait is needed between the two evaluations as long as a row settles through promise
    // reactions alone: those are microtasks, which run once the first script has finished. A row
    // that waited for a timer or the network would still read 'pending' here and would need
    // polling.
    EXPECT_EQ(site_.EvaluateString("window.__answer"), test.expected);
  }
}

}  // namespace
}  // namespace content
