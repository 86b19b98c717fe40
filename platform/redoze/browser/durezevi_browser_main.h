// The browser layer's main parts: the browser's own steps of start-up and
// shutdown, with the extra parts run at their fixed points.
//
//   PreEarlyInitialization   local state, then the browser-process object
//   PreCreateThreads         the browser-process object's Init
//   PreMainMessageLoopRun    profile initialisation (PreProfileInit, the
//                            initial profile, PostProfileInit), browser start
//                            (PreBrowserStart, PostBrowserStart), then every
//                            extra part's PreMainMessageLoopRun
//   WillRunMainMessageLoop   the loop's quit closure for AttemptExit; without
//                            --headless the loop quits when it is idle
//   PostMainMessageLoopRun   the browser-process object's StartTearDown
//   PostDestroyThreads       its PostDestroyThreads, then its destruction
//
// Lives on the UI thread, owned by the content layer's browser main loop.
#ifndef REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_H_
#define REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_H_

#include <memory>
#include <vector>

#include "content/public/browser/browser_main_parts.h"
#include "ui/views/layout/layout_provider.h"

class BrowserProcessImpl;
class DurezeviBrowserMainExtraParts;
class Profile;
struct StartupData;

class DurezeviBrowserMainParts : public content::BrowserMainParts {
 public:
  explicit DurezeviBrowserMainParts(bool is_integration_test);
  ~DurezeviBrowserMainParts() override;

  void AddParts(std::unique_ptr<DurezeviBrowserMainExtraParts> parts);

  // content::BrowserMainParts:
  int PreEarlyInitialization() override;
  void PostEarlyInitialization() override;
  void ToolkitInitialized() override;
  void PreCreateMainMessageLoop() override;
  void PostCreateMainMessageLoop() override;
  int PreCreateThreads() override;
  void PostCreateThreads() override;
  int PreMainMessageLoopRun() override;
  bool ShouldInterceptMainMessageLoopRun() override;
  void WillRunMainMessageLoop(std::unique_ptr<base::RunLoop>& run_loop) override;
  void PostMainMessageLoopRun() override;
  void PostDestroyThreads() override;
  int GetResultCodeAfterRun() override;

  // Steps of profile initialisation and browser start, inside
  // PreMainMessageLoopRun.
  virtual void PreProfileInit();
  virtual void PostProfileInit(Profile* profile, bool is_initial_profile);
  virtual void PreBrowserStart();
  virtual void PostBrowserStart();

  Profile* profile() const { return profile_; }

 protected:
  // Makes the browser-process object (the embedder may make its own kind).
  virtual std::unique_ptr<BrowserProcessImpl> CreateBrowserProcess(
      StartupData* startup_data);

 private:
  const bool is_integration_test_;
  std::vector<std::unique_ptr<DurezeviBrowserMainExtraParts>> extra_parts_;
  // Made once the toolkit is up; the windows' views read it.
  std::unique_ptr<views::LayoutProvider> layout_provider_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<BrowserProcessImpl> browser_process_;
  Profile* profile_ = nullptr;
};

#endif  // REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_H_
