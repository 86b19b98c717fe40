#include "renderer/bindings/details_toggle.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/element.h"

namespace script {
namespace {

// Kept with a details element while its toggle task is queued: at most one
// task per element, whatever the page does to the attribute meanwhile.
struct PendingToggle : base::SupportsUserData::Data {};
const char kPendingToggleKey = 0;

void FireToggle(base::WeakPtr<DomWorld> world, scoped_refptr<dom::Element> details) {
  details->api_data().RemoveUserData(&kPendingToggleKey);
  if (!world) {
    return;
  }
  JSContext* cx = world->context()->cx();
  ContextScope scope(world->context());
  JS::RootedObject event(cx, NewTrustedEvent(cx, "toggle", false, false));
  if (!event) {
    JS_ClearPendingException(cx);
    return;
  }
  DispatchEventAt(world.get(), details.get(), event);
}

}  // namespace

namespace {

void QueueToggle(DomWorld* world, dom::Element* details) {
  if (details->api_data().GetUserData(&kPendingToggleKey)) {
    return;
  }
  details->api_data().SetUserData(&kPendingToggleKey, std::make_unique<PendingToggle>());
  world->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&FireToggle, world->GetWeakPtr(), base::WrapRefCounted(details)));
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
    QueueToggle(world, details);
  }
}

void QueueParsedDetailsToggles(DomWorld* world, dom::Document* document) {
  if (!world->context()->is_main_world() || !world->task_runner()) {
    return;
  }
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
    if (IsHtmlDetails(node) && node->AsElement()->HasAttribute("open")) {
      QueueToggle(world, node->AsElement());
    }
  }
}

}  // namespace script
