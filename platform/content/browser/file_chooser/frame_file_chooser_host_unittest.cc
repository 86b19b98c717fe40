// A page's file inputs end to end: the browser's end checked with the test
// speaking for the renderer as a compromised one could (no chooser without
// the user's act the browser saw, one at a time, only sane filters; only
// picked files of the current document are readable, and only while they
// are what was picked), then a real renderer's <input type=file> through
// its click, its events, its FileList and its File reads.
#include "content/browser/file_chooser/frame_file_chooser_host.h"

#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/browser/file_select_listener.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/common/content_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

// The window: runs a "chooser" that picks `answer`, or keeps the listener
// for the test to answer later.
class PickingDelegate : public WebContentsDelegate {
 public:
  // Answers from inside the call unless told to hold, so the host meets a window that replies
  // before OpenFileChooser() has returned.
  void RunFileChooser(RenderFrameHost* frame, scoped_refptr<FileSelectListener> listener,
                      const mojom::FileChooserParams& params) override {
    ++runs;
    // Cloned because the parameters are only lent for the length of the call.
    last_params = params.Clone();
    if (hold) {
      held = std::move(listener);
      return;
    }
    if (answer.empty()) {
      listener->FileSelectionCanceled();
    } else {
      // Passes every path on, folders included and with no regard for the mode, so any trimming a
      // test sees was done by the host.
      listener->FileSelected(answer, params.mode);
    }
  }

  std::vector<base::FilePath> answer;
  // When set, no answer is given and the listener waits in `held`. Releasing it there without an
  // answer cancels the request.
  bool hold = false;
  scoped_refptr<FileSelectListener> held;
  mojom::FileChooserParamsPtr last_params;
  // Tells a refusal from an empty pick: both give the page no files, but only the latter raises
  // this count.
  int runs = 0;
};

// Gives the frame the user's act through the browser's own widget, not through the host under
// test. One click is good for one chooser.
void Click(RenderFrameHost* frame) {
  WebMouseEvent click;
  click.type = WebMouseEvent::Type::kMouseDown;
  click.button = WebMouseEvent::Button::kLeft;
  frame->GetRenderWidgetHost()->ForwardMouseEvent(click);
}

// Plays the renderer by calling the host's interface directly, with no page or script involved.
class FrameFileChooserHostTest : public testing::Test {
 protected:
  FrameFileChooserHostTest() {
    SetContentClient(&content_client_);
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    tab_->SetDelegate(&delegate_);
    // The host refuses frames with no committed URL, so one is committed before any test asks for
    // a chooser.
    frame()->DidCommitNavigation(GURL("http://127.0.0.1/page"), 1, false);
    host_ = frame()->GetOrCreateFileChooserHost();
  }
  ~FrameFileChooserHostTest() override {
    // The tab goes first, while the content client it was made under is still set.
    tab_.reset();
    SetContentClient(nullptr);
  }

  RenderFrameHost* frame() { return tab_->GetPrimaryMainFrame(); }
  base::FilePath Write(const std::string& name, const std::string& contents) {
    const base::FilePath path = dir_.GetPath().Append(name);
    EXPECT_TRUE(base::WriteFile(path, contents));
    return path;
  }
  mojom::FileChooserParamsPtr Params(mojom::FileChooserMode mode,
                                     std::vector<std::string> accept = {}) {
    auto params = mojom::FileChooserParams::New();
    params->mode = mode;
    params->accept_types = std::move(accept);
    return params;
  }
  // Take() runs the loop until the callback comes, which covers the inspection on the thread pool.
  // Refusal and cancelling both come back as an empty list.
  std::vector<mojom::ChosenFilePtr> Open(mojom::FileChooserParamsPtr params) {
    base::test::TestFuture<std::vector<mojom::ChosenFilePtr>> files;
    host_->OpenFileChooser(std::move(params), files.GetCallback());
    return files.Take();
  }
  // Waits like Open() and turns the bytes into a string, so that tests can compare a status and
  // text in one go.
  std::pair<mojom::ReadChosenFileStatus, std::string> Read(const std::string& id) {
    base::test::TestFuture<mojom::ReadChosenFileStatus, std::string> read;
    host_->ReadChosenFile(
        id, base::BindOnce(
                [](base::OnceCallback<void(mojom::ReadChosenFileStatus, std::string)> done,
                   mojom::ReadChosenFileStatus status, const std::vector<uint8_t>& bytes) {
                  std::move(done).Run(status, std::string(bytes.begin(), bytes.end()));
                },
                read.GetCallback()));
    auto [status, bytes] = read.Take();
    return {status, bytes};
  }

