// Process-wide state goes back to what a new process has when the last World ends, and only then.
#include "engine/core/process_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

// A cache kept across Worlds, as a game keeps its tables.
ResetWithWorlds<std::map<std::string, int>> cache;

TEST(ProcessState, ThePiecesGoBackWhenTheLastWorldEndsNewestFirst) {
  std::vector<std::string> order;
  int owners[2];
  {
    World outer({});
    ProcessState::OnReset(&owners[0], [&] { order.push_back("first"); });
    ProcessState::OnReset(&owners[1], [&] { order.push_back("second"); });
    // Registered again: one entry, the latest reset.
    ProcessState::OnReset(&owners[0], [&] { order.push_back("first, again"); });
    cache["gold"] = 5;
    { World inner({}); }
    EXPECT_TRUE(order.empty()) << "a World inside another leaves the process state alone";
    EXPECT_EQ(cache.at("gold"), 5);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first, again"}));
  EXPECT_TRUE(cache.empty());

  // Registered pieces stay registered: the next last World puts them back again.
  cache["gold"] = 7;
  order.clear();
  { World next({}); }
  EXPECT_EQ(order.size(), 2u);
  EXPECT_TRUE(cache.empty());
  ProcessState::Forget(&owners[0]);
  ProcessState::Forget(&owners[1]);
}

TEST(ProcessState, APieceRegisteredByAResetRunsInTheSamePass) {
  int outer = 0, inner = 0;
  bool innerReset = false;
  ProcessState::OnReset(&outer, [&] { ProcessState::OnReset(&inner, [&] { innerReset = true; }); });
  ProcessState::Reset();
  EXPECT_TRUE(innerReset);
  ProcessState::Forget(&outer);
  ProcessState::Forget(&inner);
}

}  // namespace
}  // namespace engine
