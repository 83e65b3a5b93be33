/*
 * Supplies small helpers that keep no state of their own between calls. The random ones draw from
 * the current World's generator, so they need a World and each draw moves on the sequence that the
 * others share. The delayed call and the blink are routines handed to CoDelegator, which outlive
 * the call that started them and therefore own their arguments. Dampen builds on DampenFactor, and
 * RandomRange on RangeWithMax.
 */
#include "game/framework/tool_mgr.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <numeric>

#include "engine/core/portable_math.h"
#include "engine/ui/image.h"
#include "game/framework/co_delegator.h"
#include "game/framework/local_asset_mgr.h"

namespace game {
namespace {
// Looked up for each draw and not stored, because the generator belongs to the World and a later
// World has another.
engine::Random& Rng() { return engine::World::Get().random(); }
}  // namespace

void ToolMgr::DelayCallBack(std::function<void()> callback, float delayTime) {
  CoDelegator::StartTask(DelayRoutine(std::move(callback), delayTime).Named("DelayCallBack"));
}

// The parameters are taken by value so that they live in the routine itself; a reference would
// dangle after the first wait.
engine::Routine ToolMgr::DelayRoutine(std::function<void()> callback, float delayTime) {
  // The wait comes first even for a delay of 0, which keeps the callback from running inside
  // DelayCallBack.
  co_yield engine::Wait::Seconds(delayTime);
  if (callback) {
    // Moved to a local so that whatever the callback captured is let go when this block ends.
    auto once = std::move(callback);
    once();
  }
}

void ToolMgr::FlashGo(engine::SceneObject* o, int flashNum) {
  CoDelegator::StartTask(FlashRoutine(o, flashNum).Named("FlashGo"));
}

// Takes a Ref, not a pointer, because the object may be destroyed during any wait and is tested
// after each one. The count is inclusive: flashNum 2 gives three blinks over six waits, 0.3 s in
// all, and a negative number gives none.
engine::Routine ToolMgr::FlashRoutine(engine::Ref<engine::SceneObject> o, int flashNum) {
  constexpr float kStep = 0.05f;
  // An object destroyed mid-blink simply ends the routine.
  for (int c = 0; c <= flashNum; ++c) {
    if (!o) co_return;
    o->SetActive(false);
    co_yield engine::Wait::Seconds(kStep);
    if (!o) co_return;
    o->SetActive(true);
    co_yield engine::Wait::Seconds(kStep);
  }
}

int ToolMgr::Range(int min, int max) { return Rng().Range(min, max); }

// Range leaves out its upper end, hence the added 1, so max must be below the largest int.
// Reversed ends give min without a draw.
int ToolMgr::RangeWithMax(int min, int max) {
  if (max < min) return min;
  return Rng().Range(min, max + 1);
}

bool ToolMgr::RangeTrueOrFalse() { return Rng().Value() >= 0.5f; }

// Reads the list as a lowest and a highest value, not as a set to pick from: {3, 5} can give 4.
// Entries after the second are ignored, and a single entry is returned as it is.
int ToolMgr::RandomRange(const std::vector<int>& list) {
  if (list.empty()) {
    engine::Log::Error("getrandom list is null");
    return 0;
  }
  if (list.size() == 1) return list[0];
  return RangeWithMax(list[0], list[1]);
}

int ToolMgr::SumList(const std::vector<int>& list) {
  return std::accumulate(list.begin(), list.end(), 0);
}

// The share of a gap to close in this time, 1 - e^(-dampening * elapsed). With dampening 3, one
// step of 0.1 s leaves about 0.741 of the gap, and two steps of 0.05 s leave 0.861 * 0.861, the
// same.
float ToolMgr::DampenFactor(float dampening, float elapsed) {
  return 1.0f - engine::Pow(2.7182817f, -dampening * elapsed);
}

// Adds a constant speed, minStep per second, to the damped share, since the share alone only
// creeps closer. From 0 to 10 with dampening 3, 0.1 s and minStep 1, the step is 0.1 + 2.59 =
// 2.69. A step that would reach or pass the target returns the target exactly.
float ToolMgr::Dampen(float current, float target, float dampening, float elapsed, float minStep) {
  float step = elapsed * minStep + std::abs(target - current) * DampenFactor(dampening, elapsed);
  if (std::abs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

std::string ToolMgr::GetTimeDesc(float seconds, bool containZero) {
  // Tests the value before it is cut to whole seconds, so 0.4 reads "00:00" and not the dashes.
  if (seconds == 0 && !containZero) return "--:--";
  int s = static_cast<int>(seconds);
  int minutes = s / 60;
  int rest = s % 60;
  // From 600 s on the minutes have two digits of their own. Hours are not split off: 3600 gives
  // "60:00".
  std::string m = s >= 600 ? std::to_string(minutes) : "0" + std::to_string(minutes);
  std::string r = rest > 9 ? std::to_string(rest) : "0" + std::to_string(rest);
  return fmt::format("{0}:{1}", m, r);
}

std::string ToolMgr::GetLangDesc(int systemLanguage) {
  static const std::map<int, std::string> kNames = {{6, "中文"},
                                                    {9, "Nederlands"},
                                                    {14, "Français"},
                                                    {15, "Deutsch"},
                                                    {16, "Ελληνικά"},
                                                    {21, "Italiano"},
                                                    {22, "日本語"},
                                                    {23, "한국의"},
                                                    {28, "Português (BR)"},
                                                    {29, "Português (PT)"},
                                                    {30, "Русский"},
                                                    {31, "Español (AL)"},
                                                    {34, "Español (ES)"},
                                                    {37, "Türk"},
                                                    {38, "Українська"}};
  auto it = kNames.find(systemLanguage);
  return it == kNames.end() ? "English" : it->second;
}

void ToolMgr::SetSprite(engine::Image* image, const std::string& spriteName,
                        const std::string& atlasName, bool setNative) {
  if (!image) return;
  const engine::Asset* sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
  if (!sprite) engine::Log::Error("setsprite is null" + atlasName + "/" + spriteName);
  image->SetSprite(sprite);
  // Comes after SetSprite because the size is taken from the sprite the image now has.
  if (setNative) image->FitToSprite();
}

}  // namespace game
