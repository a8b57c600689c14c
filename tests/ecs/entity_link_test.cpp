/*
 * Checks the link between scene objects and entities, and how it bears on the entity's reuse. A
 * link holds on to its entity even after that is destroyed, and only Unlink lets the context hand
 * it out again.
 */
#include "ecs/entity_link.h"

#include "ecs/game.h"
#include "ecs/meta.h"
#include "support/host/host_test.h"

namespace {

using EntityLinkTest = HostTest;

TEST_F(EntityLinkTest, LeadsFromAnyPartOfAViewToItsEntity) {
  GameContext& game = Contexts::sharedInstance().game;
  GameEntity& rock = game.CreateEntity();
  SceneObject& view = SceneObject::Create("Rock");
  SceneObject& crack = SceneObject::Create("Crack", &view);
  view.AddComponent<ViewController>().Link(rock, game);

  EXPECT_FALSE(EntityLink::Of(crack));
  EXPECT_EQ(EntityLink::InParents(crack)->GetEntity(), &rock);
  EXPECT_FALSE(EntityLink::Of(view)->GetEntity<MetaEntity>());
  // An object that is already linked refuses a second link, even to the same entity.
  EXPECT_THROW(EntityLink::Link(view, rock), EntityError);

  rock.Destroy();
  EXPECT_NE(&game.CreateEntity(), &rock);
  EXPECT_FALSE(EntityLink::Of(view)->GetEntity());

  EntityLink::Unlink(view);
  EXPECT_FALSE(EntityLink::InParents(crack));
  // With the link gone, the same entity object comes back into use.
  EXPECT_EQ(&game.CreateEntity(), &rock);
  EntityLink::Link(view, rock);
}

TEST_F(EntityLinkTest, TheSharedContextsEndWithTheApplication) {
  EntityLink::Link(SceneObject::Create("Rock"), Contexts::sharedInstance().game.CreateEntity());
  EXPECT_EQ(Contexts::sharedInstance().game.count(), 1);
  // The link is left in place on purpose: the restart has to clear it too.
  RestartHost();
  EXPECT_EQ(Contexts::sharedInstance().game.count(), 0);
}

}  // namespace
