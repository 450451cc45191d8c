// Watched transforms tell the subsystems when they (or anything above them) change, and objects
// tell them when their layer changes: caches kept by subsystems need not poll.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

class NoticeRecorder : public Engine::Subsystem {
 public:
  std::vector<std::string> moved;   // object names, one per notice
  std::vector<std::string> layers;  // "name:layer"
  void OnWatchedTransformChanged(Engine::Transform& t) override { moved.push_back(t.object().name()); }
  void OnLayerChanged(Engine::Object& o) override { layers.push_back(o.name() + ":" + std::to_string(o.layer())); }
};

// root -> a -> a1, root -> b; a1 and b watched.
class ChangeNotices : public ::testing::Test {
 protected:
  ChangeNotices()
      : notices(world.AddSubsystem<NoticeRecorder>()),
        root(world.CreateObject("root").transform()),
        a(world.CreateObject("a", &root).transform()),
        a1(world.CreateObject("a1", &a).transform()),
        b(world.CreateObject("b", &root).transform()) {
    a1.Watch();
    b.Watch();
  }

  std::vector<std::string> Take() {
    auto out = std::move(notices.moved);
    notices.moved.clear();
    return out;
  }

  Engine::World world;
  NoticeRecorder& notices;
  Engine::Transform& root;
  Engine::Transform& a;
  Engine::Transform& a1;
  Engine::Transform& b;
};

using Names = std::vector<std::string>;

TEST_F(ChangeNotices, ReachTheWatchedTransformsAtAndBelowTheChange) {
  a1.SetLocalPosition({1, 0, 0});
  EXPECT_EQ(Take(), (Names{"a1"}));
  a.SetLocalRotation(glm::quat(glm::vec3(0, 1, 0)));
  EXPECT_EQ(Take(), (Names{"a1"}));
  root.SetLocalScale({2, 2, 2});
  EXPECT_EQ(Take(), (Names{"a1", "b"}));
}

TEST_F(ChangeNotices, NeverReachTransformsNobodyWatches) {
  Engine::Transform& lone = world.CreateObject("lone").transform();
  lone.SetLocalPosition({1, 2, 3});
  world.CreateObject("under a1", &a1);  // a new child is no change of a1
  EXPECT_TRUE(Take().empty());
  a1.Unwatch();
  a.SetLocalPosition({0, 1, 0});
  EXPECT_TRUE(Take().empty());
  a1.Unwatch();  // more unwatches than watches change nothing
  b.SetLocalPosition({0, 1, 0});
  EXPECT_EQ(Take(), (Names{"b"}));
}

TEST_F(ChangeNotices, FollowAWatchedTransformToItsNewParent) {
  a1.SetParent(&b);
  EXPECT_EQ(Take(), (Names{"a1"})) << "a new parent is a change";
  a.SetLocalPosition({5, 0, 0});
  EXPECT_TRUE(Take().empty()) << "a1 no longer lies below a";
  b.SetLocalPosition({0, 0, 5});
  EXPECT_EQ(Take(), (Names{"b", "a1"}));
  a1.SetParent(nullptr);
  Take();
  b.SetLocalPosition({0, 0, 6});
  EXPECT_EQ(Take(), (Names{"b"}));
}

TEST_F(ChangeNotices, CountEveryWatch) {
  a1.Watch();  // a second watcher
  a1.Unwatch();
  root.SetLocalPosition({1, 0, 0});
  EXPECT_EQ(Take(), (Names{"a1", "b"}));
}

TEST_F(ChangeNotices, LeaveNothingBehindWhenAWatchedObjectIsDestroyed) {
  world.DestroyImmediate(a.object());  // a1 still watched as it goes
  root.SetLocalPosition({1, 0, 0});
  EXPECT_EQ(Take(), (Names{"b"}));
}

TEST_F(ChangeNotices, TellEveryLayerChangeOnce) {
  Engine::Object& o = a1.object();
  o.SetLayer(5);
  o.SetLayer(5);  // the same layer again: no change
  root.object().SetLayerRecursively(7);
  EXPECT_EQ(notices.layers, (Names{"a1:5", "root:7", "a:7", "a1:7", "b:7"}));
}

}  // namespace
