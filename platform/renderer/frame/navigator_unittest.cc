/*
 * Loads a small page and checks navigator.plugins and navigator.mimeTypes from script, as a page
 * would see them. One prelude binds both lists to short names, and each case pairs an expression
 * with the string it must give. The cases run from reading and iterating, through lookups that
 * miss and attempts to overwrite items, to getters and methods called on the wrong kind of object.
 */
#include "renderer/frame/navigator.h"

#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// navigator.plugins and navigator.mimeTypes are objects of their IDL's
// interfaces: legacy platform objects whose items are their own indexed
// (enumerable) and named (not enumerable) properties, a page cannot
// replace, with item() and namedItem() converted and checked by the glue
// and each MIME type's enabledPlugin the plugin of the list.
TEST(NavigatorTest, ThePluginListsAreObjectsOfTheirInterfaces) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  // Stops the test here: without a started renderer and a committed document the cases would have
  // no navigator to ask.
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      std::string(kSurfacePrelude) +
      "const plugins = navigator.plugins, types = navigator.mimeTypes;";
  // join() writes null and undefined as nothing, which is how a missed lookup shows:
  // namedItem('Flash') leaves the last comma of "true,true,true,true," with nothing after it, and
  // item(99) and item(-1) give the two commas before "true". As an unsigned long, -1 wraps to
  // 4294967295, far past the five plugins, while the text '1' converts to index 1.
  const ExpressionCase kCases[] = {
      {"[plugins instanceof PluginArray, plugins === navigator.plugins,"
       " Object.prototype.toString.call(plugins), plugins.length].join()",
       "true,true,[object PluginArray],5"},
      {"Array.from(plugins).map(p => p.name).join('|')",
       "PDF Viewer|Redoze PDF Viewer|Durezevi PDF Viewer|Web PDF Viewer|Built-in PDF Viewer"},
      {"[...plugins].length", "5"},
      {"Object.keys(plugins).join()", "0,1,2,3,4"},
      {"[plugins[0] instanceof Plugin, plugins.item(0) === plugins[0],"
       " plugins.namedItem('Web PDF Viewer') === plugins[3], plugins['Web PDF Viewer'] === plugins[3],"
       " plugins.namedItem('Flash')].join()",
       "true,true,true,true,"},
      {"[plugins.item(99), plugins.item(-1), plugins.item('1') === plugins[1]].join()", ",,true"},
      {"run(() => plugins.item())", "throw:TypeError"},
      {"run(() => plugins.refresh())", "undefined"},
      {"(plugins[0] = null, delete plugins[1], plugins.item = 5,"
       " [plugins[0] instanceof Plugin, plugins[1] instanceof Plugin].join())",
       "true,true"},
      {"[plugins[0].length, plugins[0][0] instanceof MimeType, plugins[0][0].type,"
       " plugins[0][1].suffixes, plugins[0][0].enabledPlugin === plugins[0],"
       " plugins[0].namedItem('text/pdf') === plugins[0][1]].join()",
       "2,true,application/pdf,pdf,true,true"},
      {"[types instanceof MimeTypeArray, types.length, types['application/pdf'] === types[0],"
       " types.namedItem('text/pdf').enabledPlugin === plugins[0]].join()",
       "true,10,true,true"},
      {"run(() => Object.getOwnPropertyDescriptor(PluginArray.prototype, 'length').get.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => PluginArray.prototype.item.call(types, 0))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Object.getOwnPropertyDescriptor(MimeType.prototype, 'enabledPlugin').get"
       ".call(plugins[0]))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => new PluginArray())", "throw:TypeError:Illegal constructor"},
      {"[PluginArray.prototype.item.length, PluginArray.prototype.namedItem.length,"
       " Object.getOwnPropertyDescriptor(Plugin.prototype, 'name').enumerable].join()",
       "1,1,true"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
