const setTimeoutOf = global.setTimeout;
const navigator = global.navigator;
function rejectWith(name, message) { return promiseReject(domError(name, message)); }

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
  getDevices() {
    const infos = natives.usbDevices();
    const devices = [];
    for (let i = 0; i < infos.length; ++i) { append(devices, new USBDevice(infos[i])); }
    return promiseResolve(devices);
  }
  requestDevice() { return rejectWith('NotFoundError', 'No device selected.'); }
}
define(global, 'USBDevice', USBDevice);
defineProperty(navigator, 'usb', {value: new USB(), enumerable: true});

// The browser decides whether the page may use Web Bluetooth; there is no
// adapter to find devices with.
class Bluetooth extends PlatformEventTarget {
  getAvailability() { return promiseResolve(false); }
  requestDevice(options = undefined) {
    if (options !== undefined && options !== null && typeof options !== 'object' &&
        typeof options !== 'function') {
      return promiseReject(new TypeErrorOf('The options must be a dictionary.'));
    }
    const filters = options == null ? undefined : options.filters;
    const acceptAll = options == null ? false : !!options.acceptAllDevices;
    if ((filters === undefined) === !acceptAll) {
      return promiseReject(new TypeErrorOf("Either 'filters' should be present or " +
                                           "'acceptAllDevices' should be true, but not both."));
    }
    switch (natives.bluetoothRequestDevice()) {
      case 0: return rejectWith('NotFoundError', 'Bluetooth adapter not available.');
      case 1: return rejectWith('SecurityError', 'Web Bluetooth is blocked by policy.');
      default: return rejectWith('NotFoundError', 'Web Bluetooth API globally disabled.');
    }
  }
}
define(global, 'Bluetooth', Bluetooth);
defineProperty(navigator, 'bluetooth', {value: new Bluetooth(), enumerable: true});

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
      const voices = natives.speechVoices();
      this.#voices = [];
      for (let i = 0; i < voices.length; ++i) { append(this.#voices, new SpeechVoiceOf(voices[i])); }
      platformDispatch(this, makeEvent('voiceschanged', this));
    }, 0);
  }
  getVoices() { return copyList(this.#voices); }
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
defineProperty(global, 'speechSynthesis', {
  get() { if (!synthesis) { synthesis = new SpeechSynthesis(); } return synthesis; },
  enumerable: true, configurable: true});

if (natives.runtimeFeature('Serial')) {
  class Serial extends PlatformEventTarget {
    getPorts() { return promiseResolve([]); }
    requestPort() { return rejectWith('NotFoundError', 'No port selected by the user.'); }
  }
  defineProperty(navigator, 'serial', {value: new Serial(), enumerable: true});
}
if (natives.runtimeFeature('WebNFC')) {
  define(global, 'NDEFReader', class NDEFReader extends PlatformEventTarget {
    scan() { return rejectWith('NotSupportedError', 'NFC is not supported.'); }
    write() { return rejectWith('NotSupportedError', 'NFC is not supported.'); }
  });
}
// Navigator's protected audience members (behind the Fledge feature, whose
// glue is only there while it is on).
natives.implement('Navigator', {
  joinAdInterestGroup() {
    return rejectWith('NotAllowedError', 'Feature join-ad-interest-group is not enabled.');
  },
  leaveAdInterestGroup() {
    return rejectWith('NotAllowedError', 'Feature join-ad-interest-group is not enabled.');
  },
  runAdAuction() { return promiseResolve(null); },
});
if (natives.runtimeFeature('DigitalGoods')) {
  define(global, 'getDigitalGoodsService',
         () => rejectWith('OperationError', 'unsupported payment method'));
}
if (natives.runtimeFeature('FileSystemAccessLocal')) {
  for (const name of ['showOpenFilePicker', 'showSaveFilePicker', 'showDirectoryPicker']) {
    define(global, name, () => rejectWith('AbortError', 'The user aborted a request.'));
  }
}
