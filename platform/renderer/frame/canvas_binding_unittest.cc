// The 2D context's image and transform surface in a page of a real
// renderer: what each call draws is read back with getImageData, and what
// it refuses is the exception the page gets. jsdom has no canvas: the
// expected values are the standards'.
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/canvas/canvas_2d.h"
#include "renderer/test/library_site.h"
#include "renderer/test/test_pictures.h"

namespace content {
namespace {

// A fresh 8x8 canvas per case, `px(x, y)` its pixel there as "r,g,b,a",
// `run(f)` f's value or the name of what it threw.
constexpr char kPrelude[] =
    "const c = document.createElement('canvas'); c.width = 8; c.height = 8;"
    "const ctx = c.getContext('2d'); ctx.fillStyle = '#f00';"
    "const px = (x, y, context = ctx) =>"
    "    Array.from(context.getImageData(x, y, 1, 1).data).join();"
    "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";

class CanvasBindingTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_;
};

// setTransform takes six numbers or a matrix's dictionary: the overload is
// picked by the argument count, and a count no overload takes is refused.
TEST_F(CanvasBindingTest, SetTransformTakesSixNumbersOrAMatrix) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const ExpressionCase kCases[] = {
      {"(ctx.setTransform(4, 0, 0, 4, 0, 0), ctx.fillRect(0, 0, 1, 1), px(3, 3) + '|' + px(4, 4))",
       "255,0,0,255|0,0,0,0"},
      {"(ctx.setTransform({a: 4, d: 4}), ctx.fillRect(0, 0, 1, 1), px(3, 3) + '|' + px(4, 4))",
       "255,0,0,255|0,0,0,0"},
      {"(ctx.setTransform({m11: 1, m22: 1, m41: 6, m42: 6}), ctx.fillRect(0, 0, 1, 1),"
       " px(6, 6) + '|' + px(0, 0))",
       "255,0,0,255|0,0,0,0"},
      // Both names of a member: equal is fine, different is a TypeError.
      {"run(() => ctx.setTransform({a: 2, m11: 2}))", "undefined"},
      {"run(() => ctx.setTransform({a: 2, m11: 3}))", "throw:TypeError"},
      {"run(() => ctx.setTransform({e: NaN, m41: NaN}))", "undefined"},
      // No argument (or undefined, or null): the identity.
      {"(ctx.scale(4, 4), ctx.setTransform(), ctx.fillRect(0, 0, 1, 1), px(0, 0) + '|' + px(1, 1))",
       "255,0,0,255|0,0,0,0"},
      {"(ctx.scale(4, 4), ctx.setTransform(null), ctx.fillRect(0, 0, 1, 1), px(1, 1))",
       "0,0,0,0"},
      // A non-finite number changes nothing.
      {"(ctx.setTransform(4, 0, 0, 4, 0, 0), ctx.setTransform({a: Infinity}),"
       " ctx.fillRect(0, 0, 1, 1), px(3, 3))",
       "255,0,0,255"},
      {"run(() => ctx.setTransform(1, 0))", "throw:TypeError"},
      {"run(() => ctx.setTransform(1, 0, 0, 1, 0))", "throw:TypeError"},
      {"run(() => ctx.setTransform(5))", "throw:TypeError"},
      {"run(() => ctx.setTransform(1, 0, 0, 1, 0, Symbol()))", "throw:TypeError"},
      {"run(() => ctx.setTransform(1, 0, 0, 1, 0, 0, 'extra'))", "undefined"},
      {"run(() => CanvasRenderingContext2D.prototype.setTransform.call({}, {}))",
       "throw:TypeError"},
      {"ctx.setTransform.length", "0"},
  };
  ExpectEachExpression(site, kPrelude, kCases);
}

