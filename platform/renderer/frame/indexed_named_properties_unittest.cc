// Indexed and named properties as pages read them (form serialisers,
// validation libraries, select widgets): a form's controls by index and
// name, a select's and its options' indices and indexed setter, an inline
// style's declared longhands, the window's child frames. In a page through
// the frame's real objects; each table's rows run in jsdom and in our
// renderer and must agree, except where jsdom has no such thing (a form's
// own indices and names) or is plainly wrong (a style's indices are its
// shorthands there), where the value is written here with the reason.
#include <string>
#include <vector>

#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kPropertyHelpers[] = R"(
const $ = id => document.getElementById(id);
function kind(f) { try { f(); return 'ok'; } catch (e) { return e.name; } }
function flags(o, key) {
  const d = Object.getOwnPropertyDescriptor(o, key);
  return d ? [typeof d.value, d.writable, d.enumerable, d.configurable].join() : 'none';
}
// The names for-in gives that are not the prototype chain's.
function ownForIn(o) {
  const names = [];
  for (const name in o) {
    if (Object.prototype.hasOwnProperty.call(o, name)) names.push(name);
  }
  return names.join();
}
function freshSelect() {
  const s = document.createElement('select');
  s.innerHTML = '<option>x<option value=yv id=yo>y<optgroup><option>z</optgroup>';
  return s;
}
)";

constexpr char kSelectBody[] =
    "<select id=s name=pick><option>x</option><option value=yv id=yo name=yn>y</option>"
    "<optgroup label=g><option value=zv>z</option></optgroup></select>";

class IndexedNamedPropertiesTest : public JsdomRowsTest<kPropertyHelpers> {};

// A select's options are its own indices and its options collection's,
// live; the index set puts an option there (padding with empty options,
// replacing, or removing for null), length set adds or removes options,
// and a value that is not an option is a TypeError.
TEST_F(IndexedNamedPropertiesTest, SelectIndicesAreItsOptionsAndCanBeSet) {
  ExpectRowsAsJsdomHasThem({
      "[$('s').length, $('s')[0].text, $('s')[1].value, $('s')[2].value, $('s')[3],"
      " $('s')[0] === $('s').options[0]].join()",
      "[Object.keys($('s')).join(), ownForIn($('s')), Object.getOwnPropertyNames($('s')).join()]"
      ".join('|')",
      "['0' in $('s'), 3 in $('s'), 'yo' in $('s'), 'yo' in $('s').options, flags($('s'), 0),"
      " flags($('s').options, 1)].join('|')",
      "[$('s').namedItem('yo').text, $('s').options.namedItem('yn').text, $('s').options.yo.text,"
      " $('s').namedItem('zz')].join()",
      "(() => { const s = freshSelect(); s[1] = new Option('n', 'nv');"
      "  return s.length + ':' + [...s.options].map(o => o.value).join(); })()",
      "(() => { const s = freshSelect(); s[5] = new Option('w', 'wv');"
      "  return s.length + ':' + s.innerHTML; })()",
      "(() => { const s = freshSelect(); s.options[1] = null;"
      "  return s.length + ':' + [...s.options].map(o => o.text).join(); })()",
      "(() => { const s = freshSelect(); s.options[3] = new Option('e');"
      "  return s.length + ':' + s.lastChild.outerHTML; })()",
      "(() => { const s = freshSelect(); s.options[0] = s.options[2];"
      "  return s.length + ':' + [...s.options].map(o => o.text).join(); })()",
      "(() => { const s = freshSelect(); s[9] = null; return s.length; })()",
      "(() => { const s = document.createElement('select'); s.innerHTML = '<option>a<option>b';"
      "  s.length = 5; const grown = s.innerHTML; s.length = 1;"
      "  return grown + '|' + s.innerHTML + '|' + s[0].text; })()",
      "(() => { const s = freshSelect(); return [kind(() => { s[0] = 5; }),"
      "  kind(() => { s.options[0] = {}; }), kind(() => { s[0] = document.createElement('p'); }),"
      "  s.length].join(); })()",
      "(() => { const s = freshSelect(); s.foo = 1; s[0].selected = true;"
      "  return [s.foo, delete s[0], s.length, delete s[7]].join(); })()",
      "(() => { 'use strict'; const s = freshSelect();"
      "  return [kind(() => { delete s[0]; }), kind(() => { delete s.options[0]; })].join(); })()",
      "(() => { const s = freshSelect(); s.appendChild(new Option('late'));"
      "  return s.length + ':' + s[3].text + ':' + s.options[3].text; })()",
      "(() => { const s = freshSelect(); s.options.add(new Option('a'), 0); s.options.remove(1);"
      "  return [...s.options].map(o => o.text).join(); })()",
  }, kSelectBody);
}

