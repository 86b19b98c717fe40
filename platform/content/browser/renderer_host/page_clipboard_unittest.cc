// A page's copy and cut reach the clipboard only in the user's act: the
// browser's end checked with the test speaking for the renderer as a
// compromised one could, then a real renderer's document.execCommand
// through its ClipboardEvent, its listeners' data and its cut.
#include <atomic>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/synchronization/lock.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "renderer/frame/render_thread.h"
#include "ui/base/clipboard/clipboard.h"

namespace content {
namespace {

void ClickIn(RenderFrameHost* frame) {
  WebMouseEvent click;
  click.type = WebMouseEvent::Type::kMouseDown;
  click.button = WebMouseEvent::Button::kLeft;
  frame->GetRenderWidgetHost()->ForwardMouseEvent(click);
}

std::optional<std::string> ClipboardText() {
  const std::optional<std::u16string>& text = ui::Clipboard::GetForCurrentThread()->ReadText();
  return text ? std::optional<std::string>(base::UTF16ToUTF8(*text)) : std::nullopt;
}

// /paste: an editor whose marked run the page copies once the user has
// acted (tried until it may), and a second editor that reports each paste
// it hears and what went in.
constexpr char kPastePage[] = R"(<!doctype html>
<div id=from contenteditable>one <b>two</b> three</div><div id=to contenteditable></div>
<script>
const from = document.getElementById('from'), to = document.getElementById('to');
const report = text => fetch('/report?' + encodeURIComponent(text));
const tryCopy = () => {
  const range = document.createRange();
  range.setStart(from.firstChild, 4);
  range.setEnd(from.lastChild, 0);
  getSelection().removeAllRanges();
  getSelection().addRange(range);
  if (document.execCommand('copy')) {
    const caret = document.createRange();
    caret.setStart(to, 0);
    getSelection().removeAllRanges();
    getSelection().addRange(caret);
    report('copied');
  } else {
    setTimeout(tryCopy, 20);
  }
};
report('ready');
tryCopy();
document.addEventListener('paste', e => {
  const data = e.clipboardData;
  setTimeout(() => report('pasted ' + data.types.join('+') + ' [' + to.innerHTML + ']'), 0);
});
to.addEventListener('beforeinput', e => report('before ' + e.inputType + ' ' +
                                                 e.dataTransfer.getData('text/html')));
</script>)";

class PageClipboardTest : public testing::Test {
 protected:
  PageClipboardTest() {
    SetContentClient(&content_client_);
    ui::Clipboard::GetForCurrentThread()->Clear();
    server_.RegisterRequestHandler(
        base::BindRepeating(&PageClipboardTest::Serve, base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
  }
  ~PageClipboardTest() override {
    ui::Clipboard::GetForCurrentThread()->Clear();
    SetContentClient(nullptr);
  }

  // /page: an editor whose text the page selects and copies, then cuts,
  // then copies with its own data, each step once /allowed says it may
  // (tried again and again until it succeeds), each result reported;
  // /report?...: what the page said.
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url.rfind("/report?", 0) == 0) {
      base::AutoLock hold(lock_);
      reports_.push_back(request.relative_url.substr(8));
      response->set_content("ok");
      return response;
    }
    if (request.relative_url == "/allowed") {
      response->set_content(std::to_string(allowed_.load()));
      return response;
    }
    if (request.relative_url == "/paste") {
      response->set_content_type("text/html");
      response->set_content(kPastePage);
      return response;
    }
    response->set_content_type("text/html");
    response->set_content(R"(<!doctype html>
<div id=ed contenteditable>copy me please</div>
<script>
const ed = document.getElementById('ed');
const report = text => fetch('/report?' + encodeURIComponent(text));
const select = (from, to) => {
  const range = document.createRange();
  range.setStart(ed.firstChild, from);
  range.setEnd(ed.firstChild, to);
  getSelection().removeAllRanges();
  getSelection().addRange(range);
};
const heard = [];
let ownData = false;
document.addEventListener('copy', e => {
  heard.push(e.type + ':' + e.isTrusted + ':' + (e instanceof ClipboardEvent) + ':' +
             (e.clipboardData instanceof DataTransfer) + ':' + (e.target === ed));
  if (ownData) {
    e.clipboardData.setData('text/plain', 'from the listener');
    e.preventDefault();
  }
});
document.addEventListener('cut', e => heard.push(e.type));
select(0, 4);
report('before the act: ' + document.execCommand('copy') + ' ' + document.execCommand('cut') +
       ' ' + heard.length + ' ' + ed.textContent);
const steps = [
  () => { select(0, 4); return document.execCommand('copy') && 'copied ' + heard.join(); },
  () => { select(5, 8); return document.execCommand('cut') && 'cut ' + ed.textContent + ' ' + heard.join(); },
  () => { ownData = true; select(0, 1);
          return document.execCommand('copy') &&
                 'own data, paste ' + document.execCommand('paste') + ' ' + document.queryCommandEnabled('paste'); },
];
let done = 0;
const poll = async () => {
  const allowed = Number(await (await fetch('/allowed')).text());
  if (done < allowed && done < steps.length) {
    const result = steps[done]();
    if (result) { ++done; report(result); }
  }
  setTimeout(poll, 20);
};
poll();
</script>)");
    return response;
  }

