// `screen` and the window's geometry for a frame's documents: the screen's
// size and available area, the window's outer size and position on the
// screen (moveTo() and resizeTo() change them, within the screen), its
// viewport (inner) size, the windows open() makes, media queries on the
// viewport and device size (matchMedia()), and the screen coordinates of
// mouse, pointer and touch events. A headless renderer has one screen and
// a window per tab that keeps its place across documents; the embedder may
// change what pages read.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_SCREEN_BINDING_H_
#define RENDERER_FRAME_SCREEN_BINDING_H_

#include <jsapi.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "renderer/dom/media_query.h"
#include "renderer/frame/web_api_hooks.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// The headless window: viewport and outer size, and the screen.
inline constexpr int kViewportWidth = 1200;
inline constexpr int kViewportHeight = 800;
inline constexpr ScreenGeometry kHeadlessScreen = {1920, 1080, 0, 0, 1920, 1040, false, true};
// The smallest window the platform makes or resizes to.
inline constexpr int kMinimumWindowSize = 100;
// A tab's window when it opens.
WindowGeometry InitialWindowGeometry();

// Installs `screen` (its Screen interface installed) and the window's
// geometry on `context`'s global.
bool InstallScreen(RenderFrame* frame, script::ScriptContext* context);
// window.screen: the world's screen (undefined in a world that has none).
bool WindowScreen(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);

// Screen (declared in idl/screen.idl): `this` a frame's screen, else a
// TypeError; then what the screen hooks tell the page.
RenderFrame* ThisScreen(JSContext* cx, const JS::CallArgs& args);
int32_t ScreenAvailWidth(RenderFrame* frame);
int32_t ScreenAvailHeight(RenderFrame* frame);
int32_t ScreenWidth(RenderFrame* frame);
int32_t ScreenHeight(RenderFrame* frame);
uint32_t ScreenColorDepth(RenderFrame* frame);
uint32_t ScreenPixelDepth(RenderFrame* frame);
int32_t ScreenAvailLeft(RenderFrame* frame);
int32_t ScreenAvailTop(RenderFrame* frame);
bool ScreenIsExtended(RenderFrame* frame);
// ScreenDetailed (idl/screen.idl), a Screen of getScreenDetails(): `this`
// one of the frame's, else a TypeError; the headless screen is the
// primary one, not built in, at a ratio of 1.
RenderFrame* ThisScreenDetailed(JSContext* cx, const JS::CallArgs& args);
int32_t ScreenDetailedLeft(RenderFrame* frame);
int32_t ScreenDetailedTop(RenderFrame* frame);
bool ScreenDetailedIsPrimary(RenderFrame* frame);
bool ScreenDetailedIsInternal(RenderFrame* frame);
float ScreenDetailedDevicePixelRatio(RenderFrame* frame);
std::string ScreenDetailedLabel(RenderFrame* frame);

// OpenedWindow (idl/screen.idl), what open() hands back: `this` one, else
// a TypeError; its place and size when it opened, and whether its opener
// closed it. Its document is in a tab this page does not reach: focus()
// and blur() leave the browser's windows as they are.
JSObject* ThisOpenedWindow(JSContext* cx, const JS::CallArgs& args);
bool OpenedWindowClosed(JSObject* self);
int32_t OpenedWindowScreenX(JSObject* self);
int32_t OpenedWindowScreenY(JSObject* self);
int32_t OpenedWindowOuterWidth(JSObject* self);
int32_t OpenedWindowOuterHeight(JSObject* self);
bool OpenedWindowClose(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool OpenedWindowFocus(JSContext* cx, JS::CallArgs& args, JSObject* self);

// The window's members (declared in idl/window.idl): `self` the frame of
// the calling world's window. Moving and resizing go through the screen
// hooks and stay within the screen.
int32_t WindowScreenX(RenderFrame* frame);
int32_t WindowScreenY(RenderFrame* frame);
int32_t WindowOuterWidth(RenderFrame* frame);
int32_t WindowOuterHeight(RenderFrame* frame);
int32_t WindowInnerWidth(RenderFrame* frame);
int32_t WindowInnerHeight(RenderFrame* frame);
bool WindowMoveTo(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, int32_t x, int32_t y);
bool WindowMoveBy(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, int32_t x, int32_t y);
bool WindowResizeTo(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, int32_t width,
                    int32_t height);
bool WindowResizeBy(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, int32_t x, int32_t y);

// A window.open() features string as the platform reads it: "left" or
// "screenx", "top" or "screeny", "width" or "innerwidth", "height" or
// "innerheight", separated by commas or spaces, "=" with optional spaces.
WindowFeatures ParseWindowFeatures(std::string_view features);

// The view a frame's documents are shown in, as media queries (matchMedia
// and the style sheets' @media) see it: the viewport, the screen as the
// page is told it, the preferred colour scheme.
dom::MediaEnvironment MediaEnvironmentOf(RenderFrame* frame);

// Whether `query` (a media query list: "all", "screen", and/or
// parenthesised width, height, device-width and device-height features,
// with min-/max- prefixes, in px, joined by "and"; lists by commas) holds
// for a viewport and a device of the given sizes. An empty list holds; an
// unknown feature or malformed query is false ("not all").
// "(prefers-color-scheme: dark)" and "(prefers-color-scheme: light)" hold
// by `prefers_dark`; "(prefers-color-scheme)" always holds.
bool EvaluateMediaQuery(std::string_view query, int viewport_width, int viewport_height,
                        int device_width, int device_height, bool prefers_dark = false);

}  // namespace content

#endif  // RENDERER_FRAME_SCREEN_BINDING_H_
