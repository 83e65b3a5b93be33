/*
 * Keeps free lists under names ending in "(Clone)" and serves both scene objects and assets from
 * them. A take forms its key, drops vanished objects from the front of the list, then uses the
 * oldest entry or instantiates a template, and finally names, resets and activates the object. The
 * name given on the way out leads Recycle back to the same list, so an object renamed in use is
 * filed elsewhere. Both sorts of entry share one map, and meeting the wrong sort at the front
 * throws. Init should come first, or returned objects have no root to go under.
 */
#include "game/framework/object_pool.h"

#include <stdexcept>

#include "engine/assets/object_builder.h"
#include "engine/core/world.h"
#include "game/framework/local_asset_mgr.h"

namespace game {

using engine::SceneObject;

void ObjectPool::Init() { poolTrans = engine::World::Get().CreateObject("Pool"); }

// The root and the shared sprites are kept. An object still in use can come back afterwards, since
// Recycle makes a new list for a key it does not find.
void ObjectPool::Clear() {
  poolDic.clear();
  GODic.clear();
}

engine::Transform* ObjectPool::PoolTrans() const {
  return poolTrans ? &poolTrans->transform() : nullptr;
}

// Picks the buffer for the current depth before raising it: the outer call uses buffer 0, a call
// nested in it buffer 1. Depth never passes the buffer count, so an appended buffer lands at
// exactly that index. "fx_Hit" becomes "fx_Hit(Clone)".
ObjectPool::KeyScope::KeyScope(ObjectPool& pool, std::string_view name)
    : pool_(pool),
      key_(pool.keyDepth_ < pool.keyBuffers_.size() ? pool.keyBuffers_[pool.keyDepth_]
                                                    : pool.keyBuffers_.emplace_back()) {
  ++pool_.keyDepth_;
  key_.assign(name);
  key_ += kCloneSuffix;
}

SceneObject* ObjectPool::GetGO(const std::string& path, const std::string& name,
                               engine::Transform* parentTrans, bool isReset) {
  SceneObject* parent = parentTrans ? &parentTrans->object() : nullptr;
  KeyScope scope(*this, name);
  const std::string& key = scope.key();
  SceneObject* o = nullptr;
  auto listed = poolDic.find(key);
  // Must precede the emptiness check: a list holding only vanished objects then counts as empty
  // and a new object is made.
  if (listed != poolDic.end()) DropGoneFromFront(listed->second);
  if (listed != poolDic.end() && !listed->second.empty()) {
    o = TakeListed(listed->second, key, parent);
  } else {
    o = MakeNew(path, name, parent);
  }
  // Objects from the list already carry the key unless their user renamed them.
  if (o->name() != key) o->SetName(key);
  // Done after parenting, so the zeros are relative to the new parent. Without it a reused object
  // keeps the world placement it had.
  if (isReset) {
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalEulerAngles({0, 0, 0});
  }
  // Comes last, so that a reused object wakes with its name, parent and reset in place.
  o->SetActive(true);
  return o;
}

// Stops at the first usable entry: gone, live, gone becomes live, gone. Asset entries have no
// object either, hence the test of both fields.
void ObjectPool::DropGoneFromFront(RingQueue<PoolEntry>& list) {
  // Listed objects of a scene that was unloaded since are gone; the next one is taken instead.
  while (!list.empty() && !list.front().asset && !list.front().object) list.pop_front();
}

SceneObject* ObjectPool::TakeListed(RingQueue<PoolEntry>& list, const std::string& key,
                                    SceneObject* parent) {
  // Copied, because popping ends the life of the front element.
  PoolEntry entry = list.front();
  list.pop_front();
  SceneObject* o = entry.object.get();
  if (!o)
    throw std::runtime_error("ObjectPool.GetGO: an entry listed under " + key +
                             " is no scene object");
  o->SetParent(parent, true);
  return o;
}

SceneObject* ObjectPool::MakeNew(const std::string& path, const std::string& name,
                                 SceneObject* parent) {
  engine::World& world = engine::World::Get();
  if (auto cached = GODic.find(name); cached != GODic.end())
    return engine::Instantiate(world, *cached->second, parent);
  // "Particles" and "fx_Hit" give "Particles/fx_Hit"; an empty path adds no leading slash.
  std::string assetPath = path.empty() ? name : path + "/" + name;
  const engine::Asset* templ = LocalAssetMgr::Instance().Load_Template(assetPath);
  if (!templ)
    throw std::runtime_error("ObjectPool.GetGO: no template to instantiate at Prefab/" + assetPath);
  SceneObject* o = engine::Instantiate(world, *templ, parent);
  // Cached only once Instantiate has succeeded. If a creation hook cached the same name meanwhile,
  // emplace leaves that entry alone.
  GODic.emplace(name, templ);
  return o;
}

SceneObject* ObjectPool::Get(const std::string& path, const std::string& name, bool isReset) {
  return GetGO(path, name, PoolTrans(), isReset);
}

SceneObject* ObjectPool::Get(const std::string& path, const std::string& name,
                             engine::Transform* parentTrans, bool isReset) {
  return GetGO(path, name, parentTrans, isReset);
}

// Accepts any object, whether or not the pool made it; only its current name decides the list.
SceneObject* ObjectPool::Recycle(SceneObject* o, bool isResetParent) {
  if (!o) throw std::invalid_argument("ObjectPool.Recycle: no object");
  auto listed = poolDic.find(o->name());
  if (listed == poolDic.end()) listed = poolDic.emplace(o->name(), RingQueue<PoolEntry>{}).first;
  listed->second.push_back(PoolEntry{o, nullptr});
  if (isResetParent) o->SetParent(poolTrans.get(), true);
  o->SetActive(false);
  return o;
}

// An asset leaves the list when taken: a first call loads and lists it, a second takes it, and a
// third finds the list empty and loads again.
const engine::Asset* ObjectPool::GetObj(const std::string& path, const std::string& name,
                                        engine::AssetKind kind) {
  KeyScope scope(*this, name);
  const std::string& key = scope.key();
  if (auto listed = poolDic.find(key); listed != poolDic.end() && !listed->second.empty()) {
    // An entry of another kind ends the call before it is taken, so it stays listed.
    const engine::Asset* asset = listed->second.front().asset;
    // A returned scene object has a null asset, so it fails here as well.
    if (!asset || asset->kind != kind)
      throw std::runtime_error("ObjectPool.GetObj: the entry listed under " + key + " is no " +
                               std::string(engine::AssetKindName(kind)));
    listed->second.pop_front();
    return asset;
  }
  const engine::Asset* asset = LocalAssetMgr::Instance().Load_Asset(path, name, kind);
  if (!asset)
    throw std::runtime_error("ObjectPool.GetObj: nothing to hand out at " + path + "/" + name);
  // Listed as well, so that the next call for the key takes it instead of loading.
  poolDic[key].push_back(PoolEntry{nullptr, asset});
  return asset;
}

const engine::Asset* ObjectPool::GetSprite(const std::string& path, const std::string& spriteName) {
  std::string key = path + spriteName;
  // A failed load is found here too, so it is neither tried nor logged again.
  auto cached = sptDic.find(key);
  if (cached != sptDic.end()) return cached->second;
  // The sprites belong to the World that loaded them: the cache goes with the last World.
  if (sptDic.empty()) engine::ProcessState::OnReset(&sptDic, [] { sptDic.clear(); });
  return sptDic.emplace(key, LocalAssetMgr::Instance().Load_UISprite(path, spriteName))
      .first->second;
}

}  // namespace game
