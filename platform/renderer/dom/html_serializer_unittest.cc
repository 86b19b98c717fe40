/*
 * Checks the serializer's output against exact strings, both for the children alone and with the
 * node itself. One test parses small bodies, serialises them, then parses the result and
 * serialises it again. The other builds a very deep tree through DOM calls and puts it through
 * serialising, deep cloning and removal, where a recursive walk could run out of stack.
 */
#include "renderer/dom/html_serializer.h"

#include <string>

#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_parser.h"

namespace dom {
namespace {

// Each body written by hand as HTML5 serialises it (what a browser's
// document.body.innerHTML gives for the same markup).
TEST(HtmlSerializerTest, BodiesSerialiseAsBrowsersWriteThem) {
  // `body` and `inner` differ where the parser or the escaping normalises: id=x gains quotes, a
  // raw U+00A0 becomes &nbsp;, and an unclosed li gets its end tag.
  struct Case {
    const char* body;
    const char* inner;
  } cases[] = {
      {"<p class=\"a\" id=x>one &amp; two</p>", "<p class=\"a\" id=\"x\">one &amp; two</p>"},
      {"<div title='say \"hi\" &amp; bye'></div>",
       "<div title=\"say &quot;hi&quot; &amp; bye\"></div>"},
      {"a &lt;b&gt; c", "a &lt;b&gt; c"},
      {"<br><img src=x><hr>", "<br><img src=\"x\"><hr>"},
      {"<!-- note -->", "<!-- note -->"},
      {"<script>if (a < b && c > d) {}</script>", "<script>if (a < b && c > d) {}</script>"},
      {"<style>p > a { color: red }</style>", "<style>p > a { color: red }</style>"},
      {"<span>\xC2\xA0</span>", "<span>&nbsp;</span>"},
      {"<ul><li>1<li>2</ul>", "<ul><li>1</li><li>2</li></ul>"},
      {"<div><p><b>x</b></p>y</div>z", "<div><p><b>x</b></p>y</div>z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    scoped_refptr<Document> document =
        ParseHtmlDocument(std::string("<html><body>") + c.body + "</body></html>",
                          "https://site.test/");
    const std::string inner = SerializeHtml(*document->Body(), SerializationRoot::kChildrenOnly);
    EXPECT_EQ(inner, c.inner);
    // The body is parsed without attributes, so its start tag is exactly "<body>".
    EXPECT_EQ(SerializeHtml(*document->Body(), SerializationRoot::kIncludeNode),
              "<body>" + inner + "</body>");
    // What it wrote parses back to the same tree.
    scoped_refptr<Document> again = ParseHtmlDocument(
        "<html><body>" + inner + "</body></html>", "https://site.test/");
    EXPECT_EQ(SerializeHtml(*again->Body(), SerializationRoot::kChildrenOnly), inner);
  }
}

// A chain a script built a million levels deep: serialised, cloned and
// freed without one native frame per level.
TEST(HtmlSerializerTest, AMillionDeepChainSerialisesClonesAndGoes) {
  constexpr int kDepth = 1000000;
  scoped_refptr<Document> document = ParseHtmlDocument("<html><body></body></html>",
                                                       "https://site.test/");
  Node* parent = document->Body();
  for (int i = 0; i < kDepth; ++i) {
    // The tree's reference keeps each element alive once `div` goes out of scope, so `parent` may
    // be a raw pointer.
    scoped_refptr<Element> div = document->CreateElement("i");
    parent->AppendChild(div);
    parent = div.get();
  }
  parent->AppendChild(document->CreateTextNode("<end>"));
  const std::string html = SerializeHtml(*document->Body(), SerializationRoot::kChildrenOnly);
  // Each level writes "<i>" and "</i>", 3 + 4 = 7 bytes; the escaped text "&lt;end&gt;" is 4 + 3 +
  // 4 = 11.
  ASSERT_EQ(html.size(), static_cast<size_t>(kDepth) * 7 + 11);
  EXPECT_EQ(html.substr(0, 6), "<i><i>");
  // The innermost start tag begins 3 bytes before the end of all the start tags; 3 + 11 + 3 = 17
  // bytes reach into its end tag.
  EXPECT_EQ(html.substr(kDepth * 3 - 3, 17), "<i>&lt;end&gt;</i");
  EXPECT_TRUE(parent->IsConnected());

  scoped_refptr<Node> copy = document->Body()->FirstChild()->Clone(Node::CloneDepth::kDeep);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->IsConnected());
  // The chain is the body's only child, so its outer markup equals the body's inner markup.
  EXPECT_EQ(SerializeHtml(*copy, SerializationRoot::kIncludeNode), html);

  // Removing the chain's top detaches every level at once.
  scoped_refptr<Node> top = document->Body()->FirstChild();
  // `top` must hold the chain across this call, since `parent` is read afterwards.
  top->Remove();
  EXPECT_FALSE(parent->IsConnected());
  EXPECT_EQ(SerializeHtml(*document->Body(), SerializationRoot::kChildrenOnly), "");
}

}  // namespace
}  // namespace dom
