#pragma once
// An engine module (physics, drawing, audio, input devices, web requests) plugs into fixed
// points of the frame. The runtime calls the modules in the order they were added.

namespace fl {

class Runtime;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Start of the frame, before the physics steps: poll devices, feed input.
  virtual void BeginFrame(Runtime&) {}
  // Inside each physics step, after the physics-step hooks: step the world, then report triggers.
  virtual void PhysicsStep(Runtime&, float /*dt*/) {}
  // Once a frame, after the frame hooks and before due delayed calls and tasks (web requests
  // are polled here, so a task waiting for one resumes in the same frame).
  virtual void AfterUpdate(Runtime&) {}
  // After the after-frame hooks, before any module draws: where things are drawn this frame.
  virtual void BeforeRender(Runtime&) {}
  // After the after-frame hooks: draw.
  virtual void Render(Runtime&) {}
  // After the destroy queue and a scene load: forget what was destroyed.
  virtual void EndFrame(Runtime&) {}
  // Drop cached assets (textures, clips) that nothing holds any more.
  virtual void UnloadUnusedAssets(Runtime&) {}
};

}  // namespace fl
