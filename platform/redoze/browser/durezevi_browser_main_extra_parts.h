// A unit of start-up work that the browser main parts run at fixed points.
// Extra parts run in the order they were added; every step does nothing by
// default.
#ifndef REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_EXTRA_PARTS_H_
#define REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_EXTRA_PARTS_H_

class Profile;

class DurezeviBrowserMainExtraParts {
 public:
  DurezeviBrowserMainExtraParts() = default;
  DurezeviBrowserMainExtraParts(const DurezeviBrowserMainExtraParts&) = delete;
  DurezeviBrowserMainExtraParts& operator=(const DurezeviBrowserMainExtraParts&) =
      delete;
  virtual ~DurezeviBrowserMainExtraParts() = default;

  virtual void PreEarlyInitialization() {}
  virtual void PostEarlyInitialization() {}
  virtual void ToolkitInitialized() {}
  virtual void PreCreateMainMessageLoop() {}
  virtual void PostCreateMainMessageLoop() {}
  virtual void PreCreateThreads() {}
  virtual void PostCreateThreads() {}
  virtual void PreProfileInit() {}
  virtual void PostProfileInit(Profile* profile, bool is_initial_profile) {}
  virtual void PreBrowserStart() {}
  virtual void PostBrowserStart() {}
  virtual void PreMainMessageLoopRun() {}
  virtual void PostMainMessageLoopRun() {}
  virtual void PostDestroyThreads() {}
};

#endif  // REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_EXTRA_PARTS_H_