  // Declared first and so destroyed last, after everything that may still post tasks.
  base::test::TaskEnvironment task_environment_;
  ContentClient content_client_;
  TestBrowserContext context_;
  base::ScopedTempDir dir_;
  PickingDelegate delegate_;
  std::unique_ptr<WebContents> tab_;
  // Obtained from the tab's main frame and not owned here.
  FrameFileChooserHost* host_ = nullptr;
};

TEST_F(FrameFileChooserHostTest, OnlyTheUsersActOpensAChooserAndOnlyWhatThePageAsked) {
  const base::FilePath keys = Write("keys.json", "{\"version\":3}");
  const base::FilePath notes = Write("notes.txt", "some notes");
  // The folder stands between the two files on purpose: if dropping it shifted the pairing of
  // names and contents, the second file would come out wrong.
  delegate_.answer = {keys, dir_.GetPath(), notes};

  // The renderer's word alone opens nothing; the window is not asked.
  EXPECT_TRUE(Open(Params(mojom::FileChooserMode::kOpenMultiple)).empty());
  // Shows that the host refused by itself and did not merely get an empty answer from the window.
  EXPECT_EQ(delegate_.runs, 0);

  // After the user's act: the window runs its chooser with the page's
  // filters; a folder among the picks is left out.
  Click(frame());
  std::vector<mojom::ChosenFilePtr> files =
      Open(Params(mojom::FileChooserMode::kOpenMultiple, {".json", "text/plain"}));
  EXPECT_EQ(delegate_.runs, 1);
  EXPECT_EQ(delegate_.last_params->accept_types, (std::vector<std::string>{".json", "text/plain"}));
  // Three paths were answered and two are regular files.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]->name, "keys.json");
  // The text written above, {"version":3}, is 13 bytes long.
  EXPECT_EQ(files[0]->size, 13u);
  EXPECT_EQ(files[0]->mime_type, "application/json");
  EXPECT_GT(files[0]->last_modified, 0);
  EXPECT_EQ(files[1]->name, "notes.txt");
  EXPECT_EQ(files[1]->mime_type, "text/plain");
  EXPECT_NE(files[0]->id, files[1]->id);
  EXPECT_EQ(files[0]->id.find('/'), std::string::npos) << "the page never learns a path";

  // The act was used up.
  EXPECT_TRUE(Open(Params(mojom::FileChooserMode::kOpen)).empty());
  // The count stays at 1, so the click paid for the first chooser only.
  EXPECT_EQ(delegate_.runs, 1);

  // A one-file input gets one file whatever the window answers.
  Click(frame());
  // The window again answers three paths. The host keeps the first, keys.json, before it inspects
  // anything; had the folder stood first, the result would be empty.
  EXPECT_EQ(Open(Params(mojom::FileChooserMode::kOpen)).size(), 1u);

  // One chooser at a time: a second request while the first runs is
  // refused at once, even with the user's act.
  delegate_.hold = true;
  Click(frame());
  base::test::TestFuture<std::vector<mojom::ChosenFilePtr>> first;
  // The delegate keeps this listener, so the request stays open and its future unanswered.
  host_->OpenFileChooser(Params(mojom::FileChooserMode::kOpen), first.GetCallback());
  EXPECT_TRUE(host_->chooser_running());
  // This second act makes sure that the refusal below is due to the open chooser and not to a
  // missing click.
  Click(frame());
  EXPECT_TRUE(Open(Params(mojom::FileChooserMode::kOpen)).empty());
  // The multiple pick, the one-file pick and the held chooser make three; the refused request adds
  // none.
  EXPECT_EQ(delegate_.runs, 3);
  // A chooser let go without an answer ends as cancelled.
  delegate_.held.reset();
  // Releasing the last reference destroyed the listener, whose destructor reports a cancel, so the
  // future is answered with no files.
  EXPECT_TRUE(first.Take().empty());
  EXPECT_FALSE(host_->chooser_running());
}

