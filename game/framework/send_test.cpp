// The bus: registration by (object, method) identity, the list as it stood when a send began,
// faults to the sender, readable traces.
#include "game/framework/send.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/stage.h"

namespace game {
namespace {

// Tracked: the bus outlives each test, and drops a test's handlers once their listeners are gone.
struct Listener : engine::Tracked {
  Listener(std::vector<std::string>* j, std::string name) : journal(j), id(std::move(name)) {}
  std::vector<std::string>* journal;
  std::string id;
  // Leaves its mark in the journal first, so the order of ids is the order of the calls, and only
  // then changes the bus. Both changes name Restart, whichever message brought the call here.
  void OnRestart(Args& a) {
    journal->push_back(id);
    // Unregisters from inside the running send, with a handler built afresh from the same object
    // and method.
    if (selfRemove)
      Send::UnregisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(this));
    if (recruit)
      Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(recruit));
    // The argument is replaced in place, so the next handler and the sender see the sum. It must
    // hold an int, since any_cast throws on another type.
    if (!a.empty()) a[0] = std::any(std::any_cast<int>(a[0]) + 1);
  }
  void OnFail(Args&) { throw std::runtime_error("handler fault"); }
  bool selfRemove = false;
  Listener* recruit = nullptr;
};

// Sends a named Args, which picks the overload taking a reference, so what the handlers wrote
// comes back to the caller.
Args Restart() {
  Args a;
  Send::SendMsg(SendType::Restart, a);
  return a;
}

TEST(Send, EqualHandlersRegisterOnceAndRemoveWithAFreshHandler) {
  std::vector<std::string> j;
  Listener a{&j, "a"};
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(&a));
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(&a));
  Restart();
  EXPECT_EQ(j, std::vector<std::string>{"a"});
  // No handler has to be kept for removal: this one is new and equal to the registered one. One
  // removal is enough, as the second registration added nothing.
  Send::UnregisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(&a));
  Restart();
  EXPECT_EQ(j.size(), 1u);
  EXPECT_TRUE(Send::Instance().broadcastTable.contains(SendType::Restart)) << "the list stays";
  Send::SendMsg(SendType::HPMove);  // nobody ever registered: a silent no-op
}

// The first send starts with a and b. During it a leaves and late joins, yet b is still called and
// late is not. The second send starts with b and late.
TEST(Send, ASendCallsTheListAsItStoodInRegistrationOrder) {
  std::vector<std::string> j;
  Listener a{&j, "a"}, b{&j, "b"}, late{&j, "late"};
  a.selfRemove = true;
  a.recruit = &late;
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(&a));
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(&b));
  Restart();
  EXPECT_EQ(j, (std::vector<std::string>{"a", "b"})) << "the recruit waits for the next send";
  j.clear();
  Restart();
  EXPECT_EQ(j, (std::vector<std::string>{"b", "late"}));

  // Re-adding moves a handler to the end.
  Send::UnregisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(&b));
  // The list was b, late; taking b out and adding it again gives late, b.
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(&b));
  j.clear();
  Restart();
  EXPECT_EQ(j, (std::vector<std::string>{"late", "b"}));
}

TEST(Send, HandlersShareTheArgumentsAndAFaultStopsTheSend) {
  std::vector<std::string> j;
  Listener a{&j, "a"}, b{&j, "b"}, after{&j, "after"};
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&Listener::OnRestart>(&a));
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&Listener::OnRestart>(&b));
  // Starts at 1; a makes it 2 and b makes it 3, which shows that both handlers worked on the
  // sender's own value.
  Args args{std::any(1)};
  Send::SendMsg(SendType::GoldChange, args);
  EXPECT_EQ(std::any_cast<int>(args[0]), 3);

  // The failing handler goes in before the other one, so the throw comes while a handler is still
  // waiting its turn.
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnFail>(&a));
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Listener::OnRestart>(&after));
  EXPECT_THROW(Restart(), std::runtime_error);
  // The journal already holds a and b from the GoldChange send, so the check counts one id instead
  // of expecting an empty journal.
  EXPECT_EQ(std::count(j.begin(), j.end(), "after"), 0);
}

TEST(Send, ArgsHoldAnyNumberOfValuesThroughCopiesAndMoves) {
  for (size_t count : {0u, 1u, 4u, 5u, 9u}) {
    SCOPED_TRACE(count);
    Args args;
    // A different letter for each position makes a lost or swapped value visible.
    for (size_t i = 0; i < count; ++i) args.push_back(std::string(40, static_cast<char>('a' + i)));
    Args copy = args;
    Args moved = std::move(copy);
    // Begins with six values of mixed types, so the assignment has to shrink the list for counts
    // up to 5 and extend it for 9, replacing ints and a float with strings.
    Args assigned{1, 2.5f, 3, 4, 5, 6};
    assigned = moved;
    for (const Args* a : {&args, &moved, &assigned}) {
      ASSERT_EQ(a->size(), count);
      for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(std::any_cast<const std::string&>(a->at(i)), std::string(40, 'a' + i));
      EXPECT_THROW(a->at(count), std::out_of_range);
    }
  }
}

TEST(Send, AWatcherHearsEachTraceLineWithoutTheLog) {
  engine::Stage stage;
  std::vector<std::string> heard;
  // The watcher refers to a local vector while the bus lives on, so it has to be taken off before
  // the test returns.
  Send::Instance().watch = [&](const std::string& line) { heard.push_back(line); };
  // Two ticks put the frame count at 2, the number expected in the line.
  stage.Tick(2);
  Send::SendMsg(SendType::GoldChange, {5, 105});
  Send::Instance().watch = nullptr;
  // With the watcher gone this send adds nothing to the heard lines.
  Send::SendMsg(SendType::Restart);
  EXPECT_EQ(heard, std::vector<std::string>{"bus frame=2 GoldChange [5, 105]"});
  EXPECT_FALSE(stage.log().HasPrefix(engine::LogLevel::Info, "bus frame="));
}

}  // namespace
}  // namespace game
