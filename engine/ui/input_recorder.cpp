#include "engine/ui/input_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

using Kind = InputScript::Action::Kind;

}  // namespace

InputRecorder* InputRecorder::Open(World& world, const std::string& file,
                                   const InputScript::Header& header, std::string& error) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (!out) {
    error = "cannot write the recording " + file + ": " + std::strerror(errno);
    return nullptr;
  }
  auto* recorder = world.Install(std::make_unique<InputRecorder>(world, out, file));
  if (header.size) recorder->screen_ = Vec2(*header.size);
  recorder->Write("# Shield Rush recording: shieldrush --headless --input " + file +
                  " --state-hash plays it again");
  recorder->Write(InputScript::Format(header));
  return recorder;
}

InputRecorder::InputRecorder(World& world, std::FILE* out, std::string file)
    : world_(world), out_(out), file_(std::move(file)) {
  InputState::Of(world_).SetDeviceTap([this](const InputEvent& e) { Record(e); });
}

// Goes with its World, whose input (installed before it, so destroyed first) taps no more.
InputRecorder::~InputRecorder() {
  if (out_) std::fclose(out_);
}

void InputRecorder::BeginFrame(float wallDelta) {
  RecordScreenChange();
  InputScript::Action a;
  a.kind = Kind::Delta;
  a.frame = world_.time().frameCount;
  // As the World takes it, so that a replay moves on by exactly the same time.
  a.seconds = world_.FrameDelta(wallDelta);
  Write(InputScript::Format(a));
}

// The screen's size changes only while the window's events are taken, in a frame's input phase:
// a size first seen before frame F came with the events of frame F - 1, which used it from there.
void InputRecorder::RecordScreenChange() {
  Renderer* renderer = world_.System<Renderer>();
  if (!renderer) return;
  Vec2 now = renderer->screenSize();
  bool first = screen_ == Vec2(0, 0);
  if (now == screen_) return;
  screen_ = now;
  if (first) return;  // the header's size
  InputScript::Action a;
  a.kind = Kind::Size;
  a.frame = std::max(0L, world_.time().frameCount - 1);
  a.size = glm::ivec2(static_cast<int>(now.x), static_cast<int>(now.y));
  Write(InputScript::Format(a));
}

void InputRecorder::Record(const InputEvent& e) {
  InputScript::Action a;
  a.frame = world_.time().frameCount;
  a.point = e.position;
  a.pointer = e.pointerId;
  a.key = e.key;
  switch (e.type) {
    case InputEventType::PointerDown:
      a.kind = Kind::Down;
      break;
    case InputEventType::PointerMove:
      a.kind = Kind::Drag;
      break;
    case InputEventType::PointerUp:
      a.kind = Kind::Up;
      break;
    case InputEventType::PointerCancel:
      a.kind = Kind::Cancel;
      break;
    case InputEventType::KeyDown:
      a.kind = Kind::KeyDown;
      break;
    case InputEventType::KeyUp:
      a.kind = Kind::KeyUp;
      break;
    case InputEventType::FocusGained:
    case InputEventType::FocusLost:
      a.kind = Kind::Focus;
      a.name = e.type == InputEventType::FocusLost ? "lost" : "gained";
      break;
    case InputEventType::Quit:
      a.kind = Kind::Quit;
      break;
  }
  Write(InputScript::Format(a));
}

void InputRecorder::Write(const std::string& line) {
  if (!out_) return;
  // Flushed line by line: what reached the system survives the process.
  bool ok = std::fputs(line.c_str(), out_) >= 0 && std::fputc('\n', out_) != EOF &&
            std::fflush(out_) == 0;
  if (ok) {
    ++lines_;
    return;
  }
  // One error, then the run goes on unrecorded rather than with a recording full of holes.
  Log::Error("recording " + file_ + " stopped: " + std::strerror(errno));
  std::fclose(out_);
  out_ = nullptr;
}

}  // namespace engine
