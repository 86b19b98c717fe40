/*
 * Builds a plain object of native functions and hands it, with the device script, to the frame's
 * script context. Each native turns C++ data into a value for script: the USB list comes from a
 * constant table and the voice list from PlatformSpeechVoices, and both pass through the frame's
 * hooks on the way. The Bluetooth native instead asks the browser over a pipe and returns its
 * verdict as a number. Nothing is cached, so each call from script builds its answer again.
 */
#include "renderer/frame/device_binding.h"

#include <jsapi.h>

#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/values.h"
#include "content/common/web_bluetooth.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

struct FakeUsbDevice {
  int vendor_id;
  int product_id;
  const char* manufacturer;
  const char* product;
  const char* serial_number;
};
// The second entry has an empty serial number, so the list also covers a device without one. The
// ids reach script as plain integers: 0x18d1 is read there as 6353.
constexpr FakeUsbDevice kFakeUsbDevices[] = {
    {0x18d1, 0x4ee7, "Redoze Test", "Fake Serial Adapter", "RZ0001A7C3"},
    {0x2341, 0x0043, "Redoze Test", "Fake Board Without Serial", ""},
};


}  // namespace

// The vector is built anew on each call, so a caller may change or consume its copy without
// affecting the next one.
std::vector<SpeechVoice> PlatformSpeechVoices() {
  return {
      {"Redoze Speech en-US", "Redoze Speech en-US", "en-US", true, true},
      {"Redoze Speech de-DE", "Redoze Speech de-DE", "de-DE", true, false},
      {"Redoze Speech fr-FR", "Redoze Speech fr-FR", "fr-FR", false, false},
  };
}

// The frame is bound into the natives as a raw pointer, so it has to stay valid for as long as
// script can call them.
bool InstallDeviceApis(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  // The context is entered before the object is made, because a new object belongs to the realm
  // that is current at its creation.
  script::ContextScope scope(context);
  // Rooted, since defining functions allocates and a collection could otherwise move or free the
  // object.
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives) {
    return false;
  }
  // The && chain stops at the first definition that fails, so later natives are not defined and
  // the script below is not added.
  const bool defined =
      script::DefineScriptImplementationNatives(context, natives) &&
      context->DefineFunction(
          natives, "usbDevices", 0,
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& args) {
                // Stays empty without the switch, so script gets an empty list rather than
                // undefined.
                base::Value::List list;
                // (A process that never read its command line has no
                // switches, and no fake devices.)
                if (base::CommandLine::InitializedForCurrentProcess() &&
                    base::CommandLine::ForCurrentProcess()->HasSwitch(kUseFakeUsbDevicesSwitch)) {
                  for (const FakeUsbDevice& device : kFakeUsbDevices) {
                    base::Value::Dict entry;
                    entry.Set("vendorId", device.vendor_id);
                    entry.Set("productId", device.product_id);
                    entry.Set("manufacturerName", device.manufacturer);
                    entry.Set("productName", device.product);
                    // The table's serial number is only the input here: the entry holds whatever
                    // the hook returns for this frame.
                    entry.Set("serialNumber",
                              DeviceHooks::For(frame).UsbSerialNumber(frame, device.serial_number));
                    list.Append(std::move(entry));
                  }
                }
                return args.ReturnValue(base::Value(std::move(list)));
              },
              frame)) &&
      context->DefineFunction(
          natives, "speechVoices", 0,
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& args) {
                base::Value::List list;
                // The loop runs over the hook's result, not the platform's own list, so the hook
                // decides which voices are listed and in what order.
                for (const SpeechVoice& voice :
                     MediaHooks::For(frame).SpeechVoices(frame, PlatformSpeechVoices())) {
                  base::Value::Dict entry;
                  entry.Set("voiceURI", voice.voice_uri);
                  entry.Set("name", voice.name);
                  entry.Set("lang", voice.lang);
                  entry.Set("localService", voice.local_service);
                  entry.Set("default", voice.is_default);
                  list.Append(std::move(entry));
                }
                return args.ReturnValue(base::Value(std::move(list)));
              },
              frame)) &&
      context->DefineFunction(
          natives, "bluetoothRequestDevice", 0,
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& args) {
                // The browser's verdict for this page; a pipe that failed
                // (the frame is going) answers as disabled.
                mojo::Remote<mojom::WebBluetoothService> service;
                // Each call makes its own pipe, which closes when `service` goes out of scope. The
                // request can be sent at once, since messages wait in the pipe until the receiver
                // is bound.
                frame->GetBrowserInterface(service.BindNewPipeAndPassReceiver());
                mojom::WebBluetoothOutcome outcome = mojom::WebBluetoothOutcome::GLOBALLY_DISABLED;
                // A synchronous call: the page's script waits until the browser replies or the
                // pipe fails, and false means that no reply came.
                if (!service->RequestDevice(&outcome)) {
                  outcome = mojom::WebBluetoothOutcome::GLOBALLY_DISABLED;
                }
                // Script receives the enum's integer, not a name, so renumbering the enum changes
                // what script sees.
                args.Return(static_cast<int>(outcome));
                return true;
              },
              frame));
  // The script is added last, when `natives` already holds all the functions passed along with it.
  return defined &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kDeviceScript,
              .name = "device",
              .implements = {"USBDevice", "USB", "Bluetooth", "Navigator", "SpeechSynthesisVoice",
                             "SpeechSynthesis", "Window.speechSynthesis",
                             "Window.getDigitalGoodsService", "Window.showOpenFilePicker",
                             "Window.showSaveFilePicker", "Window.showDirectoryPicker", "Serial",
                             "NDEFReader"},
              .originals = {"setTimeout", "USBDevice", "USB", "Bluetooth", "SpeechSynthesisVoice",
                            "SpeechSynthesis", "Serial", "NDEFReader"},
              .platform_event_targets = {"USB", "Bluetooth", "SpeechSynthesis", "Serial",
                                         "NDEFReader"}},
             natives);
}

}  // namespace content