// getTransform hands out a DOMMatrix of the current transform; the
// geometry interfaces compute as the standard defines them; conic
// gradients turn round their centre; measureText gives a TextMetrics.
TEST_F(CanvasBindingTest, TransformsAreMatricesAndGradientsTurn) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const ExpressionCase kCases[] = {
      {"ctx.getTransform() instanceof DOMMatrix && ctx.getTransform().isIdentity", "true"},
      {"(ctx.translate(3, 4), ctx.scale(2, 2), String(ctx.getTransform()))",
       "matrix(2, 0, 0, 2, 3, 4)"},
      {"ctx.getTransform() !== ctx.getTransform()", "true"},
      {"(ctx.setTransform(new DOMMatrix([1, 0, 0, 1, 5, 5])), ctx.fillRect(0, 0, 1, 1), px(5, 5))",
       "255,0,0,255"},
      {"(ctx.setTransform(ctx.getTransform().translate(2, 0)), ctx.getTransform().e)", "2"},
      {"(ctx.rotate(1), ctx.resetTransform(), ctx.getTransform().isIdentity)", "true"},
      {"run(() => ctx.setTransform(new DOMMatrix().rotateAxisAngle(1, 0, 0, 30)))", "undefined"},
      // The geometry interfaces.
      {"[new DOMMatrix().is2D, new DOMMatrix() instanceof DOMMatrixReadOnly,"
       " Object.prototype.toString.call(new DOMPoint())].join()",
       "true,true,[object DOMPoint]"},
      {"String(new DOMMatrix('translate(10px, 20px) scale(2)'))", "matrix(2, 0, 0, 2, 10, 20)"},
      {"String(new DOMMatrix('rotate(90deg)').transformPoint({x: 1}).y)", "1"},
      {"String(new DOMMatrix([1, 2, 3, 4, 5, 6]).multiply({a: 2, d: 2}))",
       "matrix(2, 4, 6, 8, 5, 6)"},
      {"JSON.stringify(new DOMMatrix().translate(1, 2).transformPoint({x: 1, y: 1}))",
       "{\"x\":2,\"y\":3,\"z\":0,\"w\":1}"},
      {"Math.round(new DOMMatrix().rotate(90).transformPoint(new DOMPoint(1, 0)).y * 1e9)",
       "1000000000"},
      {"new DOMMatrix([2, 0, 0, 4, 0, 0]).inverse().d", "0.25"},
      {"(() => { const m = new DOMMatrix([0, 0, 0, 0, 0, 0]).inverse();"
       " return m.is2D + ',' + Number.isNaN(m.a); })()",
       "false,true"},
      {"new DOMMatrix().rotateAxisAngle(1, 0, 0, 45).is2D", "false"},
      {"String(new DOMMatrix(Array.from({length: 16}, (_, i) => i % 5 ? 0 : 1)))",
       "matrix3d(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)"},
      {"new DOMMatrix().scale(2, 3).d + new DOMMatrix().scale(2).d", "5"},
      {"new DOMMatrix().skewX(45).c.toFixed(6)", "1.000000"},
      {"new DOMMatrix().flipX().a + new DOMMatrix().toFloat64Array().length", "15"},
      {"DOMMatrix.fromMatrix({a: 3}).a + DOMMatrixReadOnly.fromMatrix({f: 2}).f", "5"},
      {"DOMMatrixReadOnly.fromMatrix() instanceof DOMMatrix", "false"},
      {"JSON.stringify(new DOMMatrix().toJSON()).includes('\"isIdentity\":true')", "true"},
      {"(() => { const m = new DOMMatrix(); m.e = 7; m.translateSelf(1, 0).scaleSelf(2);"
       " return [m.e, m.a, m.m41].join(); })()",
       "8,2,8"},
      {"(() => { const m = new DOMMatrix(); m.m33 = 2; return m.is2D; })()", "false"},
      {"(() => { const m = new DOMMatrixReadOnly(); m.a = 5; return m.a; })()", "1"},
      {"DOMPoint.fromPoint({x: 2}).x + new DOMPointReadOnly(1, 2).y + new DOMPoint().w", "5"},
      {"JSON.stringify(new DOMPoint(1, 1).matrixTransform({e: 1}))",
       "{\"x\":2,\"y\":1,\"z\":0,\"w\":1}"},
      {"run(() => DOMMatrix.fromMatrix({a: 1, m11: 2}))", "throw:TypeError"},
      {"run(() => DOMMatrix.fromMatrix({is2D: true, m33: 2}))", "throw:TypeError"},
      {"run(() => new DOMMatrix([1, 2, 3]))", "throw:TypeError"},
      {"run(() => new DOMMatrix('bogus(1)'))", "throw:SyntaxError"},
      {"run(() => new DOMMatrix('translate(1em)'))", "throw:SyntaxError"},
      {"run(() => String(new DOMMatrix([NaN, 0, 0, 1, 0, 0])))", "throw:InvalidStateError"},
      {"run(() => DOMMatrix.prototype.translateSelf.call(new DOMMatrixReadOnly()))",
       "throw:TypeError"},
      {"run(() => DOMMatrixReadOnly.prototype.translate.call({}))", "throw:TypeError"},
      {"run(() => DOMMatrix())", "throw:TypeError"},
      // A conic gradient: red for the first half turn from the right,
      // clockwise, blue for the second.
      {"(() => { const g = ctx.createConicGradient(0, 4, 4); g.addColorStop(0, 'red');"
       " g.addColorStop(0.5, 'red'); g.addColorStop(0.5, 'blue'); g.addColorStop(1, 'blue');"
       " ctx.fillStyle = g; ctx.fillRect(0, 0, 8, 8); return px(4, 7) + '|' + px(4, 0); })()",
       "255,0,0,255|0,0,255,255"},
      {"(() => { ctx.fillStyle = ctx.createConicGradient(0, 4, 4); ctx.fillRect(0, 0, 8, 8);"
       " return px(4, 4); })()",
       "0,0,0,0"},
      {"String(ctx.createConicGradient(0, 0, 0))", "[object CanvasGradient]"},
      {"run(() => ctx.createConicGradient(NaN, 0, 0))", "throw:TypeError"},
      // ImageData: made by the page (its own array kept) or read back, and
      // written again.
      {"[new ImageData(2, 3).data.length, new ImageData(2, 3).width,"
       " Object.prototype.toString.call(new ImageData(1, 1))].join()",
       "24,2,[object ImageData]"},
      {"(() => { const d = new Uint8ClampedArray(16); const i = new ImageData(d, 2);"
       " return [i.height, i.data === d, i.colorSpace].join(); })()",
       "2,true,srgb"},
      {"(() => { ctx.putImageData(new ImageData(new Uint8ClampedArray([0, 255, 0, 255]), 1), 2, 2);"
       " return px(2, 2); })()",
       "0,255,0,255"},
      {"ctx.getImageData(0, 0, 1, 1) instanceof ImageData", "true"},
      {"ctx.createImageData(ctx.getImageData(0, 0, 3, 2)).data.length", "24"},
      {"ctx.createImageData(-3, 2).width", "3"},
      {"run(() => new ImageData(new Uint8ClampedArray(16), 3))", "throw:IndexSizeError"},
      {"run(() => new ImageData(new Uint8ClampedArray(16), 2, 3))", "throw:IndexSizeError"},
      {"run(() => new ImageData(new Uint8ClampedArray(0), 1))", "throw:InvalidStateError"},
      {"run(() => new ImageData(new Uint8ClampedArray(6), 1))", "throw:InvalidStateError"},
      {"run(() => new ImageData(0, 1))", "throw:IndexSizeError"},
      {"run(() => new ImageData(1 << 20, 1 << 20))", "throw:RangeError"},
      {"run(() => new ImageData(-1, 1))", "throw:TypeError"},
      {"run(() => new ImageData(1))", "throw:TypeError"},
      {"run(() => new ImageData(new Uint8Array(4), 1))", "throw:TypeError"},
      {"run(() => new ImageData(1, 1, {colorSpace: 'bogus'}))", "throw:TypeError"},
      {"run(() => ImageData(1, 1))", "throw:TypeError"},
      {"run(() => ctx.createImageData({width: 1, height: 1}))", "throw:TypeError"},
      {"run(() => ctx.putImageData({width: 1, height: 1, data: new Uint8ClampedArray(4)}, 0, 0))",
       "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(ImageData.prototype, 'data').get.call({}))",
       "throw:TypeError"},
      // Text metrics.
      {"ctx.measureText('ab') instanceof TextMetrics && ctx.measureText('ab').width > 0", "true"},
      {"ctx.measureText('ab').fontBoundingBoxAscent > 0 && ctx.measureText('').width === 0",
       "true"},
      {"run(() => new TextMetrics())", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(TextMetrics.prototype, 'width').get.call({}))",
       "throw:TypeError"},
  };
  ExpectEachExpression(site, kPrelude, kCases);
}


