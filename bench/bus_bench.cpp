// The bus: one send to 1 and to 4 handlers, without an argument and with one (boxed by the
// sender, as the game's senders do), beside Boost.Signals2 with the same handlers in the same
// run. The handlers are engine objects, so each call also checks that its object is alive.
// "allocs/send" counts heap allocations per send once warm.
#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <boost/signals2/signal.hpp>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/ref.h"
#include "game/framework/send.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Not inlined: the compiler would otherwise pair an inlined malloc with a library delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using game::Args;
using game::BroadcastCallBack;
using game::Send;
using game::SendType;

struct Handler : engine::Tracked {
  long sum = 0;
  void OnEvent(Args&) { ++sum; }
  void OnValue(Args& objs) { sum += std::any_cast<int>(objs[0]); }
  void On() { ++sum; }
  void On(int v) { sum += v; }
};

// Per send: allocations made during the timed loop over its sends.
void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs/send"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_BusSend(benchmark::State& state) {
  const int handlers = static_cast<int>(state.range(0));
  const bool withArgument = state.range(1) != 0;
  Send::Instance().broadcastTable.clear();
  std::vector<Handler> targets(handlers);
  const SendType type = withArgument ? SendType::GoldChange : SendType::Restart;
  for (Handler& h : targets)
    Send::RegisterMsg(type, withArgument ? BroadcastCallBack::Of<&Handler::OnValue>(&h)
                                         : BroadcastCallBack::Of<&Handler::OnEvent>(&h));
  int value = 1;
  Send::SendMsg(type, {value});  // warm
  long before = allocations.load();
  for (auto _ : state) {
    if (withArgument)
      Send::SendMsg(type, {value});
    else
      Send::SendMsg(type);
    benchmark::DoNotOptimize(targets.front().sum);
  }
  CountAllocations(state, before);
  Send::Instance().broadcastTable.clear();
}
BENCHMARK(BM_BusSend)->ArgNames({"handlers", "args"})->ArgsProduct({{1, 4}, {0, 1}});

void BM_Signals2(benchmark::State& state) {
  const int handlers = static_cast<int>(state.range(0));
  const bool withArgument = state.range(1) != 0;
  std::vector<Handler> targets(handlers);
  boost::signals2::signal<void()> event;
  boost::signals2::signal<void(int)> valued;
  for (Handler& h : targets) {
    event.connect([&h] { h.On(); });
    valued.connect([&h](int v) { h.On(v); });
  }
  int value = 1;
  valued(value);
  event();
  long before = allocations.load();
  for (auto _ : state) {
    if (withArgument)
      valued(value);
    else
      event();
    benchmark::DoNotOptimize(targets.front().sum);
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_Signals2)->ArgNames({"handlers", "args"})->ArgsProduct({{1, 4}, {0, 1}});

}  // namespace
