// SVG images and ImageBitmaps in a page of a real renderer: an <img> of
// SVG takes its size from the document and is drawn by drawImage and
// createPattern; createImageBitmap takes images, canvases, ImageData,
// Blobs and bitmaps, with the crop and the options, and what it makes is
// drawn, closed and taints as its source would. Every pixel is read back
// with getImageData; jsdom has neither, so the expected values are worked
// out by hand beside them.
#include <chrono>
#include <string>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/canvas/canvas_2d.h"
#include "renderer/frame/image_bitmap.h"
#include "renderer/test/library_site.h"
#include "renderer/test/test_pictures.h"

namespace content {
namespace {


// 40x20 of a 4x2 viewBox: a red square on the left half, a blue circle on
// the right (each user unit is 10 pixels).
constexpr char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 4 2'>"
    "<rect width='2' height='2' fill='red'/><circle cx='3' cy='1' r='1' fill='#00f'/></svg>";

constexpr char kPage[] = R"(<!DOCTYPE html>
<img id=png src=/q.png>
<img id=other src=https://other.test/q.png>
<img id=cors crossorigin src=https://cors.test/q.png>
<img id=svg src=/pic.svg>
<img id=sized src=/pic.svg width=80 height=40>
<img id=datasvg>
<img id=bare src=/bare.svg>
<img id=notsvg src=/not.svg>
<script>
document.getElementById('datasvg').src = 'data:image/svg+xml,' + encodeURIComponent(
  "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 5'><rect width='10' height='5' fill='lime'/></svg>");
</script>
)";

// A fresh 8x8 canvas per case; `px(x, y, context)` a pixel as "r,g,b,a";
// `bitmapPx(b, x, y)` a bitmap's pixel, drawn on a canvas of its own.
constexpr char kPrelude[] =
    "const $ = id => document.getElementById(id);"
    "const c = document.createElement('canvas'); c.width = 8; c.height = 8;"
    "const ctx = c.getContext('2d');"
    "const px = (x, y, context = ctx) => Array.from(context.getImageData(x, y, 1, 1).data).join();"
    "const bitmapPx = (b, x, y) => { const s = document.createElement('canvas'); s.width = b.width;"
    "  s.height = b.height; const x2 = s.getContext('2d'); x2.drawImage(b, 0, 0); return px(x, y, x2); };"
    "const readable = (canvas = c) => { try { canvas.getContext('2d').getImageData(0, 0, 1, 1); return 'readable'; }"
    "  catch (e) { return e.name; } };"
    "const loaded = src => new Promise((done, fail) => { const i = new Image();"
    "  i.onload = () => done(i); i.onerror = () => fail({name: 'error'}); i.src = src; });"
    "const filled = (color) => { const s = document.createElement('canvas'); s.width = 2; s.height = 2;"
    "  const x = s.getContext('2d'); x.fillStyle = color; x.fillRect(0, 0, 2, 2); return s; };";

class ImageBitmapTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started());
    SiteNetwork& network = site_.network();
    const std::string png = QuarterPng();
    network.Serve("https://site.test/q.png", png, "image/png", {});
    network.Serve("https://other.test/q.png", png, "image/png", {});
    network.Serve("https://cors.test/q.png", png, "image/png",
                  {{"access-control-allow-origin", "*"}});
    network.Serve("https://site.test/pic.svg", kSvg, "image/svg+xml", {});
    network.Serve("https://site.test/bare.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>",
                  "image/svg+xml", {});
    network.Serve("https://site.test/not.svg", "not a picture", "image/svg+xml", {});
    mojom::FrameLoadReportPtr report = site_.Commit(kPage);
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->console_errors.empty()) << report->console_errors.front();
    // The images' loads end in tasks of their own.
    for (int i = 0; i < 100 && site_.EvaluateString(
                                   "String(Array.from(document.images).every(i => i.complete))") !=
                                   "true";
         ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(10));
    }
  }

  // Each case is the body of an async function: its value as a string, or
  // "throw:" and the name of what it threw (or the promise's rejection).
  void ExpectEachAsync(const ExpressionCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(cases[i].expression);
      site_.EvaluateString(std::string("window.__out = undefined; (async () => {") + kPrelude +
                           "return (" + cases[i].expression + ");"
                           "})().then(v => { window.__out = String(v); },"
                           " e => { window.__out = 'throw:' + (e && e.name); }); ''");
      std::string out;
      for (int attempt = 0; attempt < 1000; ++attempt) {
        out = site_.EvaluateString("window.__out === undefined ? '(pending)' : window.__out");
        if (out != "(pending)") {
          break;
        }
        base::PlatformThread::Sleep(base::Milliseconds(10));
      }
      EXPECT_EQ(out, cases[i].expected);
    }
  }

  // A heap that holds more than the world's bitmaps may, so that their own
  // bound is the one met.
  static script::ScriptBudget Budget() {
    script::ScriptBudget budget;
    budget.heap_limit_bytes = size_t{512} << 20;
    budget.run_time_limit = std::chrono::milliseconds(10000);
    return budget;
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_ = Budget();
  SiteRenderer site_{budget_};
};

