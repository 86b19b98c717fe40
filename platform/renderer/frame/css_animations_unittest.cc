// CSS transitions and CSS animations through a page of the frame's real
// objects (js/animations.js, the world's animation frames and style change
// events, the cascade), on a mock clock: the window's frames run 16 ms
// after the first request for them, and a style's animation started
// between frames is ready at the next one. jsdom runs no transitions or
// animations: the expected values, events and elapsed times are worked out
// here from the CSS Transitions and CSS Animations standards (the event
// tables by phase, the reversing shortening factor) and linear
// interpolation of computed values.
#include <string>

#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kStyleAnimationsPage[] = R"(<!DOCTYPE html><style>
#box { opacity: 1; transition: opacity 100ms linear }
#box.off { opacity: 0 }
#box.slow { transition: opacity 100ms linear 50ms }
#box.plain { transition: none }
#pane { width: 10px; transition: width 100ms linear, opacity 200ms }
#pane.wide { width: 110px }
@keyframes fade { from { opacity: 0 } 50% { opacity: 0.8 } to { opacity: 1 } }
@keyframes grow { to { width: 50px } }
#spin.run { animation: fade 100ms linear 2 alternate }
#spin.held { animation-play-state: paused }
#spin.grow { width: 10px; animation: grow 100ms linear forwards }
#spin.unknown { animation: nosuchname 100ms }
</style><body><div id=box></div><div id=pane></div><div id=spin></div><script>
var log = [];
function watch(element) {
  for (const type of ['transitionrun', 'transitionstart', 'transitionend', 'transitioncancel',
                      'animationstart', 'animationiteration', 'animationend', 'animationcancel']) {
    element.addEventListener(type, e => log.push([e.type, e.propertyName || e.animationName,
        e.elapsedTime, e.target.id].join(' ')));
  }
}
watch(box); watch(pane); watch(spin);
function taken() { const out = log.join(', '); log = []; return out; }
function style(name, element = box) { return getComputedStyle(element)[name]; }
function kinds(element = box) {
  return element.getAnimations().map(a => [a.constructor.name, a.transitionProperty || a.animationName,
                                           a.playState].join(' ')).join('; ');
}
</script></body>)";

struct StyleStep {
  int advance_ms;
  const char* expression;
  const char* expected;
};

class CssAnimationsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started());
    ASSERT_TRUE(site_.Commit(kStyleAnimationsPage));
  }

  template <size_t N>
  void ExpectSteps(const StyleStep (&steps)[N]) {
    for (const StyleStep& step : steps) {
      SCOPED_TRACE(step.expression);
      if (step.advance_ms) {
        env_.FastForwardBy(base::Milliseconds(step.advance_ms));
      }
      EXPECT_EQ(site_.EvaluateString("String(" + std::string(step.expression) + ")"), step.expected);
    }
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// A class change starts a transition of the property its value changed:
// read at once, the computed value is still the one before the change; it
// runs from the next frame and ends with its events, in the standard's
// order and elapsed times.
TEST_F(CssAnimationsTest, AClassChangeStartsATransitionThatEndsWithItsEvents) {
  const StyleStep kSteps[] = {
      {0, "style('opacity')", "1"},
      {0, "(box.classList.add('off'), style('opacity'))", "1"},
      {0, "kinds()", "CSSTransition opacity running"},
      {0, "box.getAnimations()[0] instanceof Animation && box.getAnimations()[0].pending", "true"},
      {16, "taken()", "transitionrun opacity 0 box, transitionstart opacity 0 box"},
      {48, "style('opacity')", "0.52"},
      {64, "taken() + ' | ' + style('opacity') + ' | ' + kinds()", "transitionend opacity 0.1 box | 0 | "},
      // Back with no transition running: one runs the other way.
      {0, "(box.classList.remove('off'), kinds())", "CSSTransition opacity running"},
      {16, "(box.ontransitionend = e => log.push('handler ' + e.propertyName), style('opacity'))", "0"},
      {112, "taken()",
       "transitionrun opacity 0 box, transitionstart opacity 0 box, transitionend opacity 0.1 box, handler opacity"},
  };
  ExpectSteps(kSteps);
}

// Going back to where a running transition came from shortens the new
// one by how far the first got; the first is cancelled with the time it
// had run.
TEST_F(CssAnimationsTest, AReversedTransitionIsShortenedAndTheFirstCancelled) {
  const StyleStep kSteps[] = {
      {0, "(style('opacity'), box.classList.add('off'), style('opacity'))", "1"},
      {16, "taken()", "transitionrun opacity 0 box, transitionstart opacity 0 box"},
      {48, "(box.classList.remove('off'), style('opacity'))", "0.52"},
      {0, "box.getAnimations()[0].effect.getTiming().duration", "48"},
      {16, "taken()",
       "transitioncancel opacity 0.048 box, transitionrun opacity 0 box, transitionstart opacity 0 box"},
      {32, "style('opacity')", "0.84"},
      {32, "taken() + ' | ' + style('opacity')", "transitionend opacity 0.048 box | 1"},
  };
  ExpectSteps(kSteps);
}

// What stops a transition: display none, leaving the document, a
// transition-property that no longer names the property; and what starts
// none: an element that had no style before (inserted in the same task),
// a value that cannot be interpolated, a zero duration.
TEST_F(CssAnimationsTest, TransitionsAreCancelledAndStartOnlyWhereTheyMay) {
  const StyleStep kSteps[] = {
      {0, "(style('opacity'), box.classList.add('off'), style('opacity'))", "1"},
      {32, "(box.style.display = 'none', kinds() + ' | ' + style('opacity'))", " | 0"},
      {16, "taken()", "transitionrun opacity 0 box, transitionstart opacity 0 box, transitioncancel opacity 0.016 box"},
      // Shown again, it changed while it had no box: nothing to transition.
      {0, "(box.style.display = '', box.classList.remove('off'), kinds())", ""},
      {0, "(style('opacity'), box.classList.add('off'), box.classList.add('plain'), kinds())", ""},
      {0, "(box.classList.remove('plain'), style('opacity'), box.classList.remove('off'), kinds())",
       "CSSTransition opacity running"},
      {32, "(box.classList.add('plain'), kinds())", ""},
      {0, "(box.classList.remove('plain'), style('opacity'), box.classList.add('off'), kinds())",
       "CSSTransition opacity running"},
      {32, "(box.remove(), document.getAnimations().length)", "0"},
      {0, "(window.fresh = document.createElement('div'), fresh.id = 'box', fresh.className = 'off', "
          "document.body.append(fresh), kinds(fresh))", ""},
      {0, "(pane.style.width = 'auto', style('width', pane), pane.style.width = '110px', kinds(pane))", ""},
  };
  ExpectSteps(kSteps);
}

// Each property of transition-property has the duration and delay of its
// place in the lists; a delay holds the start value and the start event.
TEST_F(CssAnimationsTest, ListsAndDelaysGiveEachPropertyItsOwnTiming) {
  const StyleStep kSteps[] = {
      {0, "(style('width', pane), pane.classList.add('wide'), pane.style.opacity = '0', kinds(pane))",
       "CSSTransition width running; CSSTransition opacity running"},
      {0, "pane.getAnimations().map(a => a.effect.getTiming().duration + ' ' + a.effect.getTiming().easing).join()",
       "100 linear,200 ease"},
      {16, "taken()",
       "transitionrun width 0 pane, transitionstart width 0 pane, transitionrun opacity 0 pane, "
       "transitionstart opacity 0 pane"},
      {48, "style('width', pane)", "58px"},
      {0, "(style('opacity'), box.classList.add('slow'), box.classList.add('off'), style('opacity'))", "1"},
      {16, "taken()", "transitionrun opacity 0 box"},
      {32, "style('opacity') + ' | ' + taken()", "1 | "},
      {32, "taken()", "transitionend width 0.1 pane, transitionstart opacity 0 box"},
  };
  ExpectSteps(kSteps);
}

// animation-name names a @keyframes rule: a CSSAnimation runs its
// keyframes with the element's timing, iterating with its events and
// direction; paused by animation-play-state; cancelled when its name goes.
TEST_F(CssAnimationsTest, ACssAnimationRunsItsKeyframesWithItsEvents) {
  const StyleStep kSteps[] = {
      {0, "(spin.classList.add('run'), kinds(spin))", "CSSAnimation fade running"},
      {0, "style('opacity', spin)", "0"},
      {16, "taken()", "animationstart fade 0 spin"},
      {32, "style('opacity', spin)", "0.512"},
      {48, "style('opacity', spin)", "0.92"},
      // The second iteration goes backwards.
      {32, "taken() + ' | ' + style('opacity', spin)", "animationiteration fade 0.1 spin | 0.952"},
      // Paused at the next frame, 128 ms in.
      {0, "(spin.classList.add('held'), kinds(spin))", "CSSAnimation fade paused"},
      {48, "(spin.classList.remove('held'), style('opacity', spin))", "0.888"},
      // Played again from the frame at 176, it ends at 248.
      {64, "taken()", ""},
      {32, "taken() + ' | ' + style('opacity', spin)", "animationend fade 0.2 spin | 1"},
      {0, "(spin.className = 'grow', style('width', spin))", "10px"},
      {64, "style('width', spin)", "29.2px"},
      {64, "taken() + ' | ' + style('width', spin) + ' | ' + kinds(spin)",
       "animationstart grow 0 spin, animationend grow 0.1 spin | 50px | CSSAnimation grow finished"},
      {0, "(spin.className = 'run', kinds(spin))", "CSSAnimation fade running"},
      {32, "(spin.className = '', kinds(spin))", ""},
      {16, "taken()", "animationstart fade 0 spin, animationcancel fade 0.016 spin"},
      {0, "(spin.className = 'unknown', kinds(spin))", ""},
  };
  ExpectSteps(kSteps);
}

// The style's animations are the browser's to drive: a page that replaces
// Animation's members (here with ones that throw) changes nothing the
// style starts, pauses or cancels.
TEST_F(CssAnimationsTest, APageReplacingAnimationsMembersChangesNothingTheStyleDoes) {
  const StyleStep kSteps[] = {
      {0, "(['cancel', 'pause', 'play', 'finish'].forEach(name => { Animation.prototype[name] = "
          "function() { log.push('page ' + name); throw new Error(name); }; }), style('opacity'))",
       "1"},
      {0, "(box.classList.add('off'), spin.classList.add('run'), kinds() + ' | ' + kinds(spin))",
       "CSSTransition opacity running | CSSAnimation fade running"},
      {16, "(spin.classList.add('held'), box.classList.add('plain'), kinds() + ' | ' + kinds(spin))",
       " | CSSAnimation fade paused"},
      {16, "(spin.className = '', kinds(spin) + ' | ' + taken())",
       " | transitionrun opacity 0 box, transitionstart opacity 0 box, animationstart fade 0 spin, "
       "transitioncancel opacity 0 box"},
      {16, "taken()", "animationcancel fade 0.016 spin"},
  };
  ExpectSteps(kSteps);
}

// A page that listens for the prefixed names alone (webkitAnimationEnd)
// hears the browser's events under them; its own events, and a target
// that listens for the standard name too, do not.
TEST_F(CssAnimationsTest, PrefixedListenersHearTrustedEventsNoStandardListenerTook) {
  const StyleStep kSteps[] = {
      {0, "(window.old = document.createElement('div'), document.body.append(old), "
          "['webkitAnimationStart', 'webkitAnimationEnd', 'animationiteration'].forEach(type => "
          "old.addEventListener(type, e => log.push(type + ':' + e.type + ':' + e.animationName))), "
          "old.dispatchEvent(new AnimationEvent('animationend', {animationName: 'page'})), "
          "old.className = 'grow', old.id = 'spin', old.getAnimations().length)",
       "1"},
      {128, "taken()",
       "webkitAnimationStart:webkitAnimationStart:grow, webkitAnimationEnd:webkitAnimationEnd:grow"},
      {0, "(old.addEventListener('animationend', e => log.push('standard:' + e.type)), "
          "old.className = '', style('width', old), old.className = 'grow', old.getAnimations().length)",
       "1"},
      {128, "taken()", "webkitAnimationStart:webkitAnimationStart:grow, standard:animationend"},
  };
  ExpectSteps(kSteps);
}

// A page's list of animations is read up to its bound (1000 names), and
// the style change event that reads it ends.
TEST_F(CssAnimationsTest, AnAnimationListIsReadUpToItsBound) {
  const StyleStep kSteps[] = {
      {0, "(spin.style.animation = Array(5000).fill('fade 1s').join(), spin.getAnimations().length)", "1000"},
      {0, "(spin.style.animation = '', spin.getAnimations().length)", "0"},
  };
  ExpectSteps(kSteps);
}

// The events' interfaces, as pages make them and read them.
TEST_F(CssAnimationsTest, TransitionAndAnimationEventsAreEvents) {
  const ExpressionCase kCases[] = {
      {"(e => [e.type, e.propertyName, e.elapsedTime, e.pseudoElement, e.bubbles, e instanceof Event].join())"
       "(new TransitionEvent('transitionend', {propertyName: 'opacity', elapsedTime: 2, bubbles: true}))",
       "transitionend,opacity,2,,true,true"},
      {"(e => [e.animationName, e.elapsedTime, Object.prototype.toString.call(e)].join())"
       "(new AnimationEvent('animationend', {animationName: 'fade', elapsedTime: 0.5}))",
       "fade,0.5,[object AnimationEvent]"},
      {"(() => { try { new TransitionEvent('x', {elapsedTime: NaN}); return 'made'; } catch (e) { return e.name; } })()",
       "TypeError"},
      {"[CSSTransition.prototype instanceof Animation, CSSAnimation.prototype instanceof Animation].join()",
       "true,true"},
  };
  for (const ExpressionCase& test : kCases) {
    SCOPED_TRACE(test.expression);
    EXPECT_EQ(site_.EvaluateString("String(" + std::string(test.expression) + ")"), test.expected);
  }
}

}  // namespace
}  // namespace content
