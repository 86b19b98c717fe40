#include "renderer/bindings/details_toggle.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/platform_events.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/element.h"

namespace script {
namespace {

// Kept with a details element while its toggle is pending: one event
// for all the changes made before it fires, its old state the one before
// the first of them. A later change moves the event behind the tasks
// queued meanwhile (each change posts a task; only the latest fires).
struct PendingToggle : base::SupportsUserData::Data {
  explicit PendingToggle(bool was_open) : was_open(was_open) {}
  bool was_open;
  uint64_t latest = 0;
};
const char kPendingToggleKey = 0;

const char* StateName(bool open) {
  return open ? "open" : "closed";
}

void FireToggle(base::WeakPtr<DomWorld> world, scoped_refptr<dom::Element> details,
                uint64_t change) {
  auto* pending = static_cast<PendingToggle*>(details->api_data().GetUserData(&kPendingToggleKey));
  if (!pending || pending->latest != change) {
    return;
  }
  const bool was_open = pending->was_open;
  details->api_data().RemoveUserData(&kPendingToggleKey);
  if (!world) {
    return;
  }
  JSContext* cx = world->context()->cx();
  ContextScope scope(world->context());
  JS::RootedObject event(
      cx, NewTrustedToggleEvent(cx, StateName(was_open), StateName(details->HasAttribute("open"))));
  if (!event) {
    JS_ClearPendingException(cx);
    return;
  }
  DispatchEventAt(world.get(), details.get(), event);
}

void QueueToggle(DomWorld* world, dom::Element* details, bool was_open) {
  auto* pending = static_cast<PendingToggle*>(details->api_data().GetUserData(&kPendingToggleKey));
  if (!pending) {
    auto made = std::make_unique<PendingToggle>(was_open);
    pending = made.get();
    details->api_data().SetUserData(&kPendingToggleKey, std::move(made));
  }
  const uint64_t change = ++pending->latest;
  world->task_runner()->PostTask(FROM_HERE, base::BindOnce(&FireToggle, world->GetWeakPtr(),
                                                           base::WrapRefCounted(details), change));
}

bool IsHtmlDetails(const dom::Node* node) {
  return node->IsElement() && node->AsElement()->IsHtml() && node->AsElement()->HasTag("details");
}

}  // namespace

void MaybeQueueDetailsToggle(DomWorld* world, const dom::MutationRecord& record) {
  if (record.type != dom::MutationRecord::Type::kAttributes || record.attribute_name != "open" ||
      !record.target || !IsHtmlDetails(record.target) || !world->context()->is_main_world() ||
      !world->task_runner()) {
    return;
  }
  dom::Element* details = record.target->AsElement();
  // A change of the value alone (open="" to open="x") is no toggle.
  if (record.old_value.has_value() != details->HasAttribute("open")) {
    QueueToggle(world, details, record.old_value.has_value());
  }
}

void QueueParsedDetailsToggles(DomWorld* world, dom::Document* document) {
  if (!world->context()->is_main_world() || !world->task_runner()) {
    return;
  }
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
    if (IsHtmlDetails(node) && node->AsElement()->HasAttribute("open")) {
      QueueToggle(world, node->AsElement(), /*was_open=*/false);
    }
  }
}

}  // namespace script