// Puts each filter list to CheckParams() and then to a full request, so that the check and its use
// in OpenFileChooser() cannot drift apart unnoticed.
TEST_F(FrameFileChooserHostTest, ARequestWithBadFiltersIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> accept;
    bool allowed;
  };
  // The limits are tried at their edges: a filter of 255 characters passes and one of 256 fails,
  // as does a list of 65 filters.
  const Case kCases[] = {
      {"no filters", {}, true},
      {"types and extensions", {"image/*", ".json", "application/json"}, true},
      {"the longest filter", {std::string(FrameFileChooserHost::kMaxAcceptTypeLength, 'a')}, true},
      {"a filter too long", {std::string(FrameFileChooserHost::kMaxAcceptTypeLength + 1, 'a')}, false},
      {"too many filters",
       std::vector<std::string>(FrameFileChooserHost::kMaxAcceptTypes + 1, ".txt"), false},
      {"an empty filter", {""}, false},
      {"a comma inside one", {".json,.txt"}, false},
      {"a space inside one", {"text/ plain"}, false},
      {"a control character", {".js\n"}, false},
      {"a byte outside ASCII", {".j\xc3\xa9"}, false},
  };
  // One real file, so an allowed request gives exactly one result and zero can only mean a
  // refusal.
  delegate_.answer = {Write("a.txt", "a")};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto params = Params(mojom::FileChooserMode::kOpen, c.accept);
    EXPECT_EQ(FrameFileChooserHost::CheckParams(*params).empty(), c.allowed);
    // Counted per case, since the delegate's total keeps growing through the loop.
    const int runs = delegate_.runs;
    // Every case gets its own click, so a refusal cannot be blamed on a missing user's act.
    Click(frame());
    EXPECT_EQ(Open(std::move(params)).size(), c.allowed ? 1u : 0u);
    EXPECT_EQ(delegate_.runs, runs + (c.allowed ? 1 : 0));
  }
}

