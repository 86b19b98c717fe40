/*
 * Evaluates script in a committed test page and compares the answers, as text, with fixed strings.
 * Both tests build their own task environment, budget and SiteRenderer and commit a minimal page
 * before evaluating, so they share no state and can run in either order. The first checks one
 * expression per table row; the second runs a list of calls and compares their outcomes as one
 * joined string. No expected text depends on a permission being granted or denied:
 * Notification.permission is looked at through its descriptor and not read.
 */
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
  // Locals are destroyed in reverse order, so the site goes before the budget it was built with,
  // and the task environment goes last.
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  // An accessor's row gives getter, setter and value types, then its flags: read-only
  // 'permissions' yields "function,undefined,undefined,true,true,", ending in a comma because an
  // accessor has no writable flag. A method fills the third place instead and ends in a third
  // true. "none" for navigator itself shows that the attribute sits on the prototype.
  const ExpressionCase kCases[] = {
      {"shape(Navigator.prototype, 'permissions')", "function,undefined,undefined,true,true,"},
      {"shape(navigator, 'permissions')", "none"},
      {"navigator.permissions === navigator.permissions", "true"},
      {"Object.prototype.toString.call(navigator.permissions)", "[object Permissions]"},
      {"[Permissions.prototype.query.length, shape(Permissions.prototype, 'query')].join()",
       "1,undefined,undefined,function,true,true,true"},
      {"run(() => new Permissions())", "throw:TypeError:Illegal constructor"},
      {"run(() => new PermissionStatus())", "throw:TypeError:Illegal constructor"},
      {"Object.getPrototypeOf(PermissionStatus.prototype) === EventTarget.prototype", "true"},
      {"shape(PermissionStatus.prototype, 'onchange')", "function,function,undefined,true,true,"},
      {"shape(PermissionStatus.prototype, 'state')", "function,undefined,undefined,true,true,"},
      {"[Object.getPrototypeOf(Notification) === EventTarget, Notification.length,"
       " Notification.maxActions].join()",
       "true,1,0"},
      {"shape(Notification, 'permission')", "function,undefined,undefined,true,true,"},
      {"shape(Notification, 'maxActions')", "function,undefined,undefined,true,true,"},
      {"[Notification.requestPermission.length, shape(Notification, 'requestPermission')].join()",
       "0,undefined,undefined,function,true,true,true"},
      {"Object.hasOwn(Notification.prototype, 'requestPermission')", "false"},
      {"run(() => Notification('hi'))", "throw:TypeError"},
      // The static members need no `this`.
      {"run(() => Object.getOwnPropertyDescriptor(Notification, 'maxActions').get.call(5))", "0"},
  };
  ExpectEachExpression(site, kSurfacePrelude, kCases);
}

// Refusals that need no browser come as the promise's rejection, never as
// a throw, and each names why.
TEST(PermissionsBindingTest, RefusedArgumentsRejectThePromise) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  // Outcomes match the calls by position, so a new call needs its outcome at the same place. The
  // phrase after an error's name is one of the alternatives in the third argument: {name: 'midi'}
  // gives "TypeError enum value", while the bare string 'geolocation' gives plain "TypeError". The
  // RangeError thrown by the page's own toString() must come through unchanged, not turned into a
  // TypeError.
  EXPECT_EQ(SettledOutcomes(site,
                            "[() => navigator.permissions.query(),"
                            " () => navigator.permissions.query('geolocation'),"
                            " () => navigator.permissions.query({}),"
                            " () => navigator.permissions.query({name: 'midi'}),"
                            " () => navigator.permissions.query({name: {toString() {"
                            "   throw new RangeError(); }}}),"
                            " () => Permissions.prototype.query.call(navigator, {name: 'camera'}),"
                            " () => Notification.requestPermission({})]",
                            "Illegal invocation|enum value|required member|argument required"),
            "TypeError argument required|TypeError|TypeError required member|"
            "TypeError enum value|RangeError|TypeError Illegal invocation|TypeError");
}

}  // namespace
}  // namespace content