// The window's child frames are its indices and frames' (the same
// object), a named iframe its WindowProxy under its name, an iframe
// known only by id the element; the indices follow the tree.
TEST_F(IndexedNamedPropertiesTest, WindowIndicesAndNamesAreItsChildFrames) {
  site_.MakeOwnChildFrames();
  ExpectRowsAsJsdomHasThem({
      "[window.length, frames.length, frames === window, window[0] === frames[0],"
      " window[0] === $('a').contentWindow, window[1] === $('b').contentWindow, window[2]].join()",
      "[typeof window.named, window.named === $('a').contentWindow,"
      " String(window.onlyId), window.onlyId === $('b')].join()",
      "['0' in window, '3' in window, 'named' in window, 'onlyId' in window].join('|')",
      "(() => { const f = document.createElement('iframe'); document.body.appendChild(f);"
      "  const grown = [window.length, window[2] === f.contentWindow].join(); f.remove();"
      "  return grown + '|' + window.length + '|' + window[2]; })()",
      "(() => { $('a').remove(); return [window.length, window[0] === $('b').contentWindow,"
      "  typeof window.named].join(); })()",
  }, "<iframe id=a name=named srcdoc='<p>a'></iframe><iframe id=b name=''></iframe>"
     "<iframe id=onlyId></iframe>");
}

// The indices are the window's own properties, listed first in its keys
// and its for-in, and found again when the frames change (one put before
// the others after the indices were read takes index 0).
TEST_F(IndexedNamedPropertiesTest, WindowIndicesAreItsOwnProperties) {
  site_.MakeOwnChildFrames();
  ExpectRowsAsJsdomHasThem({
      "[Object.keys(window).slice(0, 3).join(), Object.getOwnPropertyNames(window).slice(0, 3).join(),"
      " ownForIn(window).split(',').slice(0, 3).join(), Object.prototype.hasOwnProperty.call(window, 1),"
      " Object.prototype.hasOwnProperty.call(window, 3), Reflect.ownKeys(window).includes('3')].join('|')",
      "(() => { const first = window[0]; const f = document.createElement('iframe');"
      "  document.body.prepend(f); return [window[0] === f.contentWindow, window[1] === first,"
      "  window.length, Object.keys(window).slice(0, 4).join(), window[3] === $('onlyId').contentWindow]"
      "  .join('|'); })()",
      "(() => { $('b').remove(); return [Object.keys(window).filter(k => /^[0-9]+$/.test(k)).join(),"
      "  window[1] === $('onlyId').contentWindow, 2 in window, window[2]].join('|'); })()",
  }, "<iframe id=a srcdoc='<p>a'></iframe><iframe id=b></iframe><iframe id=onlyId></iframe>");
}

// An index's own property is as HTML's WindowProxy describes it: data,
// read-only, enumerable and configurable, and a page can neither delete it
// nor set it while its frame is there (jsdom's are accessors, so this is
// written here). Once its frame goes, so does the property.
class WindowIndicesTest : public SitePageTest {
 protected:
  void SetUp() override {
    site_.MakeOwnChildFrames();
    SitePageTest::SetUp();
  }
  std::string PageMarkup() const override {
    return "<!DOCTYPE html><body><iframe id=a srcdoc='<p>a'></iframe><iframe id=b></iframe>"
           "</body>";
  }
};

