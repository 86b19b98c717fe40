#include "renderer/dom/document.h"

#include <string>
#include <vector>

#include "base/strings/string_util.h"
#include "gtest/gtest.h"
#include "renderer/dom/html_parser.h"

namespace dom {
namespace {

TEST(DocumentTest, TheSelectionIsTheShownTextOfItsNodeWhileTheNodeIsThere) {
  scoped_refptr<Document> document = ParseHtmlDocument(
      "<html><body><div id='box'>one <b>two</b><script>var x;</script><style>p{}</style>"
      " three</div><p id='other'>other</p></body></html>",
      "https://site.test/");
  Element* box = document->GetElementById("box");
  ASSERT_TRUE(box);
  EXPECT_EQ("", document->SelectedText());
  document->SelectNodeContents(box);
  EXPECT_EQ("one two three", document->SelectedText());
  struct Case {
    size_t start;
    size_t length;
    const char* text;
  } cases[] = {{4, 3, "two"}, {8, 100, "three"}, {13, 1, ""}, {200, 1, ""}, {0, 0, ""}};
  for (const Case& c : cases) {
    document->SetSelection(box, c.start, c.length);
    EXPECT_EQ(c.text, document->SelectedText()) << c.start;
  }
  // The whole document is its root element's text.
  document->SelectNodeContents(document.get());
  EXPECT_EQ("one two threeother", document->SelectedText());
  // A node of another document is not selected here.
  scoped_refptr<Document> elsewhere = ParseHtmlDocument("<p id='x'>x</p>", "https://other.test/");
  document->SelectNodeContents(elsewhere->GetElementById("x"));
  EXPECT_EQ(nullptr, document->selection_node());
  // A removed node takes the selection with it.
  document->SelectNodeContents(box);
  box->Remove();
  EXPECT_EQ(nullptr, document->selection_node());
  EXPECT_EQ("", document->SelectedText());
}

// No node outlives its document: a node inserted into another document is
// adopted by it, a detached node keeps its document alive, and a document
// whose nodes a script still holds once it goes leaves them without one.
// Nothing a document owns keeps it alive for ever (a template's content, a
// selection in a removed node), so documents still go once let go of.
TEST(DocumentTest, NodesNeverOutliveTheirDocumentAndDocumentsStillGo) {
  scoped_refptr<Document> main = ParseHtmlDocument("<body><div id=host></div></body>", "https://a.test/");
  scoped_refptr<Document> other = ParseHtmlDocument("<p id=p><b>b</b></p>", "https://b.test/");
  scoped_refptr<Node> moved = other->GetElementById("p");
  main->GetElementById("host")->AppendChild(moved);
  EXPECT_EQ(main.get(), moved->document());
  EXPECT_EQ(main.get(), moved->FirstChild()->document());
  other = nullptr;
  // Made by a document that is then let go of, a detached element keeps it.
  scoped_refptr<Document> maker = ParseHtmlDocument("", "https://c.test/");
  Document* maker_raw = maker.get();
  scoped_refptr<Element> made = maker->CreateElement("i");
  maker = nullptr;
  ASSERT_EQ(maker_raw, made->document());
  EXPECT_EQ("https://c.test/", made->document()->url());
  // Inserted elsewhere, it lets that document go.
  main->GetElementById("host")->AppendChild(made);
  EXPECT_EQ(main.get(), made->document());
  // A document going while its nodes are held leaves them without one.
  scoped_refptr<Document> going = ParseHtmlDocument("<p id=kept><b>b</b></p>", "https://d.test/");
  scoped_refptr<Node> kept = going->GetElementById("kept");
  going = nullptr;
  EXPECT_EQ(nullptr, kept->document());
  EXPECT_EQ(nullptr, kept->FirstChild()->document());
  // What a document owns does not keep it alive.
  scoped_refptr<Document> owner =
      ParseHtmlDocument("<template id=t><p>x</p></template><div id=s>text</div>", "https://e.test/");
  ASSERT_TRUE(owner->GetElementById("t")->TemplateContent());
  owner->SelectNodeContents(owner->GetElementById("s"));
  scoped_refptr<Node> selected = owner->GetElementById("s");
  selected->Remove();
  selected = nullptr;
  EXPECT_TRUE(owner->HasOneRef());
  // A template's content belongs to the document's inert document, which
  // it keeps alive past its template and document (and which holds neither
  // of them).
  scoped_refptr<Node> content = owner->GetElementById("t")->TemplateContent();
  Document* inert = owner->TemplateContentsOwner();
  ASSERT_NE(owner.get(), inert);
  EXPECT_EQ(inert, content->document());
  EXPECT_EQ(inert, content->FirstChild()->document());
  owner = nullptr;
  EXPECT_EQ(inert, content->document());
  EXPECT_EQ("about:blank", content->document()->url());
  EXPECT_EQ(inert, inert->TemplateContentsOwner());
  // When the template (or a shadow host) is held too and goes after its
  // document: its content, and that of a template inside it, keep their
  // inert document; the shadow root forgets the document with it.
  scoped_refptr<Document> holder = ParseHtmlDocument(
      "<template id=t><template id=inner><i>i</i></template></template><div id=h></div>",
      "https://f.test/");
  scoped_refptr<Element> held_template = holder->GetElementById("t");
  scoped_refptr<Node> held_content = held_template->TemplateContent();
  Element* inner = held_content->FirstChild()->AsElement();
  ASSERT_TRUE(inner);
  scoped_refptr<Node> inner_content = inner->TemplateContent();
  scoped_refptr<Element> host = holder->GetElementById("h");
  host->AttachShadowRoot(CreateDocumentFragment(holder.get()));
  scoped_refptr<Node> shadow = host->shadow_root();
  Document* held_inert = holder->TemplateContentsOwner();
  holder = nullptr;
  EXPECT_EQ(held_inert, held_content->document());
  EXPECT_EQ(held_inert, inner_content->document());
  EXPECT_EQ(nullptr, shadow->document());
  held_template = nullptr;
  host = nullptr;
  EXPECT_EQ(held_inert, held_content->document());
  EXPECT_EQ(held_inert, inner_content->FirstChild()->document());
  EXPECT_EQ(nullptr, shadow->document());
  // Dropped whole, a document takes its template's contents with it, and
  // their inert document once the last of them has gone; a node of the
  // contents still held keeps the inert document.
  scoped_refptr<Document> dropped = ParseHtmlDocument(
      "<template id=t><p>x</p><b>y</b><i>z</i></template>", "https://g.test/");
  scoped_refptr<Node> held_part = dropped->GetElementById("t")->TemplateContent()->FirstChild();
  dropped = nullptr;
  ASSERT_TRUE(held_part->document());
  EXPECT_EQ("about:blank", held_part->document()->url());
  EXPECT_EQ(nullptr, held_part->parent());
  ParseHtmlDocument("<template><p>x</p></template><template><b>y</b></template>",
                    "https://h.test/");
}

TEST(DocumentTest, ComputedDisplayFollowsTheCascadeAndUserImportantWins) {
  constexpr char kPage[] = R"(<html><head><style>
      .page-hides { display: none }
      #shown { display: block !important }
      div.flex { display: flex }
    </style></head><body>
    <div id="plain"></div>
    <span id="span"></span>
    <div id="hidden-attr" hidden></div>
    <div id="page-hides" class="page-hides"></div>
    <div id="inline" style="display: inline-block"></div>
    <div id="shown" class="ad"></div>
    <div id="inline-important" class="ad" style="display: grid !important"></div>
    <div id="flex" class="flex ad"></div>
    <div id="user-normal" class="weak"></div>
  </body></html>)";
  scoped_refptr<Document> document = ParseHtmlDocument(kPage, "https://site.test/");
  document->AddUserStyleSheet(StyleSheet::Parse(
      ".ad{display:none !important}.weak{display:none}", StyleSheet::Origin::kUser));
  struct Case {
    const char* id;
    const char* display;
    bool decided_by_user_sheet;
  } cases[] = {
      {"plain", "block", false},
      {"span", "inline", false},
      {"hidden-attr", "none", false},
      {"page-hides", "none", false},
      {"inline", "inline-block", false},
      // A user sheet's !important beats the page's, inline !important too.
      {"shown", "none", true},
      {"inline-important", "none", true},
      {"flex", "none", true},
      // A user sheet's normal declaration loses to the page's default-free
      // author rules only when they set the property; here none does.
      {"user-normal", "none", true},
  };
  for (const Case& c : cases) {
    Element* element = document->GetElementById(c.id);
    ASSERT_TRUE(element) << c.id;
    Document::ComputedValue value = document->Compute(*element, "display");
    EXPECT_EQ(value.value, c.display) << c.id;
    EXPECT_EQ(value.sheet && value.sheet->origin() == StyleSheet::Origin::kUser,
              c.decided_by_user_sheet)
        << c.id;
  }
  // The page's normal rule beats a user sheet's normal one.
  document->GetElementById("user-normal")->SetAttribute("class", "weak flex");
  EXPECT_EQ(document->ComputedDisplay(*document->GetElementById("user-normal")), "flex");
  document->GetElementById("user-normal")->SetAttribute("class", "weak");
  document->SetAdoptedStyleSheets(
      {StyleSheet::Parse("div.weak { display: table }", StyleSheet::Origin::kAuthor)});
  EXPECT_EQ(document->ComputedDisplay(*document->GetElementById("user-normal")), "table");
}

TEST(DocumentTest, OneRuleIsInsertedAndTextThatEndsItAndStartsAnotherIsRefused) {
  scoped_refptr<StyleSheet> sheet = StyleSheet::Parse("", StyleSheet::Origin::kAuthor);
  EXPECT_EQ(sheet->InsertRule(".ad{display:none !important;}", 0), 0u);
  const char* refused[] = {
      ".ad{display:none} body{display:none}",
      ".ad}body{display:none !important;}",
      ".ad{display:none !important;}}",
      "body{} .x",
      "@import url(x); .a{}",
      "@media all { body { display: none } } .a{}",
      ".a",
      "",
  };
  for (const char* text : refused) {
    EXPECT_FALSE(sheet->InsertRule(text, 0)) << text;
  }
  EXPECT_FALSE(sheet->InsertRule(".b{}", 5));
  // An escaped white space ends a selector, and is kept (found by the
  // fuzzer: trimming it left a lone backslash).
  EXPECT_EQ(StyleSheet::Parse("a \\\t{display:none}", StyleSheet::Origin::kUser)->rules().size(),
            1u);
  ASSERT_EQ(sheet->rules().size(), 1u);
  EXPECT_EQ(sheet->rules()[0].selector_text, ".ad");
  EXPECT_EQ(sheet->rules()[0].CssText(), ".ad { display: none !important; }");

  // Declarations cannot carry a rule's end either.
  StyleDeclarations declarations;
  EXPECT_TRUE(declarations.Set("color", "red", false));
  EXPECT_TRUE(declarations.Set("background", "url(\"a;b\")", false));
  EXPECT_FALSE(declarations.Set("color", "red} body{display:none", false));
  EXPECT_FALSE(declarations.Set("color", "red; display: none", false));
  EXPECT_FALSE(declarations.Set("color", "\"open", false));
  EXPECT_FALSE(declarations.Set("col or", "red", false));
}

// A property set again keeps its place and its value loses the white space
// around it (an animation library writes "translateX(1px) " each frame);
// in parsed text a later declaration replaces the earlier at the end; a
// value of white space removes the property.
TEST(DocumentTest, InlineStyleSetsInPlaceAndParsesLaterDeclarationsLast) {
  const struct {
    std::vector<std::pair<const char*, const char*>> sets;
    const char* text;
  } kCases[] = {
      {{{"transform", "translateX(1px) "}, {"opacity", "0.5"}, {"transform", " rotate(1turn)"}},
       "transform: rotate(1turn); opacity: 0.5;"},
      {{{"color", "red"}, {"width", "1px"}, {"COLOR", "blue"}}, "color: blue; width: 1px;"},
      {{{"color", "red"}, {"width", "1px"}, {"color", "  "}}, "width: 1px;"},
  };
  scoped_refptr<Document> document = Document::Create("https://site.test/");
  for (const auto& c : kCases) {
    scoped_refptr<Element> element = document->CreateElement("div");
    for (const auto& [property, value] : c.sets) {
      element->SetInlineStyleProperty(base::ToLowerASCII(property), value, false);
    }
    EXPECT_EQ(element->inline_style().ToText(), c.text);
  }
  EXPECT_EQ(StyleDeclarations::Parse("color: red; width: 1px; color: blue").ToText(),
            "width: 1px; color: blue;");
}

TEST(DocumentTest, ParserBoundsDepthAndKeepsTheDocumentShape) {
  std::string deep;
  for (int i = 0; i < 3000; ++i) {
    deep += "<div>";
  }
  deep += "<b id=bottom>x</b>";
  scoped_refptr<Document> document = ParseHtmlDocument(deep, "https://site.test/");
  ASSERT_TRUE(document->DocumentElement());
  EXPECT_TRUE(document->Head());
  EXPECT_TRUE(document->Body());
  Element* bottom = document->GetElementById("bottom");
  ASSERT_TRUE(bottom);
  int depth = 0;
  for (Node* node = bottom; node; node = node->parent()) {
    ++depth;
  }
  EXPECT_LE(depth, kMaxTreeDepth + 1);
  EXPECT_EQ(bottom->TextContent(), "x");

  // No input makes no document without its elements.
  for (const char* html : {"", "\xff\xfe<", "<html><html><body><head>", "</p></p>"}) {
    scoped_refptr<Document> odd = ParseHtmlDocument(html, "https://site.test/");
    EXPECT_TRUE(odd->Head() && odd->Body()) << html;
  }
}

class RecordingObserver : public DocumentObserver {
 public:
  void OnMutation(const MutationRecord& record) override { records.push_back(record.type); }
  void OnScriptElementConnected(Element* script) override {
    scripts.push_back(script->TextContent());
  }
  std::vector<MutationRecord::Type> records;
  std::vector<std::string> scripts;
};

TEST(DocumentTest, ScriptsInsertedAfterParsingAreAnnouncedAndParsedOnesAreNot) {
  RecordingObserver observer;
  scoped_refptr<Document> document =
      ParseHtmlDocument("<script>parsed()</script><p id=p>x</p>", "https://site.test/");
  document->AddObserver(&observer);
  scoped_refptr<Element> script = document->CreateElement("script");
  script->AppendChild(document->CreateTextNode("inserted()"));
  EXPECT_TRUE(observer.scripts.empty());  // not in the document yet
  document->Head()->AppendChild(script);
  EXPECT_EQ(observer.scripts, std::vector<std::string>{"inserted()"});
  document->GetElementById("p")->SetAttribute("class", "ad");
  script->Remove();
  EXPECT_EQ(observer.records,
            (std::vector<MutationRecord::Type>{MutationRecord::Type::kChildList,
                                               MutationRecord::Type::kAttributes,
                                               MutationRecord::Type::kChildList}));
  // A cycle is refused.
  Element* body = document->Body();
  EXPECT_FALSE(body->AppendChild(document->DocumentElement()));
  document->RemoveObserver(&observer);
}

// Hears of each child a parent gives up and looks at the parent then: how
// many of its listed children had already left it, and the siblings the
// record gives. Puts `put_back` back into the parent when it hears of it.
class RemovalWatcher : public DocumentObserver {
 public:
  void OnMutation(const MutationRecord& record) override {
    if (record.type != MutationRecord::Type::kChildList || !record.removed) {
      return;
    }
    heard.push_back(record.removed->TextContent() + "<" +
                    (record.next_sibling ? record.next_sibling->TextContent() : "") + ">");
    for (const scoped_refptr<Node>& child : record.target->children()) {
      stale += child->parent() != record.target;
    }
    if (record.removed == put_back.get()) {
      scoped_refptr<Node> node = std::move(put_back);
      record.target->AppendChild(node);
    }
  }
  std::vector<std::string> heard;
  int stale = 0;
  scoped_refptr<Node> put_back;
};

// Giving up every child (innerHTML, textContent, replaceChildren) tells of
// each in tree order, and whoever hears of one finds only the parent's
// children in its list; what it does to the tree then stands (a node it
// puts back is there once, with its links).
TEST(DocumentTest, AParentGivingUpItsChildrenListsOnlyThoseItStillHas) {
  scoped_refptr<Document> document = ParseHtmlDocument(
      "<p id=p><b>a</b><b>b</b><b>c</b></p>", "https://site.test/");
  Element* p = document->GetElementById("p");
  RemovalWatcher watcher;
  document->AddObserver(&watcher);
  watcher.put_back = p->children()[1];
  ASSERT_TRUE(p->ReplaceAll(nullptr));
  document->RemoveObserver(&watcher);
  EXPECT_EQ(watcher.heard, (std::vector<std::string>{"a<b>", "b<c>", "c<>"}));
  EXPECT_EQ(watcher.stale, 0);
  ASSERT_EQ(p->children().size(), 1u);
  Node* b = p->FirstChild();
  EXPECT_EQ(b->TextContent(), "b");
  EXPECT_EQ(b->parent(), p);
  EXPECT_EQ(b->PreviousSibling(), nullptr);
  EXPECT_EQ(b->NextSibling(), nullptr);
  EXPECT_TRUE(b->IsConnected());
  EXPECT_EQ(p->TextContent(), "b");
}

TEST(DocumentTest, DeepTreesBuiltByScriptGoWithoutRecursion) {
  scoped_refptr<Document> document = Document::Create("https://site.test/");
  // Built from the leaf up, as a script can.
  scoped_refptr<Element> root = document->CreateElement("div");
  root->AppendChild(document->CreateTextNode("end"));
  for (int i = 0; i < 300000; ++i) {
    scoped_refptr<Element> parent = document->CreateElement("div");
    parent->AppendChild(std::move(root));
    root = std::move(parent);
  }
  EXPECT_EQ(root->TextContent(), "end");
  root = nullptr;  // must not overflow the stack
}

}  // namespace
}  // namespace dom