// Follows the grants through their life: readable after the pick, refused once the file changes,
// granted anew by a second pick, and gone with the next document.
TEST_F(FrameFileChooserHostTest, OnlyFilesPickedForThisDocumentAreReadAndOnlyAsPicked) {
  const base::FilePath keys = Write("keys.json", "{\"version\":3}");
  const base::FilePath other = Write("other.txt", "not picked");
  const base::FilePath big = dir_.GetPath().Append("big.bin");
  ASSERT_TRUE(base::WriteFile(big, "x"));
  // Extends the one-byte file to 67108865 bytes, one past the limit, without writing that much
  // data.
  ASSERT_EQ(truncate(big.value().c_str(), FrameFileChooserHost::kMaxReadableFileSize + 1), 0);
  delegate_.answer = {keys, big};
  Click(frame());
  std::vector<mojom::ChosenFilePtr> files = Open(Params(mojom::FileChooserMode::kOpenMultiple));
  ASSERT_EQ(files.size(), 2u);

  EXPECT_EQ(Read(files[0]->id),
            std::make_pair(mojom::ReadChosenFileStatus::kOk, std::string("{\"version\":3}")));
  // A file the page sees but may not read whole.
  EXPECT_EQ(files[1]->size, FrameFileChooserHost::kMaxReadableFileSize + 1);
  // Known but too large, which is a different answer from an id that was never granted.
  EXPECT_EQ(Read(files[1]->id).first, mojom::ReadChosenFileStatus::kTooLarge);
  // Anything the user did not pick: a made-up id, a path.
  EXPECT_EQ(Read("not-an-id").first, mojom::ReadChosenFileStatus::kNotFound);
  // The path names a real file, but grants are looked up by id alone, so knowing a path gives no
  // access.
  EXPECT_EQ(Read(other.value()).first, mojom::ReadChosenFileStatus::kNotFound);
  EXPECT_EQ(Read("").first, mojom::ReadChosenFileStatus::kNotFound);

  // The file changed since it was picked: no longer what the user chose.
  ASSERT_TRUE(base::WriteFile(keys, "{\"version\":3, \"more\": 1}"));
  // The file grew from 13 to 24 bytes, so the size alone gives it away, even on a file system with
  // coarse times. The id is still granted, hence not readable rather than not found.
  EXPECT_EQ(Read(files[0]->id).first, mojom::ReadChosenFileStatus::kNotReadable);

  // A pick of an earlier document is not this one's.
  Click(frame());
  // Picking the file again records its new size and time under a new id, so the changed file can
  // be read. The single-file mode keeps keys.json and drops big.bin.
  files = Open(Params(mojom::FileChooserMode::kOpen));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Read(files[0]->id).first, mojom::ReadChosenFileStatus::kOk);
  frame()->DidCommitNavigation(GURL("http://127.0.0.1/next"), 2, false);
  // The id that worked two lines up is now unknown: the read clears an earlier document's grants
  // before it looks anything up.
  EXPECT_EQ(Read(files[0]->id).first, mojom::ReadChosenFileStatus::kNotFound);
}

// The commit falls between the request and the window's answer, the moment when files could reach
// a document that never asked for them.
TEST_F(FrameFileChooserHostTest, ADocumentThatGoesWhileTheUserChoosesGetsNothing) {
  delegate_.answer = {Write("keys.json", "{}")};
  delegate_.hold = true;
  Click(frame());
  base::test::TestFuture<std::vector<mojom::ChosenFilePtr>> files;
  host_->OpenFileChooser(Params(mojom::FileChooserMode::kOpen), files.GetCallback());
  frame()->DidCommitNavigation(GURL("http://127.0.0.1/next"), 2, false);
  // A real file is answered, so an empty result can come only from the change of document.
  delegate_.held->FileSelected(delegate_.answer, mojom::FileChooserMode::kOpen);
  // The old request is still answered, with nothing, and not left waiting.
  EXPECT_TRUE(files.Take().empty());
}

