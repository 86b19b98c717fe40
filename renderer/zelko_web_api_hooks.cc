/*
 * Replaces what Web APIs tell a page about the machine with values derived per site from a
 * ZelkoSessionCache. A hook takes the platform's value, finds the cache through the frame or
 * worker scope, and hands the value back unchanged where protection does not apply. Otherwise the
 * cache's level decides between a small change (kBalanced) and a fixed, invented or empty answer
 * (kMaximum). Random choices come from engines made afresh with MakeEngine(0) or from keyed draws,
 * so results repeat within a session, and changing the number or order of draws changes what sites
 * see. Two hooks send a message to the browser instead, and InstallOn registers one object per
 * hook interface.
 */
#include "renderer/zelko_web_api_hooks.h"

#include <algorithm>
#include <cmath>

#include "common/zelko_geolocation_permission.mojom.h"
#include "components/talvex_drm/talvex_drm.mojom.h"
#include "content/public/renderer/content_renderer_client.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/screen_binding.h"
#include "base/logging.h"
#include "renderer/talvex_navigator.h"
#include "base/feature_list.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_shields/renderer/audio_farbling.h"
#include "components/talvex_shields/renderer/connection_pool.h"
#include "components/talvex_shields/renderer/shared_worker_content_settings_client.h"
#include "components/talvex_shields/renderer/zelko_session_cache.h"

namespace {

using talvex_shields::FarblingLevel;
using talvex_shields::ZelkoSessionCache;

// The document's cache when protection applies to it, else null.
ZelkoSessionCache* ProtectingCache(content::RenderFrame* frame) {
  // The result points at the object From() refers to, so callers must not delete it. Callers take
  // null to mean "return the platform's value".
  ZelkoSessionCache& cache = ZelkoSessionCache::From(frame);
  return cache.is_protecting() ? &cache : nullptr;
}

// The first output of the site's engine.
uint64_t SiteDraw(const ZelkoSessionCache& cache) {
  // A new engine per call, so no caller shifts another's result. Core count, device memory and the
  // invented voice name all derive from this same output, each with its own modulus.
  talvex_shields::SiteRandomEngine engine = cache.MakeEngine(0);
  return engine();
}

}  // namespace

namespace {

// The navigator's values under `cache` (null or not protecting: the
// platform's), for windows and workers alike.
int FarbledHardwareConcurrency(const ZelkoSessionCache* cache, int value) {
  // Values up to 2 pass through: 2 is the lowest count ever invented, and the early return keeps
  // the modulus below at 2 or more.
  if (!cache || !cache->is_protecting() || value <= 2) {
    return value;
  }
  const uint64_t bound = cache->level() == FarblingLevel::kMaximum ? 8 : value;
  // The result lies in [2, bound]. On a 16-core machine the standard level gives 2 + draw % 15, so
  // 2 to 16, never more than the real count. The strict level gives 2 + draw % 7, so 2 to 8
  // whatever the real count, which can exceed it on a 4-core machine.
  return 2 + static_cast<int>(SiteDraw(*cache) % (bound - 1));
}

// There is no is_protecting() test here, because the suffix is added at every level, including
// kOff. Only the padding depends on the level, and it comes first so that the suffix still ends
// the string.
std::string FarbledUserAgent(const ZelkoSessionCache& cache, std::string value) {
  if (cache.level() == FarblingLevel::kMaximum) {
    value = cache.PadUserAgent(std::move(value));
  }
  return value + ZelkoWebApiHooks::kUserAgentSuffix;
}

// The strict level answers with the same two languages whatever the user chose. The standard level
// keeps only the first, so {"fr", "de", "en"} becomes {"fr"}. An empty list stays empty at both,
// which also keeps resize(1) from adding a blank language.
std::vector<std::string> FarbledLanguages(const ZelkoSessionCache& cache,
                                          std::vector<std::string> value) {
  if (!cache.is_protecting() || value.empty()) {
    return value;
  }
  if (cache.level() == FarblingLevel::kMaximum) {
    return {"en-US", "en"};
  }
  value.resize(1);
  return value;
}

// The strict level picks any of the six steps without looking at the real value. The standard
// level picks a step from 0.5 up to the real one.
double FarbledDeviceMemory(const ZelkoSessionCache& cache, double value) {
  static constexpr double kSteps[] = {0.25, 0.5, 1, 2, 4, 8};
  if (!cache.is_protecting()) {
    return value;
  }
  if (cache.level() == FarblingLevel::kMaximum) {
    return kSteps[SiteDraw(cache) % 6];
  }
  // Handled apart because the range below starts at index 1 (0.5): a real 0.25 is raised to 0.5,
  // and a real 0.5 has no lower step to choose.
  if (value == 0.25 || value == 0.5) {
    return 0.5;
  }
  // The number of steps from 0.5 up to the real value. For 4 there are 4 choices, so the index is
  // 1 to 4 and the result 0.5, 1, 2 or 4. Any value not named here counts as the top step and can
  // give up to 8.
  const uint64_t choices = value == 1 ? 2 : value == 2 ? 3 : value == 4 ? 4 : 5;
  return kSteps[1 + SiteDraw(cache) % choices];
}

}  // namespace