namespace dom {
namespace {

// The ids of what a take of the document's style changes gives ("-" for
// nothing).
std::string TakenIds(Document& document) {
  std::optional<std::vector<Element*>> taken = document.TakeStyleChangedElements();
  if (!taken) {
    return "-";
  }
  std::vector<std::string> ids;
  for (Element* element : *taken) {
    const std::string* id = element->GetAttribute("id");
    ids.push_back(id ? *id : element->tag_name());
  }
  return base::JoinString(ids, " ");
}

// What transitions and CSS animations follow: whether the style declares
// any, and after the first take (every element) only the elements under
// the parents of the edited nodes; every element again after a change of
// the sheets; nothing when nothing changed.
TEST(DocumentStyleChangesTest, TakesGiveTheElementsWhoseStyleMayHaveChanged) {
  scoped_refptr<Document> document = ParseHtmlDocument(
      "<html><head><style id=s>p { color: red }</style></head><body id=b>"
      "<div id=one><p id=a></p><p id=c></p></div><div id=two><p id=d></p></div></body></html>",
      "https://site.test/");
  EXPECT_FALSE(document->DeclaresTransitionsOrAnimations());
  EXPECT_EQ(TakenIds(*document), "html head s b one a c two d");
  EXPECT_EQ(TakenIds(*document), "-");
  // An attribute: its element's siblings and what they hold.
  document->GetElementById("a")->SetAttribute("class", "x");
  EXPECT_EQ(TakenIds(*document), "one a c");
  // A child list: its parent's children.
  document->GetElementById("two")->AppendChild(document->CreateElement("span"));
  document->GetElementById("a")->SetAttribute("class", "y");
  EXPECT_EQ(TakenIds(*document), "two d span one a c");
  // An inline transition declares one for the document's life.
  document->GetElementById("d")->SetAttribute("style", "transition: opacity 1s");
  EXPECT_TRUE(document->DeclaresTransitionsOrAnimations());
  EXPECT_EQ(TakenIds(*document), "two d span");
  document->GetElementById("d")->SetAttribute("style", "");
  EXPECT_TRUE(document->DeclaresTransitionsOrAnimations());
  document->GetElementById("d")->SetAttribute("style", "");
  // A sheet's rules changed: every element.
  TakenIds(*document);
  ASSERT_TRUE(Document::SheetOfElement(*document->GetElementById("s"))
                  ->InsertRule("@keyframes spin { to { opacity: 0 } }", 0));
  EXPECT_EQ(TakenIds(*document), "html head s b one a c two d span");
}

// Past its bound of edited places, a take gives every element.
TEST(DocumentStyleChangesTest, ManyEditsBetweenTakesGiveEveryElement) {
  scoped_refptr<Document> document =
      ParseHtmlDocument("<html><body><div id=one><p id=x></p></div><div id=two><p id=y></p></div>"
                        "</body></html>",
                        "https://site.test/");
  TakenIds(*document);
  document->GetElementById("x")->SetAttribute("title", "once");
  EXPECT_EQ(TakenIds(*document), "one x");
  for (int i = 0; i < 300; ++i) {
    document->GetElementById(i % 2 ? "x" : "y")->SetAttribute("title", std::to_string(i));
  }
  EXPECT_EQ(TakenIds(*document), "html head body one x two y");
}

}  // namespace
}  // namespace dom
