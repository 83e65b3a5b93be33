/*
 * Keeps grade, requirement and experience in step. Both ways of setting the experience meet in
 * ApplyExp and differ only in whether a rise still has to be written. Each grade change ends in
 * OnGradeStored, which renews the requirement before announcing.
 */
#include "game/logic/grade_mgr.h"

#include <any>

#include "game/framework/send.h"
#include "game/logic/local_save.h"
#include "game/logic/wrapping_int.h"

namespace game {

void GradeMgr::Init() {
  m_curGrade = LocalSave::GetInt(GRADE, 1);
  MaxExpCalculation();
  m_curExp = 0;
}

void GradeMgr::MaxExpCalculation() {
  m_maxExp = WrappingAdd(WrappingMul(m_curGrade, GradeMaxExp), DefaultMaxExp);
}

bool GradeMgr::SetCurGrade(int value) {
  if (!LocalSave::SetInt(GRADE, value)) return false;
  OnGradeStored(value);
  return true;
}

void GradeMgr::OnGradeStored(int value) {
  int old = m_curGrade;
  m_curGrade = value;
  MaxExpCalculation();
  Send::SendMsg(SendType::GradeChange, {WrappingSub(value, old), value});
}

void GradeMgr::SetCurExp(int value) { ApplyExp(value, false); }

void GradeMgr::OnExpStored(int value) { ApplyExp(value, true); }

int GradeMgr::GradeAfterExp(int value) const {
  return value >= m_maxExp ? WrappingAdd(m_curGrade, 1) : m_curGrade;
}

void GradeMgr::ApplyExp(int value, bool gradeStored) {
  int old = m_curExp;
  // The old requirement is copied because a rise replaces m_maxExp. At grade 1 it is 200, so 250
  // leaves 50 and the new requirement is 300.
  int maxExp = m_maxExp;
  m_curExp = value;
  if (value >= maxExp) {
    // Set before the grade is announced, so GradeChange handlers already read the leftover
    // experience.
    m_curExp = WrappingSub(value, maxExp);
    int grade = WrappingAdd(m_curGrade, 1);
    if (gradeStored) {
      OnGradeStored(grade);
    } else if (!SetCurGrade(grade)) {
      // A grade that cannot be stored is not gained; the experience waits for the next set.
      m_curExp = value;
    }
  }
  Send::SendMsg(SendType::ExpChange, {WrappingSub(value, old), m_curExp, m_maxExp});
}

// The argument must hold exactly an int; std::any_cast throws on another type.
void GradeMgr::OnExpAdd(Args& objs) {
  SetCurExp(WrappingAdd(m_curExp, std::any_cast<int>(objs.at(0))));
}

}  // namespace game
