// Script animations through a page of the frame's real objects
// (js/animations.js behind idl/animations.idl's glue, the world's animation
// frames, the cascade's animated values), on a mock clock: the window's
// frames run 16 ms after the first request for them, so an animation that
// starts in one task is ready at the next frame. jsdom has no Web
// Animations: the expected values are worked out here from the Web
// Animations and CSS Easing standards (play states, timing, keyframes) and
// CSS's interpolation of computed values.
#include <string>

#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share (global in the page).
constexpr char kHelpers[] = R"(
var log = [];
function state(a) {
  return [a.playState, a.pending, a.startTime, a.currentTime].join(' ');
}
function listen(a, name) {
  a.ready.then(() => log.push(name + ' ready'), e => log.push(name + ' ready ' + e.name));
  const watch = p => p.then(() => { log.push(name + ' finished'); },
                            e => { log.push(name + ' finished ' + e.name); });
  watch(a.finished);
  for (const type of ['finish', 'cancel', 'remove']) {
    a.addEventListener(type, e => log.push(name + ' ' + type + ' ' + e.currentTime + ' ' + e.timelineTime));
  }
  return a;
}
function taken() { const out = log.join(', '); log = []; return out; }
// An animation of `box` held at `time`.
function at(keyframes, options, time, element = box) {
  const a = element.animate(keyframes, options);
  a.pause();
  a.currentTime = time;
  return a;
}
function style(name, element = box) { return getComputedStyle(element)[name]; }
function timing(options, time) {
  const a = new Animation(new KeyframeEffect(null, null, options));
  a.currentTime = time;
  const t = a.effect.getComputedTiming();
  const round = v => typeof v === 'number' && isFinite(v) ? Math.round(v * 10000) / 10000 : v;
  return [t.localTime, round(t.progress), t.currentIteration, t.activeDuration, t.endTime].join(' ');
}
function frames(keyframes) {
  return JSON.stringify(new KeyframeEffect(null, keyframes).getKeyframes());
}
function run(f) { try { return String(f()); } catch (e) { return 'throw:' + e.name; } }
)";

// One step of a page's life: the clock moved on by `advance_ms` (its frames
// run), then `expression` evaluated.
struct Step {
  int advance_ms;
  const char* expression;
  const char* expected;
};

class AnimationsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started());
    ASSERT_TRUE(site_.Commit(std::string(
        "<!DOCTYPE html><style>#strong { opacity: 0.3 !important }</style><body>"
        "<div id=box style='width: 10px'></div><div id=strong></div>"
        "<div id=hidden style='display: none'></div><p id=outer><span id=inner></span></p>"
        "<script>") + kHelpers + "</script></body>"));
  }

  std::string Evaluate(const std::string& expression) {
    return site_.EvaluateString("String(" + expression + ")");
  }

  template <size_t N>
  void ExpectSteps(const Step (&steps)[N]) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.expression);
      if (step.advance_ms) {
        env_.FastForwardBy(base::Milliseconds(step.advance_ms));
      }
      EXPECT_EQ(Evaluate(step.expression), step.expected);
    }
  }

  template <size_t N>
  void ExpectEach(const ExpressionCase (&cases)[N]) {
    for (const ExpressionCase& test : cases) {
      SCOPED_TRACE(test.expression);
      EXPECT_EQ(Evaluate(test.expression), test.expected);
    }
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// Played, an animation waits for the next frame, which gives it its start
// time; it runs with the clock and finishes at its end, its finished
// promise settling before its finish event is sent.
TEST_F(AnimationsTest, AnAnimationStartsAtTheNextFrameAndFinishesAtItsEnd) {
  const Step kSteps[] = {
      {0, "state(window.a = listen(box.animate({opacity: [0, 1]}, 100), 'a'))", "running true  0"},
      {0, "[document.timeline.currentTime, box.getAnimations()[0] === a].join()", "0,true"},
      {16, "state(a) + ' | ' + taken()", "running false 16 0 | a ready"},
      // Frames at 32, 48 and 64.
      {48, "[state(a), style('opacity')].join()", "running false 16 48,0.48"},
      // The frame at 128 finds it past its end: held at 100, sent as at 116.
      {64, "state(a) + ' | ' + taken()", "finished false 16 100 | a finished, a finish 100 128"},
      {0, "[style('opacity'), box.getAnimations().length].join()", "1,0"},
      // Played again once finished, it starts over with a new finished
      // promise.
      {0, "(window.f = a.finished, a.play(), [a.finished !== f, state(a)].join(' '))",
       "true running true  0"},
      {16, "taken()", ""},
  };
  ExpectSteps(kSteps);
}

// pause(), play(), cancel(): each waits for a frame but cancel, which
// rejects the promises it replaces and sends its event at the next frame.
TEST_F(AnimationsTest, PauseAndPlayWaitForAFrameAndCancelAborts) {
  const Step kSteps[] = {
      {0, "state(window.a = listen(box.animate({opacity: [0, 1]}, 1000), 'a'))", "running true  0"},
      // At 116 the last frame was at 112.
      {116, "state(a) + ' | ' + taken()", "running false 16 96 | a ready"},
      {0, "(a.pause(), listen(a, 'p'), state(a))", "paused true 16 96"},
      // Paused by the frame at 128.
      {16, "state(a) + ' | ' + taken()", "paused false  112 | p ready"},
      {100, "state(a)", "paused false  112"},
      // Played at 232, it starts at the frame at 248, 112 ms in.
      {0, "(a.play(), listen(a, 'q'), state(a))", "running true  112"},
      {16, "state(a) + ' | ' + taken()", "running false 136 112 | q ready"},
      {16, "state(a)", "running false 136 128"},
      // Still to run: the finished promise is rejected, a new one made; the
      // event (to each of the three listeners) goes at the next frame.
      {0, "(a.cancel(), state(a) + ' | ' + style('opacity'))", "idle false   | 1"},
      {0, "taken()", "a finished AbortError, p finished AbortError, q finished AbortError"},
      {16, "taken()", "a cancel null 264, p cancel null 264, q cancel null 264"},
      // A second cancel of an idle animation sends nothing.
      {0, "(a.cancel(), '')", ""},
      {16, "taken() + '|' + (a.finished !== a.ready)", "|true"},
      // A pending play cancelled rejects its ready promise.
      {0, "(a.play(), listen(a, 'r'), a.cancel(), state(a))", "idle false  "},
      {0, "taken()", "r ready AbortError, r finished AbortError"},
  };
  ExpectSteps(kSteps);
}

// finish() jumps to the end at once (its promise and event follow);
// reverse() plays back from where it stands, with the rate applied at the
// next frame; updatePlaybackRate and playbackRate keep the current time.
TEST_F(AnimationsTest, FinishReverseAndTheRate) {
  const Step kSteps[] = {
      {0, "(window.a = listen(box.animate({opacity: [0, 1]}, {duration: 200, fill: 'forwards'}), 'a'),"
          " a.finish(), state(a))",
       "finished false -200 200"},
      {0, "taken() + ' | ' + style('opacity')", "a ready, a finished | 1"},
      // (Its timeline time is the one it finished at.)
      {16, "taken()", "a finish 200 0"},
      // Held at 200, it waits for a frame to start backwards.
      {0, "(a.reverse(), listen(a, 'b'), [state(a), a.playbackRate].join(' '))",
       "running true  200 1"},
      // The frame at 32: 200 ms from its start backwards.
      {16, "[state(a), a.playbackRate].join(' ') + ' | ' + taken()",
       "running false 232 200 -1 | b ready"},
      {96, "[state(a), style('opacity')].join(' ')", "running false 232 104 0.52"},
      {0, "(a.updatePlaybackRate(-2), [state(a), a.playbackRate].join(' '))",
       "running true 232 104 -1"},
      // The frame at 144 finds it at 88 and goes on from there twice as fast.
      {16, "[state(a), a.playbackRate].join(' ')", "running false 188 88 -2"},
      // At 0 by 188: the frame at 192 finishes it (each listen()'s listener
      // hears its event).
      {64, "state(a) + ' | ' + taken()",
       "finished false 188 0 | b finished, a finish 0 192, b finish 0 192"},
      {0, "(a.playbackRate = 0.5, [state(a), a.playbackRate].join(' '))",
       "running false 208 0 0.5"},
      {0, "run(() => { a.playbackRate = 0; a.finish(); })", "throw:InvalidStateError"},
      {0, "run(() => { const b = box.animate(null, {duration: Infinity}); b.finish(); })",
       "throw:InvalidStateError"},
      {0, "run(() => new Animation(new KeyframeEffect(null, null, 10), null).reverse())",
       "throw:InvalidStateError"},
  };
  ExpectSteps(kSteps);
}

// The events of one frame go in the order they were due, then the
// animations' order; every promise of the frame settles before them.
TEST_F(AnimationsTest, EventsOfAFrameGoByTheirTimesAfterThePromises) {
  const Step kSteps[] = {
      {0, "(listen(box.animate({opacity: [0, 1]}, 100), 'a'), listen(box.animate({width: ['0px', '5px']}, 98), 'b'), '')",
       ""},
      {16, "taken()", "a ready, b ready"},
      // The frame at 128: b ended at 114, a at 116.
      {112, "taken()", "a finished, b finished, b finish 98 128, a finish 100 128"},
  };
  ExpectSteps(kSteps);
}

// A finished animation that fills forwards goes once a later one animates
// all of its properties on the same target: its remove event is sent, its
// value no longer counts; persist() keeps one.
TEST_F(AnimationsTest, ReplacedAnimationsAreRemoved) {
  const Step kSteps[] = {
      {0, "(window.a = listen(box.animate({opacity: [0, 1]}, {duration: 50, fill: 'forwards'}), 'a'),"
          " window.b = listen(box.animate({opacity: [0, 0.5], width: ['0px', '1px']}, {duration: 50, fill: 'forwards'}), 'b'),"
          " window.c = listen(box.animate({width: ['0px', '2px']}, {duration: 50, fill: 'forwards'}), 'c'), '')",
       ""},
      {80, "[a.replaceState, b.replaceState, c.replaceState, style('opacity'), style('width')].join()",
       "removed,active,active,0.5,2px"},
      {0, "taken()",
       "a ready, b ready, c ready, a finished, b finished, c finished, a finish 50 80, "
       "b finish 50 80, c finish 50 80, a remove 50 80"},
      {0, "box.getAnimations().length", "2"},
      {0, "(b.persist(), window.d = listen(box.animate({opacity: [1, 1], width: ['3px', '3px']}, {duration: 10, fill: 'forwards'}), 'd'), '')",
       ""},
      {48, "[b.replaceState, c.replaceState, d.replaceState, box.getAnimations().length].join()",
       "persisted,removed,active,2"},
  };
  ExpectSteps(kSteps);
}

// getComputedTiming as the timing model has it: phases, fills,
// iterations, directions and easings, at a held local time.
TEST_F(AnimationsTest, ComputedTimingFollowsTheTimingModel) {
  const ExpressionCase kCases[] = {
      // local time, progress, current iteration, active duration, end time
      {"timing({duration: 100}, 50)", "50 0.5 0 100 100"},
      {"timing({duration: 100, iterations: 3}, 250)", "250 0.5 2 300 300"},
      {"timing({duration: 100, iterations: 2, direction: 'alternate'}, 125)", "125 0.75 1 200 200"},
      {"timing({duration: 100, iterations: 2, direction: 'alternate-reverse'}, 25)",
       "25 0.75 0 200 200"},
      {"timing({duration: 100, direction: 'reverse'}, 20)", "20 0.8 0 100 100"},
      {"timing({duration: 100, delay: 50}, 25)", "25   100 150"},
      {"timing({duration: 100, delay: 50, fill: 'backwards'}, 25)", "25 0 0 100 150"},
      {"timing({duration: 100}, 150)", "150   100 100"},
      {"timing({duration: 100, fill: 'forwards'}, 150)", "150 1 0 100 100"},
      {"timing({duration: 100, iterations: 2, fill: 'both'}, 300)", "300 1 1 200 200"},
      {"timing({duration: 100, iterationStart: 0.5}, 25)", "25 0.75 0 100 100"},
      {"timing({duration: 100, iterationStart: 0.5}, 75)", "75 0.25 1 100 100"},
      {"timing({duration: 0, fill: 'forwards'}, 0)", "0 1 0 0 0"},
      {"timing({duration: Infinity}, 100)", "100 0 0 Infinity Infinity"},
      // Cut short by its end delay: after its end it fills with where it
      // would be, not where it was cut.
      {"timing({duration: 100, endDelay: -50, fill: 'forwards'}, 60)", "60 0.6 0 100 50"},
      {"timing({duration: 100, iterations: 0, fill: 'forwards'}, 0)", "0 0 0 0 0"},
      // Easings: ease-in-out is symmetric; ease at 0.5 (0.8024...); steps.
      {"timing({duration: 100, easing: 'ease-in-out'}, 50)", "50 0.5 0 100 100"},
      {"timing({duration: 100, easing: 'ease'}, 50)", "50 0.8024 0 100 100"},
      {"timing({duration: 100, easing: 'steps(4)'}, 30)", "30 0.25 0 100 100"},
      {"timing({duration: 100, easing: 'steps(4, start)'}, 30)", "30 0.5 0 100 100"},
      {"timing({duration: 100, easing: 'steps(3, jump-none)'}, 60)", "60 0.5 0 100 100"},
      {"timing({duration: 100, easing: 'steps(1, jump-both)'}, 10)", "10 0.5 0 100 100"},
      {"timing({duration: 100, easing: 'step-end'}, 99)", "99 0 0 100 100"},
      // x(0.5) = 0.5 there, y(0.5) = 6t(1-t) + t^3.
      {"timing({duration: 100, easing: 'cubic-bezier(0, 2, 1, 2)'}, 50)", "50 1.625 0 100 100"},
      // Before its start with fill backwards, step-start jumps only once
      // its active phase begins.
      {"timing({duration: 100, delay: 10, fill: 'backwards', easing: 'step-start'}, 5)",
       "5 0 0 100 110"},
      {"timing({duration: 100, delay: 10, easing: 'step-start'}, 10)", "10 1 0 100 110"},
      {"timing(250, 100)", "100 0.4 0 250 250"},
      {"(a => a.effect.getComputedTiming().progress)(new Animation(new KeyframeEffect(null, null, 100)))",
       "null"},
  };
  ExpectEach(kCases);
}

// The timing a page gives is checked as a whole (nothing changes on a
// refusal) and given back in its own terms.
TEST_F(AnimationsTest, TimingIsCheckedAndGivenBack) {
  const ExpressionCase kCases[] = {
      {"JSON.stringify(new KeyframeEffect(null, null).getTiming())",
       "{\"delay\":0,\"direction\":\"normal\",\"duration\":\"auto\",\"easing\":\"linear\","
       "\"endDelay\":0,\"fill\":\"auto\",\"iterationStart\":0,\"iterations\":1}"},
      {"(t => [t.duration, t.fill].join())(new KeyframeEffect(null, null).getComputedTiming())",
       "0,none"},
      {"new KeyframeEffect(null, null, 500).getTiming().duration", "500"},
      {"run(() => new KeyframeEffect(null, null, -1))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, NaN))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {duration: -1}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {duration: 'long'}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {duration: true}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {iterations: -1}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {iterations: NaN}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {iterationStart: -0.5}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {delay: Infinity}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {fill: 'sideways'}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {easing: 'bouncy'}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {easing: 'cubic-bezier(2, 0, 0, 1)'}))",
       "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {easing: 'steps(0)'}))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {easing: 'steps(1, jump-none)'}))",
       "throw:TypeError"},
      {"run(() => new KeyframeEffect(null, null, {easing: 'steps(2.5)'}))", "throw:TypeError"},
      {"run(() => box.animate(null, {duration: -5}))", "throw:TypeError"},
      {"(e => run(() => e.updateTiming({duration: 50, iterations: -1})) + ' ' +"
       " e.getTiming().duration)(new KeyframeEffect(null, null, 10))",
       "throw:TypeError 10"},
      {"(e => (e.updateTiming({duration: 50, easing: 'ease-out', fill: 'both'}),"
       " [e.getTiming().duration, e.getTiming().easing, e.getTiming().fill].join()))"
       "(new KeyframeEffect(null, null, 10))",
       "50,ease-out,both"},
      // Easings as they are given back.
      {"new KeyframeEffect(null, null, {easing: 'EASE-IN'}).getTiming().easing", "ease-in"},
      {"new KeyframeEffect(null, null, {easing: 'step-start'}).getTiming().easing",
       "steps(1, start)"},
      {"new KeyframeEffect(null, null, {easing: 'steps(3, end)'}).getTiming().easing",
       "steps(3)"},
      {"new KeyframeEffect(null, null, {easing: 'cubic-bezier(0.1,0.2,0.3,0.4)'}).getTiming().easing",
       "cubic-bezier(0.1, 0.2, 0.3, 0.4)"},
      {"box.animate(null, {id: 'spin', duration: 5}).id", "spin"},
      {"run(() => box.animate(null, {pseudoElement: 'div'}))", "throw:SyntaxError"},
      {"box.animate(null, {pseudoElement: '::before'}).effect.pseudoElement", "::before"},
  };
  ExpectEach(kCases);
}

// Keyframes of both forms, their offsets computed and their members named
// as IDL attributes are; the refusals.
TEST_F(AnimationsTest, KeyframesAreProcessed) {
  const ExpressionCase kCases[] = {
      {"frames([{opacity: 0}, {opacity: 1, easing: 'ease-in'}])",
       "[{\"offset\":null,\"computedOffset\":0,\"easing\":\"linear\",\"composite\":\"auto\","
       "\"opacity\":\"0\"},{\"offset\":null,\"computedOffset\":1,\"easing\":\"ease-in\","
       "\"composite\":\"auto\",\"opacity\":\"1\"}]"},
      {"JSON.parse(frames([{opacity: 0}, {opacity: 0.5}, {opacity: 1, offset: 0.8}, {opacity: 0}]))"
       ".map(k => k.computedOffset).join()",
       "0,0.4,0.8,1"},
      {"Object.keys(JSON.parse(frames([{backgroundColor: 'red', cssFloat: 'left', 'background-color': 'blue',"
       " webkitTransform: 'none', '--size': '1px'}]))[0]).join()",
       "offset,computedOffset,easing,composite,--size,backgroundColor,cssFloat,webkitTransform"},
      {"JSON.parse(frames([{opacity: 1}]))[0].computedOffset", "1"},
      {"JSON.parse(frames({opacity: [0, 1, 0.5], color: ['red', 'blue'], easing: 'ease-out'}))"
       ".map(k => [k.computedOffset, k.opacity, k.color, k.easing].join(' ')).join('|')",
       "0 0 red ease-out|0.5 1  ease-out|1 0.5 blue ease-out"},
      {"JSON.parse(frames({opacity: [0, 0.5, 1], offset: [null, 0.2], easing: ['ease', 'linear']}))"
       ".map(k => [k.offset, k.computedOffset, k.easing].join(' ')).join('|')",
       " 0 ease|0.2 0.2 linear| 1 ease"},
      {"JSON.parse(frames({width: '5px'})).map(k => k.computedOffset + k.width).join()", "15px"},
      {"JSON.parse(frames(new Set([{opacity: 0}, {opacity: 1}]))).length", "2"},
      {"JSON.parse(frames([{width: {toString() { return '7px'; }}}]))[0].width", "7px"},
      {"frames(null)", "[]"},
      {"run(() => frames([{offset: 0.5}, {offset: 0.2}]))", "throw:TypeError"},
      {"run(() => frames([{offset: 2}]))", "throw:TypeError"},
      {"run(() => frames({opacity: [0, 1], offset: [0.6, 0.3]}))", "throw:TypeError"},
      {"run(() => frames([1, 2]))", "throw:TypeError"},
      {"run(() => frames([{opacity: 0, easing: 'wobbly'}]))", "throw:TypeError"},
      {"run(() => frames({opacity: [0, 1], easing: ['linear', 'linear', 'wobbly']}))",
       "throw:TypeError"},
      {"run(() => frames([{composite: 'blend'}]))", "throw:TypeError"},
      {"run(() => box.animate(5))", "throw:TypeError"},
      {"run(() => new KeyframeEffect(box))", "throw:TypeError"},
      {"run(() => new KeyframeEffect({}, null))", "throw:TypeError"},
      {"(e => run(() => e.setKeyframes([{offset: 3}])) + ' ' + e.getKeyframes().length)"
       "(new KeyframeEffect(null, [{opacity: 0}, {opacity: 1}]))",
       "throw:TypeError 2"},
      // A copy has its source's keyframes and timing, not its animation.
      {"(s => { const c = new KeyframeEffect(s); return [c.target === box, c.getKeyframes().length,"
       " c.getTiming().duration, c !== s].join(); })(new KeyframeEffect(box, {opacity: [0, 1]}, 30))",
       "true,2,30,true"},
  };
  ExpectEach(kCases);
}

// The values an animation gives reach getComputedStyle while it is in
// effect: numbers, lengths in px, colours, transforms of one shape
// interpolated; other values flip at the middle; !important declarations
// stay above it and the inline style below.
TEST_F(AnimationsTest, AnimatedValuesReachTheComputedStyle) {
  const ExpressionCase kCases[] = {
      {"(at({opacity: [0, 1]}, 100, 25), style('opacity'))", "0.25"},
      {"(at({width: ['0px', '100px']}, 100, 50), style('width'))", "50px"},
      {"(at({width: ['0em', '2em']}, 100, 50), style('width'))", "16px"},
      {"(at({color: ['red', 'blue']}, 100, 50), style('color'))", "rgb(128, 0, 128)"},
      {"(at({color: ['rgba(0, 0, 0, 0)', 'black']}, 100, 50), style('color'))",
       "rgba(0, 0, 0, 0.5)"},
      {"(at({transform: ['translate(0px, 4px) scale(0.8)', 'translate(100px, 8px) scale(1)']}, 100, 25),"
       " style('transform'))",
       "matrix(0.85, 0, 0, 0.85, 25, 5)"},
      // "none" goes as the list's identity; lists of other functions flip.
      // (Read back as the matrix the functions make: rotate(10deg)
      // translate(2px, 8px) scale(1.25) here.)
      {"(at({transform: ['none', 'rotate(40deg) translate(8px, 2em) scale(2)']}, 100, 25), style('transform'))",
       "matrix(1.23101, 0.21706, -0.21706, 1.23101, 0.58043, 8.22576)"},
      {"(at({transform: ['translateY(20px)', 'none']}, 100, 75), style('transform'))",
       "matrix(1, 0, 0, 1, 0, 5)"},
      {"(at({transform: ['rotate(10deg)', 'scale(2)']}, 100, 25), style('transform'))",
       "matrix(0.984808, 0.173648, -0.173648, 0.984808, 0, 0)"},
      {"(at({transform: ['rotate(10deg)', 'scale(2)']}, 100, 75), style('transform'))",
       "matrix(2, 0, 0, 2, 0, 0)"},
      {"(at({visibility: ['visible', 'hidden']}, 100, 40), style('visibility'))", "visible"},
      // A value that would end its declaration gives nothing.
      {"(w => (at({color: ['red; width: 99px', 'red; width: 99px']}, 100, 50), style('width') === w))"
       "(style('width'))",
       "true"},
      // One value: from the value beneath (the inline 10px) to it.
      {"(at({width: '110px'}, 100, 50), style('width'))", "60px"},
      {"(at({opacity: [0, 1]}, 100, 50, strong), style('opacity', strong))", "0.3"},
      {"(at([{opacity: 0, easing: 'steps(2)'}, {opacity: 1}], 100, 30), style('opacity'))", "0"},
      {"(at([{opacity: 0, easing: 'steps(2)'}, {opacity: 1}], 100, 60), style('opacity'))",
       "0.5"},
      {"(at([{opacity: 0}, {opacity: 1, offset: 0.5}, {opacity: 0}], 100, 75), style('opacity'))",
       "0.5"},
      // A later animation over an earlier one; cancelled, the earlier's
      // value again; none in effect, the inline value.
      {"(window.early = at({width: ['0px', '100px']}, 100, 20), window.late = at({width: ['200px', '300px']}, 100, 50),"
       " style('width'))",
       "250px"},
      {"(late.cancel(), style('width'))", "20px"},
      {"(box.getAnimations().forEach(a => a.cancel()), style('width'))", "10px"},
      {"(at({width: ['0px', '100px']}, 100, 150), style('width'))", "10px"},
      {"(at({width: ['0px', '100px']}, {duration: 100, fill: 'forwards'}, 150), style('width'))",
       "100px"},
      {"(box.getAnimations().forEach(a => a.cancel()), style('width'))", "10px"},
      // Changing the effect changes the value at once.
      {"(window.e = at({opacity: [0, 1]}, 100, 50), e.effect.setKeyframes({opacity: [1, 0.8]}),"
       " style('opacity'))",
       "0.9"},
      {"(e.effect.updateTiming({duration: 200}), style('opacity'))", "0.95"},
      {"(e.effect.target = inner, [style('opacity'), style('opacity', inner)].join())", "1,0.95"},
      {"(e.cancel(), style('opacity', inner))", "1"},
  };
  ExpectEach(kCases);
}

// commitStyles() writes the animation's values into the inline style.
TEST_F(AnimationsTest, CommitStylesWritesTheInlineStyle) {
  const ExpressionCase kCases[] = {
      {"(a => (a.commitStyles(), a.cancel(), [box.style.opacity, box.style.width, style('width')].join()))"
       "(at({opacity: [0, 1], width: ['0px', '100px']}, 100, 40))",
       "0.4,40px,40px"},
      {"run(() => at({opacity: [0, 1]}, 100, 40, hidden).commitStyles())", "throw:InvalidStateError"},
      {"run(() => box.animate({opacity: [0, 1]}, {duration: 100, pseudoElement: '::after'}).commitStyles())",
       "throw:NoModificationAllowedError"},
      {"run(() => new Animation(new KeyframeEffect(null, {opacity: [0, 1]}, 10)).commitStyles())",
       "throw:NoModificationAllowedError"},
  };
  ExpectEach(kCases);
}

// getAnimations: the element's own, its subtree's, the document's; idle
// and finished ones without a fill are not among them.
TEST_F(AnimationsTest, GetAnimationsListsTheRelevantOnes) {
  const ExpressionCase kCases[] = {
      {"(window.x = outer.animate({opacity: [0, 1]}, 100), window.y = inner.animate({opacity: [0, 1]}, 100),"
       " [outer.getAnimations().length, outer.getAnimations({subtree: true}).length,"
       "  inner.getAnimations()[0] === y, document.getAnimations().length].join())",
       "1,2,true,2"},
      {"(x.cancel(), outer.getAnimations({subtree: true})[0] === y)", "true"},
      {"(y.finish(), document.getAnimations().length)", "0"},
      {"(y.play(), new Animation(new KeyframeEffect(box, null, 5)), document.getAnimations().length)",
       "1"},
      {"(inner.remove(), document.getAnimations().length + ' ' + y.playState)", "0 running"},
      // The document's take in those of its shadow trees; an element's
      // subtree is its own tree's.
      {"(() => { const host = document.createElement('div'); document.body.append(host);"
       " const root = host.attachShadow({mode: 'open'}); root.innerHTML = '<b></b>';"
       " const z = root.firstChild.animate({opacity: [0, 1]}, 100); host.animate(null, 100);"
       " return [document.getAnimations().includes(z), host.getAnimations({subtree: true}).length].join(); })()",
       "true,1"},
  };
  ExpectEach(kCases);
}

// The interfaces as the IDL gives them: the prototype chains, the brand
// checks, the events' members.
TEST_F(AnimationsTest, TheInterfacesAreThereWithTheirChecks) {
  const ExpressionCase kCases[] = {
      {"[Animation.prototype instanceof EventTarget, KeyframeEffect.prototype instanceof AnimationEffect,"
       " DocumentTimeline.prototype instanceof AnimationTimeline,"
       " AnimationPlaybackEvent.prototype instanceof Event, typeof Element.prototype.animate,"
       " typeof Document.prototype.getAnimations].join()",
       "true,true,true,true,function,function"},
      {"Object.prototype.toString.call(box.animate(null))", "[object Animation]"},
      {"document.timeline === document.timeline && document.timeline instanceof DocumentTimeline",
       "true"},
      {"(t => t.currentTime)(new DocumentTimeline({originTime: -50}))", "50"},
      {"run(() => Object.getOwnPropertyDescriptor(Animation.prototype, 'playState').get.call({}))",
       "throw:TypeError"},
      {"run(() => Animation.prototype.play.call(box))", "throw:TypeError"},
      {"run(() => new AnimationEffect())", "throw:TypeError"},
      {"run(() => new AnimationTimeline())", "throw:TypeError"},
      {"run(() => new Animation({}))", "throw:TypeError"},
      {"run(() => { const a = new Animation(); a.timeline = {}; })", "throw:TypeError"},
      {"(e => [e.type, e.currentTime, e.timelineTime, e.bubbles, e.isTrusted].join())"
       "(new AnimationPlaybackEvent('finish', {currentTime: 5, bubbles: true}))",
       "finish,5,,true,false"},
      {"run(() => new AnimationPlaybackEvent('finish', {currentTime: NaN}))", "throw:TypeError"},
      {"(a => { let heard = 0; a.onfinish = () => ++heard; a.dispatchEvent(new Event('finish'));"
       " return heard; })(new Animation())",
       "1"},
      {"(a => { const b = new Animation(a.effect); return [a.effect, b.effect === box.getAnimations()[0]?.effect].join(); })"
       "(new Animation(new KeyframeEffect(box, null, 10)))",
       ",false"},
  };
  ExpectEach(kCases);
}

// A page that starts more animations than a document holds gets idle ones
// past the bound; and once nothing animates, no frame runs for them (a
// frame the page asks for comes a whole frame later, not at the next
// animation frame).
TEST_F(AnimationsTest, AnimationsAreBoundedAndStopAskingForFrames) {
  const Step kSteps[] = {
      // (A few thousand at a time: each step is a script of its own budget.)
      {0, "(window.many = [], 0)", "0"},
      {0, "many.push(...Array.from({length: 5000}, () => box.animate({opacity: [0, 1]}, 50)))", "5000"},
      {0, "many.push(...Array.from({length: 5001}, () => box.animate({opacity: [0, 1]}, 50)))", "10001"},
      {0, "[many[9999].playState, many[10000].playState, many[10000].pending].join()",
       "running,idle,false"},
      {16, "[many[0].pending, many[10000].playState].join()", "false,idle"},
      {0, "(many.slice(0, 5000).forEach(a => a.cancel()), '')", ""},
      {0, "(many.slice(5000).forEach(a => a.cancel()), many[10000].play(), many[10000].playState)",
       "running"},
      {0, "(window.x = box.animate({opacity: [0, 1]}, 30), '')", ""},
      // The animations' frames are at 32, 48 ... (x started at 32, the
      // last one at 16); asked at 40, the page's frame comes with the one
      // at 48.
      {24, "(requestAnimationFrame(t => window.frameAt = t), '')", ""},
      {8, "frameAt", "48"},
      // Both finished by the frame at 80: asked at 100, the page's frame is
      // at 116.
      {52, "[x.playState, many[10000].playState, requestAnimationFrame(t => window.frameAt = t) > 0].join()",
       "finished,finished,true"},
      {16, "frameAt", "116"},
      // Events wait to be sent up to a bound; the rest are dropped.
      {0, "(window.y = box.animate(null, 10), window.heard = 0, y.oncancel = () => ++heard,"
          " Array.from({length: 10050}, () => { y.play(); y.cancel(); }), heard)",
       "0"},
      {16, "heard", "10000"},
  };
  ExpectSteps(kSteps);
}

}  // namespace
}  // namespace content
