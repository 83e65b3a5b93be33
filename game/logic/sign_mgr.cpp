/*
 * Runs the daily sign-in: the stored date of the last one gives dayInterval, which together with
 * the stored sign day sets the state of each row. TrySign relies on those cached states, gathers
 * every change in one batch, and touches the run only after the commit. A caller that may have
 * crossed midnight has to refresh first, through RefreshList or HasCanSign.
 */
#include "game/logic/sign_mgr.h"

#include "engine/core/log.h"
#include "game/framework/send.h"
#include "game/logic/currency_mgr.h"
#include "game/logic/local_save.h"
#include "game/logic/task_mgr.h"
#include "game/logic/wrapping_int.h"
#include "game/refdata/task_type.h"

namespace game {
namespace {

SignDate::Date Yesterday(SignDate::Date today) {
  return SignDate::Date{std::chrono::sys_days(today) - std::chrono::days(1)};
}

}  // namespace

void SignMgr::Init() {
  // Must precede InitList, because each SignInfo reads dayInterval while it is constructed; at the
  // initial 0 the next day would come out locked.
  ComputeDayInterval();
  InitList();
}

void SignMgr::InitList() {
  signInfoList.clear();
  for (auto& [day, ref] : RefSign::cacheMap)
    signInfoList.push_back(std::make_unique<SignInfo>(ref));
}

void SignMgr::RefreshList() {
  ComputeDayInterval();
  for (auto& info : signInfoList) info->Refresh();
}

bool SignMgr::HasCanSign() {
  RefreshList();
  for (auto& info : signInfoList)
    if (info->signState == SignState::CanSign) return true;
  return false;
}

SignInfo* SignMgr::GetSignInfo(int day) {
  for (auto& info : signInfoList)
    if (info->refSign->Day == day) return info.get();
  return nullptr;
}

bool SignMgr::TrySign(int day) {
  SignInfo* info = GetSignInfo(day);
  if (!info) {
    engine::Log::Error("signInfo is null:" + std::to_string(day));
    return false;
  }
  // The state as last refreshed, not worked out anew: just after midnight this still refuses until
  // a refresh has run.
  if (info->signState != SignState::CanSign) return false;
  int signDay = WrappingAdd(SignDay(), 1);
  // Every day pays gold, whatever its reward type says.
  CurrencyMgr& currency = CurrencyMgr::Instance();
  int gold = currency.GoldPlus(info->refSign->RewardNum);
  engine::PrefsBatch batch;
  batch.SetInt(EnumText(TaskType::SignInDay), signDay);
  batch.SetString(LAST_SIGNED_TIME, SignDate::MidnightText(today()));
  batch.SetInt(CurrencyMgr::GOLD, gold);
  // Takes the new sign day as an argument, since the store holds the old one until the commit.
  TaskMgr::Instance().AddCompletions(TaskType::SignInDay, signDay, batch);
  if (!LocalSave::Commit(batch)) return false;
  // Stored: now the run follows, in the order of the single steps (the sign day's messages,
  // which complete the tasks and unlock their items, then the day's state, then the gold).
  AnnounceSignDay();
  // The stored date is now today, so the interval becomes 0. Refreshing this one row is enough:
  // the following day was locked before and stays so.
  ComputeDayInterval();
  info->Refresh();
  currency.OnGoldStored(gold);
  return true;
}

int SignMgr::SignDay() const { return LocalSave::GetInt(TaskType::SignInDay, 0); }

bool SignMgr::SetSignDay(int value) {
  if (!LocalSave::SetInt(TaskType::SignInDay, value)) return false;
  AnnounceSignDay();
  return true;
}

void SignMgr::AnnounceSignDay() {
  Send::SendMsg(SendType::TaskValueChange, {TaskType::SignInDay});
  Send::SendMsg(SendType::SignDayChange, {SignDay()});
}

std::string SignMgr::LastSignedTime() const {
  // The default makes the interval 1, which opens day one on a fresh install; it is not written to
  // the store.
  return LocalSave::GetString(LAST_SIGNED_TIME, SignDate::MidnightText(Yesterday(today())));
}

bool SignMgr::SetLastSignedTime(const std::string& value) {
  return LocalSave::SetString(LAST_SIGNED_TIME, value);
}

void SignMgr::ComputeDayInterval() {
  SignDate::Date now = today();
  std::string text = LastSignedTime();
  std::optional<SignDate::Date> last = SignDate::Parse(text);
  if (!last) {
    engine::Log::Error("SignMgr: the last sign-in date \"" + text +
                       "\" cannot be read; treated as absent");
    last = Yesterday(now);
  }
  // A clock set back gives a negative number, which SignInfo treats like 0: nothing opens.
  dayInterval = SignDate::DaysBetween(*last, now);
}

}  // namespace game