// 3x2 GIF: red, green, blue / transparent, transparent, red.
constexpr char kGif[] =
    "\x47\x49\x46\x38\x39\x61\x03\x00\x02\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff"
    "\xff\xff\x21\xf9\x04\x01\x00\x00\x03\x00\x2c\x00\x00\x00\x00\x03\x00\x02\x00\x00\x02\x04\x44"
    "\x34\x03\x05\x00\x3b";

// The page's pictures: its own, another origin's without CORS, one whose
// server allows any origin (fetched with and without crossorigin), one
// allowing this origin with credentials, one refusing CORS, and bytes
// that are no image.
constexpr char kImagesPage[] = R"(<!DOCTYPE html>
<img id=same src=/q.png>
<img id=gif src=/t.gif>
<img id=other src=https://other.test/q.png>
<img id=cors crossorigin src=https://cors.test/q.png>
<img id=corsplain src=https://cors.test/q.png>
<img id=credentials crossorigin=use-credentials src=https://named.test/q.png>
<img id=credentialsstar crossorigin=use-credentials src=https://cors.test/q.png>
<img id=refused crossorigin src=https://other.test/q.png>
<img id=broken src=/broken.png>
)";

constexpr char kImagesPrelude[] =
    "const img = id => document.getElementById(id);"
    "const same = img('same'), other = img('other'), broken = img('broken');"
    "const filled = (color, w = 2, h = 2) => { const s = document.createElement('canvas');"
    "  s.width = w; s.height = h; const x = s.getContext('2d'); x.fillStyle = color;"
    "  x.fillRect(0, 0, w, h); return s; };"
    "const readable = (canvas = c) => run(() => canvas.getContext('2d').getImageData(0, 0, 1, 1)"
    "    .data.length);";