// An SVG image's natural size is its document's; it is drawn as the
// geometry says, through its viewBox, and does not taint (same origin, a
// data: URL or an object URL of the page's).
TEST_F(ImageBitmapTest, SvgImagesHaveTheirDocumentsSizeAndAreDrawn) {
  const ExpressionCase kCases[] = {
      {"[$('svg').naturalWidth, $('svg').naturalHeight, $('svg').width].join()", "40,20,40"},
      // A viewBox alone: 300 wide, as high as its 2:1 ratio gives.
      {"[$('datasvg').naturalWidth, $('datasvg').naturalHeight].join()", "300,150"},
      {"[$('bare').naturalWidth, $('bare').naturalHeight, $('bare').complete].join()", "300,150,true"},
      // Markup that is no SVG: available at 0x0, drawing nothing.
      {"[$('notsvg').naturalWidth, $('notsvg').complete].join()", "0,true"},
      // Drawn at its natural size: the red square's middle (10, 10), the
      // circle's middle (30, 10), its corner (39, 0) outside it.
      {"(() => { c.width = 40; c.height = 20; ctx.drawImage($('svg'), 0, 0);"
       " return [px(10, 10), px(30, 10), px(39, 0), readable()].join(' / '); })()",
       "255,0,0,255 / 0,0,255,255 / 0,0,0,0 / readable"},
      // Scaled by drawImage to 8x4: the left half red.
      {"(ctx.drawImage($('svg'), 0, 0, 8, 4), [px(1, 1), px(6, 2), px(1, 6)].join(' / '))",
       "255,0,0,255 / 0,0,255,255 / 0,0,0,0"},
      {"(ctx.drawImage($('datasvg'), 0, 0), [px(0, 0), readable()].join(' / '))",
       "0,255,0,255 / readable"},
      // From an object URL (its Blob's bytes, read in the page; the URL is
      // the page's origin's, so nothing is tainted), and one revoked.
      {"loaded(URL.createObjectURL(new Blob([\"<svg xmlns='http://www.w3.org/2000/svg' width='3' height='2'>"
       "<rect x='2' width='1' height='2' fill='red'/></svg>\"], {type: 'image/svg+xml'})))"
       ".then(i => { ctx.drawImage(i, 0, 0); return [i.naturalWidth, i.naturalHeight, px(2, 1), px(0, 0),"
       " readable()].join(' / '); })",
       "3 / 2 / 255,0,0,255 / 0,0,0,0 / readable"},
      {"new Promise(done => filled('#00f').toBlob(done)).then(b => loaded(URL.createObjectURL(b)))"
       ".then(i => { ctx.drawImage(i, 0, 0); return [i.naturalWidth, px(1, 1)].join(' / '); })",
       "2 / 0,0,255,255"},
      {"(() => { const u = URL.createObjectURL(new Blob([\"<svg xmlns='http://www.w3.org/2000/svg'/>\"]));"
       " URL.revokeObjectURL(u); return loaded(u); })()",
       "throw:error"},
      // As a pattern, repeated every 40 pixels.
      {"(() => { c.width = 80; ctx.fillStyle = ctx.createPattern($('svg'), 'repeat');"
       " ctx.fillRect(0, 0, 80, 8); return [px(45, 5), px(75, 5)].join(' / '); })()",
       "255,0,0,255 / 0,0,255,255"},
  };
  ExpectEachAsync(kCases, std::size(kCases));
}