// A real renderer's page: the click before the user's act opens nothing;
// after it the chooser opens once, and the page gets its files, its events
// and the files' bytes.
class FileInputPageTest : public testing::Test {
 protected:
  FileInputPageTest() {
    SetContentClient(&content_client_);
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    // The handler is registered before the server starts, as the server requires.
    server_.RegisterRequestHandler(base::BindRepeating(&FileInputPageTest::Serve, base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
  }
  ~FileInputPageTest() override { SetContentClient(nullptr); }

  // Serves the test pages and takes in their reports. Paths under "/report?" are stored; "/clone"
  // and "/form" have pages of their own, and any other path gets the general page at the end.
  // Requests are handled on the server's own thread, which is why the list is locked.
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    // A prefix test: rfind() from position 0 can match only at the start. "/report?" is 8
    // characters, so "/report?ready" is stored as "ready", still in its URI encoding.
    if (request.relative_url.rfind("/report?", 0) == 0) {
      base::AutoLock hold(lock_);
      reports_.push_back(request.relative_url.substr(8));
      response->set_content("ok");
      return response;
    }
    response->set_content_type("text/html");
    // The page reports "ready" first. After a pick it sends one more report with five parts, split
    // by semicolons: the cloned list, one cloned file, a list shared within one clone, the
    // history's state and a port's message.
    if (request.relative_url == "/clone") {
      // The picked files copied as a page copies values: structuredClone(),
      // the history's state and a message through a port. Each copy reads
      // the bytes the user picked; a copy of the list is a FileList.
      response->set_content(R"(<!doctype html>
<input type=file id=file multiple>
<script>
const input = document.getElementById('file');
const describe = async list => [list instanceof FileList, list.length,
  ...(await Promise.all(Array.from(list, async f => [f instanceof File, f.name, f.size, f.type,
                                                      await f.text()].join(' '))))].join(',');
input.addEventListener('change', async () => {
  const files = input.files;
  const out = [];
  const copy = structuredClone(files);
  out.push('clone ' + (copy !== files) + ' ' + await describe(copy));
  const one = structuredClone(files[1]);
  out.push('file ' + (one !== files[1]) + ' ' + one.name + ' ' +
           (one.lastModified === files[1].lastModified) + ' ' + await one.text());
  const shared = structuredClone({a: files, b: files});
  out.push('shared ' + (shared.a === shared.b));
  history.pushState({list: files}, '');
  out.push('state ' + await describe(history.state.list));
  const channel = new MessageChannel();
  const sent = await new Promise(resolve => {
    channel.port2.onmessage = e => resolve(e.data);
    channel.port1.postMessage(files);
  });
  out.push('port ' + await describe(sent));
  fetch('/report?' + encodeURIComponent(out.join(';')));
});
fetch('/report?ready');
const clickAgain = () => { input.click(); setTimeout(clickAgain, 20); };
clickAgain();
</script>)");
      return response;
    }
    // Each form entry is reported as field name, file name, size and text. The script takes the
    // files from FormData and does not touch input.files, the path that this page is for.
    if (request.relative_url == "/form") {
      // A form whose page never reads the input's files: its entries still
      // hold what the user picked.
      response->set_content(R"(<!doctype html>
<form id=form><input type=file name=upload id=file multiple></form>
<script>
const input = document.getElementById('file');
input.addEventListener('change', async () => {
  const entries = [];
  for (const [name, value] of new FormData(document.getElementById('form'))) {
    entries.push(name + ' ' + value.name + ' ' + value.size + ' ' + (await value.text()));
  }
  fetch('/report?' + encodeURIComponent(entries.join(';')));
});
fetch('/report?ready');
const clickAgain = () => { input.click(); setTimeout(clickAgain, 20); };
clickAgain();
</script>)");
      return response;
    }
    // The general page first reports what showPicker() does without the user's act, then clicks
    // its input every 20 ms. Its change listener sends one JSON report of the events, the files,
    // their contents read in three ways and the input's value.
    response->set_content(R"(<!doctype html>
<input type=file id=file multiple accept=".json, text/plain">
<script>
const input = document.getElementById('file');
const report = (text) => fetch('/report?' + encodeURIComponent(text));
const events = [];
input.addEventListener('input', (e) => events.push('input:' + e.isTrusted + ':' + e.bubbles));
input.addEventListener('cancel', () => events.push('cancel'));
document.addEventListener('change', async (e) => {
  events.push('change:' + (e.target === input));
  const files = input.files;
  const same = files === input.files;
  const list = Array.from(files).map((f) => [f.name, f.size, f.type, f instanceof File,
                                              f instanceof Blob].join(' '));
  const text = await files[0].text();
  const bytes = new Uint8Array(await files[1].arrayBuffer());
  const reader = files[1].stream().getReader(), streamed = [];
  for (let read = await reader.read(); !read.done; read = await reader.read()) { streamed.push(...read.value); }
  let setValue = '';
  try { input.value = 'C:\\other'; } catch (e) { setValue = e.name; }
  report(JSON.stringify({events, list, same, text, second: Array.from(bytes).join(','),
                         streamed: streamed.join(','),
                         value: input.value, isList: files instanceof FileList,
                         length: files.length, setValue}));
});
let beforeAct = 'opened';
try { input.showPicker(); } catch (e) { beforeAct = e.name; }
report('before the act: ' + beforeAct + ' ' + input.files.length + ' ' + input.value);
// The page clicks its input all the time; only the user's act opens it.
const clickAgain = () => { input.click(); setTimeout(clickAgain, 20); };
clickAgain();
</script>)");
    return response;
  }

  // Returns a copy made under the lock, so callers can look at it while the server's thread goes
  // on adding.
  std::vector<std::string> Reports() {
    base::AutoLock hold(lock_);
    return reports_;
  }

  base::test::TaskEnvironment task_environment_;
  ScopedInProcessRenderers renderers_;
  ContentClient content_client_;
  TestBrowserContext context_;
  base::ScopedTempDir dir_;
  net::test_server::EmbeddedTestServer server_;
  base::Lock lock_;
  // In order of arrival: the tests rely on entry 0 being the page's first word and entry 1 its
  // account of the picked files. Guarded by lock_.
  std::vector<std::string> reports_;
};

TEST_F(FileInputPageTest, AClickAfterTheUsersActGivesThePageThePickedFiles) {
  PickingDelegate delegate;
  const base::FilePath keys = dir_.GetPath().Append("keys.json");
  const base::FilePath data = dir_.GetPath().Append("data.bin");
  // 10 bytes but 9 characters, as the accented letter takes two bytes in UTF-8. The size and the
  // text in the report therefore check different things.
  ASSERT_TRUE(base::WriteFile(keys, "{\"v\":\"\xc3\xa9\"}"));
  // The length is given because the data starts with a zero byte, which would otherwise end the
  // string at once. 0xff is not valid UTF-8, so the bytes must travel as bytes.
  ASSERT_TRUE(base::WriteFile(data, std::string("\x00\x01\xff", 3)));
  delegate.answer = {keys, data};
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->SetDelegate(&delegate);
  tab->GetController().LoadURL(server_.GetURL("/page"));
  ASSERT_TRUE(base::test::RunUntil([&] { return !Reports().empty(); }, base::Seconds(30)));
  // Decoded: "before the act: NotAllowedError 0 ", that is, the exception's name, no files and an
  // empty value after the last space.
  EXPECT_EQ(Reports()[0], "before%20the%20act%3A%20NotAllowedError%200%20");
  // A while of the page's clicks without the user: nothing opens.
  base::RunLoop loop;
  // 200 ms leaves room for several of the page's clicks, which come about every 20 ms.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, loop.QuitClosure(),
                                                                  base::Milliseconds(200));
  loop.Run();
  EXPECT_EQ(delegate.runs, 0);

