/*
 * Static calls reach the one bus instance, which delivers messages through its base class. A send
 * first passes through tracing when the log flag or a watcher asks for it. The trace turns each
 * argument into text and builds one line that serves both.
 */
#include "game/framework/send.h"

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

void Send::SendMsg(SendType type, Args& objs) {
  Send& bus = Instance();
  // Traced before delivery, so the line shows the arguments as sent, before handlers change them,
  // and appears even if a handler throws.
  if (bus.trace || bus.watch) bus.Trace(type, objs);
  bus.BaseSendMsg(type, objs);
}

void Send::RegisterMsg(SendType type, const BroadcastCallBack& callback) {
  Instance().BaseRegisterMsg(type, callback);
}

void Send::UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
  Instance().BaseUnregisterMsg(type, callback);
}

std::string Send::DescribeArg(const Arg& a) const {
  if (!a.has_value()) return "null";
  if (std::string name = a.EnumText(); !name.empty()) return name;
  // any_cast matches the exact stored type without converting, so int and int64_t each need a
  // case.
  if (auto* v = std::any_cast<int>(&a)) return std::to_string(*v);
  if (auto* v = std::any_cast<float>(&a)) return fmt::format("{:g}", *v);
  if (auto* v = std::any_cast<double>(&a)) return fmt::format("{:g}", *v);
  if (auto* v = std::any_cast<bool>(&a)) return *v ? "true" : "false";
  if (auto* v = std::any_cast<int64_t>(&a)) return std::to_string(*v);
  if (auto* v = std::any_cast<std::string>(&a)) return "\"" + *v + "\"";
  if (auto* v = std::any_cast<const char*>(&a)) return *v ? "\"" + std::string(*v) + "\"" : "null";
  auto it = describers_.find(std::type_index(a.type()));
  if (it != describers_.end()) return it->second(a);
  return "<" + engine::DemangledTypeName(a.type()) + ">";
}

void Send::Trace(SendType type, const Args& objs) const {
  std::string args;
  for (size_t i = 0; i < objs.size(); ++i) args += (i ? ", " : "") + DescribeArg(objs[i]);
  engine::World* world = engine::World::TryGet();
  // Without a current World the line reads frame=0.
  long frame = world ? world->time().frameCount : 0;
  std::string line = fmt::format("bus frame={} {} [{}]", frame, SendTypeName(type), args);
  if (trace) engine::Log::Info(line);
  if (watch) watch(line);
}

}  // namespace game
