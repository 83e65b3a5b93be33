#pragma once
// GradeMgr: the player's grade, kept under "Grade", and the experience gathered in it, which
// starts at 0 in every run. Leaving grade g takes 100 × g + 100 experience; one set of the
// experience raises the grade at most once.

#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton.h"

namespace game {

class GradeMgr : public Singleton<GradeMgr> {
 public:
  static constexpr int DefaultMaxExp = 100;
  static constexpr int GradeMaxExp = 100;
  static constexpr const char* GRADE = "Grade";

  void Init();
  void Clear() {}

  int CurGrade() const { return m_curGrade; }
  // Stores the grade and sends SendType::GradeChange [change, new grade]; any value is taken.
  // False, with nothing changed and nothing sent, when the grade could not be stored.
  bool SetCurGrade(int value);
  // Takes in a grade that a larger commit (a level's reward) has already stored, and announces it.
  void OnGradeStored(int value);
  int CurExp() const { return m_curExp; }
  // Reaching the requirement raises the grade first (GradeChange), then SendType::ExpChange
  // [value − previous experience, experience kept, new requirement] is sent.
  void SetCurExp(int value);
  // The grade that setting the experience to `value` leads to (one above the current at most).
  int GradeAfterExp(int value) const;
  // Sets the experience as SetCurExp does when the grade it leads to is already stored (by a
  // level's reward commit): the rise is taken in and announced, nothing is written.
  void OnExpStored(int value);
  int MaxExp() const { return m_maxExp; }

  void MaxExpCalculation();
  // objs[0]: the experience to add (int).
  void OnExpAdd(Args& objs);

 private:
  // `gradeStored`: the rise is already in the store, so it cannot fail.
  void ApplyExp(int value, bool gradeStored);

  int m_curGrade = 1;
  int m_maxExp = 0;
  int m_curExp = 0;
};

}  // namespace game