class CanvasImagesTest : public CanvasBindingTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started());
    const std::string png = QuarterPng();
    SiteNetwork& network = site_.network();
    network.Serve("https://site.test/q.png", png, "image/png", {});
    network.Serve("https://site.test/t.gif", std::string(kGif, sizeof(kGif) - 1), "image/gif",
                  {});
    network.Serve("https://other.test/q.png", png, "image/png", {});
    network.Serve("https://cors.test/q.png", png, "image/png",
                  {{"access-control-allow-origin", "*"}});
    network.Serve("https://named.test/q.png", png, "image/png",
                  {{"access-control-allow-origin", "https://site.test"},
                   {"access-control-allow-credentials", "true"}});
    network.Serve("https://site.test/broken.png", "no picture", "image/png", {});
    ASSERT_TRUE(site_.Commit(kImagesPage));
  }

  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// drawImage's three forms from an <img>, a canvas and an OffscreenCanvas,
// read back pixel by pixel; the standard's refusals and its silent cases.
TEST_F(CanvasImagesTest, DrawImageDrawsEachSourceInEachForm) {
  const ExpressionCase kCases[] = {
      {"(ctx.drawImage(same, 0, 0), [px(0, 0), px(1, 0), px(0, 1), px(1, 1), px(2, 2)].join('|'))",
       "255,0,0,255|0,255,0,255|0,0,255,255|255,255,255,255|0,0,0,0"},
      {"(ctx.drawImage(same, 3, 4), px(3, 4) + '|' + px(4, 5) + '|' + px(2, 4))",
       "255,0,0,255|255,255,255,255|0,0,0,0"},
      // Scaled, unsmoothed: each pixel a 2x2 block.
      {"(ctx.imageSmoothingEnabled = false, ctx.drawImage(same, 0, 0, 4, 4),"
       " [ctx.imageSmoothingEnabled, px(1, 1), px(2, 1), px(1, 2), px(3, 3), px(4, 4)].join('|'))",
       "false|255,0,0,255|0,255,0,255|0,0,255,255|255,255,255,255|0,0,0,0"},
      // A source rectangle: the green pixel into 2x2.
      {"(ctx.imageSmoothingEnabled = false, ctx.drawImage(same, 1, 0, 1, 1, 0, 0, 2, 2),"
       " px(0, 0) + '|' + px(1, 1) + '|' + px(2, 2))",
       "0,255,0,255|0,255,0,255|0,0,0,0"},
      // Negative sizes reach back from their corner.
      {"(ctx.drawImage(same, 2, 2, -2, -2, 4, 4, -2, -2), px(2, 2) + '|' + px(3, 3))",
       "255,0,0,255|255,255,255,255"},
      // A source reaching past the image is clipped to it, the destination
      // with it.
      {"(ctx.imageSmoothingEnabled = false, ctx.drawImage(same, -2, 0, 4, 2, 0, 0, 4, 2),"
       " px(1, 0) + '|' + px(2, 0) + '|' + px(3, 1))",
       "0,0,0,0|255,0,0,255|255,255,255,255"},
      // Under the transform.
      {"(ctx.translate(5, 5), ctx.drawImage(same, 0, 0), px(5, 5) + '|' + px(0, 0))",
       "255,0,0,255|0,0,0,0"},
      {"(ctx.globalAlpha = 0.5, ctx.drawImage(same, 0, 0), px(0, 0))", "255,0,0,128"},
      // Nothing drawn: an empty rectangle, a number that is not finite, an
      // image without a source, one still loading, a video.
      {"(ctx.drawImage(same, 0, 0, 0, 2), ctx.drawImage(same, 0, 0, 2, 2, 0, 0, 2, 0),"
       " ctx.drawImage(same, NaN, 0), ctx.drawImage(same, 0, 0, Infinity, 2), px(0, 0))",
       "0,0,0,0"},
      {"run(() => ctx.drawImage(new Image(), 0, 0)) + '|' + px(0, 0)", "undefined|0,0,0,0"},
      {"(() => { const i = new Image(); i.src = '/q.png'; ctx.drawImage(i, 0, 0);"
       " return i.complete + '|' + px(0, 0); })()",
       "false|0,0,0,0"},
      {"run(() => ctx.drawImage(document.createElement('video'), 0, 0))", "undefined"},
      // The first frame of a GIF, its transparent index clear.
      {"(ctx.drawImage(img('gif'), 0, 0), px(0, 0) + '|' + px(2, 0) + '|' + px(0, 1))",
       "255,0,0,255|0,0,255,255|0,0,0,0"},
      // Canvases, this one too.
      {"(ctx.drawImage(filled('#0f0'), 1, 1), px(1, 1) + '|' + px(0, 0))", "0,255,0,255|0,0,0,0"},
      {"(ctx.fillRect(0, 0, 1, 1), ctx.drawImage(c, 1, 0), px(1, 0))", "255,0,0,255"},
      {"(() => { const o = new OffscreenCanvas(2, 2); const x = o.getContext('2d');"
       " x.fillStyle = '#00f'; x.fillRect(0, 0, 2, 2); ctx.drawImage(o, 6, 6);"
       " return px(7, 7) + '|' + (o instanceof OffscreenCanvas) + '|' + o.width; })()",
       "0,0,255,255|true|2"},
      // Refused.
      {"run(() => ctx.drawImage(broken, 0, 0))", "throw:InvalidStateError"},
      {"run(() => ctx.drawImage(img('refused'), 0, 0))", "throw:InvalidStateError"},
      {"run(() => ctx.drawImage(filled('red', 0, 2), 0, 0))", "throw:InvalidStateError"},
      {"run(() => ctx.drawImage(new OffscreenCanvas(0, 1), 0, 0))", "throw:InvalidStateError"},
      {"run(() => ctx.drawImage(ctx.createImageData(1, 1), 0, 0))", "throw:TypeError"},
      {"run(() => ctx.drawImage({}, 0, 0))", "throw:TypeError"},
      {"run(() => ctx.drawImage(document.body, 0, 0))", "throw:TypeError"},
      {"run(() => ctx.drawImage(null, 0, 0))", "throw:TypeError"},
      {"run(() => ctx.drawImage(same))", "throw:TypeError"},
      {"run(() => ctx.drawImage(same, 0, 0, 1))", "throw:TypeError"},
      {"run(() => ctx.drawImage(same, 0, 0, 1, 1, 1, 1))", "throw:TypeError"},
      {"run(() => ctx.drawImage(same, 0, Symbol()))", "throw:TypeError"},
      {"run(() => CanvasRenderingContext2D.prototype.drawImage.call({}, same, 0, 0))",
       "throw:TypeError"},
      {"ctx.drawImage.length", "3"},
  };
  ExpectEachExpression(site_, std::string(kPrelude) + kImagesPrelude, kCases);
}

