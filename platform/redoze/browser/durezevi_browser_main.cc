/*
 * Drives the browser process through its start, main loop and teardown, with one method per stage.
 * Each stage does its own work and passes the call on to the registered extra parts. Early
 * initialisation finds the user-data directory and creates the startup data and the browser
 * process; the profile is loaded just before the main loop runs. Teardown goes in reverse: the
 * loop's hooks are cleared, the profile's session is marked as ended cleanly, and the browser
 * process is destroyed once the threads are gone.
 */
#include "redoze/browser/durezevi_browser_main.h"

#include <signal.h>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "mac/application_termination.h"
#include "redoze/browser/app/durezevi_main_delegate.h"
#include "redoze/browser/browser_process_impl.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/common/durezevi_switches.h"
#include "redoze/browser/durezevi_browser_main_extra_parts.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "redoze/browser/lifetime/keep_alive_registry.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/sessions/exit_type_service.h"
#include "redoze/browser/shutdown_signal_handlers_posix.h"
#include "redoze/browser/updater/scheduler.h"

namespace {

// The shutdown type is set before the exit is attempted, so that the exit already finds it. SIGHUP
// gives kEndSession; SIGTERM, for example, would give kOtherExit.
void OnShutdownSignal(int signal_number) {
  VLOG(1) << "Shutdown signal " << signal_number << ": quitting";
  // A hang-up is the user's session ending (the log-out closes it); any
  // other signal is an exit like any other.
  browser_shutdown::SetShutdownType(signal_number == SIGHUP
                                        ? browser_shutdown::ShutdownType::kEndSession
                                        : browser_shutdown::ShutdownType::kOtherExit);
  durezevi::AttemptExit();
}

}  // namespace

DurezeviBrowserMainParts::DurezeviBrowserMainParts(bool is_integration_test)
    : is_integration_test_(is_integration_test) {}

DurezeviBrowserMainParts::~DurezeviBrowserMainParts() {
  // Extra parts may refer to the browser process: they go first.
  extra_parts_.clear();
}

void DurezeviBrowserMainParts::AddParts(
    std::unique_ptr<DurezeviBrowserMainExtraParts> parts) {
  // Parts are called in the order they were added. Adding one from within a stage's loop could
  // invalidate the iteration over this vector.
  extra_parts_.push_back(std::move(parts));
}

std::unique_ptr<BrowserProcessImpl>
DurezeviBrowserMainParts::CreateBrowserProcess(StartupData* startup_data) {
  return std::make_unique<BrowserProcessImpl>(startup_data);
}

int DurezeviBrowserMainParts::PreEarlyInitialization() {
  // The parts run first here, so they cannot use the browser process, which does not exist yet.
  for (auto& parts : extra_parts_) {
    parts->PreEarlyInitialization();
  }
  // The DIR_USER_DATA lookup below depends on this provider.
  durezevi::RegisterPathProvider();
  base::FilePath user_data_dir;
  if (!base::PathService::Get(durezevi::DIR_USER_DATA, &user_data_dir)) {
    LOG(ERROR) << "DurezeviBrowserMainParts: no user-data directory";
    return content::RESULT_CODE_MISSING_DATA;
  }
  VLOG(1) << "DurezeviBrowserMainParts: user-data directory "
          << user_data_dir.value();
  startup_data_ = std::make_unique<StartupData>(
      StartupData::CreateForUserDataDir(user_data_dir));
  // The browser process receives a raw pointer to the startup data, which therefore has to be
  // created first and destroyed last.
  browser_process_ = CreateBrowserProcess(startup_data_.get());
  browser_process_->SetApplicationLocale(
      DurezeviMainDelegate::GetApplicationLocale());
  return content::RESULT_CODE_NORMAL_EXIT;
}

void DurezeviBrowserMainParts::PostEarlyInitialization() {
  for (auto& parts : extra_parts_) {
    parts->PostEarlyInitialization();
  }
}

void DurezeviBrowserMainParts::ToolkitInitialized() {
  // A provider set up earlier is kept; one is made, and owned here, only when there is none.
  if (!views::LayoutProvider::Get()) {
    layout_provider_ = std::make_unique<views::LayoutProvider>();
  }
  for (auto& parts : extra_parts_) {
    parts->ToolkitInitialized();
  }
}

void DurezeviBrowserMainParts::PreCreateMainMessageLoop() {
  for (auto& parts : extra_parts_) {
    parts->PreCreateMainMessageLoop();
  }
}

void DurezeviBrowserMainParts::PostCreateMainMessageLoop() {
  // GetCurrentDefault() needs a task runner on this thread, so the handlers cannot be installed
  // before the main message loop exists.
  InstallShutdownSignalHandlers(base::BindRepeating(&OnShutdownSignal),
                                base::SingleThreadTaskRunner::GetCurrentDefault());
  updater::SchedulePeriodicTasks();
  for (auto& parts : extra_parts_) {
    parts->PostCreateMainMessageLoop();
  }
}

