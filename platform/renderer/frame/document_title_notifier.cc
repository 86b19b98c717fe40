#include "renderer/frame/document_title_notifier.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "renderer/dom/element.h"

namespace content {

namespace {

bool IsTitle(const dom::Node* node) {
  return node && node->IsElement() && node->AsElement()->HasTag("title");
}

// Whether `node` is or holds a <title>: a subtree that came or went.
bool HoldsTitle(const dom::Node* node) {
  for (const dom::Node* n = node; n; n = n->NextInTree(node)) {
    if (IsTitle(n)) {
      return true;
    }
  }
  return false;
}

bool InTitle(const dom::Node* node) {
  for (const dom::Node* n = node; n; n = n->parent()) {
    if (IsTitle(n)) {
      return true;
    }
  }
  return false;
}

}  // namespace

DocumentTitleNotifier::DocumentTitleNotifier(
    dom::Document* document, scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    base::RepeatingCallback<void(const std::string&)> notify)
    : document_(document), task_runner_(std::move(task_runner)), notify_(std::move(notify)) {
  document_->AddObserver(this);
  // The first answer goes out even when empty: it replaces whatever the
  // frame's last document said.
  ScheduleCheck();
}

DocumentTitleNotifier::~DocumentTitleNotifier() {
  document_->RemoveObserver(this);
}

// static
std::string DocumentTitleNotifier::Bounded(std::string title) {
  base::TruncateUTF8ToByteSize(title, kMaxSentTitleBytes);
  return title;
}

void DocumentTitleNotifier::OnMutation(const dom::MutationRecord& record) {
  if (check_posted_) {
    return;
  }
  // Attributes never change a title; text and children do when they are
  // in one, and a subtree does when it carries one in or out.
  if (record.type == dom::MutationRecord::Type::kAttributes) {
    return;
  }
  if (InTitle(record.target) || HoldsTitle(record.added) || HoldsTitle(record.removed)) {
    ScheduleCheck();
  }
}

void DocumentTitleNotifier::ScheduleCheck() {
  if (check_posted_) {
    return;
  }
  check_posted_ = true;
  task_runner_->PostTask(FROM_HERE, base::BindOnce(&DocumentTitleNotifier::Check,
                                                   weak_factory_.GetWeakPtr()));
}

void DocumentTitleNotifier::Check() {
  check_posted_ = false;
  std::string title = Bounded(document_->Title());
  if (reported_once_ && title == reported_) {
    return;
  }
  reported_once_ = true;
  reported_ = std::move(title);
  notify_.Run(reported_);
}

}  // namespace content
