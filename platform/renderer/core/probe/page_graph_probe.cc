/*
 * Keeps each sink's list of agents and a process-wide flag saying whether any sink has one. A sink
 * reports just its changes between empty and non-empty, so the mutex is taken rarely while
 * PageGraphAgentsExist needs one atomic load. Registrations undo their own additions when
 * destroyed.
 */
#include "renderer/core/probe/page_graph_probe.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace probe {
namespace {

std::atomic<bool> g_agents_exist{false};
std::mutex g_count_lock;
size_t g_sinks_with_agents = 0;
std::atomic<uint64_t> g_next_request_id{0};
thread_local bool t_web_api_report_in_progress = false;

void SinkGainedAgents() {
  // The lock covers both the count and the store; otherwise a gain and a loss could leave the flag
  // disagreeing with the count.
  std::lock_guard<std::mutex> lock(g_count_lock);
  if (g_sinks_with_agents++ == 0) {
    g_agents_exist.store(true, std::memory_order_release);
  }
}

void SinkLostAgents() {
  std::lock_guard<std::mutex> lock(g_count_lock);
  if (g_sinks_with_agents > 0 && --g_sinks_with_agents == 0) {
    g_agents_exist.store(false, std::memory_order_release);
  }
}

}  // namespace

bool PageGraphAgentsExist() {
  return g_agents_exist.load(std::memory_order_acquire);
}

ProbeSink::ProbeSink() = default;

ProbeSink::~ProbeSink() {
  // Gives back this sink's share of the count if agents are still registered.
  if (HasPageGraphAgents()) {
    SinkLostAgents();
  }
}

PageGraphAgentRegistration::PageGraphAgentRegistration(base::WeakPtr<ProbeSink> sink,
                                                       PageGraphAgent* agent)
    : sink_(std::move(sink)), agent_(agent) {}

PageGraphAgentRegistration::~PageGraphAgentRegistration() {
  // The pointer is weak, so a registration may outlive its sink.
  if (sink_) {
    sink_->RemovePageGraphAgent(agent_);
  }
}

std::unique_ptr<PageGraphAgentRegistration> ProbeSink::AddPageGraphAgent(PageGraphAgent* agent) {
  if (!agent) {
    return nullptr;
  }
  // A duplicate gets no second registration, so one agent can't be removed by another's handle.
  if (agents_ && std::find(agents_->begin(), agents_->end(), agent) != agents_->end()) {
    return nullptr;
  }
  const bool was_empty = !HasPageGraphAgents();
  if (!agents_) {
    agents_ = std::make_shared<std::vector<PageGraphAgent*>>();
  } else if (dispatch_depth_ > 0 || agents_.use_count() > 1) {
    // Copies the list when a dispatch is running or someone else holds it, since a push could
    // invalidate their iterators.
    agents_ = std::make_shared<std::vector<PageGraphAgent*>>(*agents_);
  }
  agents_->push_back(agent);
  if (was_empty) {
    SinkGainedAgents();
  }
  return std::unique_ptr<PageGraphAgentRegistration>(
      new PageGraphAgentRegistration(weak_factory_.GetWeakPtr(), agent));
}

void ProbeSink::RemovePageGraphAgent(PageGraphAgent* agent) {
  if (!agents_ || std::find(agents_->begin(), agents_->end(), agent) == agents_->end()) {
    return;
  }
  if (dispatch_depth_ > 0 || agents_.use_count() > 1) {
    agents_ = std::make_shared<std::vector<PageGraphAgent*>>(*agents_);
  }
  std::erase(*agents_, agent);
  if (agents_->empty()) {
    SinkLostAgents();
  }
}

uint64_t NextRequestId() {
  // Ids start at 1. Relaxed order is enough for uniqueness.
  return g_next_request_id.fetch_add(1, std::memory_order_relaxed) + 1;
}

ScopedWebApiReport::ScopedWebApiReport() : previous_(t_web_api_report_in_progress) {
  t_web_api_report_in_progress = true;
}

ScopedWebApiReport::~ScopedWebApiReport() {
  // Restores the earlier value instead of false, so an inner report doesn't end an outer one on
  // the same thread.
  t_web_api_report_in_progress = previous_;
}

bool ScopedWebApiReport::InProgress() {
  return t_web_api_report_in_progress;
}

}  // namespace probe