int ZelkoNavigatorHooks::HardwareConcurrency(content::RenderFrame* frame, int value) {
  // FarbledHardwareConcurrency repeats this test; making it here too spares the cache lookup when
  // the value would come back unchanged.
  return value > 2 ? FarbledHardwareConcurrency(&ZelkoSessionCache::From(frame), value) : value;
}

std::string ZelkoNavigatorHooks::UserAgent(content::RenderFrame* frame, std::string value) {
  return FarbledUserAgent(ZelkoSessionCache::From(frame), std::move(value));
}

std::vector<std::string> ZelkoNavigatorHooks::Languages(content::RenderFrame* frame,
                                                     std::vector<std::string> value) {
  return FarbledLanguages(ZelkoSessionCache::From(frame), std::move(value));
}

double ZelkoNavigatorHooks::DeviceMemory(content::RenderFrame* frame, double value) {
  return FarbledDeviceMemory(ZelkoSessionCache::From(frame), value);
}

std::unique_ptr<content::WorkerEmbedderData> ZelkoWorkerHooks::WillStartWorker(
    content::RenderFrame* creator) {
  // A dedicated worker takes its settings from the frame that creates it, so they are built here
  // while that frame is at hand.
  return talvex_shields::DedicatedWorkerContentSettingsClient::CreateForFrame(creator);
}

// A shared worker has no frame to copy: it asks the browser.
std::unique_ptr<content::WorkerEmbedderData> ZelkoWorkerHooks::WillStartSharedWorker(
    content::RenderFrame* creator,
    mojo::PendingRemote<tarnel::mojom::WorkerContentSettingsProxy> settings) {
  // `creator` is deliberately left unused. The remote is move-only, and the new client takes it
  // over.
  return std::make_unique<talvex_shields::SharedWorkerContentSettingsClient>(std::move(settings));
}

// A failed install is only logged and not passed on, so the worker goes on without the additions.
void ZelkoWorkerHooks::DidCreateWorkerScriptContext(content::WorkerScope* worker,
                                                    script::ScriptContext* context) {
  // Workers' navigators carry the product's attributes too.
  if (!TalvexNavigator::Install(context)) {
    // The worker's engine ran out of memory: the page's doing, not an error.
    VLOG(1) << "TalvexNavigator: the worker's navigator additions could not be installed";
  }
}

int ZelkoWorkerHooks::WorkerHardwareConcurrency(content::WorkerScope* worker, int value) {
  // The same helper as for windows, fed from the worker's own cache, so a page and its worker
  // follow one rule.
  return value > 2 ? FarbledHardwareConcurrency(&ZelkoSessionCache::ForWorker(worker), value)
                   : value;
}

std::string ZelkoWorkerHooks::WorkerUserAgent(content::WorkerScope* worker, std::string value) {
  return FarbledUserAgent(ZelkoSessionCache::ForWorker(worker), std::move(value));
}

std::vector<std::string> ZelkoWorkerHooks::WorkerLanguages(content::WorkerScope* worker,
                                                           std::vector<std::string> value) {
  return FarbledLanguages(ZelkoSessionCache::ForWorker(worker), std::move(value));
}

double ZelkoWorkerHooks::WorkerDeviceMemory(content::WorkerScope* worker, double value) {
  return FarbledDeviceMemory(ZelkoSessionCache::ForWorker(worker), value);
}

