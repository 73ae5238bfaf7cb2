// A window wider than a phone's shows more of the town at the sides. The town beside the
// crossing is ready wherever a view can reach, and the wider view still hides the places
// where cars and walkers come into being and vanish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "debug/AutoPlayer.h"
#include "game/CrashCamera.h"
#include "game/CrossingEdges.h"
#include "game/GameFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace jk {
void RegisterUiScriptCommands();
}

namespace jk::testing {
namespace {

class WideView : public GameFixture {
 protected:
  CrossingEdges& edges() {
    GameObject* crossing = GameObject::Find("Crossing");
    EXPECT_NE(crossing, nullptr);
    return *crossing->GetComponent<CrossingEdges>();
  }
  float HalfViewWidth() const { return Camera::Main()->OrthographicSize() * Camera::Main()->Aspect(); }
};

class TabletView : public WideView {
 protected:
  TabletView() {
    width = 600;
    height = 800;
  }
};

// A crash is framed wherever a car can be, out to where the roads leave, so even a phone's
// view can glide over any strip: all of them come with the round, and no glide's frame
// rasterises one.
TEST_F(WideView, APhoneLoadsEveryStripACrashGlideCanShow) {
  BuildGame(Start::OrdinaryRound);
  StepFrames(30);
  EXPECT_NEAR(HalfViewWidth(), 10.8f, 0.01f) << "a phone's view is 9:16 of the crossing's height";
  std::vector<SpriteRenderer*> pictures;
  GameObject::Find("Crossing")->GetComponentsInChildren<SpriteRenderer>(pictures);
  std::vector<std::string> loaded;
  for (SpriteRenderer* sr : pictures)
    if (sr->GetSprite() && sr->gameObject().Name() == "CrossingEdge") loaded.push_back(sr->GetSprite()->name);
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, (std::vector<std::string>{"art/world/crossing_east_far.svg", "art/world/crossing_east_near.svg",
                                              "art/world/crossing_west_far.svg", "art/world/crossing_west_near.svg"}));
}

TEST_F(TabletView, ATabletHasEveryStripBeforeAGlideMoves) {
  BuildGame(Start::OrdinaryRound);
  StepFrames(2);
  EXPECT_NEAR(HalfViewWidth(), 14.4f, 0.01f) << "the whole 3:4 window shows the world";
  EXPECT_EQ(edges().LoadedStrips(), 4) << "the near strips in view, the far ones for a glide";

  // A crash far out on the east road: the camera will glide east, past the near strip.
  Vector3 home = Camera::Main()->transform().Position();
  CrashCamera::Instance()->FrameCrash({home.x + 16, home.y});
  StepFrame();
  EXPECT_EQ(edges().LoadedStrips(), 4);
  EXPECT_LT(Camera::Main()->transform().Position().x - home.x, 0.5f) << "the glide has only begun";
  std::vector<SpriteRenderer*> pictures;
  GameObject::Find("Crossing")->GetComponentsInChildren<SpriteRenderer>(pictures);
  int drawn = 0;
  for (SpriteRenderer* sr : pictures) drawn += sr->GetSprite() != nullptr;
  EXPECT_EQ(drawn, 5) << "the crossing and four strips have pictures";
}

// Every car and walker that comes into play or leaves it on the east-west road does so out of
// sight on the widest screen, round after round: nothing pops up or vanishes on the road a
// player watches. (The board cleared between rounds is not counted.)
TEST_F(TabletView, CarsAndWalkersComeAndGoOutOfSight) {
  RegisterUiScriptCommands();  // the player presses the menu's play button between rounds
  BuildGame(Start::OrdinaryRound);
  AutoPlayer::Instance().Install();
  const PoolController::PoolType kinds[] = {PoolController::PoolType::Car, PoolController::PoolType::Truck,
                                            PoolController::PoolType::Police, PoolController::PoolType::Civilian};
  std::map<GameObject*, bool> inPlay;
  std::map<GameObject*, Vector3> lastPosition;
  int comings = 0, goings = 0;
  for (int frame = 0; frame < 60 * 150; ++frame) {
    bool playing = world().GamePlaying();
    StepFrame();
    Vector3 camera = Camera::Main()->transform().Position();
    float half = HalfViewWidth();
    for (auto kind : kinds) {
      const PoolController::PoolData* pool = pools().Pool(kind);
      ASSERT_NE(pool, nullptr);
      for (GameObject* g : pool->PooledGameObjectList) {
        bool now = g->transform().Parent() != pool->ContainerTransform;
        bool was = inPlay[g];
        inPlay[g] = now;
        Vector3 p = now ? g->transform().Position() : lastPosition[g];
        if (now) lastPosition[g] = p;
        if (now == was || (!now && !(playing && world().GamePlaying()))) continue;
        // Only the east-west road's ends lie near the sides of the view.
        if (std::fabs(p.x - camera.x) < std::fabs(p.y - camera.y)) continue;
        float reach = 0.5f;
        if (auto* sr = g->GetComponent<SpriteRenderer>()) reach = std::max(sr->Size().x, sr->Size().y) / 2;
        EXPECT_GE(std::fabs(p.x - camera.x) - reach, half)
            << g->Name() << (now ? " came into play" : " left play") << " inside the view at x " << p.x - camera.x
            << " (frame " << frame << ")";
        (now ? comings : goings)++;
      }
    }
  }
  EXPECT_GE(AutoPlayer::Instance().Stats().rounds, 2) << "the rounds did not get played";
  AutoPlayer::Instance().Uninstall();
  EXPECT_GT(comings, 40);
  EXPECT_GT(goings, 20);
}

}  // namespace
}  // namespace jk::testing
