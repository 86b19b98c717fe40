// The keyboard shortcuts of every palette command for one profile: kept in
// memory and in "zelko.accelerators", reconciled at start with the product's
// defaults (a default the user removed stays removed while the default
// itself does not change), edited by the settings page, and reported to the
// page's listeners and to in-process observers (the windows, which install
// the shortcuts). A shortcut belongs to one command: assigning it takes it
// from any other, except that a system-managed default stays with its
// command.
//
// A keyed service; lives on the UI thread.
#ifndef BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_SERVICE_H_
#define BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_SERVICE_H_

#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "browser/ui/keyboard_shortcuts/accelerator_pref_manager.h"
#include "browser/ui/keyboard_shortcuts/commands.mojom.h"
#include "components/keyed_service/core/keyed_service.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"

class PrefService;
class Profile;

namespace content {
class BrowserContext;
}

namespace commands {

class AcceleratorObserver : public base::CheckedObserver {
 public:
  virtual void OnShortcutsChanged(const Accelerators& changed) = 0;
};

struct DefaultAccelerators {
  DefaultAccelerators();
  DefaultAccelerators(DefaultAccelerators&&);
  DefaultAccelerators& operator=(DefaultAccelerators&&);
  ~DefaultAccelerators();

  Accelerators defaults;
  std::set<ui::Accelerator> system_managed;
};

// The platform's accelerator table with the product's three shortcuts.
DefaultAccelerators GetDefaultAccelerators();

class AcceleratorService : public KeyedService, public mojom::CommandsService {
 public:
  AcceleratorService(PrefService* prefs, Accelerators defaults,
                     std::set<ui::Accelerator> system_managed);
  AcceleratorService(const AcceleratorService&) = delete;
  AcceleratorService& operator=(const AcceleratorService&) = delete;
  ~AcceleratorService() override;

  // The profile's service (an off-the-record profile's is its original
  // profile's); null when the shortcut feature is off.
  static AcceleratorService* GetForProfile(Profile* profile);

  // Binds a settings page's end; it leaves when its pipe closes.
  void BindInterface(mojo::PendingReceiver<mojom::CommandsService> receiver);

  // mojom::CommandsService. Empty texts, texts that are not valid UTF-8
  // and ids that are not palette commands are ignored.
  void AddAccelerator(int32_t command_id, const std::string& accelerator) override;
  void RemoveAccelerator(int32_t command_id, const std::string& accelerator) override;
  void ResetCommand(int32_t command_id) override;
  void ResetAll() override;
  // Sends the new listener a snapshot of every command.
  void AddListener(mojo::PendingRemote<mojom::CommandsListener> listener) override;
  void KeyNameForCode(const std::string& code, KeyNameForCodeCallback callback) override;

  void AddObserver(AcceleratorObserver* observer);
  void RemoveObserver(AcceleratorObserver* observer);

  const Accelerators& current() const { return current_; }

  // KeyedService:
  void Shutdown() override;

 private:
  // The settings page's text as a shortcut of a known command; none for
  // empty or non-UTF-8 text and unknown commands.
  std::optional<ui::Accelerator> ParsePageAccelerator(int command_id,
                                                      const std::string& text) const;
  std::vector<int> Assign(int command_id, const ui::Accelerator& accelerator);
  void NotifyChanged(const std::vector<int>& command_ids);
  mojom::CommandInfoPtr MakeCommandInfo(int command_id) const;
  bool IsSystemManaged(const ui::Accelerator& accelerator) const;

  SEQUENCE_CHECKER(sequence_checker_);
  PrefService* const prefs_;
  const KnownCommandSet known_;
  Accelerators current_;
  const Accelerators defaults_;
  const std::set<ui::Accelerator> system_managed_;
  mojo::ReceiverSet<mojom::CommandsService> receivers_;
  mojo::RemoteSet<mojom::CommandsListener> listeners_;
  base::ObserverList<AcceleratorObserver> observers_;
};

std::unique_ptr<KeyedService> BuildAcceleratorService(content::BrowserContext* context);

}  // namespace commands

#endif  // BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_SERVICE_H_