// decode() settles with the current request: fulfilled once its image is
// available, an EncodingError once it is broken, names nothing or gives
// way to another; a page that stops the image's load event stops nothing.
TEST_F(ImageBitmapTest, AnImagesDecodeSettlesWithItsRequest) {
  const ExpressionCase kCases[] = {
      {"(async () => { window.svgUrl = URL.createObjectURL(new Blob([\"<svg xmlns='http://www.w3.org/2000/svg'"
       " width='3' height='2'/>\"], {type: 'image/svg+xml'})); const i = new Image(); i.src = svgUrl;"
       " await i.decode(); return i.naturalWidth + 'x' + i.naturalHeight; })()",
       "3x2"},
      {"$('svg').decode().then(() => 'ok')", "ok"},
      {"(() => { const i = new Image(); i.addEventListener('load', e => e.stopImmediatePropagation(), true);"
       " i.src = svgUrl; return i.decode().then(() => i.complete); })()",
       "true"},
      {"new Image().decode()", "throw:EncodingError"},
      {"(() => { const u = URL.createObjectURL(new Blob(['x'])); URL.revokeObjectURL(u);"
       " const i = new Image(); i.src = u; return i.decode(); })()",
       "throw:EncodingError"},
      {"(() => { const i = new Image(); i.src = svgUrl; const p = i.decode();"
       " i.src = URL.createObjectURL(new Blob([\"<svg xmlns='http://www.w3.org/2000/svg'/>\"],"
       " {type: 'image/svg+xml'})); return p; })()",
       "throw:EncodingError"},
      {"HTMLImageElement.prototype.decode.call(document.body)", "throw:TypeError"},
  };
  ExpectEachAsync(kCases, std::size(kCases));
}

TEST_F(ImageBitmapTest, CreateImageBitmapTakesEachSourceWithItsCropAndOptions) {
  const ExpressionCase kCases[] = {
      {"(async () => { const b = await createImageBitmap($('png'));"
       " return [b instanceof ImageBitmap, Object.prototype.toString.call(b), b.width, b.height,"
       " bitmapPx(b, 0, 0), bitmapPx(b, 1, 1)].join(' / '); })()",
       "true / [object ImageBitmap] / 2 / 2 / 255,0,0,255 / 255,255,255,255"},
      // The crop: the green pixel; one reaching past the image is
      // transparent there; a negative size reaches back from its corner.
      {"createImageBitmap($('png'), 1, 0, 1, 1).then(b => [b.width, bitmapPx(b, 0, 0)].join())",
       "1,0,255,0,255"},
      {"createImageBitmap($('png'), 1, 1, 2, 2).then(b => [bitmapPx(b, 0, 0), bitmapPx(b, 1, 1)].join(' / '))",
       "255,255,255,255 / 0,0,0,0"},
      {"createImageBitmap($('png'), 2, 2, -1, -1).then(b => bitmapPx(b, 0, 0))", "255,255,255,255"},
      // Resized, pixelated: each pixel a 2x2 block; one side alone keeps
      // the crop's shape.
      {"createImageBitmap($('png'), {resizeWidth: 4, resizeHeight: 4, resizeQuality: 'pixelated'})"
       ".then(b => [b.width, b.height, bitmapPx(b, 1, 1), bitmapPx(b, 2, 1), bitmapPx(b, 3, 3)].join(' / '))",
       "4 / 4 / 255,0,0,255 / 0,255,0,255 / 255,255,255,255"},
      {"createImageBitmap($('png'), 0, 0, 2, 1, {resizeWidth: 6}).then(b => [b.width, b.height].join())",
       "6,3"},
      // Upside down: the blue pixel on top.
      {"createImageBitmap($('png'), {imageOrientation: 'flipY'}).then(b => bitmapPx(b, 0, 0))",
       "0,0,255,255"},
      {"createImageBitmap($('png'), {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})"
       ".then(b => bitmapPx(b, 1, 0))",
       "0,255,0,255"},
      // The other sources: a canvas, ImageData, a bitmap, Blobs of PNG and
      // of SVG, an SVG image.
      {"createImageBitmap(filled('#0f0')).then(b => [b.width, bitmapPx(b, 1, 1)].join())",
       "2,0,255,0,255"},
      {"createImageBitmap(new ImageData(new Uint8ClampedArray([9, 8, 7, 255]), 1)).then(b => bitmapPx(b, 0, 0))",
       "9,8,7,255"},
      {"createImageBitmap($('png')).then(b => createImageBitmap(b, 0, 1, 1, 1)).then(b => bitmapPx(b, 0, 0))",
       "0,0,255,255"},
      {"new Promise(done => filled('#00f').toBlob(done)).then(blob => createImageBitmap(blob))"
       ".then(b => [b.width, bitmapPx(b, 0, 0)].join())",
       "2,0,0,255,255"},
      {"createImageBitmap(new Blob([\"<svg xmlns='http://www.w3.org/2000/svg' width='3' height='2'>"
       "<rect x='2' width='1' height='2' fill='red'/></svg>\"], {type: 'image/svg+xml'}))"
       ".then(b => [b.width, b.height, bitmapPx(b, 0, 0), bitmapPx(b, 2, 1)].join(' / '))",
       "3 / 2 / 0,0,0,0 / 255,0,0,255"},
      {"createImageBitmap($('svg')).then(b => [b.width, bitmapPx(b, 30, 10)].join(' / '))",
       "40 / 0,0,255,255"},
      // Drawn by drawImage's three forms and as a pattern.
      {"(async () => { const b = await createImageBitmap($('png')); ctx.imageSmoothingEnabled = false;"
       " ctx.drawImage(b, 4, 4); ctx.drawImage(b, 0, 0, 4, 4); ctx.drawImage(b, 1, 0, 1, 1, 6, 0, 1, 1);"
       " return [px(4, 4), px(3, 3), px(6, 0)].join(' / '); })()",
       "255,0,0,255 / 255,255,255,255 / 0,255,0,255"},
      {"createImageBitmap($('png')).then(b => { ctx.fillStyle = ctx.createPattern(b, 'repeat');"
       " ctx.fillRect(0, 0, 8, 8); return px(5, 4); })",
       "0,255,0,255"},
  };
  ExpectEachAsync(kCases, std::size(kCases));
}

