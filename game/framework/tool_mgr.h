#pragma once
// ToolMgr: random choices on the engine's generator, frame-rate independent damping, a delayed
// callback and a blink routine on the task host, and small text helpers.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tasks/routine.h"
#include "game/framework/singleton.h"

namespace engine {
class Image;
}

namespace game {

class ToolMgr : public Singleton<ToolMgr> {
 public:
  void Init() {}
  void Clear() {}

  // Calls back once, delayTime seconds of game time later (never inside this call).
  static void DelayCallBack(std::function<void()> callback, float delayTime);
  // Hides and shows the object flashNum + 1 times, 0.05 s each way.
  static void FlashGo(engine::SceneObject* o, int flashNum);

  static int Range(int min, int max);
  static int RangeWithMax(int min, int max);
  static bool RangeTrueOrFalse();
  static int RandomRange(const std::vector<int>& list);
  static int SumList(const std::vector<int>& list);

  template <typename T>
  static T RandomAndRemove(std::vector<T>& list) {
    if (list.empty()) {
      engine::Log::Error("getrandom list is null");
      return T{};
    }
    int index = Range(0, static_cast<int>(list.size()));
    T value = std::move(list[index]);
    list.erase(list.begin() + index);
    return value;
  }

  template <typename T>
  static T RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weights) {
    if (list.empty()) {
      engine::Log::Error("getrandom list is null");
      return T{};
    }
    if (list.size() == 1) return list[0];
    if (list.size() != weights.size()) {
      engine::Log::Error("list and weight count is unique");
      return list[0];
    }
    int r = Range(0, SumList(weights));
    int running = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      running += weights[i];
      if (r < running) return list[i];
    }
    return T{};
  }

  static float DampenFactor(float dampening, float elapsed);
  static float Dampen(float current, float target, float dampening, float elapsed, float minStep);

  // "mm:ss"; "--:--" for exactly 0 unless containZero.
  static std::string GetTimeDesc(float seconds, bool containZero);
  // Native name of a system-language value; "English" for any value not listed.
  static std::string GetLangDesc(int systemLanguage);
  // The sprite atlasName/spriteName onto the image, also when it is missing (the image then has
  // none); setNative resizes the image to the sprite. A missing image is ignored.
  static void SetSprite(engine::Image* image, const std::string& spriteName,
                        const std::string& atlasName, bool setNative);

 private:
  static engine::Routine DelayRoutine(std::function<void()> callback, float delayTime);
  static engine::Routine FlashRoutine(engine::Ref<engine::SceneObject> o, int flashNum);
};

}  // namespace game
