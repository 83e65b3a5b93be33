#pragma once
// Button: runs its click listeners when a press on it is released over it. The pointer router
// finds it as the press handler of the elements below it (its own image, its label).

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/ui/listener.h"

namespace engine {

class Button : public Component {
 public:
  bool clickable = true;

  static void Describe(Fields<Button>& f);

  void AddClickListener(const Listener<>& l) { clicks_.Add(l); }
  // Removes every listener equal to l.
  void RemoveClickListener(const Listener<>& l) { clicks_.Remove(l); }
  void RemoveAllClickListeners() { clicks_.RemoveAll(); }
  size_t clickListenerCount() const { return clicks_.size(); }

  // Runs the listeners when the button is live and clickable.
  void Click();

 private:
  ListenerList<> clicks_;
};

}  // namespace engine