// The refusals, as the standard names them, all as the promise's
// rejection; close() lets the pixels go; another origin's pixels taint.
TEST_F(ImageBitmapTest, RefusalsClosingAndTaint) {
  const ExpressionCase kCases[] = {
      {"createImageBitmap($('png'), 0, 0, 0, 1)", "throw:RangeError"},
      {"createImageBitmap($('png'), 0, 0, 1, 0)", "throw:RangeError"},
      {"createImageBitmap($('png'), {resizeWidth: 0})", "throw:InvalidStateError"},
      {"createImageBitmap($('png'), {imageOrientation: 'sideways'})", "throw:TypeError"},
      {"createImageBitmap($('png'), {resizeWidth: -1})", "throw:TypeError"},
      {"createImageBitmap(new Image())", "throw:InvalidStateError"},
      {"createImageBitmap(document.createElement('video'))", "throw:InvalidStateError"},
      {"(() => { const z = document.createElement('canvas'); z.width = 0; return createImageBitmap(z); })()",
       "throw:InvalidStateError"},
      // A canvas nothing drew on: its size, transparent.
      {"createImageBitmap(document.createElement('canvas')).then(b => [b.width, b.height, bitmapPx(b, 5, 5)].join())",
       "300,150,0,0,0,0"},
      {"createImageBitmap($('notsvg'))", "throw:InvalidStateError"},
      {"createImageBitmap(new Blob(['not a picture']))", "throw:InvalidStateError"},
      {"createImageBitmap({})", "throw:TypeError"},
      {"createImageBitmap(5)", "throw:TypeError"},
      {"createImageBitmap()", "throw:TypeError"},
      {"createImageBitmap($('png'), 0, 0, 1)", "throw:TypeError"},
      // Past the bound a bitmap is refused, not made.
      {"createImageBitmap($('png'), {resizeWidth: 100000, resizeHeight: 100000})", "throw:InvalidStateError"},
      // The world's live bitmaps hold 256 MiB at most: four of 64 MiB fill
      // it, a fifth is refused until one is closed.
      {"(async () => { const big = {resizeWidth: 4096, resizeHeight: 4096, resizeQuality: 'pixelated'}; const held = [];"
       " for (let i = 0; i < 4; ++i) held.push(await createImageBitmap($('png'), big));"
       " let fifth; try { await createImageBitmap($('png'), big); fifth = 'made'; } catch (e) { fifth = e.name; }"
       " held[0].close(); const after = await createImageBitmap($('png'), big);"
       " const sizes = after.width + 'x' + after.height; after.close(); held.forEach(b => b.close());"
       " return [fifth, sizes].join(' / '); })()",
       "InvalidStateError / 4096x4096"},
      {"(() => { try { new ImageBitmap(); } catch (e) { return e.name; } })()", "TypeError"},
      {"(() => { try { return Object.getOwnPropertyDescriptor(ImageBitmap.prototype, 'width').get.call({}); }"
       " catch (e) { return e.name; } })()",
       "TypeError"},
      {"(async () => { const b = await createImageBitmap($('png')); b.close(); b.close();"
       " const sizes = [b.width, b.height].join();"
       " let drawn; try { ctx.drawImage(b, 0, 0); drawn = 'drawn'; } catch (e) { drawn = e.name; }"
       " let copied; try { await createImageBitmap(b); copied = 'copied'; } catch (e) { copied = e.name; }"
       " return [sizes, drawn, copied].join(' / '); })()",
       "0,0 / InvalidStateError / InvalidStateError"},
      // Taint: another origin's image makes a bitmap that taints the
      // canvas it is drawn on (and a bitmap of a tainted canvas does too);
      // a CORS-approved one does not.
      {"createImageBitmap($('other')).then(b => { ctx.drawImage(b, 0, 0); return readable(); })",
       "SecurityError"},
      {"(async () => { const t = filled('red'); t.getContext('2d').drawImage($('other'), 0, 0);"
       " const b = await createImageBitmap(t); ctx.drawImage(b, 0, 0); return readable(); })()",
       "SecurityError"},
      {"createImageBitmap($('other')).then(b => { ctx.fillStyle = ctx.createPattern(b, 'repeat');"
       " ctx.fillRect(0, 0, 1, 1); return readable(); })",
       "SecurityError"},
      {"createImageBitmap($('cors')).then(b => { ctx.drawImage(b, 0, 0); return [readable(), px(1, 1)].join(' / '); })",
       "readable / 255,255,255,255"},
  };
  ExpectEachAsync(kCases, std::size(kCases));
}

