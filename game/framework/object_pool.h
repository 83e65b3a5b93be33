#pragma once
// ObjectPool: hands out scene objects made from templates and takes them back for reuse. Every
// object it makes is named after its template with "(Clone)", and that name is the key under
// which the object is filed again when it comes back; the pool keeps no other record of where
// an object came from. It also caches the templates it has loaded and, shared by every pool,
// sprites by folder and name; both go when the last World ends. Nothing is ever destroyed by the
// pool.

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/framework/ring_queue.h"
#include "game/framework/singleton.h"

namespace game {

// One entry of a free list: a returned scene object, or an asset filed by GetObj.
struct PoolEntry {
  engine::Ref<engine::SceneObject> object;
  const engine::Asset* asset = nullptr;
};

class ObjectPool : public Singleton<ObjectPool> {
 public:
  static constexpr std::string_view kCloneSuffix = "(Clone)";

  // Free lists by key, oldest first. A key stays when its list runs empty.
  std::map<std::string, RingQueue<PoolEntry>, std::less<>> poolDic;
  // Templates by name, without their folder.
  std::map<std::string, const engine::Asset*, std::less<>> GODic;
  // Sprites by folder and name joined with no separator; a failed load is kept as nullptr.
  static inline std::map<std::string, const engine::Asset*, std::less<>> sptDic;

  // Makes the pool root "Pool" at the top of the scene hierarchy.
  void Init();
  // Forgets the lists and the templates; the objects stay in the scene as they are.
  void Clear();

  // The pool root; nullptr before Init (the top of the hierarchy).
  engine::Transform* PoolTrans() const;
  engine::Transform* GetTrans() const { return PoolTrans(); }

  // One object of the template `name` from the folder `path` inside "Prefab/": the oldest
  // listed one still in the scene, or a new one. Under `parentTrans` (nullptr: the top of the
  // hierarchy), active, named after the template with "(Clone)". With `isReset` its local
  // position and rotation are zero. Throws when the template cannot be loaded or a listed entry
  // is no scene object.
  engine::SceneObject* GetGO(const std::string& path, const std::string& name,
                             engine::Transform* parentTrans, bool isReset);
  engine::SceneObject* Get(const std::string& path, const std::string& name, bool isReset);
  engine::SceneObject* Get(const std::string& path, const std::string& name,
                           engine::Transform* parentTrans, bool isReset);

  // Files `o` under its current name and deactivates it; with `isResetParent` it moves under the
  // pool root, keeping its world placement. An object returned twice is listed twice.
  engine::SceneObject* Recycle(engine::SceneObject* o, bool isResetParent);

  // An asset of `Kind` at path + "/" + name, filed under name + "(Clone)": the listed one when
  // there is one, else it is loaded and listed. Throws when it cannot be loaded or the listed
  // entry is of another kind.
  template <engine::AssetKind Kind>
  const engine::Asset* GetObj(const std::string& path, const std::string& name) {
    return GetObj(path, name, Kind);
  }
  const engine::Asset* GetObj(const std::string& path, const std::string& name,
                              engine::AssetKind kind);

  // The sprite "Atlas/" + path + "/" + spriteName, loaded once per key; a failed load is kept.
  static const engine::Asset* GetSprite(const std::string& path, const std::string& spriteName);

 private:
  // The key buffer of one GetGO or GetObj call. Calls nest when a creation hook takes another
  // object from the pool, so each nesting level has a buffer of its own, kept for reuse.
  class KeyScope {
   public:
    KeyScope(ObjectPool& pool, std::string_view name);
    ~KeyScope() { --pool_.keyDepth_; }
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;
    const std::string& key() const { return key_; }

   private:
    ObjectPool& pool_;
    std::string& key_;
  };

  void DropGoneFromFront(RingQueue<PoolEntry>& list);
  engine::SceneObject* TakeListed(RingQueue<PoolEntry>& list, const std::string& key,
                                  engine::SceneObject* parent);
  engine::SceneObject* MakeNew(const std::string& path, const std::string& name,
                               engine::SceneObject* parent);

  engine::Ref<engine::SceneObject> poolTrans;
  // Reused, so that forming a key allocates nothing once the pool is warm; a deque, so that a
  // nested call's new buffer moves none of the outer ones.
  std::deque<std::string> keyBuffers_;
  size_t keyDepth_ = 0;
};

}  // namespace game