int DurezeviBrowserMainParts::PreCreateThreads() {
  // Initialised ahead of the parts, so that their PreCreateThreads() can rely on it.
  browser_process_->Init();
  for (auto& parts : extra_parts_) {
    parts->PreCreateThreads();
  }
  return content::RESULT_CODE_NORMAL_EXIT;
}

void DurezeviBrowserMainParts::PostCreateThreads() {
  for (auto& parts : extra_parts_) {
    parts->PostCreateThreads();
  }
}

int DurezeviBrowserMainParts::PreMainMessageLoopRun() {
  // Profile initialisation.
  PreProfileInit();
  profile_ = browser_process_->profile_manager()->GetLastUsedProfile();
  // Without a profile the start ends here with an error code, before any of the later start stages
  // are called.
  if (!profile_) {
    LOG(ERROR) << "DurezeviBrowserMainParts: the initial profile cannot be "
                  "loaded";
    return content::RESULT_CODE_MISSING_DATA;
  }
  // Reads how the profile's last session ended before this one is marked
  // as running.
  ExitTypeService::GetForProfile(profile_);
  PostProfileInit(profile_, /*is_initial_profile=*/true);

  // Browser start (no windows in this build).
  PreBrowserStart();
  PostBrowserStart();
  // Reached only after the profile has loaded, so a start that fails earlier does not create the
  // sentinel.
  first_run::CreateSentinelIfNeeded();

  for (auto& parts : extra_parts_) {
    parts->PreMainMessageLoopRun();
  }
  return content::RESULT_CODE_NORMAL_EXIT;
}

void DurezeviBrowserMainParts::PreProfileInit() {
  for (auto& parts : extra_parts_) {
    parts->PreProfileInit();
  }
}

void DurezeviBrowserMainParts::PostProfileInit(Profile* profile,
                                               bool is_initial_profile) {
  for (auto& parts : extra_parts_) {
    parts->PostProfileInit(profile, is_initial_profile);
  }
}

void DurezeviBrowserMainParts::PreBrowserStart() {
  for (auto& parts : extra_parts_) {
    parts->PreBrowserStart();
  }
}

void DurezeviBrowserMainParts::PostBrowserStart() {
  for (auto& parts : extra_parts_) {
    parts->PostBrowserStart();
  }
}

bool DurezeviBrowserMainParts::ShouldInterceptMainMessageLoopRun() {
  return true;
}

void DurezeviBrowserMainParts::WillRunMainMessageLoop(
    std::unique_ptr<base::RunLoop>& run_loop) {
  // Gives quit requests a way to end this loop, which exists only from this stage on.
  durezevi::SetMainLoopQuitClosure(run_loop->QuitClosure());
  // A framework asking the application to terminate (an installer that
  // replaces the bundle) ends the browser as a quit would.
  mac::SetApplicationTerminateHandler(base::BindRepeating(&durezevi::AttemptExit));
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  const bool headless = command_line.HasSwitch(switches::kHeadless);
  // Without --headless the loop ends by itself once nothing keeps the browser alive. With
  // --headless alone it runs until the quit closure is called, and adding
  // --quit-after-startup-for-testing brings back the self-ending behaviour.
  if (!headless ||
      command_line.HasSwitch(switches::kQuitAfterStartupForTesting)) {
    // Only keep-alives hold a windowless browser: it ends once idle after
    // the last of them.
    KeepAliveRegistry::GetInstance()->RunWhenNotKeepingAlive(run_loop->QuitWhenIdleClosure());
    VLOG(1) << "DurezeviBrowserMainParts: the main loop ends when idle";
  } else {
    VLOG(1) << "DurezeviBrowserMainParts: headless; running until told to quit";
  }
}

void DurezeviBrowserMainParts::PostMainMessageLoopRun() {
  // The loop has finished, so its quit closure, the terminate handler and the signal handlers are
  // withdrawn before anything is torn down.
  durezevi::SetMainLoopQuitClosure(base::RepeatingClosure());
  mac::SetApplicationTerminateHandler(base::RepeatingClosure());
  UninstallShutdownSignalHandlers();
  for (auto& parts : extra_parts_) {
    parts->PostMainMessageLoopRun();
  }
  // The session is marked while the profile is still available, and after the parts have done
  // their own cleanup.
  if (ExitTypeService* exit_type = ExitTypeService::GetForProfile(profile_)) {
    exit_type->SetCurrentSessionExitedCleanly();
  }
  // The profile came from the browser process's profile manager, so the pointer is dropped before
  // that process starts its teardown.
  profile_ = nullptr;
  if (browser_process_) {
    browser_process_->StartTearDown();
  }
}

// The code comes from the application-lifetime layer, not from any state kept in this class.
int DurezeviBrowserMainParts::GetResultCodeAfterRun() {
  return durezevi::ExitResultCode();
}

void DurezeviBrowserMainParts::PostDestroyThreads() {
  // The parts get their last call while the browser process still exists.
  for (auto& parts : extra_parts_) {
    parts->PostDestroyThreads();
  }
  if (browser_process_) {
    browser_process_->PostDestroyThreads();
  }
  // The browser process goes before the startup data it was given a pointer to.
  browser_process_.reset();
  startup_data_.reset();
}