// The page's picture for a person to look at: the SVG image at twice its
// size, and bitmaps of the PNG (cropped, resized, flipped) beside it, in
// test_output/svg_image_and_bitmaps.png.
TEST_F(ImageBitmapTest, DrawsItsPictureToTestOutput) {
  site_.EvaluateString(R"js(window.__png = undefined; (async () => {
      const view = document.createElement('canvas'); view.width = 200; view.height = 60;
      const v = view.getContext('2d'); v.fillStyle = '#eee'; v.fillRect(0, 0, 200, 60);
      v.drawImage(document.getElementById('svg'), 5, 10, 80, 40);
      const png = document.getElementById('png');
      const big = await createImageBitmap(png, {resizeWidth: 40, resizeHeight: 40, resizeQuality: 'pixelated'});
      const flipped = await createImageBitmap(png, {resizeWidth: 40, resizeHeight: 40, resizeQuality: 'pixelated', imageOrientation: 'flipY'});
      const green = await createImageBitmap(png, 1, 0, 1, 1, {resizeWidth: 20, resizeHeight: 20});
      v.drawImage(big, 95, 10); v.drawImage(flipped, 140, 10); v.drawImage(green, 185, 10, 10, 40);
      window.__png = view.toDataURL();
    })(); '')js");
  std::string data_url;
  for (int attempt = 0; attempt < 100; ++attempt) {
    data_url = site_.EvaluateString("window.__png || ''");
    if (!data_url.empty()) {
      break;
    }
    base::PlatformThread::Sleep(base::Milliseconds(10));
  }
  const std::string prefix = "data:image/png;base64,";
  ASSERT_TRUE(data_url.starts_with(prefix)) << data_url.substr(0, 80);
  std::string png;
  ASSERT_TRUE(base::Base64Decode(data_url.substr(prefix.size()), &png));
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(base::WriteFile(dir.AppendASCII("svg_image_and_bitmaps.png"), png));
}

}  // namespace
}  // namespace content
