#pragma once
// A behaviour of the game's own: a component with the per-frame hooks, delayed calls by name
// and stepwise tasks. The engine calls the hooks only while it is enabled and its object active.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace fl {

class Collider;

class Behaviour : public Component {
 public:
  static constexpr const char* kTypeName = "Behaviour";
  static void Describe(ClassBuilder<Behaviour>& c);

  // Once, before the first frame or physics step in which the behaviour is active and enabled.
  virtual void Start() {}
  // Every physics step (0.02 s of game time).
  virtual void FixedUpdate() {}
  // Every frame.
  virtual void Update() {}
  // Every frame, after every behaviour's Update (cameras follow here).
  virtual void LateUpdate() {}
  // A collider of another object started to overlap a trigger of this object, or this object's
  // trigger started to overlap another collider.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // The pointer moved onto or off a collider of this object.
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}

  bool HasStarted() const { return started_; }

  // Delayed calls of one of this behaviour's by-name operations. An unknown name does nothing.
  void Invoke(const std::string& method, float delaySeconds);
  void InvokeRepeating(const std::string& method, float firstDelaySeconds, float periodSeconds);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;
  bool IsInvoking() const;

  // Starts a stepwise task owned by this behaviour; it runs to its first wait at once and ends
  // when the behaviour is destroyed.
  void StartTask(Task task);
  void StopAllTasks();

 private:
  friend class Runtime;
  bool started_ = false;
};

}  // namespace fl