bool ZelkoFontHooks::IsFontFamilyVisible(content::RenderFrame* frame, const std::string& family,
                                           uint32_t hash) {
  // Pages without shield decisions see every family.
  const talvex_shields::ShieldSettingsAgent* client =
      talvex_shields::ContentSettingsClientForFrame(frame, /*want_rules=*/true);
  // This test comes before the cache lookup because the cache's own check is handed the client.
  if (!client) {
    return true;
  }
  return ZelkoSessionCache::From(frame).IsFontFamilyVisible(client, family, hash);
}

content::ConnectionAdmission ZelkoConnectionHooks::AdmitConnection(
    content::RenderFrame* frame, content::ConnectionKind kind) {
  content::ConnectionAdmission admission;
  // Gate writes the slot straight into the struct that also carries its verdict, so both reach the
  // caller in one value.
  admission.allowed = talvex_shields::ConnectionPool::Gate(frame, kind, &admission.slot);
  return admission;
}

std::string ZelkoDeviceHooks::UsbSerialNumber(content::RenderFrame* frame, std::string value) {
  // A device without a serial number keeps its empty string, and the cache is not looked up for
  // it. An invented serial there would be a new identifying value.
  ZelkoSessionCache* cache = value.empty() ? nullptr : ProtectingCache(frame);
  if (!cache) {
    return value;
  }
  // The real serial is part of the key, so the invented one depends on the device as well as on
  // the site's cache. The label keeps this key apart from those of other invented strings.
  return cache->MakeRandomString(value + "WEBUSB_SERIAL_NUMBER", 16);
}

std::vector<content::SpeechVoice> ZelkoMediaHooks::SpeechVoices(
    content::RenderFrame* frame, std::vector<content::SpeechVoice> value) {
  // Three outcomes follow: the list untouched without protection, an empty list at the strict
  // level, and the list with at most one addition at the standard level.
  ZelkoSessionCache* cache = ProtectingCache(frame);
  if (!cache) {
    return value;
  }
  if (cache->level() == FarblingLevel::kMaximum) {
    return {};
  }
  // Balanced: the list as it is, and a non-default twin of the first
  // default voice under an invented name, last.
  auto first_default = std::find_if(value.begin(), value.end(),
                                    [](const content::SpeechVoice& v) { return v.is_default; });
  // Without a default voice, as in an empty list, nothing is added, so a page never sees an
  // invented voice alone.
  if (first_default != value.end()) {
    // A copy, not a reference: push_back below may reallocate the vector and would leave
    // first_default dangling. Clearing is_default keeps the real voice as the default.
    content::SpeechVoice twin = *first_default;
    twin.is_default = false;
    twin.name = ZelkoWebApiHooks::kFakeVoiceNames[SiteDraw(*cache) %
                                                  std::size(ZelkoWebApiHooks::kFakeVoiceNames)];
    value.push_back(std::move(twin));
  }
  return value;
}

bool ZelkoNavigatorHooks::HideKeyboard(content::RenderFrame* frame) {
  return ProtectingCache(frame) != nullptr;
}

namespace {

// A uniform draw from [0, max] (max >= 1): the low bits of the next output,
// drawn again while too large.
uint64_t UniformDraw(talvex_shields::SiteRandomEngine& engine, uint64_t max) {
  // The number of bits needed to hold max. __builtin_clzll is undefined for 0, hence the
  // precondition. For max = 5 this is 3 bits and the mask is 7, so draws of 6 and 7 are thrown
  // away, where a plain modulus would favour low values.
  const int bits = 64 - __builtin_clzll(max);
  // Shifting a 64-bit value by 64 is undefined, so the full mask is a case of its own.
  const uint64_t mask = bits == 64 ? ~0ull : (1ull << bits) - 1;
  uint64_t value;
  // The number of outputs used varies, so later draws from the same engine depend on how many were
  // rejected here. At least half of the masked values are accepted, so the loop ends quickly.
  do {
    value = engine() & mask;
  } while (value > max);
  return value;
}

// The strings come from keys holding `number`, not from the engine in Plugins, so adding or
// resizing an invented plugin's strings takes no engine draws. Two plugins need different numbers,
// or their keys would be the same.
content::PluginInfo InventedPlugin(const ZelkoSessionCache& cache, int number,
                                   unsigned name_length, unsigned filename_length,
                                   unsigned description_length) {
  const std::string n = base::NumberToString(number);
  content::PluginInfo plugin;
  plugin.name = cache.MakeRandomString("PLUGIN_" + n + "_NAME", name_length);
  plugin.filename = cache.MakeRandomString("PLUGIN_" + n + "_FILENAME", filename_length);
  plugin.description =
      cache.MakeRandomString("PLUGIN_" + n + "_DESCRIPTION", description_length);
  plugin.mime_types.push_back(content::PluginInfo::MimeType{
      "", cache.MakeRandomString("MIME_" + n + "_DESCRIPTION", 32),
      {cache.MakeRandomString("PLUGIN_" + n + "_EXTENSION", 3)}});
  return plugin;
}

}  // namespace

