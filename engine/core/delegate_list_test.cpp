// Delegate lists: a call runs over the list as it stood when it began, nested calls see the
// removals made before them, delegates on removed objects are dropped, and a fault leaves the
// list whole.
#include "engine/core/delegate_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Probe : Tracked {
  explicit Probe(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {}
  void Hit() { journal.push_back(name); }
  std::vector<std::string>& journal;
  std::string name;
};

using List = DelegateList<>;

TEST(DelegateList, NestedCallsSeeOnlyTheRemovalsMadeBeforeThem) {
  std::vector<std::string> j;
  Probe a(j, "a"), b(j, "b");
  List list;
  int depth = 0;
  // The first delegate removes b and a, re-adds a, then calls the list again from inside.
  list.Add(Delegate<>::FromFunction([&] {
    j.push_back("outer" + std::to_string(depth));
    if (depth++ > 0) return;
    list.Remove(Delegate<>::Of<&Probe::Hit>(&b));
    list.Remove(Delegate<>::Of<&Probe::Hit>(&a));
    list.AddUnique(Delegate<>::Of<&Probe::Hit>(&a));
    list.Invoke();
  }));
  list.Add(Delegate<>::Of<&Probe::Hit>(&a));
  list.Add(Delegate<>::Of<&Probe::Hit>(&b));
  list.Invoke();
  // Inner call: b is gone and a's old place too; the re-added a sits at the end.
  // Outer call: it goes on over its own list, where the removed a and b still stand.
  EXPECT_EQ(j, (std::vector<std::string>{"outer0", "outer1", "a", "a", "b"}));
  EXPECT_EQ(list.size(), 2u);
  j.clear();
  list.Invoke();
  EXPECT_EQ(j, (std::vector<std::string>{"outer2", "a"}));
}

TEST(DelegateList, ADelegateOnARemovedObjectIsSkippedAndDropped) {
  std::vector<std::string> j;
  auto gone = std::make_unique<Probe>(j, "gone");
  Probe kept(j, "kept");
  List list;
  list.AddUnique(Delegate<>::Of<&Probe::Hit>(gone.get()));
  list.AddUnique(Delegate<>::Of<&Probe::Hit>(&kept));
  // Destroyed by the delegate before it: the later one is not reached.
  list.Add(Delegate<>::FromFunction([&] { gone.reset(); }));
  list.Invoke();
  list.Invoke();
  EXPECT_EQ(j, (std::vector<std::string>{"gone", "kept", "kept"}));
  EXPECT_EQ(list.size(), 2u);
}

TEST(DelegateList, ANewObjectWhereADeadOneWasIsANewRegistration) {
  std::vector<std::string> j;
  alignas(Probe) unsigned char place[sizeof(Probe)];
  Probe* first = new (place) Probe(j, "first");
  List list;
  list.AddUnique(Delegate<>::Of<&Probe::Hit>(first));
  first->~Probe();
  Probe* second = new (place) Probe(j, "second");
  EXPECT_TRUE(list.AddUnique(Delegate<>::Of<&Probe::Hit>(second)));
  list.Invoke();
  EXPECT_EQ(j, std::vector<std::string>{"second"});
  second->~Probe();
}

TEST(DelegateList, AFaultEndsTheCallAndLeavesTheListWhole) {
  std::vector<std::string> j;
  Probe a(j, "a"), b(j, "b");
  List list;
  list.Add(Delegate<>::FromFunction([&] {
    list.Remove(Delegate<>::Of<&Probe::Hit>(&a));
    throw std::runtime_error("fault");
  }));
  list.Add(Delegate<>::Of<&Probe::Hit>(&a));
  list.Add(Delegate<>::Of<&Probe::Hit>(&b));
  EXPECT_THROW(list.Invoke(), std::runtime_error);
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(list.size(), 2u);
  // The removal made during the failed call holds; a later removal takes effect at once.
  list.RemoveAll();
  list.Add(Delegate<>::Of<&Probe::Hit>(&b));
  list.Invoke();
  EXPECT_EQ(j, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace engine
