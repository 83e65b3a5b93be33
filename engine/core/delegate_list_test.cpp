// Delegate lists: a call runs over the list as it stood when it began, nested calls see the
// removals made before them, delegates on removed objects are dropped, and a fault leaves the
// list whole.
#include "engine/core/delegate_list.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// A list driven at random beside a plain model of its rules: adding (twice, or once), removing,
// removing all, destroying objects (new ones may take their addresses) and calls, where the
// delegates themselves add, remove, destroy and call again. Both must call the same delegates in
// the same order and agree on every answer, on short lists and on long ones.
class Script {
 public:
  explicit Script(uint64_t seed) : seed_(seed) {}
  // The next choice among n, the same sequence for every run of the same seed.
  int Pick(int n) {
    seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((seed_ >> 33) % static_cast<uint64_t>(n));
  }

 private:
  uint64_t seed_;
};

constexpr int kObjects = 48;

// What a scenario does to its list, by object number (0..kObjects-1) and method (0 or 1); the
// object in a place is replaced by a new one when it is destroyed. The journal is what both runs
// must agree on.
template <typename Impl>
class Scenario {
 public:
  Scenario(uint64_t seed, int start) : script_(seed), start_(start) {}

  std::vector<std::string> Play(int steps) {
    for (int i = 0; i < start_; ++i) impl_.Add(i % kObjects, i % 2, false);
    for (int s = 0; s < steps; ++s) {
      Act(0);
      journal_.push_back("size " + std::to_string(impl_.Size()));
    }
    return journal_;
  }
  // Called by the list for each delegate it calls.
  void Hit(int object, int method, int depth) {
    journal_.push_back("hit " + std::to_string(object) + "." + std::to_string(method) + " of " +
                       std::to_string(impl_.Generation(object)));
    if (script_.Pick(3) == 0) Act(depth + 1);
  }
  Impl& impl() { return impl_; }

 private:
  void Act(int depth) {
    int object = script_.Pick(kObjects), method = script_.Pick(2);
    std::string what = std::to_string(object) + "." + std::to_string(method);
    switch (script_.Pick(7)) {
      case 0:
        journal_.push_back("add " + what);
        impl_.Add(object, method, false);
        break;
      case 1:
      case 2:
        journal_.push_back("add once " + what +
                           (impl_.Add(object, method, true) ? "" : ": listed"));
        break;
      case 3:
        journal_.push_back("remove " + what);
        impl_.Remove(object, method);
        break;
      case 4:
        journal_.push_back("destroy " + std::to_string(object));
        impl_.Destroy(object);
        break;
      case 5:
      case 6:
        if (depth >= 3) break;
        if (script_.Pick(8) == 0) {
          journal_.push_back("remove all");
          impl_.RemoveAll();
          break;
        }
        journal_.push_back("call " + std::to_string(depth));
        impl_.Invoke(*this, depth);
        journal_.push_back("end " + std::to_string(depth));
        break;
    }
  }

  Script script_;
  int start_;
  Impl impl_;
  std::vector<std::string> journal_;
};

struct Place;
struct RealList;
struct Callee : Tracked {
  Callee(Place& p, int g) : place(p), generation(g) {}
  void First();
  void Second();
  Place& place;
  int generation;
};

struct Place {
  int object;
  Scenario<RealList>* run = nullptr;
  std::unique_ptr<Callee> callee;
};

// The list under test.
struct RealList {
  RealList() {
    for (int i = 0; i < kObjects; ++i) {
      places[i].object = i;
      places[i].callee = std::make_unique<Callee>(places[i], 0);
    }
  }
  Delegate<> Of(int object, int method) {
    Callee* c = places[object].callee.get();
    return method == 0 ? Delegate<>::Of<&Callee::First>(c) : Delegate<>::Of<&Callee::Second>(c);
  }
  bool Add(int object, int method, bool unique) {
    if (unique) return list.AddUnique(Of(object, method));
    list.Add(Of(object, method));
    return true;
  }
  void Remove(int object, int method) { list.Remove(Of(object, method)); }
  void RemoveAll() { list.RemoveAll(); }
  void Destroy(int object) {
    int next = places[object].callee->generation + 1;
    places[object].callee.reset();
    places[object].callee = std::make_unique<Callee>(places[object], next);
  }
  void Invoke(Scenario<RealList>& run, int depth) {
    for (Place& p : places) p.run = &run;
    int outer = callDepth;
    callDepth = depth;
    list.Invoke();
    callDepth = outer;
  }
  size_t Size() const { return list.size(); }
  int Generation(int object) const { return places[object].callee->generation; }

  Place places[kObjects];
  DelegateList<> list;
  int callDepth = 0;
};

void Callee::First() { place.run->Hit(place.object, 0, place.run->impl().callDepth); }
void Callee::Second() { place.run->Hit(place.object, 1, place.run->impl().callDepth); }

// The rules, written out plainly: a call visits the entries listed when it began, skipping those
// whose object is gone by the time it comes to them.
struct ModelList {
  struct Entry {
    int object, method, generation;
    bool listed;
  };
  bool Alive(const Entry& e) const { return generations[e.object] == e.generation; }
  bool Add(int object, int method, bool unique) {
    if (unique)
      for (const Entry& e : entries)
        if (e.listed && Alive(e) && e.object == object && e.method == method) return false;
    entries.push_back({object, method, generations[object], true});
    return true;
  }
  void Remove(int object, int method) {
    for (Entry& e : entries)
      if (Alive(e) && e.object == object && e.method == method) e.listed = false;
  }
  void RemoveAll() {
    for (Entry& e : entries) e.listed = false;
  }
  void Destroy(int object) { ++generations[object]; }
  void Invoke(Scenario<ModelList>& run, int depth) {
    std::vector<Entry> call;
    for (const Entry& e : entries)
      if (e.listed && Alive(e)) call.push_back(e);
    for (const Entry& e : call)
      if (Alive(e)) run.Hit(e.object, e.method, depth);
  }
  size_t Size() const {
    size_t n = 0;
    for (const Entry& e : entries) n += e.listed && Alive(e);
    return n;
  }
  int Generation(int object) const { return generations[object]; }

  std::vector<Entry> entries;
  int generations[kObjects] = {};
};

TEST(DelegateList, FollowsItsRulesOnShortAndLongListsAlike) {
  // Lists of a few delegates and lists long enough to be indexed.
  for (int start : {0, 3, 40, 200})
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      Scenario<ModelList> model(seed, start);
      Scenario<RealList> real(seed, start);
      auto expected = model.Play(300);
      auto got = real.Play(300);
      size_t same = 0;
      while (same < got.size() && same < expected.size() && got[same] == expected[same]) ++same;
      ASSERT_EQ(got, expected) << "seed " << seed << ", " << start << " delegates at the start;"
                               << " the same up to step " << same << ": "
                               << (same < got.size() ? got[same] : "end") << " for "
                               << (same < expected.size() ? expected[same] : "end");
    }
}

}  // namespace
}  // namespace engine