std::vector<content::PluginInfo> ZelkoNavigatorHooks::Plugins(
    content::RenderFrame* frame, std::vector<content::PluginInfo> value) {
  // The name parts carry their own trailing spaces, and the empty entries let a name drop its
  // first or last part. The moduli 9, 7 and 8 below are the lengths of these arrays and must
  // change with them.
  static constexpr const char* kFirst[] = {"Redoze ", "Durezevi ", "Zelko ",    "Web ",
                                           "Browser ", "OpenSource ", "Online ", "JavaScript ",
                                           ""};
  static constexpr const char* kSecond[] = {"PDF ", "Portable Document Format ",
                                            "portable-document-format ", "document ", "doc ",
                                            "PDF and PS ", "com.adobe.pdf "};
  static constexpr const char* kThird[] = {"Viewer",  "Renderer", "Display",   "Plugin",
                                           "plug-in", "plug in",  "extension", ""};
  ZelkoSessionCache* cache = ProtectingCache(frame);
  if (!cache) {
    return value;
  }
  if (cache->level() == FarblingLevel::kMaximum) {
    // With the list emptied, the renaming loop has nothing to visit, so a strict page sees just
    // the two invented plugins.
    value.clear();
  }
  // 2. One engine for every draw below, in order.
  talvex_shields::SiteRandomEngine engine = cache->MakeEngine(0);
  for (content::PluginInfo& plugin : value) {
    // Only plugins with these exact names are renamed. Others keep their names and use no draws,
    // so the draws for the shuffle start later the more matches there are.
    if (plugin.name == "Redoze PDF Plugin" || plugin.name == "Redoze PDF Viewer") {
      // Separate declarators fix the order of the three draws. Outputs of 12, 7 and 9 give indexes
      // 3, 0 and 1, and so "Web PDF Renderer".
      const uint64_t d1 = engine(), d2 = engine(), d3 = engine();
      plugin.name = std::string(kFirst[d1 % 9]) + kSecond[d2 % 7] + kThird[d3 % 8];
      plugin.filename = cache->MakeRandomString(plugin.filename, 32);
    }
  }
  // Added after the loop, so the invented entries are never candidates for renaming, and before
  // the shuffle, so their place does not give them away.
  value.push_back(InventedPlugin(*cache, 1, 8, 16, 32));
  value.push_back(InventedPlugin(*cache, 2, 7, 15, 31));
  // 5. A forward shuffle.
  for (size_t k = 0; k + 1 < value.size(); ++k) {
    // The list holds at least two entries here and k + 1 < size, so the maximum is at least 1, as
    // UniformDraw needs. With three entries the draws are 0 to 2, then 0 to 1; a draw of 0 leaves
    // the entry in place.
    const uint64_t j = UniformDraw(engine, value.size() - 1 - k);
    if (j != 0) {
      std::swap(value[k], value[k + j]);
    }
  }
  return value;
}