  std::vector<std::string> Reports() {
    base::AutoLock hold(lock_);
    return reports_;
  }
  bool ReportSeen(const std::string& prefix) {
    for (const std::string& report : Reports()) {
      if (report.rfind(prefix, 0) == 0) {
        return true;
      }
    }
    return false;
  }

  base::test::TaskEnvironment task_environment_;
  ScopedInProcessRenderers renderers_;
  ContentClient content_client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  base::Lock lock_;
  std::vector<std::string> reports_;
  std::atomic<int> allowed_{0};
};

// A renderer's word alone moves nothing: without input the browser
// delivered, a claimed act writes nothing; after a click it does, within
// the size limit and as UTF-8 only.
TEST_F(PageClipboardTest, TheBrowserWritesOnlyInTheUsersActItSaw) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->GetController().LoadURL(server_.GetURL("/page"));
  ASSERT_TRUE(base::test::RunUntil([&] { return !Reports().empty(); }, base::Seconds(30)));
  RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  struct Case {
    const char* name;
    bool click_first;
    std::string text;
    std::string html;
    bool claimed;
    std::optional<std::string> written;
    std::optional<std::string> written_html;
  } cases[] = {
      {"a claim with no input delivered", false, "stolen", "", true, std::nullopt, std::nullopt},
      {"no claim, after a click", true, "unasked", "", false, std::nullopt, std::nullopt},
      {"a claim after a click", true, "asked", "", true, "asked", std::nullopt},
      {"with its markup", true, "asked", "<b>asked</b>", true, "asked", "<b>asked</b>"},
      {"not UTF-8", true, "\xff\xfe", "", true, std::nullopt, std::nullopt},
      {"markup not UTF-8", true, "text", "\xff", true, std::nullopt, std::nullopt},
      {"past the limit", true, std::string(RenderFrameHost::kMaxClipboardTextBytes + 1, 'x'), "",
       true, std::nullopt, std::nullopt},
      {"markup past the limit", true, "text",
       std::string(RenderFrameHost::kMaxClipboardTextBytes + 1, 'x'), true, std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Clipboard::GetForCurrentThread()->Clear();
    if (c.click_first) {
      ClickIn(frame);
    }
    frame->WriteClipboard(c.text, c.html, c.claimed);
    EXPECT_EQ(ClipboardText(), c.written);
    EXPECT_EQ(ui::Clipboard::GetForCurrentThread()->ReadHTML(), c.written_html);
  }
  tab.reset();
}

// A page's read of the clipboard (navigator.clipboard): the browser gives
// what it holds only in the user's act it saw, and never data its writer
// marked confidential.
TEST_F(PageClipboardTest, TheBrowserGivesItsClipboardOnlyInTheUsersActAndNeverConfidentialData) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->GetController().LoadURL(server_.GetURL("/page"));
  ASSERT_TRUE(base::test::RunUntil([&] { return !Reports().empty(); }, base::Seconds(30)));
  RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  struct Case {
    const char* name;
    bool click_first;
    bool claimed;
    bool confidential;
    bool allowed;
  } cases[] = {
      {"a claim with no input delivered", false, true, false, false},
      {"no claim, after a click", true, false, false, false},
      {"a claim after a click", true, true, false, true},
      {"confidential data", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ui::ScopedClipboardWriter writer;
      writer.WriteText(u"secret");
      writer.WriteHTML("<b>secret</b>");
      if (c.confidential) {
        writer.MarkAsConfidential();
      }
    }
    if (c.click_first) {
      ClickIn(frame);
    }
    bool allowed = false;
    std::string text = "unset", html = "unset";
    frame->ReadClipboard(c.claimed, base::BindOnce(
                                        [](bool* allowed, std::string* text, std::string* html,
                                           bool got_allowed, const std::string& got_text,
                                           const std::string& got_html) {
                                          *allowed = got_allowed;
                                          *text = got_text;
                                          *html = got_html;
                                        },
                                        &allowed, &text, &html));
    EXPECT_EQ(allowed, c.allowed);
    EXPECT_EQ(text, c.allowed ? "secret" : "");
    EXPECT_EQ(html, c.allowed ? "<b>secret</b>" : "");
  }
  tab.reset();
}

