#include "app/live_reload.h"

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "game/boot/game_state_mgr.h"
#include "game/boot/load_scene_mgr.h"
#include "game/framework/object_pool.h"
#include "game/logic/shop_mgr.h"
#include "game/logic/sign_mgr.h"
#include "game/logic/task_mgr.h"
#include "game/refdata/ref_table_reload.h"
#include "game/ui/shop_window.h"
#include "game/ui/sign_window.h"
#include "game/ui/window_mgr.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// The window of that class when it has been made and is open, else null.
template <typename W>
W* OpenWindow(const char* name) {
  auto& all = game::WindowMgr::Instance().allList;
  auto it = all.find(name);
  auto* window = it == all.end() ? nullptr : dynamic_cast<W*>(it->second.get());
  return window && window->hasOpen ? window : nullptr;
}

// The progression services built their lists from the records of the start; a table taken while
// the game runs gives them new records, so they are built again, as a start builds them, and the
// screens that show them are drawn again (their cells point into the lists).
void RebuildProgression(const std::string& table) {
  // Before the boot is through, it builds them itself from the records now loaded.
  if (game::GameStateMgr::Instance().curState != game::GameState::Main) return;
  auto* shopWindow = OpenWindow<game::ShopWindow>("ShopWindow");
  // The item panel points at an item of the old list: it closes rather than show a stale one.
  if (shopWindow && shopWindow->itemInfoView) shopWindow->itemInfoView->OnCloseClick();
  if (table == "sign") {
    game::SignMgr::Instance().InitList();
    game::SignMgr::Instance().RefreshList();
    if (auto* signWindow = OpenWindow<game::SignWindow>("SignWindow")) signWindow->RefreshList();
    return;
  }
  if (table == "shop") game::ShopMgr::Instance().InitList();
  // Tasks complete as their list is built, and unlock their items as at a start.
  if (table == "task") game::TaskMgr::Instance().InitList();
  game::ShopMgr::Instance().UnLockFinishedTasks();
  if (shopWindow) shopWindow->RefreshList();
}

}  // namespace

LiveReload* LiveReload::Install(engine::World& world) {
  return world.Install(std::make_unique<LiveReload>(world));
}

LiveReload::LiveReload(engine::World& world) : world_(world) {
  const auto& roots = engine::Resources::Of(world_).roots();
  folder_ = roots.empty() ? std::string() : roots.front();
  watcher_ = std::make_unique<engine::FileWatcher>(folder_);
  if (watcher_->watching())
    engine::Log::Info("reload: watching " + folder_);
  else
    engine::Log::Error("reload: " + watcher_->error() + "; edits take effect at the next start");
}

void LiveReload::Input(engine::World&) {
  double now = world_.time().unscaledTime;
  if (now < nextPoll_) return;
  nextPoll_ = now + kPollSeconds;
  std::vector<std::string> files = watcher_->TakeChanges();
  if (!files.empty()) Apply(files);
}

void LiveReload::Apply(const std::vector<std::string>& files) {
  bool rebuild = false;
  for (const std::string& file : files) {
    std::string error;
    bool ok = true;
    if (file == "settings.json") {
      ok = ReloadSettings(error);
      rebuild = rebuild || ok;
    } else {
      std::string ext = fs::path(file).extension().string();
      if (ext != ".json" && ext != ".txt") continue;  // sounds and images: not reloaded
      ok = ReloadAsset(file, rebuild, error);
    }
    if (ok)
      engine::Log::Info("reload: " + file + " loaded");
    else
      engine::Log::Error("reload: " + file + ": " + error + "; the game goes on as it was");
  }
  if (rebuild) RebuildLevel();
}

bool LiveReload::ReloadSettings(std::string& error) {
  engine::Settings fresh;
  engine::LogCapture log;
  bool read = fresh.Load((fs::path(folder_) / "settings.json").string());
  // Unlike at the start, a refused field keeps the running value rather than its default.
  if (!read || log.Count(engine::LogLevel::Error) > 0) {
    error = "it did not load without errors";
    return false;
  }
  world_.settings() = fresh;
  return true;
}

bool LiveReload::ReloadAsset(const std::string& file, bool& rebuild, std::string& error) {
  std::string path = fs::path(file).replace_extension().generic_string();
  const engine::Asset* asset = engine::Resources::Of(world_).Reload(path);
  if (!asset) {
    error = "it cannot be read";
    return false;
  }
  std::string table = fs::path(file).stem().string();
  if (fs::path(file).parent_path() == "refdata" && game::RefTableReload::IsTable(table)) {
    if (!game::RefTableReload::Reload(table, *asset, error)) return false;
    RebuildProgression(table);
    return true;
  }
  // Templates and scenes are built into objects once: the level is built again from them.
  if (asset->json) rebuild = true;
  return true;
}

void LiveReload::RebuildLevel() {
  std::string scene = world_.activeScene().name();
  engine::Log::Info("reload: the level is built again from scenes/" + scene);
  // The pool's templates and the objects it made from them are of the old files: it starts
  // afresh, so that what it hands out from now on is built from the edited ones.
  game::ObjectPool::Instance().Clear();
  game::LoadSceneMgr::Instance().LoadScene(scene, game::GameState::Main, true);
}

}  // namespace app