TEST_F(WindowIndicesTest, AnIndexIsAReadOnlyDataPropertyThatStays) {
  const std::string prelude = kPropertyHelpers;
  const ExpressionCase kCases[] = {
      {"[flags(window, 0), flags(window, 1), flags(window, 2)].join('|')",
       "object,false,true,true|object,false,true,true|none"},
      {"(() => { 'use strict'; return [kind(() => { delete window[0]; }),"
       "  kind(() => { window[1] = 5; }), window[0] === $('a').contentWindow,"
       "  window[1] === $('b').contentWindow].join(); })()",
       "TypeError,TypeError,true,true"},
      {"[delete window[0], (window[0] = 7, window[0] === $('a').contentWindow), delete window[5]]"
       ".join()",
       "false,true,true"},
      {"(() => { const w = window[1]; $('b').remove(); return [flags(window, 1), window[1], 1 in window,"
       "  delete window[1], window.length, Object.keys(window).indexOf('1'), w === window[1]].join('|'); })()",
       "none||false|true|1|-1|false"},
      // A page's own index past the frames is its own to keep and delete.
      {"(window[4] = 'mine', [window[4], delete window[4], window[4]].join('|'))", "mine|true|"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

// A child frame's new document is a new window: its index names that one
// once it has come (its container's tree did not change).
TEST_F(WindowIndicesTest, AFramesNewDocumentIsItsIndexsWindow) {
  ASSERT_EQ(site_.EvaluateString("window.before = window[1]; 'kept'"), "kept");
  ASSERT_TRUE(site_.CommitChildDocument(1, "<p>second"));
  std::string changed;
  for (int i = 0; i < 200 && changed != "true"; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(10));
    changed = site_.EvaluateString(
        "String(document.getElementById('b').contentWindow !== window.before)");
  }
  ASSERT_EQ(changed, "true");
  EXPECT_EQ(site_.EvaluateString("String([window[1] === document.getElementById('b').contentWindow,"
                                 " window[1] !== window.before, window[1].document.body.textContent]"
                                 ".join())"),
            "true,true,second");
}

// A style's declared properties are its own indices, live and read-only,
// in the order declared, as its length and item() give them (longhands
// only here: jsdom lists a shorthand under its own name).
TEST_F(IndexedNamedPropertiesTest, StyleIndicesAreItsDeclaredProperties) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const st = $('d').style; return [st.length, st[0], st[1], st[2], st[3],"
      "  st[0] === st.item(0), Object.keys(st).join(), 1 in st, 3 in st, ownForIn(st)].join('|');"
      "})()",
      "(() => { const st = $('d').style; st.setProperty('opacity', '0.5');"
      "  const grown = st.length + st[3]; st.removeProperty('color');"
      "  return [grown, st.length, st[0], st[2], st[3]].join(); })()",
      "(() => { const st = $('d').style; st.own = 1; return Object.keys(st).join(); })()",
      "(() => { const st = document.createElement('p').style; return [st.length, st[0],"
      "  Object.keys(st).length].join(); })()",
  }, "<div id=d style='color: red; margin-top: 1px; --x: 1'></div>");
}

// A shorthand stands in a style's indices for the longhands it sets, in
// the order its definition gives them, as browsers list them (jsdom lists
// the shorthand itself, so these are written here).
class StyleLonghandsTest : public SitePageTest {
 protected:
  std::string PageMarkup() const override {
    return "<!DOCTYPE html><body><div id=d style='margin: 1px 2px; color: red'></div></body>";
  }
};