namespace {

// The per-site offsets of screen protection.
enum ScreenDrawKey : talvex_shields::DrawKey {
  kWidthDraw = 1,
  kHeightDraw = 2,
  kWindowXDraw = 3,
  kWindowYDraw = 4,
  kPointerXDraw = 5,
  kPointerYDraw = 6,
};
// The base for the smallest screen size reported, before the site's offset, so that a tiny
// viewport does not yield an implausibly small screen.
constexpr int kMinimumScreenSize = 450;

// The document's cache when screen protection applies to it, else null.
ZelkoSessionCache* ScreenProtectingCache(content::RenderFrame* frame) {
  // The feature is tested first, so with it disabled no screen hook touches the cache. Unlike
  // ProtectingCache, the second condition is the level itself, not is_protecting().
  if (!base::FeatureList::IsEnabled(talvex_shields::kZelkoBlockScreenFingerprinting)) {
    return nullptr;
  }
  ZelkoSessionCache& cache = ZelkoSessionCache::From(frame);
  return cache.level() != FarblingLevel::kOff ? &cache : nullptr;
}

}  // namespace

content::WindowGeometry ZelkoScreenHooks::Window(content::RenderFrame* frame,
                                                 content::WindowGeometry value, int inner_width,
                                                 int inner_height) {
  ZelkoSessionCache* cache = ScreenProtectingCache(frame);
  if (!cache) {
    return value;
  }
  // What the page can see anyway (the top viewport) plus the site's
  // offsets; every frame's top window is in this renderer.
  value.outer_width = cache->DrawInteger(kWidthDraw, inner_width, 0, 8);
  value.outer_height = cache->DrawInteger(kHeightDraw, inner_height, 0, 8);
  value.screen_x = cache->DrawInteger(kWindowXDraw, 0, 0, 8);
  value.screen_y = cache->DrawInteger(kWindowYDraw, 0, 0, 8);
  return value;
}

content::ScreenGeometry ZelkoScreenHooks::Screen(content::RenderFrame* frame,
                                                 content::ScreenGeometry value, int inner_width,
                                                 int inner_height) {
  ZelkoSessionCache* cache = ScreenProtectingCache(frame);
  if (!cache) {
    return value;
  }
  // The same keys as in Window, so the minimum and the window size carry the same offset.
  const int min_width = cache->DrawInteger(kWidthDraw, kMinimumScreenSize, 0, 8);
  const int min_height = cache->DrawInteger(kHeightDraw, kMinimumScreenSize, 0, 8);
  // An empty geometry will do as input: protection applies here, so Window overwrites each field
  // read below.
  const content::WindowGeometry window = Window(frame, {}, inner_width, inner_height);
  value.avail_left = window.screen_x;
  value.avail_top = window.screen_y;
  // The screen is never smaller than the window the page sees. With an offset of 5, a viewport of
  // 300 gives max(305, 455) = 455, and one of 1200 gives max(1205, 455) = 1205.
  value.width = value.avail_width = std::max(window.outer_width, min_width);
  value.height = value.avail_height = std::max(window.outer_height, min_height);
  // One screen, never the primary one of a larger desktop.
  value.is_extended = false;
  value.is_primary = false;
  return value;
}

content::WindowPosition ZelkoScreenHooks::TranslateWindowMove(
    content::RenderFrame* frame, const content::WindowGeometry& real,
    content::WindowPosition asked) {
  if (!ScreenProtectingCache(frame)) {
    return asked;
  }
  // What the page reads now, taken back off.
  const content::WindowGeometry seen =
      Window(frame, real, content::kViewportWidth, content::kViewportHeight);
  // Shifts the request from the page's coordinates to real ones. With the window really at 100 and
  // seen at 5, a request for 5 becomes 5 + 95 = 100 and the window stays put; a request for 15
  // moves it by 10.
  asked.x += real.screen_x - seen.screen_x;
  asked.y += real.screen_y - seen.screen_y;
  return asked;
}

content::WindowSize ZelkoScreenHooks::TranslateWindowResize(content::RenderFrame* frame,
                                                            const content::WindowGeometry& real,
                                                            content::WindowSize asked) {
  if (!ScreenProtectingCache(frame)) {
    return asked;
  }
  const content::WindowGeometry seen =
      Window(frame, real, content::kViewportWidth, content::kViewportHeight);
  // The same correction for sizes: the difference between the real and the seen outer size is
  // added, so growing the seen size by 20 grows the real window by 20.
  asked.width += real.outer_width - seen.outer_width;
  asked.height += real.outer_height - seen.outer_height;
  return asked;
}