  Click(tab->GetPrimaryMainFrame());
  ASSERT_TRUE(base::test::RunUntil([&] { return Reports().size() > 1; }, base::Seconds(30)))
      << "chooser runs: " << delegate.runs;
  // The page keeps clicking its input after the pick, so a count of 1 shows that the act was used
  // up and not just that one click came through.
  EXPECT_EQ(delegate.runs, 1) << "one act, one chooser";
  EXPECT_EQ(delegate.last_params->mode, mojom::FileChooserMode::kOpenMultiple);
  EXPECT_EQ(delegate.last_params->accept_types,
            (std::vector<std::string>{".json", "text/plain"}));
  std::string report = Reports()[1];
  // Undo the page's URI encoding of its report.
  std::string decoded;
  // Each %XX becomes one byte: in "%20a" the digits 20 give a space, i moves on by 2 and the
  // loop's own step lands on 'a'. The accented letter comes back as two such bytes.
  for (size_t i = 0; i < report.size(); ++i) {
    if (report[i] == '%' && i + 2 < report.size()) {
      decoded += static_cast<char>(std::stoi(report.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += report[i];
    }
  }
  // The two spaces after "data.bin 3" enclose an empty type, since .bin is not in the host's
  // table. The value shows a made-up folder with the first file's name, and setting it to a path
  // fails with InvalidStateError.
  EXPECT_EQ(decoded,
            "{\"events\":[\"input:true:true\",\"change:true\"],"
            "\"list\":[\"keys.json 10 application/json true true\","
            "\"data.bin 3  true true\"],\"same\":true,\"text\":\"{\\\"v\\\":\\\"\xc3\xa9\\\"}\","
            "\"second\":\"0,1,255\",\"streamed\":\"0,1,255\",\"value\":\"C:\\\\fakepath\\\\keys.json\",\"isList\":true,"
            "\"length\":2,\"setValue\":\"InvalidStateError\"}");
  tab.reset();
}

// Covers a form whose script does not ask the input for its files: the entries must still carry
// names, sizes and readable contents.
TEST_F(FileInputPageTest, AFormsEntriesHoldThePickedFilesThePageNeverRead) {
  PickingDelegate delegate;
  const base::FilePath notes = dir_.GetPath().Append("notes.txt");
  const base::FilePath more = dir_.GetPath().Append("more.txt");
  ASSERT_TRUE(base::WriteFile(notes, "abc"));
  ASSERT_TRUE(base::WriteFile(more, "de"));
  delegate.answer = {notes, more};
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->SetDelegate(&delegate);
  tab->GetController().LoadURL(server_.GetURL("/form"));
  // The first report is just "ready". Waiting for it makes sure the script is running and its
  // listener is in place before the click.
  ASSERT_TRUE(base::test::RunUntil([&] { return !Reports().empty(); }, base::Seconds(30)));
  Click(tab->GetPrimaryMainFrame());
  ASSERT_TRUE(base::test::RunUntil([&] { return Reports().size() > 1; }, base::Seconds(30)))
      << "chooser runs: " << delegate.runs;
  // Decoded: "upload notes.txt 3 abc;upload more.txt 2 de", one entry per file under the input's
  // name, in the order picked.
  EXPECT_EQ(Reports()[1], "upload%20notes.txt%203%20abc%3Bupload%20more.txt%202%20de");
  tab.reset();
}

// The files a user picked are the page's values: their copies (a list's
// too) read what was picked, as the originals do, and keep their names,
// types and times.
TEST_F(FileInputPageTest, PickedFilesAndTheirListCopyAsThePagesValues) {
  PickingDelegate delegate;
  const base::FilePath notes = dir_.GetPath().Append("notes.txt");
  const base::FilePath data = dir_.GetPath().Append("data.json");
  ASSERT_TRUE(base::WriteFile(notes, "abc"));
  ASSERT_TRUE(base::WriteFile(data, "{}"));
  // The second file is the one that the page also clones by itself, so the order matters to the
  // expected report.
  delegate.answer = {notes, data};
  std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab->SetDelegate(&delegate);
  tab->GetController().LoadURL(server_.GetURL("/clone"));
  ASSERT_TRUE(base::test::RunUntil([&] { return !Reports().empty(); }, base::Seconds(30)));
  Click(tab->GetPrimaryMainFrame());
  ASSERT_TRUE(base::test::RunUntil([&] { return Reports().size() > 1; }, base::Seconds(30)))
      << "chooser runs: " << delegate.runs;
  // How the page describes any copy of the list. Decoded: "true,2,true notes.txt 3 text/plain
  // abc,true data.json 2 application/json {}", where the first "true" says that the copy is a
  // FileList.
  constexpr char kList[] =
      "true%2C2%2Ctrue%20notes.txt%203%20text%2Fplain%20abc%2Ctrue%20data.json%202%20"
      "application%2Fjson%20%7B%7D";
  // The same description must come back from the clone, the history's state and the port. Between
  // them, the single file is a new object with the same time and text, and two references to one
  // list stay one object within a clone.
  EXPECT_EQ(Reports()[1], std::string("clone%20true%20") + kList +
                              "%3Bfile%20true%20data.json%20true%20%7B%7D%3Bshared%20true%3B"
                              "state%20" + kList + "%3Bport%20" + kList);
  tab.reset();
}

}  // namespace
}  // namespace content
