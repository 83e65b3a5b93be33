#include "engine/platform/input_state.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/app_focus.h"

namespace engine {

InputState& InputState::Of(World& world) {
  if (auto* input = world.System<InputState>()) return *input;
  return *world.Install(std::make_unique<InputState>(world));
}

void InputState::Push(const InputEvent& event) {
  if (delivering_) {
    Deliver(event);
    return;
  }
  pending_.push_back(event);
}

int InputState::AddListener(Listener listener) {
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void InputState::RemoveListener(int id) {
  for (ListenerEntry& entry : listeners_)
    if (entry.id == id && entry.removedAt == kListed) entry.removedAt = ++generation_;
  if (deliveryDepth_ == 0) SweepRemoved();
}

void InputState::SweepRemoved() {
  std::erase_if(listeners_, [](const ListenerEntry& entry) { return entry.removedAt != kListed; });
}

void InputState::Input(World&) {
  delivering_ = true;
  // The queue and the list being delivered trade places, each keeping its room.
  std::swap(pending_, delivered_);
  pending_.clear();
  struct Done {
    std::vector<InputEvent>& list;
    ~Done() { list.clear(); }
  } done{delivered_};
  for (const InputEvent& e : delivered_) Deliver(e);
}

void InputState::FrameEnd(World&) {
  delivering_ = false;
  frameEvents_.clear();
  wentDown_.reset();
  wentUp_.reset();
}

void InputState::Deliver(const InputEvent& event) {
  Track(event);
  frameEvents_.push_back(event);
  // A listener may add or remove listeners; those changes apply from the next event: the event
  // goes to the listeners present when it arrived (the ones added since lie past `count`), and
  // removed ones leave the list once no delivery runs.
  // A fault in a listener (a UI listener, a bus handler behind it) ends that listener's share of
  // this event only: the other listeners and the later events of the frame still get theirs.
  const size_t count = listeners_.size();
  const uint64_t at = generation_;
  struct Depth {
    explicit Depth(InputState& s) : state(s) { ++state.deliveryDepth_; }
    ~Depth() {
      if (--state.deliveryDepth_ == 0) state.SweepRemoved();
    }
    InputState& state;
  } depth(*this);
  for (size_t i = 0; i < count; ++i) {
    if (listeners_[i].removedAt <= at) continue;
    try {
      listeners_[i].listener(event);
    } catch (const std::exception& e) {
      Log::Error(std::string("Input failed: ") + e.what());
    }
  }
  if (event.type == InputEventType::Quit) world_.RequestQuit();
  if (event.type == InputEventType::FocusGained) AppFocus::Of(world_).Report(true);
  if (event.type == InputEventType::FocusLost) AppFocus::Of(world_).Report(false);
}

void InputState::Track(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::PointerDown:
      // A list that keeps its room: a new touch allocates nothing once a few have been down.
      if (std::find(pressedPointers_.begin(), pressedPointers_.end(), e.pointerId) ==
          pressedPointers_.end())
        pressedPointers_.push_back(e.pointerId);
      pointerPosition_ = e.position;
      break;
    case InputEventType::PointerMove:
      pointerPosition_ = e.position;
      break;
    case InputEventType::PointerUp:
    case InputEventType::PointerCancel:
      std::erase(pressedPointers_, e.pointerId);
      pointerPosition_ = e.position;
      break;
    case InputEventType::KeyDown:
      // Key repeat from the platform is not a new press.
      if (!held_.test(KeyBit(e.key))) {
        held_.set(KeyBit(e.key));
        wentDown_.set(KeyBit(e.key));
      }
      break;
    case InputEventType::KeyUp:
      if (held_.test(KeyBit(e.key))) {
        held_.reset(KeyBit(e.key));
        wentUp_.set(KeyBit(e.key));
      }
      break;
    case InputEventType::FocusGained:
      focused_ = true;
      break;
    case InputEventType::FocusLost:
      focused_ = false;
      break;
    case InputEventType::Quit:
      break;
  }
}

}  // namespace engine
