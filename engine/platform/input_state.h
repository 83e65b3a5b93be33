#pragma once
// InputState: the input of the current frame, one per World. Sources (the window, scripted input,
// tests) Push events; it delivers them in the frame's input phase, in the order pushed:
// it updates the state below and calls every listener (the UI's pointer routing listens here).
// An event pushed during or after that phase, before the frame ends, is delivered at once.
// A Quit event also asks the World to quit; focus events also go to the World's AppFocus.
// A listener's fault is logged and ends only its handling of that one event.
//
//   InputState& in = InputState::Of(world);
//   in.Push(InputEvent::Pointer(InputEventType::PointerDown, {270, 480}));
//   if (in.GetKeyDown(Key::R)) ...   // went down in this frame
//
// Headless runs have no window; the same events come from scripts and tests.

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/platform/input_event.h"

namespace engine {

class InputState : public WorldSystem {
 public:
  using Listener = std::function<void(const InputEvent&)>;

  explicit InputState(World& world) : world_(world) {}
  // The World's input, installed on first use.
  static InputState& Of(World& world);

  void Push(const InputEvent& event);
  // Input from the platform's devices (the window's mouse, touches, keys, focus and close
  // button): shown to the device tap first (a play's recorder), then pushed as any event.
  void PushFromDevice(const InputEvent& event) {
    if (deviceTap_) deviceTap_(event);
    Push(event);
  }
  // One tap at a time; an empty function removes it.
  void SetDeviceTap(Listener tap) { deviceTap_ = std::move(tap); }

  // Called for each delivered event; returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);

  // This frame's delivered events, in order.
  const std::vector<InputEvent>& events() const { return frameEvents_; }
  bool GetKey(Key key) const { return held_.test(KeyBit(key)); }
  bool GetKeyDown(Key key) const { return wentDown_.test(KeyBit(key)); }
  bool GetKeyUp(Key key) const { return wentUp_.test(KeyBit(key)); }
  // The first pointer: pressed now, and its last known position.
  bool pointerPressed() const { return !pressedPointers_.empty(); }
  Vec2 pointerPosition() const { return pointerPosition_; }
  bool focused() const { return focused_; }

  void Input(World&) override;
  void FrameEnd(World&) override;

 private:
  void Deliver(const InputEvent& event);
  void Track(const InputEvent& event);

  World& world_;
  Listener deviceTap_;
  std::vector<InputEvent> pending_;
  std::vector<InputEvent> delivered_;  // the events of the current Input phase
  std::vector<InputEvent> frameEvents_;
  bool delivering_ = false;  // between this frame's input phase and its end
  // One bit a key: pressing and releasing keys allocates nothing.
  using KeySet = std::bitset<NamesOf(Key{}).members.size()>;
  // A value past the table (a cast, not a key) counts as Key::Unknown.
  static size_t KeyBit(Key key) {
    auto bit = static_cast<size_t>(key);
    return bit < KeySet().size() ? bit : 0;
  }
  KeySet held_, wentDown_, wentUp_;
  std::vector<int> pressedPointers_;  // the pointers down, each once
  Vec2 pointerPosition_{0, 0};
  bool focused_ = true;
  static constexpr uint64_t kListed = ~uint64_t{0};
  struct ListenerEntry {
    int id;
    Listener listener;
    // kListed, or the generation of its removal: deliveries begun before it still call it.
    uint64_t removedAt = kListed;
  };
  void SweepRemoved();

  // A deque: a listener added during a delivery must not move the one being called.
  std::deque<ListenerEntry> listeners_;
  int nextListenerId_ = 1;
  uint64_t generation_ = 0;
  int deliveryDepth_ = 0;
};

}  // namespace engine