content::WindowFeatures ZelkoScreenHooks::TranslateOpenFeatures(
    content::RenderFrame* frame, const content::WindowGeometry& real,
    content::WindowFeatures asked) {
  // `asked` is this function's own copy, so edits through the pointer change the return value and
  // not the caller's object.
  content::WindowFeatures* const features = &asked;
  if (!ScreenProtectingCache(frame)) {
    return asked;
  }
  // Positions are relative to the opener's real place; sizes no larger
  // than the screen the page sees.
  if (features->x) {
    *features->x += real.screen_x;
  }
  // A coordinate the page left out stays unset. One of 10 with the opener really at 100 becomes
  // 110.
  if (features->y) {
    *features->y += real.screen_y;
  }
  // The geometry passed in does not matter, since Screen replaces the width and height read below
  // whenever protection applies.
  const content::ScreenGeometry screen = Screen(frame, content::kHeadlessScreen,
                                                content::kViewportWidth, content::kViewportHeight);
  if (features->width) {
    // A cap only: smaller requests pass unchanged, and an absent size is not filled in.
    features->width = std::min(*features->width, screen.width);
  }
  if (features->height) {
    features->height = std::min(*features->height, screen.height);
  }
  return asked;
}

int ZelkoScreenHooks::PointerScreenCoordinate(content::RenderFrame* frame,
                                              content::ScreenAxis axis, int client,
                                              int screen) {
  const bool vertical = axis == content::ScreenAxis::kVertical;
  // A missing frame is accepted and treated as unprotected. The other screen hooks pass their
  // frame on without this test.
  ZelkoSessionCache* cache = frame ? ScreenProtectingCache(frame) : nullptr;
  if (!cache) {
    return screen;
  }
  // The stand-in's zoom factor is 1.
  return cache->DrawInteger(vertical ? kPointerYDraw : kPointerXDraw, client, 0, 8);
}

content::WindowSize ZelkoScreenHooks::DeviceSize(content::RenderFrame* frame,
                                                 int viewport_width, int viewport_height,
                                                 content::WindowSize device) {
  ZelkoSessionCache* cache = ScreenProtectingCache(frame);
  if (!cache) {
    return device;
  }
  // The same keys and base as the outer size in Window, so for the same viewport the two report
  // equal sizes.
  return content::WindowSize{cache->DrawInteger(kWidthDraw, viewport_width, 0, 8),
                             cache->DrawInteger(kHeightDraw, viewport_height, 0, 8)};
}

std::vector<content::MediaDeviceInfo> ZelkoMediaHooks::MediaDevices(
    content::RenderFrame* frame, std::vector<content::MediaDeviceInfo> value) {
  // With fewer than three entries, at most one follows the fixed first entry and there is nothing
  // to reorder.
  ZelkoSessionCache* cache = value.size() >= 3 ? ProtectingCache(frame) : nullptr;
  if (!cache) {
    return value;
  }
  // The entries after the first, shuffled with the site's engine.
  talvex_shields::SiteRandomEngine engine = cache->MakeEngine(0);
  const size_t n = value.size();
  // Starts at 1 to leave the first entry where it is. With n = 4 the draws are 0 to 2 at p = 1 and
  // 0 to 1 at p = 2; stopping at p + 1 < n keeps UniformDraw's maximum at 1 or more.
  for (size_t p = 1; p + 1 < n; ++p) {
    const uint64_t i = UniformDraw(engine, n - 1 - p);
    if (i != 0) {
      std::swap(value[p], value[p + i]);
    }
  }
  return value;
}

void ZelkoCanvasHooks::WillEncodeCanvasPixels(content::RenderFrame* frame, uint8_t* pixels,
                                              size_t size) {
  // Changes the caller's buffer in place, and unlike WillReturnImageData makes no exception for
  // map pages.
  if (ZelkoSessionCache* cache = ProtectingCache(frame)) {
    cache->ScramblePixels(pixels, size);
  }
}

void ZelkoCanvasHooks::WillReturnImageData(content::RenderFrame* frame, uint8_t* pixels,
                                           size_t size) {
  // Tested before the cache lookup, so an exempt page gets its exact pixels back at every level.
  if (ZelkoWebApiHooks::IsExemptMapPage(frame->document_url())) {
    return;
  }
  if (ZelkoSessionCache* cache = ProtectingCache(frame)) {
    cache->ScramblePixels(pixels, size);
  }
}

