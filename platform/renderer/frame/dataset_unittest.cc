// An element's dataset (idl/dataset.idl, implemented by dom.js) in a page,
// through the frame's real objects: the glue's check of `this`, the
// DOMStringMap it is, and its names as a legacy platform object's with a
// named getter, setter and deleter (what jsdom's answers, and the DOM
// standard's name rules).
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kPage[] =
    "<!DOCTYPE html><body><div id=box data-foo-bar=1 data-x=two data-to-string=mine></div>"
    "<svg><rect id=shape data-kind=square /></svg></body>";
const std::string kDatasetPrelude =
    std::string(kSurfacePrelude) +
    "const $ = id => document.getElementById(id);"
    "const box = $('box'), data = box.dataset;"
    "const getter = (o, name) => Object.getOwnPropertyDescriptor(o, name).get;"
    "const kind = f => { try { f(); return 'none'; } catch (e) { return e.name; } };";

class DatasetTest : public SitePageTest {
 protected:
  std::string PageMarkup() const override { return kPage; }
};

// The attribute is HTMLElement's and SVGElement's, each checking `this`
// (an element of the other kind is refused), and gives one DOMStringMap
// per element.
TEST_F(DatasetTest, TheAttributeChecksThisAndGivesOneMapPerElement) {
  const ExpressionCase kCases[] = {
      {"shape(HTMLElement.prototype, 'dataset')", "function,undefined,undefined,true,true,"},
      {"shape(SVGElement.prototype, 'dataset')", "function,undefined,undefined,true,true,"},
      {"run(() => getter(HTMLElement.prototype, 'dataset').call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(HTMLElement.prototype, 'dataset').call(document))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(HTMLElement.prototype, 'dataset').call($('shape')))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(SVGElement.prototype, 'dataset').call(box))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(SVGElement.prototype, 'dataset').call(document.createTextNode('x')))",
       "throw:TypeError:Illegal invocation"},
      {"[data === box.dataset, data instanceof DOMStringMap, $('shape').dataset.kind,"
       " Object.prototype.toString.call(data)].join()",
       "true,true,square,[object DOMStringMap]"},
      {"kind(() => new DOMStringMap())", "TypeError"},
  };
  ExpectEachExpression(site_, kDatasetPrelude, kCases);
}

// Names read, write and delete the data-* attributes (camel case to
// dashes), shadowing the prototype's names; a value is converted with
// ToString (a symbol is a TypeError), a name with '-' before a lower-case
// letter is a SyntaxError, and a symbol is an ordinary property.
TEST_F(DatasetTest, NamesAreTheDataAttributes) {
  const ExpressionCase kCases[] = {
      {"[data.fooBar, data.x, data.missing, 'x' in data, 'missing' in data].join()",
       "1,two,,true,false"},
      {"Object.keys(data).join()", "fooBar,x,toString"},
      {"JSON.stringify(data)", "{\"fooBar\":\"1\",\"x\":\"two\",\"toString\":\"mine\"}"},
      {"data.toString", "mine"},
      {"(data.newName = {toString() { return 'v'; }}, box.getAttribute('data-new-name'))", "v"},
      {"(data.count = 5, typeof data.count + ':' + data.count)", "string:5"},
      {"(delete data.x, box.hasAttribute('data-x') + ':' + ('x' in data))", "false:false"},
      {"(Object.defineProperty(data, 'made', {value: 7}), box.getAttribute('data-made'))", "7"},
      {"kind(() => Object.defineProperty(data, 'getter', {get() { return 1; }}))", "TypeError"},
      {"kind(() => { data['a-b'] = 1; })", "SyntaxError"},
      {"kind(() => { data.ok = Symbol(); })", "TypeError"},
      {"(() => { const s = Symbol('s'), before = box.getAttributeNames().length; data[s] = 3;"
       "  return [data[s], box.getAttributeNames().length - before,"
       "          Object.getOwnPropertySymbols(data).length].join(); })()",
       "3,0,1"},
      {"[typeof data.hasOwnProperty, data.hasOwnProperty('fooBar'),"
       " Object.getOwnPropertyDescriptor(data, 'fooBar').writable].join()",
       "function,true,true"},
      {"(box.setAttribute('data-late', 'l'), data.late)", "l"},
      {"kind(() => Object.preventExtensions(data))", "TypeError"},
  };
  ExpectEachExpression(site_, kDatasetPrelude, kCases);
}

}  // namespace
}  // namespace content