// The page's own copy and cut: refused (false, no event, nothing written)
// before the user's act; after a click the selection's text goes on the
// clipboard with a trusted ClipboardEvent first, a cut takes the text out
// of the editor, a listener that cancels puts its own data there, and
// paste stays refused.
TEST_F(PageClipboardTest, CopyAndCutReachTheClipboardOnlyAfterTheUsersAct) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->GetController().LoadURL(server_.GetURL("/page"));
  ASSERT_TRUE(base::test::RunUntil([&] { return !Reports().empty(); }, base::Seconds(30)));
  EXPECT_EQ(Reports()[0], "before%20the%20act%3A%20false%20false%200%20copy%20me%20please");
  // A while of the page's tries without the user: nothing is written.
  allowed_ = 1;
  base::RunLoop loop;
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, loop.QuitClosure(),
                                                                  base::Milliseconds(200));
  loop.Run();
  EXPECT_EQ(ClipboardText(), std::nullopt);
  EXPECT_EQ(Reports().size(), 1u);

  ClickIn(tab->GetPrimaryMainFrame());
  struct Step {
    const char* report;
    const char* clipboard;
  } steps[] = {
      {"copied%20copy%3Atrue%3Atrue%3Atrue%3Atrue", "copy"},
      {"cut%20copy%20please%20copy%3Atrue%3Atrue%3Atrue%3Atrue%2Ccut", "me "},
      {"own%20data%2C%20paste%20false%20false", "from the listener"},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].report);
    allowed_ = static_cast<int>(i) + 1;
    ASSERT_TRUE(base::test::RunUntil([&] { return Reports().size() > i + 1; }, base::Seconds(30)));
    EXPECT_EQ(Reports()[i + 1], steps[i].report);
    EXPECT_TRUE(base::test::RunUntil([&] { return ClipboardText() == steps[i].clipboard; },
                                     base::Seconds(30)))
        << ClipboardText().value_or("<nothing>");
  }
  tab.reset();
}

// The user's copy and paste through the tab: the page's copy puts the
// selection's text and markup on the clipboard, and the tab's paste brings
// both back to the page, whose editor takes the markup.
TEST_F(PageClipboardTest, TheTabsPasteBringsTheCopiedMarkupBackToThePage) {
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->GetController().LoadURL(server_.GetURL("/paste"));
  ASSERT_TRUE(base::test::RunUntil([&] { return ReportSeen("ready"); }, base::Seconds(30)));
  ClickIn(tab->GetPrimaryMainFrame());
  ASSERT_TRUE(base::test::RunUntil([&] { return ReportSeen("copied"); }, base::Seconds(30)));
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return ui::Clipboard::GetForCurrentThread()->ReadHTML().has_value(); },
      base::Seconds(30)));
  EXPECT_EQ(ClipboardText(), "two");
  EXPECT_EQ(ui::Clipboard::GetForCurrentThread()->ReadHTML(), "<b>two</b>");

  tab->Paste();
  ASSERT_TRUE(base::test::RunUntil([&] { return ReportSeen("pasted"); }, base::Seconds(30)));
  EXPECT_TRUE(ReportSeen("before%20insertFromPaste%20%3Cb%3Etwo%3C%2Fb%3E"));
  EXPECT_TRUE(ReportSeen("pasted%20text%2Fplain%2Btext%2Fhtml%20%5B%3Cb%3Etwo%3C%2Fb%3E%5D"))
      << ::testing::PrintToString(Reports());
  tab.reset();
}

}  // namespace
}  // namespace content
