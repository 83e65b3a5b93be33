// The bus's trace names the members of every enum with a name table, whichever game module
// declares it.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/testing/stage.h"
#include "game/framework/send.h"
#include "game/logic/shop_item_state.h"
#include "game/refdata/task_type.h"

namespace game {
namespace {

TEST(Send, TraceLogsFrameNameAndArguments) {
  engine::Stage stage;
  Send::Instance().trace = true;
  stage.Tick(3);
  Send::SendMsg(SendType::GoldChange, {5, 105});
  // Every enum with a name table reads by its member's name, whichever module declares it.
  Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore, SendType::Restart, 0.5f});
  Send::SendMsg(SendType::UnLockItemSuccess, {ShopItemState::CanUse, static_cast<TaskType>(9)});
  Send::SendMsg(SendType::LoadingProgress, {std::string("Main"), true, std::any(7)});
  Send::Instance().trace = false;
  for (const char* line :
       {"bus frame=3 GoldChange [5, 105]", "bus frame=3 TaskValueChange [BestScore, Restart, 0.5]",
        "bus frame=3 UnLockItemSuccess [CanUse, 9]",
        "bus frame=3 LoadingProgress [\"Main\", true, 7]"})
    EXPECT_TRUE(stage.log().Has(engine::LogLevel::Info, line)) << line;
}

}  // namespace
}  // namespace game
