/*
 * Checks that pooled scene objects and list elements are reused instead of created anew. The
 * fixture registers a component and defines a template under a path from which both the pool and
 * the list make their instances. Identity, activity and the marks left by the component's
 * callbacks show which object was handed out.
 */
#include "framework/utils/list_controller.h"
#include "framework/utils/scene_object_pool.h"
#include "host/scene/component_registry.h"
#include "support/host/host_test.h"

namespace {

using testing::ElementsAre;

// Leaves a mark for each callback. An element that was added, removed and added again reads "+-+",
// which a fresh object could not.
struct Row : SceneComponent, ListController::IListElement {
  void Created() override { trace += "+"; }
  void Destroyed() override { trace += "-"; }

  std::string trace;
};

class PoolsTest : public HostTest {
 protected:
  PoolsTest() {
    // Registered before the template is defined, since the template's JSON refers to the component
    // by name.
    ComponentRegistry::Current().AddAs<Row>("Row");
    list.templates = {ObjectTemplate::Define("Prefabs/Row", R"({"name": "Row", "Row": {}})")};
  }

  SceneObjectPool& pool = SceneObjectPool::Instance();
  // Members are initialised before the constructor's body runs, so the list exists when its
  // templates are set.
  ListController& list = SceneObject::Create("List").AddComponent<ListController>();
};

TEST_F(PoolsTest, InstancesComeBackOnceAndLastFirst) {
  const Ref<SceneObject> a = pool.GetObject("Prefabs/Row");
  const Ref<SceneObject> b = pool.GetObject("Prefabs/Row");
  EXPECT_FALSE(a->IsActive());
  a->SetActive(true);
  // Returns a twice, and also an object that the pool never handed out. The second return must not
  // store a again, and the foreign object must stay active.
  for (SceneObject* returned : {a.Get(), b.Get(), a.Get(), &list.Object()}) pool.PoolObject(returned);
  EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(list.Object().IsActive());

  EXPECT_EQ(pool.GetObject("Prefabs/Row").Get(), b.Get());
  EXPECT_EQ(pool.GetObject("Prefabs/Row").Get(), a.Get());
  EXPECT_THAT(pool.GetObject("Prefabs/Row").Get(), testing::Not(testing::AnyOf(a.Get(), b.Get())));
}

TEST_F(PoolsTest, AnInstanceDestroyedWhileIdleIsNotHandedOut) {
  const Ref<SceneObject> first = pool.GetObject("Prefabs/Row");
  pool.PoolObject(first);
  // The pool still holds this object, so it has to skip it at the next request.
  first->Destroy();
  EXPECT_FALSE(pool.GetObject("Prefabs/Row")->IsDoomed());
}

TEST_F(PoolsTest, AnUnknownPathIsNotRemembered) {
  pool.Warm("Prefabs/Late", 2);
  // The failed lookup must not be kept, or the template defined next would never be found.
  EXPECT_FALSE(pool.GetObject("Prefabs/Late"));
  ObjectTemplate::Define("Prefabs/Late", R"({"name": "Late"})");
  EXPECT_TRUE(pool.GetObject("Prefabs/Late"));
}

TEST_F(PoolsTest, AListReusesRemovedElementsAtItsEnd) {
  for (int i = 0; i < 3; ++i) list.AddElement();
  int removals = 0;
  auto& second = list.Item(1).OnDestroy([&](SceneObject&) { ++removals; });
  SceneObject& object = second.SceneObject();
  list.RemoveElement(second);
  // The handle was already removed, so using it again is refused.
  EXPECT_THROW(list.RemoveElement(second), std::invalid_argument);

  list.AddElement().OnCreate<Row>([](Row* row) { EXPECT_EQ(row->trace, "+-+"); });
  // The reused object moves behind the two remaining elements.
  EXPECT_EQ(object.SiblingIndex(), 2);
  list.ClearList();
  // Still one: the callback belonged to the earlier use and was dropped with it.
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(list.Length(), 0);
  EXPECT_FALSE(object.IsActive());
}

TEST_F(PoolsTest, SortingMovesObjectsButNotItems) {
  for (const char* name : {"a", "b", "a"}) list.AddElement().SceneObject().SetName(name);
  list.Sort([](auto& handle) { return handle.SceneObject().Name(); }, true);
  const auto objectOf = [&](int index) { return &list.Item(index).SceneObject(); };
  // Descending by name puts item 1 ("b") first. The two "a" keep their order, and the items keep
  // their indices.
  EXPECT_THAT(list.Object().Children(), ElementsAre(objectOf(1), objectOf(0), objectOf(2)));
}

}  // namespace
