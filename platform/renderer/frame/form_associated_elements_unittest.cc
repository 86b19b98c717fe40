// A form-associated custom element's value reaches the browser with its
// form's submission: a string under its name, a FormData's entries as they
// are (a File among them as a file part), nothing while it is disabled.

#include <string>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kNoHelpers[] = "";

class FormAssociatedElementsTest : public JsdomRowsTest<kNoHelpers> {};

TEST_F(FormAssociatedElementsTest, TheirValuesAreSubmittedWithTheirForm) {
  ASSERT_TRUE(site_.Commit(R"(<!DOCTYPE html><body>
      <form id="f" method="post" action="/next"><x-rating name="rating"></x-rating>
      <x-rating id="files" name="ignored"></x-rating><x-rating id="off" name="off" disabled></x-rating>
      <input name="plain" value="p"></form>
      <script>
        customElements.define('x-rating', class extends HTMLElement {
          static formAssociated = true;
          constructor() { super(); this.internals = this.attachInternals(); }
        });
        const [rating, files, off] = document.querySelectorAll('x-rating');
        rating.internals.setFormValue('4');
        off.internals.setFormValue('never');
        const data = new FormData();
        data.append('a', '1');
        data.append('b', new File(['xyz'], 'x.txt', {type: 'text/plain'}));
        files.internals.setFormValue(data);
      </script></body>)"));
  site_.EvaluateString(
      "(() => { const f = document.getElementById('f'); f.submit();"
      "  f.enctype = 'multipart/form-data'; f.submit(); return ''; })()");
  for (int i = 0; i < 20 && site_.browser().submissions.size() < 2; ++i) {
    site_.EvaluateString("''");
  }
  const auto& submissions = site_.browser().submissions;
  ASSERT_EQ(submissions.size(), 2u);
  // A urlencoded body carries a file's name.
  EXPECT_EQ(submissions[0]->body, "rating=4&a=1&b=x.txt&plain=p");
  const std::string& multipart = submissions[1]->body;
  EXPECT_NE(multipart.find("name=\"rating\"\r\n\r\n4\r\n"), std::string::npos) << multipart;
  EXPECT_NE(multipart.find("name=\"a\"\r\n\r\n1\r\n"), std::string::npos) << multipart;
  EXPECT_NE(multipart.find("name=\"b\"; filename=\"x.txt\"\r\nContent-Type: text/plain\r\n"),
            std::string::npos)
      << multipart;
  EXPECT_EQ(multipart.find("never"), std::string::npos) << multipart;
  EXPECT_EQ(multipart.find("ignored"), std::string::npos) << multipart;
}

}  // namespace
}  // namespace content
