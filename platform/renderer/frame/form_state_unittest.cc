// A form's controls show again what the user left in them when the tab
// goes back to their page: the page, loaded again for its history entry,
// has its values, checkedness and selectedness once parsed, except a
// password's and what autocomplete=off keeps out, and a form-associated
// custom element gets its state back through formStateRestoreCallback. Through a real tab and
// its history, on pages of a loopback server.
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/form_controls.h"
#include "renderer/dom/html_parser.h"
#include "renderer/frame/form_state.h"
#include "renderer/test/loopback_tab_test.h"

namespace content {
namespace {

// The form's page sets its controls (as the user would) on its first
// visit, marks the entry and leaves for /other, which goes back; on its
// second it reports its controls as its script saw them while parsing and
// at DOMContentLoaded.
constexpr char kFormPage[] = R"(<!doctype html>
<script>
addEventListener('error', e => fetch('/report?' + encodeURIComponent('error: ' + e.message)));
customElements.define('x-rating', class extends HTMLElement {
  static formAssociated = true;
  constructor() { super(); this.internals = this.attachInternals(); }
  rate(stars) { this.internals.setFormValue(String(stars), 'rated ' + stars); }
  formStateRestoreCallback(state, mode) { (window.restored = window.restored || []).push(state + ' ' + mode); }
});
</script>
<form>
<x-rating id=rating name=stars></x-rating>
<input id=text name=t value=default>
<input id=secret type=password name=p>
<input id=off name=o autocomplete=off>
<input id=check type=checkbox name=c>
<input type=radio name=r value=a checked><input id=radio type=radio name=r value=b>
<select id=one name=s><option>x<option>y<option>z</select>
<select id=many name=m multiple><option>1<option>2<option>3</select>
<textarea id=area name=a>default text</textarea>
<input id=untouched name=u value=as-marked>
<input id=number type=number name=n>
</form>
<form autocomplete=off><input id=inoff name=x></form>
<script>
const $ = id => document.getElementById(id);
const values = () => [$('text').value, $('secret').value, $('off').value, $('check').checked,
  $('radio').checked, $('one').selectedIndex, Array.from($('many').selectedOptions, o => o.text).join('+'),
  JSON.stringify($('area').value), $('untouched').value, $('number').value, $('inoff').value,
  (window.restored || []).join()].join('|');
if (!history.state) {
  $('text').value = 'typed'; $('secret').value = 'hunter2'; $('off').value = 'one-time';
  $('check').checked = true; $('radio').checked = true; $('one').selectedIndex = 2;
  $('many').options[0].selected = true; $('many').options[2].selected = true;
  $('area').value = 'many\nlines'; $('number').value = '42'; $('inoff').value = 'code';
  history.replaceState({visited: true}, '');
  addEventListener('load', () => setTimeout(() => { $('rating').rate(4); location.href = '/other'; }, 0));
} else {
  const whileParsing = values();
  addEventListener('DOMContentLoaded', () =>
      fetch('/report?' + encodeURIComponent(whileParsing + ' / ' + values())));
}
</script>)";

class FormStateTest : public LoopbackTabTest {
 protected:
  FormStateTest() {
    server_.RegisterRequestHandler(base::BindRepeating(&FormStateTest::Serve, base::Unretained(this)));
  }

  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    report_.Take(request);
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    response->set_content(request.relative_url == "/other"
                              ? "<!doctype html><script>history.back();</script>"
                              : kFormPage);
    return response;
  }
};

TEST_F(FormStateTest, GoingBackShowsWhatTheUserLeftInTheForm) {
  EXPECT_EQ(OpenAndWaitForReport("/form"),
            "default|||false|false|0||\"default text\"|as-marked||| / "
            "typed|||true|true|2|1+3|\"many\\nlines\"|as-marked|42||rated 4 restore");
}

// The state comes back through the browser: whatever its bytes, a restore
// gives only what fits the controls it names, and bytes that are no state
// restore nothing.
TEST(FormStateBytesTest, OnlyWhatFitsTheControlsIsRestored) {
  const struct {
    const char* name;
    std::string state;
    int restored;
    const char* value;  // the text field's value after
    bool checked;       // the check box's
  } kCases[] = {
      {"its own state", R"([["v","input|text|t",0,"back"],["c","input|checkbox|c",0,true]])", 2,
       "back", true},
      {"not JSON", "[[\"v\",", 0, "markup", false},
      {"not a list", R"({"v": 1})", 0, "markup", false},
      {"records of the wrong shape", R"([1, [], ["v"], ["v","input|text|t","0","x"], ["v",1,0,"x"]])", 0,
       "markup", false},
      {"a value of the wrong kind", R"([["v","input|text|t",0,5],["c","input|checkbox|c",0,"yes"]])", 0,
       "markup", false},
      {"a kind its control does not take", R"([["c","input|text|t",0,true],["v","input|checkbox|c",0,"x"]])",
       0, "markup", false},
      {"a control that is not there", R"([["v","input|text|t",7,"x"],["v","input|text|zz",0,"x"]])", 0,
       "markup", false},
      {"options that are not there", R"([["s","select||s",0,[-1, 9, "a", 2.5]]])", 1, "markup", false},
      {"a password named", R"([["v","input|password|p",0,"stolen"]])", 0, "markup", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    scoped_refptr<dom::Document> document = dom::ParseHtmlDocument(
        "<input id=t name=t value=markup><input id=c type=checkbox name=c>"
        "<input type=password name=p><select name=s><option>a<option>b</select>",
        "https://site.test/");
    const std::vector<uint8_t> bytes(c.state.begin(), c.state.end());
    EXPECT_EQ(RestoreFormState(*document, bytes).restored, c.restored);
    dom::Element* text = document->GetElementById("t");
    ASSERT_TRUE(text);
    EXPECT_EQ(dom::ControlValue(*text), c.value);
    EXPECT_EQ(dom::Checkedness(*document->GetElementById("c")), c.checked);
  }
}

// What a document saves, it restores in a document of the same markup.
TEST(FormStateBytesTest, ASavedStateRestoresInTheSamePage) {
  constexpr char kMarkup[] =
      "<input id=t name=t><input id=c type=checkbox name=c><textarea id=a></textarea>"
      "<input id=p type=password name=p><input id=o name=o autocomplete=off>";
  scoped_refptr<dom::Document> first = dom::ParseHtmlDocument(kMarkup, "https://site.test/");
  EXPECT_TRUE(SaveFormState(*first).empty()) << "nothing changed, nothing kept";
  first->GetElementById("t")->set_dirty_value("typed");
  dom::SetCheckedness(*first->GetElementById("c"), true);
  first->GetElementById("a")->set_dirty_value("text\narea");
  first->GetElementById("p")->set_dirty_value("secret");
  first->GetElementById("o")->set_dirty_value("code");
  const std::vector<uint8_t> state = SaveFormState(*first);
  EXPECT_EQ(std::string(state.begin(), state.end()).find("secret"), std::string::npos);
  EXPECT_EQ(std::string(state.begin(), state.end()).find("code"), std::string::npos);
  scoped_refptr<dom::Document> again = dom::ParseHtmlDocument(kMarkup, "https://site.test/");
  EXPECT_EQ(RestoreFormState(*again, state).restored, 3);
  EXPECT_EQ(dom::ControlValue(*again->GetElementById("t")), "typed");
  EXPECT_TRUE(dom::Checkedness(*again->GetElementById("c")));
  EXPECT_EQ(dom::ControlValue(*again->GetElementById("a")), "text\narea");
  EXPECT_EQ(dom::ControlValue(*again->GetElementById("p")), "");
}

}  // namespace
}  // namespace content