// Patterns repeat an image as the standard's four repetitions say, under
// their own transform.
TEST_F(CanvasImagesTest, CreatePatternRepeatsTheImage) {
  const ExpressionCase kCases[] = {
      {"(ctx.fillStyle = ctx.createPattern(same, 'repeat'), ctx.fillRect(0, 0, 8, 8),"
       " [px(2, 2), px(3, 2), px(2, 3), px(7, 7)].join('|'))",
       "255,0,0,255|0,255,0,255|0,0,255,255|255,255,255,255"},
      {"(ctx.fillStyle = ctx.createPattern(same, ''), ctx.fillRect(0, 0, 8, 8), px(4, 4))",
       "255,0,0,255"},
      {"(ctx.fillStyle = ctx.createPattern(same, null), ctx.fillRect(0, 0, 8, 8), px(6, 6))",
       "255,0,0,255"},
      {"(ctx.fillStyle = ctx.createPattern(same, 'repeat-x'), ctx.fillRect(0, 0, 8, 8),"
       " px(6, 0) + '|' + px(6, 1) + '|' + px(6, 2))",
       "255,0,0,255|0,0,255,255|0,0,0,0"},
      {"(ctx.fillStyle = ctx.createPattern(same, 'repeat-y'), ctx.fillRect(0, 0, 8, 8),"
       " px(0, 6) + '|' + px(1, 6) + '|' + px(2, 6))",
       "255,0,0,255|0,255,0,255|0,0,0,0"},
      {"(ctx.fillStyle = ctx.createPattern(same, 'no-repeat'), ctx.fillRect(0, 0, 8, 8),"
       " px(1, 1) + '|' + px(2, 0) + '|' + px(0, 2))",
       "255,255,255,255|0,0,0,0|0,0,0,0"},
      // Its transform moves it; the context's transform applies as well.
      {"(() => { const p = ctx.createPattern(same, 'no-repeat'); p.setTransform({e: 3, f: 1});"
       " ctx.fillStyle = p; ctx.fillRect(0, 0, 8, 8); return px(3, 1) + '|' + px(0, 0); })()",
       "255,0,0,255|0,0,0,0"},
      {"(() => { const p = ctx.createPattern(same, 'no-repeat'); ctx.translate(4, 4);"
       " ctx.fillStyle = p; ctx.fillRect(-4, -4, 8, 8); return px(4, 4) + '|' + px(0, 0); })()",
       "255,0,0,255|0,0,0,0"},
      // Strokes and a canvas's pixels (as they were when it was made).
      {"(() => { const s = filled('#00f'); const p = ctx.createPattern(s, 'repeat');"
       " s.getContext('2d').clearRect(0, 0, 2, 2); ctx.strokeStyle = p; ctx.lineWidth = 2;"
       " ctx.strokeRect(1, 1, 6, 6); return px(1, 1) + '|' + px(4, 4); })()",
       "0,0,255,255|0,0,0,0"},
      {"String(ctx.createPattern(same, 'repeat'))", "[object CanvasPattern]"},
      {"(ctx.fillStyle = ctx.createPattern(same, 'repeat'), ctx.fillStyle)",
       "[object CanvasPattern]"},
      // Not loaded yet: null. Refused: the standard's errors.
      {"ctx.createPattern(new Image(), 'repeat')", "null"},
      {"run(() => ctx.createPattern(same, 'repeat-both'))", "throw:SyntaxError"},
      {"run(() => ctx.createPattern(same, 'REPEAT'))", "throw:SyntaxError"},
      {"run(() => ctx.createPattern(broken, 'repeat'))", "throw:InvalidStateError"},
      {"run(() => ctx.createPattern(filled('red', 2, 0), 'repeat'))", "throw:InvalidStateError"},
      {"run(() => ctx.createPattern({}, 'repeat'))", "throw:TypeError"},
      {"run(() => ctx.createPattern(same))", "throw:TypeError"},
      {"run(() => ctx.createPattern(same, 'repeat').setTransform({a: 1, m11: 2}))",
       "throw:TypeError"},
      {"run(() => CanvasPattern.prototype.setTransform.call({}, {}))", "throw:TypeError"},
      {"run(() => new CanvasPattern())", "throw:TypeError"},
  };
  ExpectEachExpression(site_, std::string(kPrelude) + kImagesPrelude, kCases);
}

