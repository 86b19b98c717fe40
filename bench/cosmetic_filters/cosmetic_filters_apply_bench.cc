// A page's cosmetic resources applied in the renderer: the scriptlet, the
// page-side state, the content-script bundle's first run over the document,
// 200 hide selectors through the constructed sheet, force-hide and style
// rules in a user sheet, then the computed display of every element (what
// makes the rules take effect), on a document of 5,000 elements. The
// browser's answer comes from an in-process stand-in on its own thread, as
// the ad-block sequence would give it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/values.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_js_render_frame_observer.h"
#include "components/talvex_shields/core/common/cosmetic_filters.mojom.h"
#include "components/talvex_shields/renderer/shield_settings_agent.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace {

constexpr int kElements = 5000;
constexpr int kHideSelectors = 200;

base::Value::Dict PageResources() {
  base::Value::Dict resources;
  base::Value::List hide;
  for (int i = 0; i < kHideSelectors; ++i) {
    hide.Append(".c" + std::to_string(i));
  }
  base::Value::List force;
  for (int i = 0; i < 20; ++i) {
    // Every seventh id, from #e0 to #e133. These elements also carry .c0 to .c133, so they match a
    // hide selector as well and add no further elements to the hidden set.
    force.Append("#e" + std::to_string(i * 7));
  }
  base::Value::Dict styles;
  for (int i = 0; i < 10; ++i) {
    base::Value::List declarations;
    declarations.Append("color: red");
    declarations.Append("top: 0");
    // Each style selector maps to a list of declarations, without braces or a trailing semicolon.
    styles.Set(".s" + std::to_string(i), std::move(declarations));
  }
  resources.Set("hide_selectors", std::move(hide));
  resources.Set("force_hide_selectors", std::move(force));
  resources.Set("style_selectors", std::move(styles));
  resources.Set("exceptions", base::Value::List());
  resources.Set("injected_script", "(function() { window.adsEnabled = false; })();");
  resources.Set("generichide", false);
  return resources;
}

// Classes repeat while ids are unique. Element 501 gets c1 (501 % 500) and s7 (501 % 13), so it
// matches a hide and a style rule; element 1234 gets c234 and s12 and matches none. Each .cN class
// is on 10 of the 5,000 elements, so the 200 hide selectors match 2,000 of them.
std::string Document() {
  std::string html = "<html><head></head><body>";
  for (int i = 0; i < kElements; ++i) {
    html += "<div class=\"c" + std::to_string(i % 500) + " s" + std::to_string(i % 13) +
            "\" id=\"e" + std::to_string(i) + "\">x</div>";
  }
  return html + "</body></html>";
}

// Answers as the browser's side does, from a fixed record.
class Resources : public cosmetic_filters::mojom::CosmeticFiltersResources {
 public:
  void HiddenClassIdSelectors(const std::string& input,
                              const std::vector<std::string>& exceptions,
                              HiddenClassIdSelectorsCallback callback) override {
    // An empty dictionary whatever the classes and ids asked about, so the page gets no selectors
    // beyond those of PageResources().
    std::move(callback).Run(base::Value(base::Value::Dict()));
  }
  void UrlCosmeticResources(const std::string& url, bool first_party_mode,
                            UrlCosmeticResourcesCallback callback) override {
    // The URL and the mode are ignored, and the record is built anew for each call on the thread
    // that serves the pipe.
    std::move(callback).Run(base::Value(PageResources()));
  }
  using cosmetic_filters::mojom::CosmeticFiltersResources::UrlCosmeticResources;
};

