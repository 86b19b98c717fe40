// Elements the parser makes after their definition are custom elements by
// the time the next script runs: constructed and :defined, as in jsdom, and
// connected.

#include <string>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kNoParsingHelpers[] = "";

class CustomElementParsingTest : public JsdomRowsTest<kNoParsingHelpers> {};

TEST_F(CustomElementParsingTest, AnElementParsedAfterItsDefinitionIsUpgradedBeforeTheNextScript) {
  ExpectRowsAsJsdomHasThem(
      {"typeof document.getElementById('a').rate",
       "document.getElementById('a') instanceof XRate",
       "document.getElementById('a').matches(':defined')",
       "document.getElementById('inner').parentNode.localName + ':' + typeof document.getElementById('inner').rate",
       "document.getElementById('undefined-yet').matches(':defined')"},
      R"(<script>
        window.calls = [];
        class XRate extends HTMLElement {
          constructor() { super(); calls.push('construct'); }
          rate() { return 'rated'; }
          connectedCallback() { this.dataset.connected = 'yes'; calls.push('connected:' + this.id); }
        }
        customElements.define('x-rate', XRate);
      </script>
      <x-rate id="a"></x-rate><div><x-rate id="inner"></x-rate></div><x-later id="undefined-yet"></x-later>
      <script>calls.push('second script');</script>)");
  // Each is connected as the parser inserts it, before the next script
  // runs, as the custom element reactions of an insertion run. (jsdom's
  // parser inserts without running them: it gives "construct construct
  // second script" here, and no connected callback until a later change.)
  EXPECT_EQ(site_.EvaluateString("window.calls.join(' ')"),
            "construct connected:a construct connected:inner second script");
}

}  // namespace
}  // namespace content