TEST_F(StyleLonghandsTest, ShorthandsAreListedAsTheirLonghands) {
  const std::string prelude = std::string(kPropertyHelpers) +
                              "const names = css => { const st = document.createElement('p').style;"
                              "  st.cssText = css; return [...Array(st.length).keys()]"
                              "    .map(i => st[i]).join(); };";
  const ExpressionCase kCases[] = {
      {"[...Array($('d').style.length).keys()].map(i => $('d').style[i]).join()",
       "margin-top,margin-right,margin-bottom,margin-left,color"},
      {"[$('d').style.length, $('d').style.item(4), Object.keys($('d').style).length].join()",
       "5,color,5"},
      {"names('padding: 1px; inset: 0')",
       "padding-top,padding-right,padding-bottom,padding-left,top,right,bottom,left"},
      {"names('border-top: 2px solid red; border-style: solid')",
       "border-top-width,border-top-color,border-top-style,border-right-style,"
       "border-bottom-style,border-left-style"},
      {"names('border: 1px solid red')",
       "border-top-width,border-right-width,border-bottom-width,border-left-width,"
       "border-top-style,border-right-style,border-bottom-style,border-left-style,"
       "border-top-color,border-right-color,border-bottom-color,border-left-color"},
      {"names('gap: 1px; flex: 1; overflow: hidden; border-radius: 2px')",
       "row-gap,column-gap,flex-grow,flex-shrink,flex-basis,overflow-x,overflow-y,"
       "border-top-left-radius,border-top-right-radius,border-bottom-right-radius,"
       "border-bottom-left-radius"},
      // A longhand declared again (through a shorthand) is listed once,
      // where it was declared last.
      {"(() => { const p = document.createElement('p');"
       "  p.setAttribute('style', 'margin-left: 1px; color: red; margin: 2px; color: blue');"
       "  return [...Array(p.style.length).keys()].map(i => p.style[i]).join(); })()",
       "margin-top,margin-right,margin-bottom,margin-left,color"},
      {"(() => { const st = $('d').style; st.margin = '3px'; st.marginTop = '1px';"
       "  return [st.length, st[0], st.getPropertyValue(st[0]), st.cssText].join('|'); })()",
       "5|margin-top|1px|margin: 1px 3px 3px; color: red;"},
      // The indices are read-only and cannot be deleted while they stand
      // (jsdom's are plain properties a page can overwrite).
      {"(() => { 'use strict'; const st = $('d').style; return [kind(() => { st[0] = 'x'; }),"
       "  kind(() => { delete st[0]; }), st[0], kind(() => { delete st[9]; })].join(); })()",
       "TypeError,TypeError,margin-top,ok"},
      {"(() => { const st = $('d').style; st[0] = 'x'; return [delete st[0], st[0]].join(); })()",
       "false,margin-top"},
      // Its members refuse any other object as `this`.
      {"[document.body.classList, new Proxy($('d').style, {}), Object.create($('d').style), $('d')]"
       ".map(other => kind(() => Object.getOwnPropertyDescriptor(CSSStyleDeclaration.prototype,"
       "  'length').get.call(other))).join()",
       "TypeError,TypeError,TypeError,TypeError"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

// Where jsdom is plainly wrong about a select, the HTML standard's values,
// written here: an options collection's names are not enumerable (jsdom
// lists them, and a "null" for an option of neither id nor name), and a
// shorter length removes an optgroup's options too (jsdom throws
// NotFoundError, removing them from the select as if its children).
class SelectOptionsTest : public SitePageTest {
 protected:
  std::string PageMarkup() const override {
    return std::string("<!DOCTYPE html><body>") + kSelectBody + "</body>";
  }
};

TEST_F(SelectOptionsTest, NamesAreUnenumerableAndLengthReachesIntoGroups) {
  const std::string prelude = std::string(kPropertyHelpers) + "const s = $('s');";
  const ExpressionCase kCases[] = {
      {"[Object.keys(s.options).join(), Object.getOwnPropertyNames(s.options).join()].join('|')",
       "0,1,2|0,1,2,yo,yn"},
      {"(() => { const f = freshSelect(); f.length = 1; const one = f.innerHTML; f.length = 3;"
       "  return one + '|' + f.innerHTML + '|' + f.options.length; })()",
       "<option>x</option><optgroup></optgroup>|<option>x</option><optgroup></optgroup>"
       "<option></option><option></option>|3"},
      {"(() => { const f = freshSelect(); f.options.length = 0; return f.length + f.innerHTML; })()",
       "0<optgroup></optgroup>"},
      // Past the bound nothing is made (a page cannot fill the tree).
      {"(() => { const f = freshSelect(); f[1e9] = new Option('far'); f.options[2e5] = new Option();"
       "  f.length = 4e9; return f.length; })()",
       "3"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

// A form's own properties: jsdom has none of them (its forms answer only
// through `elements`), so the values are the HTML standard's, written
// here: the listed controls (not images, inputs of type image, nor
// controls of another form) by index, enumerable; by id or name a control
// (or a live RadioNodeList for several), not enumerable, shadowing the
// prototype's names; both read-only, and the page's own names otherwise.
class FormOwnPropertiesTest : public SitePageTest {
 protected:
  std::string PageMarkup() const override {
    return "<!DOCTYPE html><body><form id=f>"
           "<input name=m value=1><input id=q value=2><input type=image name=im>"
           "<input type=radio name=r value=a><input type=radio name=r value=b checked>"
           "<fieldset name=fs></fieldset><img name=pic><button name=action>b</button>"
           "<input name=submit></form><input form=f name=outside>"
           "<form id=g><input name=m></form></body>";
  }
};

TEST_F(FormOwnPropertiesTest, ControlsAreTheFormsIndicesAndNames) {
  const std::string prelude = std::string(kPropertyHelpers) + "const f = $('f');";
  const ExpressionCase kCases[] = {
      {"[f.length, f[0].name, f[1].id, f[2].value, f[5].name, f[7].name, f[8]].join()",
       "8,m,q,a,action,outside,"},
      {"[f.m === f[0], f.q === f[1], f['fs'] === f[4], f.outside === f[7], f.im,"
       " f.pic === document.images[0]].join()",
       "true,true,true,true,,true"},
      {"[f.r instanceof RadioNodeList, f.r.length, f.r.value, f.elements.r.length,"
       " f.r[1] === f[3]].join()",
       "true,2,b,2,true"},
      {"(f.r.value = 'a', [f[2].checked, f[3].checked, f.r.value].join())", "true,false,a"},
      // A shared name's list is the same object at each read, by the
      // form's name or its elements' (jsdom makes a new one each time), and
      // stays live.
      {"[f.r === f.r, f.elements.r === f.elements.r, f.elements.namedItem('r') === f.elements.r,"
       " f.r === f.elements.r, $('g').elements.m === f.elements.m].join()",
       "true,true,true,true,false"},
      {"(() => { const r = f.elements.r, i = document.createElement('input'); i.type = 'radio';"
       "  i.name = 'r'; r.mark = 1; f.appendChild(i); const grown = [r.length, f.r === r, f.r.mark];"
       "  i.remove(); return grown.join() + '|' + [r.length, f.elements.r === r].join(); })()",
       "3,true,1|2,true"},
      {"[f.action === f[5], f.submit === f[6], typeof HTMLFormElement.prototype.submit].join()",
       "true,true,function"},
      {"Object.keys(f).join()", "0,1,2,3,4,5,6,7"},
      // The engine's for-in goes on to a prototype's enumerable names
      // that a proxy's own, unenumerable names hide (action and submit
      // here), where an ordinary object's would not.
      {"ownForIn(f)", "0,1,2,3,4,5,6,7,action,submit"},
      {"ownForIn($('g'))", "0"},
      {"Object.getOwnPropertyNames(f).join()",
       "0,1,2,3,4,5,6,7,m,q,r,fs,pic,action,submit,outside"},
      {"['m' in f, 0 in f, '9' in f, 'pic' in f, 'im' in f, f.hasOwnProperty('q'),"
       " Object.prototype.hasOwnProperty.call(f, 1)].join()",
       "true,true,false,true,false,true,true"},
      {"[flags(f, 0), flags(f, 'm'), flags(f, 'zz')].join('|')",
       "object,false,true,true|object,false,false,true|none"},
      {"(f[0] = 5, f.m = 6, [f[0] === f.elements[0], f.m === f.elements.m].join())",
       "true,true"},
      {"(() => { 'use strict'; return [kind(() => { f[1] = 1; }), kind(() => { f.q = 1; }),"
       "  kind(() => { delete f[1]; }), kind(() => { delete f.q; })].join(); })()",
       "TypeError,TypeError,TypeError,TypeError"},
      {"[delete f[0], delete f.m, f.length, delete f[20], delete f.zz].join()",
       "false,false,8,true,true"},
      {"(f.zz = 3, f[30] = 4, [f.zz, f[30], Object.keys(f).length, delete f.zz, 'zz' in f]"
       ".join())",
       "3,,9,true,false"},
      {"kind(() => Object.defineProperty(f, 0, {value: 1}))", "TypeError"},
      {"(() => { const i = document.createElement('input'); i.name = 'late'; f.appendChild(i);"
       "  const grown = [f.length, f.late === i, f[7] === i].join(); i.remove();"
       "  return grown + '|' + f.length + ':' + f.late; })()",
       "9,true,true|8:undefined"},
      {"(() => { const i = document.createElement('input'); i.name = 'cls'; f.cls = 'own';"
       "  f.appendChild(i); const named = f.cls === i; i.remove();"
       "  return named + ':' + f.cls; })()",
       "true:own"},
      {"[$('g').m === $('g')[0], $('g').length, $('g').outside].join()", "true,1,"},
      {"Object.prototype.toString.call(f) + (f instanceof HTMLFormElement)",
       "[object HTMLFormElement]true"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

// A form's members still check their `this` and reach the form, its
// events and its data through its wrapper.
TEST_F(FormOwnPropertiesTest, TheFormIsStillTheElement) {
  const std::string prelude = std::string(kPropertyHelpers) + "const f = $('f');";
  const ExpressionCase kCases[] = {
      {"[f.elements.length, f.tagName, f.parentNode === document.body,"
       " document.forms[0] === f, f.m.form === f, f.contains(f.q)].join()",
       "8,FORM,true,true,true,true"},
      {"(() => { let seen = 0; f.addEventListener('submit', e => { seen++;"
       "  e.preventDefault(); }); f.requestSubmit(); f.onreset = () => seen += 10; f.reset();"
       "  return seen; })()",
       "11"},
      {"[Object.create(f), new Proxy(f, {}), f.elements, f.r, document.createElement('div').style]"
       ".map(other => kind(() => Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'title')"
       "    .get.call(other))).join()",
       "TypeError,TypeError,TypeError,TypeError,TypeError"},
      {"[...new FormData(f).keys()].join()", "m,r,submit,outside"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

}  // namespace
}  // namespace content