// Another origin's pixels taint the canvas they are drawn into: its
// readback throws SecurityError from then on, and it taints a canvas it
// is drawn into. CORS-approved images do not taint; an image refused by
// CORS is broken.
TEST_F(CanvasImagesTest, CrossOriginImagesTaintTheCanvas) {
  const ExpressionCase kCases[] = {
      {"(ctx.drawImage(same, 0, 0), readable())", "4"},
      {"(ctx.drawImage(other, 0, 0), readable())", "throw:SecurityError"},
      {"(ctx.drawImage(other, 0, 0), run(() => c.toDataURL()))", "throw:SecurityError"},
      {"(ctx.drawImage(other, 0, 0), run(() => c.toBlob(() => {})))", "throw:SecurityError"},
      // Drawn outside the canvas, or scaled to nothing: tainted all the same.
      {"(ctx.drawImage(other, 100, 100), readable())", "throw:SecurityError"},
      {"(ctx.drawImage(img('cors'), 0, 0), px(1, 1) + '|' + readable())",
       "255,255,255,255|4"},
      {"(ctx.drawImage(img('credentials'), 0, 0), readable())", "4"},
      // The same URL fetched without CORS is another origin's picture.
      {"(ctx.drawImage(img('corsplain'), 0, 0), readable())", "throw:SecurityError"},
      // With credentials, a server allowing any origin is refused.
      {"run(() => ctx.drawImage(img('credentialsstar'), 0, 0))", "throw:InvalidStateError"},
      // A tainted canvas taints the canvas it is drawn into, and its
      // pattern taints the canvas that takes it as a style.
      {"(() => { const t = filled('red'); t.getContext('2d').drawImage(other, 0, 0);"
       " ctx.drawImage(t, 0, 0); return readable(); })()",
       "throw:SecurityError"},
      {"(() => { ctx.fillStyle = ctx.createPattern(other, 'repeat'); return readable(); })()",
       "throw:SecurityError"},
      {"(() => { const o = new OffscreenCanvas(2, 2); o.getContext('2d').drawImage(other, 0, 0);"
       " return o.convertToBlob().then(() => 'resolved', e => e.name) instanceof Promise; })()",
       "true"},
      // Clearing the pixels does not clean the canvas; a new one is clean.
      {"(ctx.drawImage(other, 0, 0), ctx.clearRect(0, 0, 8, 8), readable())",
       "throw:SecurityError"},
      {"readable(filled('red'))", "4"},
  };
  ExpectEachExpression(site_, std::string(kPrelude) + kImagesPrelude, kCases);
  // The CORS images went out with the page's origin; the others without.
  std::map<std::string, std::string> origins;
  for (const auto& request : site_.network().requests) {
    auto origin = request->headers.find("Origin");
    origins[request->url] += origin == request->headers.end() ? "-" : origin->second;
  }
  EXPECT_EQ(origins["https://cors.test/q.png"], "https://site.test-https://site.test");
  EXPECT_EQ(origins["https://named.test/q.png"], "https://site.test");
  EXPECT_EQ(origins["https://other.test/q.png"], "-https://site.test");
  EXPECT_EQ(origins["https://site.test/q.png"], "-");
}