bool ZelkoCanvasHooks::EmptyTextMetrics(content::RenderFrame* frame) {
  return ZelkoSessionCache::From(frame).level() == FarblingLevel::kMaximum;
}

bool ZelkoCanvasHooks::RefuseCanvasHitTests(content::RenderFrame* frame) {
  return ZelkoSessionCache::From(frame).level() == FarblingLevel::kMaximum;
}

std::unique_ptr<content::AudioJitter> ZelkoAudioHooks::AudioJitterFor(
    content::RenderFrame* frame) {
  // The record exists exactly while protection applies.
  const std::optional<talvex_shields::AudioJitterParameters>& parameters =
      ZelkoSessionCache::From(frame).audio_parameters();
  if (!parameters) {
    return nullptr;
  }
  // Each call builds a new object from the parameters held by the cache, so several audio sources
  // of one document follow the same parameters.
  return std::make_unique<talvex_shields::AudioFarbling>(*parameters);
}

namespace {

constexpr char kDebugRendererInfo[] = "WEBGL_debug_renderer_info";

bool IsStrict(content::RenderFrame* frame) {
  return ZelkoSessionCache::From(frame).level() == FarblingLevel::kMaximum;
}

// The WebGL 2 limits jittered under the standard level, with the engine
// outputs discarded before each one's deciding draw.
struct JitteredLimit {
  // The counts run from 1 to 12 without repeats, so each limit is decided by an output of its own,
  // and none by the first output, which SiteDraw uses. Changing a count changes the value sites
  // see for that limit.
  uint32_t pname;
  int discarded;
};
constexpr JitteredLimit kJitteredLimits[] = {
    {0x8B4A, 1}, {0x8A2B, 2},  {0x9122, 3},  {0x8B4B, 4},  {0x8C8A, 5},  {0x8B49, 6},
    {0x8A2D, 7}, {0x9125, 8},  {0x8A2F, 9},  {0x8A2E, 10}, {0x8A31, 11}, {0x8A33, 12},
};
// Further WebGL 2 parameters nulled under the strict level.
constexpr uint32_t kStrictNullParameters[] = {0x1F02, 0x8B8C, 0x8CA6, 0x8F36, 0x8F37};

}  // namespace

