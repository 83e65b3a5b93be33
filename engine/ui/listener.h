#pragma once
// Listener: a UI callback, the engine's Delegate (identity: the object and method it calls; a
// listener on a removed component is never called). ListenerList keeps listeners in the order
// they were added; a listener added or removed during a call takes effect from the next call.
//   button->AddClickListener(Listener<>::Of<&MainWindow::Restart>(this));
//   button->RemoveClickListener(Listener<>::Of<&MainWindow::Restart>(this));

#include "engine/core/delegate.h"
#include "engine/core/delegate_list.h"

namespace engine {

template <typename... A>
using Listener = Delegate<A...>;

template <typename... A>
using ListenerList = DelegateList<A...>;

}  // namespace engine
