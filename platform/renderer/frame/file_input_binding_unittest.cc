#include "renderer/frame/file_input_binding.h"

#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// A file input's members and FileList are their IDL's glue: `this` and the
// set value are checked before the script runs, the value is the DOM's
// (a file input's is only ever emptied), and nothing opens a chooser
// without the user's act. (What a pick gives the page is checked with a
// real chooser in frame_file_chooser_host_unittest.cc.)
TEST(FileInputBindingTest, TheInputsFileMembersAreCheckedByTheirGlue) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><input type=file id=a><input type=FILE id=b>"
                          "<input id=t value=typed>"));
  const std::string prelude =
      std::string(kSurfacePrelude) +
      "const a = document.getElementById('a'), b = document.getElementById('b'),"
      "      t = document.getElementById('t');";
  const ExpressionCase kCases[] = {
      {"shape(HTMLInputElement.prototype, 'files')", "function,function,undefined,true,true,"},
      {"shape(HTMLInputElement.prototype, 'showPicker')",
       "undefined,undefined,function,true,true,true"},
      {"HTMLInputElement.prototype.showPicker.length", "0"},
      {"[shape(FileList.prototype, 'length'), FileList.prototype.item.length].join()",
       "function,undefined,undefined,true,true,,1"},
      {"Object.prototype.toString.call(a.files)", "[object FileList]"},
      {"[a.files instanceof FileList, a.files === a.files, a.files.length, a.files.item(0),"
       " a.files.item('x'), [...a.files].length].join()",
       "true,true,0,,,0"},
      {"run(() => new FileList())", "throw:TypeError:Illegal constructor"},
      {"run(() => FileList.prototype.item.call({}, 0))", "throw:TypeError:Illegal invocation"},
      {"run(() => FileList.prototype.item.call(a.files))", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'files').get"
       ".call(document.body))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => HTMLInputElement.prototype.showPicker.call(document))",
       "throw:TypeError:Illegal invocation"},
      {"t.files", "null"},
      {"run(() => { a.files = {length: 0}; })", "throw:TypeError"},
      {"run(() => { a.files = 'list'; })", "throw:TypeError"},
      {"(() => { const before = a.files; a.files = null; return a.files === before; })()",
       "true"},
      {"(() => { const list = b.files; a.files = list; return a.files === list; })()", "true"},
      {"(t.files = b.files, t.files)", "null"},
      {"[a.value, t.value].join()", ",typed"},
      {"run(() => { a.value = 'C:\\\\secret.txt'; })", "throw:InvalidStateError"},
      {"run(() => { a.value = ''; return a.value; })", ""},
      {"run(() => a.showPicker())", "throw:NotAllowedError"},
      {"run(() => t.showPicker())", "throw:NotSupportedError"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