std::optional<double> ZelkoWebGLHooks::ChangeWebGLParameter(content::RenderFrame* frame,
                                                            content::WebGLVersion version,
                                                            uint32_t pname, double value) {
  // WebGL 1 contexts leave here, so neither table applies to them.
  if (version != content::WebGLVersion::kWebGL2) {
    return std::nullopt;
  }
  ZelkoSessionCache& cache = ZelkoSessionCache::From(frame);
  const JitteredLimit* limit = nullptr;
  for (const JitteredLimit& candidate : kJitteredLimits) {
    if (candidate.pname == pname) {
      limit = &candidate;
    }
  }
  switch (cache.level()) {
    case FarblingLevel::kBalanced: {
      // A limit of 0 or below is left alone, since lowering it would report a negative one.
      if (!limit || value <= 0) {
        return std::nullopt;
      }
      // A fresh engine per query: each limit's outcome is fixed for the
      // site and session, whatever the order of the queries.
      talvex_shields::SiteRandomEngine engine = cache.MakeEngine(0);
      engine.discard(limit->discarded);
      // The low bit of the draw decides: a limit of 16 is reported as 15 for an odd output and 16
      // for an even one. It is never raised, so a page is not promised more than the hardware has.
      return engine() % 2 == 1 ? value - 1 : value;
    }
    case FarblingLevel::kMaximum:
      // The strict level nulls the jittered limits as well as its own list, whatever their value;
      // NaN marks that.
      if (limit || std::find(std::begin(kStrictNullParameters), std::end(kStrictNullParameters),
                             pname) != std::end(kStrictNullParameters)) {
        return std::nan("");
      }
      return std::nullopt;
    case FarblingLevel::kOff:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ZelkoWebGLHooks::UnmaskedWebGLString(content::RenderFrame* frame,
                                                                 uint32_t pname) {
  if (!IsStrict(frame)) {
    return std::nullopt;
  }
  // Only the strict level invents a string. Any pname other than 0x9245 gets the renderer's key,
  // so callers should pass only the two unmasked parameters.
  return ZelkoSessionCache::From(frame).MakeRandomString(
      pname == 0x9245 ? "UNMASKED_VENDOR_WEBGL" : "UNMASKED_RENDERER_WEBGL", 8);
}

std::vector<std::string> ZelkoWebGLHooks::WebGLExtensions(content::RenderFrame* frame,
                                                           std::vector<std::string> value) {
  if (IsStrict(frame)) {
    // Replaces the list outright, even if the platform did not offer this extension.
    // AllowWebGLExtension uses the same constant, so what is listed and what is allowed agree.
    return {kDebugRendererInfo};
  }
  return value;
}

bool ZelkoWebGLHooks::AllowWebGLExtension(content::RenderFrame* frame, const std::string& name) {
  return !IsStrict(frame) || name == kDebugRendererInfo;
}

bool ZelkoWebGLHooks::SkipWebGLReadPixels(content::RenderFrame* frame) {
  return IsStrict(frame);
}

bool ZelkoWebGLHooks::HideWebGLObjectQueries(content::RenderFrame* frame) {
  return ZelkoSessionCache::From(frame).level() == FarblingLevel::kMaximum;
}

bool ZelkoWebGLHooks::ZeroWebGLShaderPrecision(content::RenderFrame* frame) {
  return IsStrict(frame);
}

// static
bool ZelkoWebApiHooks::IsExemptMapPage(const GURL& url) {
  static constexpr char kMapLabel[] = "rozido";
  const std::string host = url.host();
  if (host.empty()) {
    return false;
  }
  const std::string label_dot = std::string(kMapLabel) + ".";
  // The label must open the host or follow a dot, and must itself be followed by a dot. A host
  // starting with "myrozido." does not match.
  if (!host.starts_with(label_dot) && host.find("." + label_dot) == std::string::npos) {
    return false;
  }
  const std::string path = url.path();
  // "/maps" and anything below "/maps/" match, while "/mapsearch" does not.
  return path.starts_with("/maps/") || path == "/maps";
}

void ZelkoDeviceHooks::WillRequestHighAccuracy(content::RenderFrame* frame) {
  // One message on a fresh remote, dropped at once: the queued message is
  // still delivered, and a browser without a binder just drops it.
  mojo::Remote<geolocation::mojom::ZelkoGeolocationPermission> permission;
  frame->GetBrowserInterface(permission.BindNewPipeAndPassReceiver());
  // Sent on each call whatever the protection level, and only ever with true: nothing here
  // withdraws the request.
  permission->SetHighAccuracyRequested(true);
}

void ZelkoMediaHooks::DidRequestMediaKeySystemAccess(content::RenderFrame* frame,
                                                      const std::string& key_system) {
  // Exactly this name: no other case, no further dotted part.
  if (key_system != content::kWidevineKeySystem) {
    return;
  }
  // The same one-message pattern as in WillRequestHighAccuracy: the remote goes away at the end of
  // the function.
  mojo::Remote<talvex_drm::mojom::TalvexDRM> drm;
  frame->GetBrowserInterface(drm.BindNewPipeAndPassReceiver());
  drm->NotifyWidevineRequest();
}

// static
void ZelkoWebApiHooks::InstallOn(content::RenderThread* thread) {
  // Each object is set under its content interface type and handed over by unique_ptr. A new hooks
  // class needs its own line here to be registered.
  content::TypedDataBag& data = thread->data();
  data.Set<content::NavigatorHooks>(std::make_unique<ZelkoNavigatorHooks>());
  data.Set<content::MediaHooks>(std::make_unique<ZelkoMediaHooks>());
  data.Set<content::DeviceHooks>(std::make_unique<ZelkoDeviceHooks>());
  data.Set<content::ScreenHooks>(std::make_unique<ZelkoScreenHooks>());
  data.Set<content::FontHooks>(std::make_unique<ZelkoFontHooks>());
  data.Set<content::CanvasHooks>(std::make_unique<ZelkoCanvasHooks>());
  data.Set<content::WebGLHooks>(std::make_unique<ZelkoWebGLHooks>());
  data.Set<content::AudioHooks>(std::make_unique<ZelkoAudioHooks>());
  data.Set<content::WorkerHooks>(std::make_unique<ZelkoWorkerHooks>());
  data.Set<content::ConnectionHooks>(std::make_unique<ZelkoConnectionHooks>());
}