// ECharts (its canvas renderer, through zrender) draws a bar chart whose
// bars are filled with a pattern of a canvas (createPattern) and a line
// chart whose symbols are an image it loads itself (drawImage of an
// <img>), on the page's timers and image loads. jsdom has no canvas, so
// the expected values are written here: the bars hold both colours of the
// pattern's stripes and nothing else, each symbol shows the image's
// quarters in their places, and the chart reads back (same-origin
// pixels). The canvas is written to test_output for a person to look at.
TEST_F(CanvasBindingTest, EChartsDrawsPatternedBarsAndImageSymbols) {
  if (!base::PathExists(ReferencePackages().Append("echarts/dist/echarts.min.js"))) {
    SKIP_OR_FAIL_WITHOUT_TOOL(
        "the reference packages are not installed (npm ci in platform/renderer/test/js; the "
        "test command does it)");
  }
  script::ScriptBudget budget;
  budget.run_time_limit = std::chrono::milliseconds(10000);
  budget.heap_limit_bytes = 256u << 20;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  site.network().ServeLibraries();
  site.network().Serve("https://site.test/q.png", QuarterPng(), "image/png", {});
  mojom::FrameLoadReportPtr report = site.Commit(R"(<!DOCTYPE html><html><head>
      <script src="/lib/echarts/dist/echarts.min.js"></script></head><body>
      <div id="chart"></div>
      <script>
      // Stripes two pixels wide: red, then blue.
      const tile = document.createElement('canvas');
      tile.width = 4; tile.height = 4;
      const t = tile.getContext('2d');
      t.fillStyle = 'rgb(255, 0, 0)'; t.fillRect(0, 0, 2, 4);
      t.fillStyle = 'rgb(0, 0, 255)'; t.fillRect(2, 0, 2, 4);
      window.chart = echarts.init(document.getElementById('chart'), null,
                                  {renderer: 'canvas', width: 480, height: 300, devicePixelRatio: 1});
      chart.setOption({
        animation: false,
        grid: {left: 40, right: 20, top: 20, bottom: 30},
        xAxis: {type: 'category', data: ['Mon', 'Tue', 'Wed', 'Thu', 'Fri']},
        yAxis: {type: 'value', max: 250},
        series: [
          {type: 'bar', data: [120, 200, 150, 80, 70], barWidth: 40,
           itemStyle: {color: {image: tile, repeat: 'repeat'}}},
          {type: 'line', data: [60, 180, 100, 220, 130], symbol: 'image:///q.png', symbolSize: 16,
           lineStyle: {color: 'rgb(0, 160, 0)', width: 2}},
        ],
      });
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << (report->console_errors.empty()
                                               ? std::string()
                                               : report->console_errors.front());
  const std::string helpers =
      "const canvas = chart.getDom().querySelector('canvas');"
      "const ctx = canvas.getContext('2d');"
      "const pixel = (x, y) => Array.from(ctx.getImageData(Math.round(x), Math.round(y), 1, 1)"
      "    .data);"
      "const kind = ([r, g, b, a]) => a < 250 ? 'clear' : r > 200 && g < 60 && b < 60 ? 'red'"
      "    : b > 200 && r < 60 && g < 60 ? 'blue' : g > 200 && r < 60 && b < 60 ? 'green'"
      "    : r > 200 && g > 200 && b > 200 ? 'white' : 'other';";
  // The symbols' image loads after the first paint: the chart paints again.
  std::string symbol;
  for (int attempt = 0; attempt < 200; ++attempt) {
    symbol = site.EvaluateString(
        "(() => {" + helpers +
        "const [x, y] = chart.convertToPixel({seriesIndex: 1}, ['Thu', 220]);"
        "return [pixel(x - 5, y - 5), pixel(x + 5, y - 5), pixel(x - 5, y + 5), pixel(x + 5, y + 5)]"
        "    .map(kind).join(); })()");
    if (symbol == "red,green,blue,white") {
      break;
    }
    base::PlatformThread::Sleep(base::Milliseconds(20));
  }
  EXPECT_EQ(symbol, "red,green,blue,white");
  // Across the middle of each bar: the pattern's two colours, nothing else.
  EXPECT_EQ(site.EvaluateString(
                "(() => {" + helpers +
                "const seen = new Set();"
                "for (const day of ['Mon', 'Tue', 'Wed', 'Fri']) {"
                "  const [x, top] = chart.convertToPixel({seriesIndex: 0}, [day, 60]);"
                "  const [, bottom] = chart.convertToPixel({seriesIndex: 0}, [day, 10]);"
                "  for (let dx = -16; dx <= 16; ++dx) seen.add(kind(pixel(x + dx, (top + bottom) / 2)));"
                "}"
                "return [...seen].sort().join(); })()"),
            "blue,red");
  // Between the bars, above the line: the chart's white background is clear.
  EXPECT_EQ(site.EvaluateString("(() => {" + helpers +
                                "const [x, y] = chart.convertToPixel({seriesIndex: 0}, ['Mon', 240]);"
                                "return kind(pixel(x, y)); })()"),
            "clear");
  const std::string data_url = site.EvaluateString(
      "chart.getDom().querySelector('canvas').toDataURL()");
  const std::string prefix = "data:image/png;base64,";
  ASSERT_TRUE(data_url.starts_with(prefix)) << data_url.substr(0, 80);
  std::string png;
  ASSERT_TRUE(base::Base64Decode(data_url.substr(prefix.size()), &png));
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(base::WriteFile(dir.AppendASCII("echarts_pattern_and_image_chart.png"), png));
  EXPECT_EQ(site.TakeConsoleErrors(), std::vector<std::string>());
}

}  // namespace
}  // namespace content
