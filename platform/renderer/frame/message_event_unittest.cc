// The window's MessageEvent (events.idl) as a page makes it: its
// constructor and dictionary, initMessageEvent and its conversions, its
// members' check of `this`, against what jsdom answers for the same rows;
// and, written here, the rules jsdom does not keep (a source is a window
// or a port, ports are MessagePorts in a frozen list).
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kMessageEventHelpers[] = R"(
function fields(e) {
  return [e.type, typeof e.data === 'object' ? JSON.stringify(e.data) : String(e.data), e.origin,
          e.lastEventId, e.source === window ? 'window' : String(e.source), e.ports.length,
          e.bubbles, e.cancelable, e.isTrusted, e instanceof Event].join('|');
}
function getter(name) { return Object.getOwnPropertyDescriptor(MessageEvent.prototype, name).get; }
function initDuringDispatch() {
  const target = new EventTarget(), e = new MessageEvent('m', {data: 1});
  target.addEventListener('m', () => e.initMessageEvent('changed', true, true, 2));
  target.dispatchEvent(e);
  return fields(e);
}
)";

class MessageEventTest : public JsdomRowsTest<kMessageEventHelpers> {};

// Construction with good and bad dictionaries, initMessageEvent (also
// while the event is dispatched, when it changes nothing), the members'
// `this`, a subclass and the interface's place: each row as jsdom has it.
TEST_F(MessageEventTest, APagesMessageEventsAreMadeAsJsdomMakesThem) {
  const std::vector<std::string> rows = {
      "[MessageEvent.length, Object.getPrototypeOf(MessageEvent) === Event,"
      " Object.getPrototypeOf(MessageEvent.prototype) === Event.prototype,"
      " MessageEvent.prototype.initMessageEvent.length].join()",
      "fields(new MessageEvent('m'))",
      "fields(new MessageEvent('m', null))",
      "fields(new MessageEvent('m', undefined))",
      "fields(new MessageEvent('m', {data: {a: [1]}, origin: 'https://a.test', lastEventId: '7',"
      " bubbles: true, cancelable: true}))",
      "fields(new MessageEvent('m', {data: undefined, origin: 5, lastEventId: null}))",
      "fields(new MessageEvent('m', {origin: {toString() { return 'made'; }}, source: null,"
      " ports: []}))",
      "fields(new MessageEvent('m', {source: window}))",
      "(() => { const data = {}; return new MessageEvent('m', {data}).data === data; })()",
      "(() => { const e = new MessageEvent('m'); return e.ports === e.ports; })()",
      "Object.prototype.toString.call(new MessageEvent('m'))",
      "new MessageEvent()",
      "MessageEvent('m')",
      "new MessageEvent('m', 5)",
      "new MessageEvent('m', 'text')",
      "new MessageEvent('m', {ports: 5})",
      "new MessageEvent('m', {origin: Symbol()})",
      "new MessageEvent('m', {get data() { throw new RangeError(); }})",
      "new MessageEvent(Symbol())",
      "(() => { const e = new MessageEvent('m');"
      " e.initMessageEvent('n', true, true, [5], 'https://b.test', 'id', window, []);"
      " return fields(e); })()",
      "(() => { const e = new MessageEvent('m', {data: 1, origin: 'o'});"
      " e.initMessageEvent('n'); return fields(e); })()",
      "new MessageEvent('m').initMessageEvent()",
      "new MessageEvent('m').initMessageEvent('n', false, false, null, '', '', null, 5)",
      "new MessageEvent('m').initMessageEvent('n', false, false, null, Symbol())",
      "initDuringDispatch()",
      "getter('data').call(new Event('m'))",
      "getter('ports').call({})",
      "MessageEvent.prototype.initMessageEvent.call(new CustomEvent('m'), 'n')",
      "(() => { class Mine extends MessageEvent {} const e = new Mine('m', {data: 3});"
      " return [e instanceof Mine, e instanceof MessageEvent, e.data].join(); })()",
  };
  ExpectRowsAsJsdomHasThem(rows);
}

// What jsdom lets through and Web IDL does not: the source is a window or
// a MessagePort (jsdom takes any object), the ports are MessagePorts
// (jsdom takes any value) and their list is frozen (jsdom's is a plain
// array). jsdom has no MessageChannel: the rows with ports are ours alone.
TEST_F(MessageEventTest, ASourceIsAWindowOrAPortAndThePortsAFrozenListOfPorts) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const ExpressionCase kCases[] = {
      {"run(() => new MessageEvent('m', {source: {}}))", "throw:TypeError"},
      {"run(() => new MessageEvent('m', {source: 5}))", "throw:TypeError"},
      {"run(() => new MessageEvent('m', {source: document}))", "throw:TypeError"},
      {"run(() => new MessageEvent('m', {source: new EventTarget()}))", "throw:TypeError"},
      {"run(() => new MessageEvent('m', {ports: [1]}))", "throw:TypeError"},
      {"run(() => new MessageEvent('m', {ports: [{}]}))", "throw:TypeError"},
      {"run(() => new MessageEvent('m', {ports: [channel.port1, window]}))", "throw:TypeError"},
      {"run(() => new MessageEvent('m').initMessageEvent('n', false, false, 1, '', '', {}))",
       "throw:TypeError"},
      {"run(() => new MessageEvent('m').initMessageEvent('n', false, false, 1, '', '', null,"
       " [{}]))",
       "throw:TypeError"},
      {"new MessageEvent('m', {source: channel.port1}).source === channel.port1", "true"},
      {"[withPorts.ports.length, withPorts.ports[0] === channel.port1,"
       " withPorts.ports[1] === channel.port2, Object.isFrozen(withPorts.ports),"
       " Array.isArray(withPorts.ports), withPorts.ports === withPorts.ports].join()",
       "2,true,true,true,true,true"},
      {"run(() => { 'use strict'; withPorts.ports.push(1); })", "throw:TypeError"},
      {"(() => { const e = new MessageEvent('m'); const before = e.ports;"
       " e.initMessageEvent('n', false, false, 1, '', '', null, [channel.port2]);"
       " return [before === e.ports, e.ports[0] === channel.port2, Object.isFrozen(e.ports)]"
       ".join(); })()",
       "false,true,true"},
      // A list handed in is copied, not kept.
      {"(() => { const list = [channel.port1]; const e = new MessageEvent('m', {ports: list});"
       " list.push(channel.port2); return e.ports.length + ',' + (e.ports !== list); })()",
       "1,true"},
  };
  ExpectEachExpression(site_,
                       std::string(kSurfacePrelude) +
                           "const channel = new MessageChannel();"
                           "const withPorts = new MessageEvent('m', {ports:"
                           " [channel.port1, channel.port2]});",
                       kCases);
}

}  // namespace
}  // namespace content
