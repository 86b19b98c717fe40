#include "renderer/frame/permissions_binding.h"

#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The permission interfaces' surface as their standards' IDL gives it:
// interface objects, prototype chains, descriptors and lengths, and the
// navigator's one Permissions object. (What the browser answers is
// checked in browser/permissions' end-to-end test.)
TEST(PermissionsBindingTest, TheInterfacesHaveTheirIdlShape) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const shape = (o, name) => { const d = Object.getOwnPropertyDescriptor(o, name);"
      "  return d ? [typeof d.get, typeof d.set, typeof d.value, d.enumerable, d.configurable]"
      "    .join() : 'none'; };";
  const ExpressionCase kCases[] = {
      {"shape(Navigator.prototype, 'permissions')", "function,undefined,undefined,true,true"},
      {"shape(navigator, 'permissions')", "none"},
      {"navigator.permissions === navigator.permissions", "true"},
      {"Object.prototype.toString.call(navigator.permissions)", "[object Permissions]"},
      {"[Permissions.prototype.query.length, shape(Permissions.prototype, 'query')].join()",
       "1,undefined,undefined,function,true,true"},
      {"run(() => new Permissions())", "throw:TypeError"},
      {"run(() => new PermissionStatus())", "throw:TypeError"},
      {"Object.getPrototypeOf(PermissionStatus.prototype) === EventTarget.prototype", "true"},
      {"shape(PermissionStatus.prototype, 'onchange')", "function,function,undefined,true,true"},
      {"shape(PermissionStatus.prototype, 'state')", "function,undefined,undefined,true,true"},
      {"[Object.getPrototypeOf(Notification) === EventTarget, Notification.length,"
       " Notification.maxActions].join()",
       "true,1,0"},
      {"shape(Notification, 'permission')", "function,undefined,undefined,true,true"},
      {"shape(Notification, 'maxActions')", "function,undefined,undefined,true,true"},
      {"[Notification.requestPermission.length, shape(Notification, 'requestPermission')].join()",
       "0,undefined,undefined,function,true,true"},
      {"Object.hasOwn(Notification.prototype, 'requestPermission')", "false"},
      {"run(() => Notification('hi'))", "throw:TypeError"},
      // The static members need no `this`.
      {"run(() => Object.getOwnPropertyDescriptor(Notification, 'maxActions').get.call(5))", "0"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// Refusals that need no browser come as the promise's rejection, never as
// a throw, and each names why.
TEST(PermissionsBindingTest, RefusedArgumentsRejectThePromise) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  ASSERT_EQ(site.EvaluateString(
                "window.outcomes = [];"
                "const calls = ["
                "  () => navigator.permissions.query(),"
                "  () => navigator.permissions.query('geolocation'),"
                "  () => navigator.permissions.query({}),"
                "  () => navigator.permissions.query({name: 'midi'}),"
                "  () => navigator.permissions.query({name: {toString() { throw new RangeError(); }}}),"
                "  () => Permissions.prototype.query.call(navigator, {name: 'camera'}),"
                "  () => Notification.requestPermission({}),"
                "];"
                "calls.forEach((call, i) => { let p; try { p = call(); } catch (e) {"
                "  outcomes[i] = 'threw ' + e.name; return; }"
                "  p.then(() => { outcomes[i] = 'resolved'; },"
                "         e => { outcomes[i] = e.name + (/Illegal|enum value|required/.test(e.message)"
                "                ? ' ' + e.message.match(/Illegal invocation|enum value|required/)[0]"
                "                : ''); }); });"
                "''"),
            "");
  EXPECT_EQ(site.EvaluateString("outcomes.join('|')"),
            "TypeError required|TypeError|TypeError required|TypeError enum value|RangeError|"
            "TypeError Illegal invocation|TypeError");
}

}  // namespace
}  // namespace content
