/*
 * Checks the device APIs from the page's side, by evaluating script in a committed page of a test
 * renderer. The first test reads results at once: where members live, which objects are stable,
 * and what throws. The second waits for promises and compares how each one settled. Both build the
 * same set-up in the same order and compare strings, so a changed result shows as a text
 * difference. Neither adds the fake device switch, so the USB list is expected to be empty.
 */
#include "renderer/frame/device_binding.h"

#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The device interfaces as their standards' IDL gives them: the
// navigator's and the window's members on their prototype and the window,
// one object each, of interfaces that cannot be constructed; `this` and
// the arguments are checked by the glue.
TEST(DeviceBindingTest, TheDeviceInterfacesHaveTheirIdlShapeAndChecks) {
  // Locals are destroyed in reverse order, so the site goes first, then the budget, then the task
  // environment that the others ran under.
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  // ASSERT rather than EXPECT: without a started renderer and a committed page, each later
  // expression would fail for the wrong reason.
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  // Each entry pairs an expression with the text it must give. Array results are joined with
  // commas, and join() writes null and undefined as nothing: the NDEFReader subclass case ends in
  // "function," because `onreading` is null. Two cases mark the rule for event handlers: assigning
  // 5 reads back as null, while a plain object is kept although it cannot be called. The
  // "none,none" case shows that `usb` and `bluetooth` are not the navigator's own properties but
  // come from its prototype.
  const ExpressionCase kCases[] = {
      {"shape(Navigator.prototype, 'usb')", "function,undefined,undefined,true,true,"},
      {"shape(Navigator.prototype, 'bluetooth')", "function,undefined,undefined,true,true,"},
      {"[shape(navigator, 'usb'), shape(navigator, 'bluetooth')].join()", "none,none"},
      {"[navigator.usb === navigator.usb, navigator.usb instanceof USB,"
       " navigator.usb instanceof EventTarget, navigator.bluetooth instanceof Bluetooth].join()",
       "true,true,true,true"},
      {"Object.prototype.toString.call(navigator.usb)", "[object USB]"},
      {"[USB.prototype.requestDevice.length, USB.prototype.getDevices.length,"
       " Bluetooth.prototype.requestDevice.length, SpeechSynthesis.prototype.speak.length].join()",
       "1,0,0,1"},
      {"shape(window, 'speechSynthesis')", "function,undefined,undefined,true,true,"},
      {"[speechSynthesis === speechSynthesis, speechSynthesis instanceof SpeechSynthesis,"
       " speechSynthesis.speaking, speechSynthesis.getVoices().length].join()",
       "true,true,false,0"},
      {"shape(SpeechSynthesisVoice.prototype, 'default')",
       "function,undefined,undefined,true,true,"},
      {"run(() => new USB())", "throw:TypeError:Illegal constructor"},
      {"run(() => new SpeechSynthesisVoice())", "throw:TypeError:Illegal constructor"},
      {"run(() => Object.getOwnPropertyDescriptor(SpeechSynthesis.prototype, 'speaking').get"
       ".call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => speechSynthesis.getVoices.call(navigator.usb))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Object.getOwnPropertyDescriptor(Navigator.prototype, 'usb').get.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => speechSynthesis.speak())", "throw:TypeError"},
      {"(speechSynthesis.onvoiceschanged = 5, speechSynthesis.onvoiceschanged)", "null"},
      {"(() => { const handler = {}; navigator.usb.onconnect = handler;"
       " return navigator.usb.onconnect === handler; })()",
       "true"},
      // Behind runtime features, on in a bare renderer (the product turns
      // them off: renderer_shields_unittest.cc).
      {"[typeof showOpenFilePicker, typeof getDigitalGoodsService,"
       " getDigitalGoodsService.length, Object.hasOwn(window, 'showDirectoryPicker')].join()",
       "function,function,1,true"},
      {"[typeof Serial, navigator.serial === navigator.serial, navigator.serial instanceof Serial,"
       " navigator.serial instanceof EventTarget, shape(Navigator.prototype, 'serial')].join()",
       "function,true,true,true,function,undefined,undefined,true,true,"},
      {"run(() => NDEFReader())", "throw:TypeError"},
      {"(() => { class Reader extends NDEFReader {} const reader = new Reader();"
       " return [reader instanceof Reader, reader instanceof NDEFReader,"
       " typeof reader.addEventListener, reader.onreading].join(); })()",
       "true,true,function,"},
  };
  // The prelude goes in with the cases, which use helpers such as shape() and run() that the
  // page's markup does not define.
  ExpectEachExpression(site, kSurfacePrelude, kCases);
}

// A promise's refusals (of `this` and of the arguments) are its
// rejections; the options dictionaries are converted before the script
// sees them.
TEST(DeviceBindingTest, RequestsAreRefusedAsTheirPromisesRejection) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  // The calls are listed as functions so that each starts under the helper's control, and outcomes
  // are joined with "|" in the order of the calls. The pattern names the message parts worth
  // keeping: requestDevice({}) gives "TypeError required member", while requestDevice() gives a
  // bare "TypeError". An empty filter list is valid, so that request gets as far as NotFoundError.
  // For Bluetooth, giving both `filters` and `acceptAllDevices` is a TypeError, as is giving
  // neither. A new case needs its outcome at the same position in the expected text.
  EXPECT_EQ(SettledOutcomes(site,
                            "[() => navigator.usb.requestDevice(),"
                            " () => navigator.usb.requestDevice({}),"
                            " () => navigator.usb.requestDevice({filters: []}),"
                            " () => navigator.usb.getDevices().then(list => list.length),"
                            " () => USB.prototype.getDevices.call(navigator.bluetooth),"
                            " () => navigator.bluetooth.requestDevice(7),"
                            " () => navigator.bluetooth.requestDevice({}),"
                            " () => navigator.bluetooth.requestDevice({filters: [],"
                            "                                          acceptAllDevices: 1}),"
                            " () => navigator.bluetooth.getAvailability(),"
                            " () => getDigitalGoodsService(),"
                            " () => getDigitalGoodsService('store'),"
                            " () => showSaveFilePicker({suggestedName: 'a.txt'}),"
                            " () => navigator.serial.getPorts().then(ports => ports.length),"
                            " () => new NDEFReader().scan(),"
                            " () => NDEFReader.prototype.write.call({}, 'x')]",
                            "Illegal invocation|required member"),
            "TypeError|TypeError required member|NotFoundError|ok 0|"
            "TypeError Illegal invocation|TypeError|TypeError|TypeError|ok false|TypeError|"
            "OperationError|AbortError|ok 0|NotSupportedError|TypeError Illegal invocation");
}

}  // namespace
}  // namespace content