// The frame's other end, reduced to what the page needs: GetInterface() connects the resources.
// The remaining methods do nothing, or run their callback at once with a refusal or an empty
// reply, so that the renderer is not left waiting for an answer.
class Host : public content::mojom::FrameHost {
 public:
  explicit Host(scoped_refptr<base::SingleThreadTaskRunner> runner) : runner_(runner) {}
  void GetInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe) override {
    // `name` is not looked at: whatever interface is asked for, the pipe is bound as
    // CosmeticFiltersResources. Binding happens in a task on `runner_`, because a receiver handles
    // its messages on the sequence where it was bound. The receiver owns its Resources object and
    // deletes it when the pipe closes.
    runner_->PostTask(FROM_HERE, base::BindOnce(
                                     [](mojo::ScopedMessagePipeHandle pipe) {
                                       mojo::MakeSelfOwnedReceiver(
                                           std::make_unique<Resources>(),
                                           mojo::PendingReceiver<
                                               cosmetic_filters::mojom::CosmeticFiltersResources>(
                                               std::move(pipe)));
                                     },
                                     std::move(pipe)));
  }

  // No windows or navigations from these pages.
  void CreateNewWindow(content::mojom::CreateNewWindowParamsPtr params,
                       CreateNewWindowCallback callback) override {
    auto reply = content::mojom::CreateNewWindowReply::New();
    reply->status = content::mojom::CreateNewWindowStatus::kBlocked;
    std::move(callback).Run(std::move(reply));
  }
  void BeginNavigation(const std::string& url, bool should_replace_current_entry,
                       bool user_gesture) override {}
  void SubmitForm(content::mojom::FormSubmissionParamsPtr) override {}
  void ShowContextMenu(content::mojom::UntrustworthyContextMenuParamsPtr params) override {}
  void CreateChildFrame(const std::string& url, const std::string& srcdoc, int32_t,
                        CreateChildFrameCallback callback) override {
    std::move(callback).Run();
  }
  void DownloadURL(const std::string&, const std::string&, bool) override {}
  void UpdateTargetURL(const std::string&) override {}
  void UpdateTitle(const std::string&) override {}
  void WriteClipboard(const std::string&, const std::string&, bool) override {}
  void UpdateFormState(int64_t, const std::vector<uint8_t>&) override {}
  void ReadClipboard(bool, ReadClipboardCallback callback) override {
    std::move(callback).Run(false, std::string(), std::string());
  }
  void DidNavigateSameDocument(const std::string&, bool, bool, const std::vector<uint8_t>&) override {}
  void GoToHistoryOffset(int32_t) override {}
  void RunJavaScriptDialog(content::mojom::JavaScriptDialogType, const std::string&,
                           const std::string&, RunJavaScriptDialogCallback callback) override {
    std::move(callback).Run(false, std::string());
  }
  void UpdateOutline(const std::string&) override {}

 private:
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
};

// Sets up a renderer with one frame, then commits the same page in each iteration with the clock
// stopped and times the scripts, the rules and the style computation.
void BM_ApplyCosmeticResourcesTo5000Elements(benchmark::State& state) {
  base::test::TaskEnvironment env;
  base::Thread browser("browser");
  browser.Start();
  std::unique_ptr<content::RenderThread> thread =
      content::RenderThread::Create(nullptr, 1, script::ScriptBudget());
  // An empty set of rules, in place before the first document is committed.
  talvex_shields::ShieldSettingsRulesHolder::GetOrCreate(thread.get())
      ->SetRules(zelko_shields::mojom::ShieldSettingsRules::New());
  // The frame's host lives on the browser's thread, as in the browser.
  mojo::PendingRemote<content::mojom::FrameHost> host;
  // InitWithNewPipeAndPassReceiver() fills `host` while the task's arguments are made, so this has
  // to come before `host` is moved into the frame. Messages sent before the task runs wait in the
  // pipe.
  browser.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](scoped_refptr<base::SingleThreadTaskRunner> runner,
             mojo::PendingReceiver<content::mojom::FrameHost> receiver) {
            mojo::MakeSelfOwnedReceiver(std::make_unique<Host>(runner), std::move(receiver));
          },
          browser.task_runner(), host.InitWithNewPipeAndPassReceiver()));
  auto frame = std::make_unique<content::RenderFrame>(thread.get(), 1, base::UnguessableToken::Create(),
                                                     nullptr, 0, std::move(host));
  new talvex_shields::ShieldSettingsAgent(frame.get());
  // Kept as a raw pointer for the loop below, so each use has to come before frame.reset().
  auto* observer = new cosmetic_filters::CosmeticFiltersJsRenderFrameObserver(
      frame.get(), 4, base::BindRepeating([] { return true; }));
  const std::string html = Document();
  int64_t hidden = 0;
  for (auto _ : state) {
    // A new document for each iteration: rules applied to an earlier one would otherwise leave
    // less to do.
    state.PauseTiming();
    auto params = content::mojom::CommitNavigationParams::New();
    params->url = "https://site.test/";
    params->origin = "https://site.test";
    params->html = html;
    params->is_main_frame = true;
    params->top_origin = "https://site.test";
    // Parsing and the fetch of the resources (at commit) are not timed.
    frame->CommitNavigation(std::move(params),
                            base::BindOnce([](content::mojom::FrameLoadReportPtr) {}));
    state.ResumeTiming();
    observer->RunScriptsAtDocumentStart();
    // Reset in each iteration, so the counter reports one document's hidden elements and not a sum
    // that grows with the iterations.
    hidden = 0;
    dom::Document* document = frame->document();
    for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
      // Text nodes are skipped. Asking for each element's computed display forces the style work
      // into the timed part; without it the new sheets could stay unapplied until later.
      if (dom::Element* element = node->AsElement();
          element && document->ComputedDisplay(*element) == "none") {
        ++hidden;
      }
    }
    benchmark::DoNotOptimize(hidden);
  }
  state.counters["hidden"] = static_cast<double>(hidden);
  // The frame was given a raw pointer to the render thread, so it goes first. The browser thread,
  // declared before both, is still running while they are torn down.
  frame.reset();
  thread.reset();
}
BENCHMARK(BM_ApplyCosmeticResourcesTo5000Elements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
