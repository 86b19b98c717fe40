// Device and feature-gated Web APIs of a frame's main world:
// `navigator.usb` (the devices the page may use: a fixed pair of fake
// devices under the "use-fake-usb-devices" switch, none otherwise),
// `speechSynthesis` (the voices of the platform's fixed speech engine), and
// the APIs behind runtime web features: `navigator.serial` ("Serial"),
// `NDEFReader` ("WebNFC"), the interest-group and auction calls
// ("Fledge"), `getDigitalGoodsService` ("DigitalGoods") and the local file
// pickers ("FileSystemAccessLocal"). The stand-in has no hardware, store
// or file chooser behind the gated APIs: they exist and answer as a browser
// without such a device, service or user choice does. All of them are
// declared in idl/device.idl (device.js implements them behind the glue,
// over the natives here).
//
// Renderer main thread.
#ifndef RENDERER_FRAME_DEVICE_BINDING_H_
#define RENDERER_FRAME_DEVICE_BINDING_H_

#include <vector>

#include "renderer/frame/web_api_hooks.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

inline constexpr char kUseFakeUsbDevicesSwitch[] = "use-fake-usb-devices";
// Tests only: pages get a gc() that collects and compacts the renderer's
// heap, so that a test can measure what the process itself holds.
inline constexpr char kExposeGcForTestingSwitch[] = "expose-gc-for-testing";

// The platform's speech engine's voices, in its order.
std::vector<SpeechVoice> PlatformSpeechVoices();

// False when the engine ran out of memory.
bool InstallDeviceApis(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_DEVICE_BINDING_H_
