/*
 * Fills the five labels of the end-of-level panel from one LevelResult. InitCtrl must have looked
 * the labels up before OnPreOpen passes the reward manager's last result to Show. A label that was
 * not found is skipped, so the rest of the panel still fills.
 */
#include "game/ui/game_over_window.h"

#include <string>

#include "game/framework/util.h"

namespace game {
namespace {

constexpr engine::Color kVictory{1.0f, 0.82f, 0.25f, 1};
constexpr engine::Color kDefeat{0.95f, 0.36f, 0.3f, 1};

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void GameOverWindow::InitCtrl() {
  txtTitle = Util::GetChildControl<engine::Text>(&object(), "Panel/txtTitle");
  txtScore = Util::GetChildControl<engine::Text>(&object(), "Panel/txtScore");
  txtBest = Util::GetChildControl<engine::Text>(&object(), "Panel/txtBest");
  txtGold = Util::GetChildControl<engine::Text>(&object(), "Panel/txtGold");
  txtExp = Util::GetChildControl<engine::Text>(&object(), "Panel/txtExp");
}

void GameOverWindow::OnPreOpen() {
  // Existing() may give null; a default LevelResult is shown then.
  LevelRewardMgr* rewards = LevelRewardMgr::Existing();
  Show(rewards ? rewards->lastResult() : LevelResult{});
}

void GameOverWindow::Show(const LevelResult& result) {
  SetText(txtTitle, result.won ? "VICTORY" : "DEFEAT");
  if (txtTitle) txtTitle->color = result.won ? kVictory : kDefeat;
  SetText(txtScore, "SCORE " + std::to_string(result.score));
  SetText(txtBest, result.newBest ? "NEW BEST!" : "BEST " + std::to_string(result.bestScore));
  // Both labels are overwritten before the early return, so no gold or experience figure from an
  // earlier result stays visible.
  if (!result.stored) {
    SetText(txtGold, "NOT SAVED");
    SetText(txtExp, "nothing earned");
    return;
  }
  SetText(txtGold, "+" + std::to_string(result.gold) + " GOLD");
  // A defeat writes an empty string to clear an earlier victory's text.
  SetText(txtExp, result.won ? "+" + std::to_string(result.exp) + " EXP" : "");
}

}  // namespace game
