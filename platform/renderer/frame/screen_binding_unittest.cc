#include "renderer/frame/screen_binding.h"
#include "renderer/test/library_site.h"

#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"

namespace content {
namespace {

TEST(ScreenBindingTest, WindowFeaturesAreReadAsThePlatformReadsThem) {
  const struct {
    const char* features;
    std::optional<int> x, y, width, height;
  } cases[] = {
      {"", {}, {}, {}, {}},
      {"left=10,top=20,width=300,height=400", 10, 20, 300, 400},
      {"screenx=5 screeny = 6, innerwidth=7,innerHeight=8", 5, 6, 7, 8},
      {"width=200px,menubar=no,left=-40", -40, {}, 200, {}},
      {"width=,height=abc,top", {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    const WindowFeatures parsed = ParseWindowFeatures(c.features);
    EXPECT_EQ(parsed.x, c.x) << c.features;
    EXPECT_EQ(parsed.y, c.y) << c.features;
    EXPECT_EQ(parsed.width, c.width) << c.features;
    EXPECT_EQ(parsed.height, c.height) << c.features;
  }
}

TEST(ScreenBindingTest, WindowFeaturesNameTheOpenersLinkAndAPopUp) {
  const struct {
    const char* features;
    bool popup, noopener, noreferrer;
  } cases[] = {
      {"", false, false, false},
      {"noopener", false, true, false},
      {"NoReferrer, popup", true, false, true},
      {"popup=yes noopener=1", true, true, false},
      {"popup=0,noopener=no,noreferrer=false", false, false, false},
      {"width=300,popup = true", true, false, false},
  };
  for (const auto& c : cases) {
    const WindowFeatures parsed = ParseWindowFeatures(c.features);
    EXPECT_EQ(parsed.popup, c.popup) << c.features;
    EXPECT_EQ(parsed.noopener, c.noopener) << c.features;
    EXPECT_EQ(parsed.noreferrer, c.noreferrer) << c.features;
  }
}

TEST(ScreenBindingTest, MediaQueriesOnTheViewportAndTheDevice) {
  const struct {
    const char* query;
    bool matches;
  } cases[] = {
      {"all", true},
      {"", true},
      {" , ", false},
      {"screen and (min-width: 1000px)", true},
      {"(max-width: 1000px)", false},
      {"(width: 1200px) and (height: 800px)", true},
      {"(device-width: 1920px)", true},
      {"(max-device-height: 1000px), (min-device-height: 1000px)", true},
      {"print", false},
      {"(orientation: landscape)", true},
      {"(orientation: portrait)", false},
      {"(scan: interlace)", false},  // not known here: "not all"
      {"(min-width: 12em)", false},
      {"(min-width: 1000px", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvaluateMediaQuery(c.query, 1200, 800, 1920, 1080), c.matches) << c.query;
  }
}

TEST(ScreenBindingTest, TheColorSchemeQueryFollowsThePagesPreference) {
  const struct {
    const char* query;
    bool prefers_dark;
    bool matches;
  } cases[] = {
      {"(prefers-color-scheme: dark)", true, true},
      {"(prefers-color-scheme: DARK)", true, true},
      {"(prefers-color-scheme: light)", true, false},
      {"(prefers-color-scheme: light)", false, true},
      {"(prefers-color-scheme: dark)", false, false},
      {"screen and (prefers-color-scheme: dark) and (min-width: 1000px)", true, true},
      {"(prefers-color-scheme: no-preference)", true, false},
      {"(prefers-color-scheme)", false, true},
      {"( prefers-color-scheme )", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvaluateMediaQuery(c.query, 1200, 800, 1920, 1080, c.prefers_dark), c.matches)
        << c.query << (c.prefers_dark ? " (dark)" : " (light)");
  }
}

// The window's geometry members are its IDL module's (idl/window.idl): the
// glue checks `this`, counts the arguments and converts them as longs (a
// symbol is a TypeError; a number wraps); the window stays on the screen.
TEST(ScreenBindingTest, TheWindowsGeometryIsItsModulesGlue) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const getter = name => Object.getOwnPropertyDescriptor(window, name).get;";
  const ExpressionCase kCases[] = {
      {"[moveTo.length, moveBy.length, resizeTo.length, resizeBy.length].join()", "2,2,2,2"},
      {"[innerWidth, innerHeight, screenX === screenLeft, screenY === screenTop].join()",
       "1200,800,true,true"},
      {"typeof getter('outerWidth') + Object.getOwnPropertyDescriptor(window, 'screenX')"
       ".enumerable",
       "functiontrue"},
      {"run(() => getter('outerWidth').call({}))", "throw:TypeError"},
      {"run(() => moveTo.call(document, 1, 2))", "throw:TypeError"},
      {"run(() => moveTo())", "throw:TypeError"},
      {"run(() => moveTo(1))", "throw:TypeError"},
      {"run(() => resizeBy(Symbol(), 1))", "throw:TypeError"},
      {"run(() => moveBy(0, {valueOf() { throw new RangeError(); }}))", "throw:RangeError"},
      {"(moveTo(30, {valueOf: () => 40}), [screenX, screenY].join())", "30,40"},
      {"(moveBy(-1e6, 0), screenX)", "0"},
      {"(resizeTo(300.9, '200'), [outerWidth, outerHeight].join())", "300,200"},
      {"(resizeBy(-1e6, 0), outerWidth)", "100"},
      {"(resizeTo(4294967296 + 500, 300), outerWidth)", "500"},
      {"(resizeTo(1e9, 1e9), [outerWidth, outerHeight].join())", "1920,1040"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// What open() hands back is an object of its own interface (with no
// interface object on the window): the opened window's place and size as
// the platform clamped them, and whether its opener closed it.
class ScreenPageTest : public SitePageTest {};

TEST_F(ScreenPageTest, OpenHandsBackAnOpenedWindow) {
  SiteRenderer& site = site_;
  site.browser().opens_windows = true;
  const std::string prelude = std::string(kSurfacePrelude) +
                              "const opened = open('/w', '', 'left=10,top=20,width=300,height=200');"
                              "const proto = Object.getPrototypeOf(opened);";
  const ExpressionCase kCases[] = {
      {"[opened.screenX, opened.screenY, opened.outerWidth, opened.outerHeight, opened.closed]"
       ".join()",
       "10,20,300,200,false"},
      {"(() => { const w = open('/w', '_blank', 'width=5000'); w.focus(); w.blur(); w.close();"
       " return [w.outerWidth, w.closed, w !== opened].join(); })()",
       "1920,true,true"},
      {"Object.prototype.toString.call(opened)", "[object OpenedWindow]"},
      {"'OpenedWindow' in window", "false"},
      {"Object.getOwnPropertyNames(proto).filter(n => n !== 'constructor').sort().join()",
       "blur,close,closed,focus,outerHeight,outerWidth,screenX,screenY"},
      {"shape(proto, 'closed') + '|' + shape(proto, 'close')",
       "function,undefined,undefined,true,true,|undefined,undefined,function,true,true,true"},
      {"run(() => Object.getOwnPropertyDescriptor(proto, 'closed').get.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => proto.close.call(window))", "throw:TypeError:Illegal invocation"},
      {"run(() => Object.getOwnPropertyDescriptor(proto, 'screenX').get.call(screen))",
       "throw:TypeError:Illegal invocation"},
      {"open('/w', '', 'noopener')", "null"},
  };
  ExpectEachExpression(site, prelude, kCases);
  EXPECT_GE(site.browser().opened_windows.size(), 3u);
  site.browser().opens_windows = false;
  EXPECT_EQ(site.EvaluateString("String(open('/blocked'))"), "null");
}

// A touch whose target is in a shadow tree is seen from a listener out of
// that tree as a touch of the host (a copy of it with the host for its
// target, the same in each of the event's lists), as the event's own
// target is; within the tree it is the touch itself. Read after the
// dispatch its target is the host too, so no node of a closed tree is left
// to the page. jsdom has no touch events: the values are the DOM's
// retargeting of the event path, written here.
TEST_F(ScreenPageTest, TouchTargetsAreRetargetedLikeTheEventsTarget) {
  SiteRenderer& site = site_;
  const std::string prelude =
      std::string(kSurfacePrelude) +
      "const host = document.body.appendChild(document.createElement('div'));"
      "const root = host.attachShadow({mode: 'closed'});"
      "const inner = root.appendChild(document.createElement('span'));"
      "const deeper = inner.attachShadow({mode: 'open'}).appendChild(document.createElement('b'));"
      "const name = n => n === deeper ? 'deeper' : n === inner ? 'inner' : n === host ? 'host' :"
      "  n === document.body ? 'body' : '?';"
      "const touchAt = (target, identifier) => new Touch({identifier, target, clientX: 7});"
      "const dispatchAt = (target, touches) => {"
      "  const e = new TouchEvent('touchstart', {bubbles: true, composed: true, touches,"
      "                                          changedTouches: [touches[0]]});"
      "  const seen = [];"
      "  const note = where => ev => seen.push(where + ':' + [name(ev.target),"
      "    ...Array.from(ev.touches, t => name(t.target)), ev.changedTouches[0] === ev.touches[0],"
      "    ev.touches === ev.touches, ev.touches[0] === touches[0], ev.touches[0].clientX,"
      "    ev.touches[0].identifier].join('/'));"
      "  const nodes = [deeper, inner, root, host, document];"
      "  for (const n of nodes) n.addEventListener('touchstart', note(name(n) === '?' ? (n === root ? 'root' : 'document') : name(n)));"
      "  window.addEventListener('touchstart', note('window'));"
      "  target.dispatchEvent(e);"
      "  seen.push('after:' + name(e.touches[0].target) + '/' + (e.touches[0] === touches[0]));"
      "  return seen.join(' '); };";
  const ExpressionCase kCases[] = {
      {"dispatchAt(inner, [touchAt(inner, 1), touchAt(document.body, 2)])",
       "inner:inner/inner/body/true/true/true/7/1 root:inner/inner/body/true/true/true/7/1"
       " host:host/host/body/true/true/false/7/1 document:host/host/body/true/true/false/7/1"
       " window:host/host/body/true/true/false/7/1 after:host/false"},
      // Two shadow trees deep: each listener's view, from the inner tree
      // out.
      {"dispatchAt(deeper, [touchAt(deeper, 3)])",
       "deeper:deeper/deeper/true/true/true/7/3 inner:inner/inner/true/true/false/7/3"
       " root:inner/inner/true/true/false/7/3 host:host/host/true/true/false/7/3"
       " document:host/host/true/true/false/7/3 window:host/host/true/true/false/7/3"
       " after:host/false"},
      // A touch of the light tree is the same object everywhere.
      {"dispatchAt(document.body, [touchAt(document.body, 4)])",
       "document:body/body/true/true/true/7/4 window:body/body/true/true/true/7/4 after:body/true"},
      // The page's own Touch keeps the target it was given.
      {"(t => (dispatchAt(inner, [t]), name(t.target)))(touchAt(inner, 5))", "inner"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// A touch event's lists are TouchLists of the Touch objects its init gave
// (anything else is refused when it is made), the same list each time and
// read-only. jsdom has neither Touch nor TouchList (its lists are the
// arrays given), so the values are written here, as the touch-events
// standard and Web IDL give them.
TEST_F(ScreenPageTest, TouchEventsHoldTouchLists) {
  SiteRenderer& site = site_;
  const std::string prelude = std::string(kSurfacePrelude) +
                              "const t = new Touch({identifier: 1, target: document.body,"
                              " clientX: 5});";
  const ExpressionCase kCases[] = {
      {"(() => { const e = new TouchEvent('touchstart', {touches: [t], changedTouches: [t, t]});"
       " const l = e.touches; return [l instanceof TouchList, l.length, l[0] === t,"
       "  l.item(0) === t, l.item(1), e.changedTouches.length, e.targetTouches.length,"
       "  l === e.touches, Object.prototype.toString.call(l), [...e.changedTouches].length,"
       "  Object.keys(e.changedTouches).join()].join(); })()",
       "true,1,true,true,,2,0,true,[object TouchList],2,0,1"},
      {"new TouchEvent('t').touches.length", "0"},
      {"(() => { const l = new TouchEvent('t', {touches: [t]}).touches; l[0] = 1;"
       " return [l[0] === t, l.length].join(); })()",
       "true,1"},
      {"(() => { const given = [t], e = new TouchEvent('t', {touches: given}); given.push(t);"
       " return e.touches.length; })()",
       "1"},
      {"run(() => new TouchEvent('t', {touches: [{identifier: 1, clientX: 1}]}))",
       "throw:TypeError"},
      {"run(() => new TouchEvent('t', {targetTouches: [t, document.body]}))", "throw:TypeError"},
      {"run(() => new TouchEvent('t', {changedTouches: 5}))", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(TouchEvent.prototype, 'touches').get"
       ".call(new MouseEvent('m')))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => TouchList.prototype.item.call([t], 0))", "throw:TypeError:Illegal invocation"},
      {"run(() => new TouchList())", "throw:TypeError:Illegal constructor"},
      {"run(() => new TouchEvent('t', {touches: [t]}).touches.item())", "throw:TypeError"},
      // A touch's target is an EventTarget.
      {"[window, document, document.body, new EventTarget(), new XMLHttpRequest()]"
       ".map(target => run(() => new Touch({identifier: 2, target}).target === target)).join()",
       "true,true,true,true,true"},
      {"run(() => new Touch({identifier: 1, target: {}}))", "throw:TypeError"},
      {"run(() => new Touch({identifier: 1, target: () => 1}))", "throw:TypeError"},
      {"run(() => new Touch({identifier: 1, target: Object.create(EventTarget.prototype)}))",
       "throw:TypeError"},
      {"run(() => new Touch({identifier: 1, target: null}))", "throw:TypeError"},
      {"run(() => new Touch({identifier: 1}))", "throw:TypeError"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
