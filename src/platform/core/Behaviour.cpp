/*
 * Forwards a behaviour's delayed calls and stepwise tasks to the Runtime, passing the behaviour
 * itself as the owner; no timer or task is kept here. Rt() goes through the scene object, so these
 * calls need a component that is already attached to one.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/ClassBuilder.h"
#include "platform/core/Runtime.h"

namespace fl {

void Behaviour::Describe(ClassBuilder<Behaviour>&) {}

void Behaviour::Invoke(const std::string& method, float delaySeconds) {
  Rt().Invoke(*this, method, delaySeconds);
}

void Behaviour::InvokeRepeating(const std::string& method, float firstDelaySeconds, float periodSeconds) {
  Rt().Invoke(*this, method, firstDelaySeconds, periodSeconds);
}

void Behaviour::CancelInvoke(const std::string& method) { Rt().CancelInvoke(*this, method); }
void Behaviour::CancelInvoke() { Rt().CancelAllInvokes(*this); }
bool Behaviour::IsInvoking(const std::string& method) const { return Rt().IsInvoking(*this, method); }
bool Behaviour::IsInvoking() const { return Rt().IsInvoking(*this); }

void Behaviour::StartTask(Task task) { Rt().StartTask(*this, std::move(task)); }
void Behaviour::StopAllTasks() { Rt().StopTasks(*this); }

}  // namespace fl
