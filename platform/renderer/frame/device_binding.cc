#include "renderer/frame/device_binding.h"

#include <jsapi.h>

#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/values.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_runtime_features.h"

namespace content {
namespace {

struct FakeUsbDevice {
  int vendor_id;
  int product_id;
  const char* manufacturer;
  const char* product;
  const char* serial_number;
};
constexpr FakeUsbDevice kFakeUsbDevices[] = {
    {0x18d1, 0x4ee7, "Redoze Test", "Fake Serial Adapter", "RZ0001A7C3"},
    {0x2341, 0x0043, "Redoze Test", "Fake Board Without Serial", ""},
};

constexpr char kDeviceScript[] = R"JS(
const PromiseOf = Promise;
const setTimeoutOf = global.setTimeout;
const navigator = global.navigator;
function rejectWith(name, message) { return PromiseOf.reject(domError(name, message)); }
function define(target, name, value) {
  Object.defineProperty(target, name, {value, writable: true, configurable: true});
}

class USBDevice {
  #info;
  constructor(info) { this.#info = info; }
  get vendorId() { return this.#info.vendorId; }
  get productId() { return this.#info.productId; }
  get manufacturerName() { return this.#info.manufacturerName; }
  get productName() { return this.#info.productName; }
  get serialNumber() { return this.#info.serialNumber; }
  get opened() { return false; }
  open() { return rejectWith('SecurityError', 'Access denied.'); }
}
class USB extends PlatformEventTarget {
  getDevices() { return PromiseOf.resolve(natives.usbDevices().map(info => new USBDevice(info))); }
  requestDevice() { return rejectWith('NotFoundError', 'No device selected.'); }
}
define(global, 'USBDevice', USBDevice);
Object.defineProperty(navigator, 'usb', {value: new USB(), enumerable: true});

class SpeechSynthesisVoice {
  #voice;
  constructor(voice) { this.#voice = voice; }
  get voiceURI() { return this.#voice.voiceURI; }
  get name() { return this.#voice.name; }
  get lang() { return this.#voice.lang; }
  get localService() { return this.#voice.localService; }
  get default() { return this.#voice.default; }
}
class SpeechSynthesis extends PlatformEventTarget {
  #voices = [];
  constructor() {
    super();
    // The browser hands the voices over once the page asked for speech.
    setTimeoutOf(() => {
      this.#voices = natives.speechVoices().map(voice => new SpeechVoiceOf(voice));
      this.dispatchEvent(makeEvent('voiceschanged', this));
    }, 0);
  }
  getVoices() { return this.#voices.slice(); }
  get speaking() { return false; }
  get pending() { return false; }
  get paused() { return false; }
  speak() {}
  cancel() {}
  pause() {}
  resume() {}
}
const SpeechVoiceOf = SpeechSynthesisVoice;
define(global, 'SpeechSynthesisVoice', SpeechSynthesisVoice);
let synthesis = null;
Object.defineProperty(global, 'speechSynthesis', {
  get() { if (!synthesis) { synthesis = new SpeechSynthesis(); } return synthesis; },
  enumerable: true, configurable: true});

if (natives.runtimeFeature('Serial')) {
  class Serial extends PlatformEventTarget {
    getPorts() { return PromiseOf.resolve([]); }
    requestPort() { return rejectWith('NotFoundError', 'No port selected by the user.'); }
  }
  Object.defineProperty(navigator, 'serial', {value: new Serial(), enumerable: true});
}
if (natives.runtimeFeature('WebNFC')) {
  define(global, 'NDEFReader', class NDEFReader extends PlatformEventTarget {
    scan() { return rejectWith('NotSupportedError', 'NFC is not supported.'); }
    write() { return rejectWith('NotSupportedError', 'NFC is not supported.'); }
  });
}
if (natives.runtimeFeature('Fledge')) {
  define(navigator, 'joinAdInterestGroup',
         () => rejectWith('NotAllowedError', 'Feature join-ad-interest-group is not enabled.'));
  define(navigator, 'leaveAdInterestGroup',
         () => rejectWith('NotAllowedError', 'Feature join-ad-interest-group is not enabled.'));
  define(navigator, 'runAdAuction', () => PromiseOf.resolve(null));
}
if (natives.runtimeFeature('DigitalGoods')) {
  define(global, 'getDigitalGoodsService',
         () => rejectWith('OperationError', 'unsupported payment method'));
}
if (natives.runtimeFeature('FileSystemAccessLocal')) {
  for (const name of ['showOpenFilePicker', 'showSaveFilePicker', 'showDirectoryPicker']) {
    define(global, name, () => rejectWith('AbortError', 'The user aborted a request.'));
  }
}
)JS";

}  // namespace

std::vector<SpeechVoice> PlatformSpeechVoices() {
  return {
      {"Redoze Speech en-US", "Redoze Speech en-US", "en-US", true, true},
      {"Redoze Speech de-DE", "Redoze Speech de-DE", "de-DE", true, false},
      {"Redoze Speech fr-FR", "Redoze Speech fr-FR", "fr-FR", false, false},
  };
}

bool InstallDeviceApis(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives) {
    return false;
  }
  const bool defined =
      context->DefineFunction(
          natives, "usbDevices", 0,
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& args) {
                base::Value::List list;
                if (base::CommandLine::ForCurrentProcess()->HasSwitch(kUseFakeUsbDevicesSwitch)) {
                  for (const FakeUsbDevice& device : kFakeUsbDevices) {
                    base::Value::Dict entry;
                    entry.Set("vendorId", device.vendor_id);
                    entry.Set("productId", device.product_id);
                    entry.Set("manufacturerName", device.manufacturer);
                    entry.Set("productName", device.product);
                    entry.Set("serialNumber",
                              WebApiHooks::Get().UsbSerialNumber(frame, device.serial_number));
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
                for (const SpeechVoice& voice :
                     WebApiHooks::Get().SpeechVoices(frame, PlatformSpeechVoices())) {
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
          natives, "runtimeFeature", 1,
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& args) {
                args.Return(frame->render_thread()->runtime_features().IsEnabled(
                    args.StringAt(0).value_or("")));
                return true;
              },
              frame));
  return defined && RunPlatformScript(context, kDeviceScript, "device", natives);
}

}  // namespace content
