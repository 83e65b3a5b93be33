/*
 * Checks how LineRenderer turns infinite points into drawn ones, and that the renderer's list does
 * not grow when lines are switched on. The fixture sets up one main camera and a two-point line;
 * its tests write points through the setters or straight into the public field, then look at what
 * DrawnPoints returns. The last test uses a stage of its own with many lines and compares the
 * list's capacity before and after enabling them.
 */
#include "engine/render/line_renderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

class LineRendererTest : public ::testing::Test {
 protected:
  LineRendererTest() {
    SceneObject* c = stage_.world().CreateObject("camera");
    c->transform().SetPosition({0, 20, -10});
    // Turning about X alone keeps forward in the YZ plane, so a line along X is at right angles to
    // it and takes the fixed-length branch.
    c->transform().SetEulerAngles({60, 0, 0});
    camera_ = c->Add<Camera>();
    camera_->isMain = true;
    camera_->farClip = 200;
    line_ = stage_.world().CreateObject("line")->Add<LineRenderer>();
    line_->SetPositionCount(2);
  }

  // Depth of a point along the camera's forward.
  float Depth(const Vec3& p) const {
    return glm::dot(p - camera_->transform().position(), camera_->transform().forward());
  }

  Stage stage_;
  Camera* camera_ = nullptr;
  LineRenderer* line_ = nullptr;
};

TEST_F(LineRendererTest, APointAtInfinityEndsOnTheFarPlaneAlongItsDirection) {
  const Vec3 origin(1, 1, 0);
  // The three directions have unit length and none is a diagonal, so the signs alone would give
  // the first and last wrong.
  for (Vec3 direction : {Vec3(0.6f, 0, 0.8f), Vec3(0, 0, 1), Vec3(-0.28f, 0, 0.96f)}) {
    line_->SetPosition(0, origin);
    line_->SetPositionAtInfinity(1, direction);
    // Only z is checked because it is nonzero in each direction; x would be NaN for (0, 0, 1),
    // from 0 * infinity.
    EXPECT_TRUE(std::isinf(line_->GetPosition(1).z)) << "the point itself reads as infinite";
    auto drawn = line_->DrawnPoints(camera_);
    ASSERT_EQ(drawn.size(), 2u);
    // Finite points are copied unchanged, so exact equality holds.
    EXPECT_EQ(drawn[0], origin);
    Vec3 along = glm::normalize(drawn[1] - origin);
    EXPECT_NEAR(glm::distance(along, glm::normalize(direction)), 0, 1e-4f);
    // The expected depth is 200 * 0.99 = 198.
    EXPECT_NEAR(Depth(drawn[1]), camera_->farClip * 0.99f, 0.05f);
  }
}

// The form origin + direction * infinity keeps only the signs of the components, so it is exact
// along axes and diagonals, the directions such a line can be given without loss.
TEST_F(LineRendererTest, AnInfinitePointWrittenDirectlyGoesTheWayOfItsSigns) {
  // The camera faces partly along +Z, so -Z leads away from the far plane and X runs parallel to
  // it; both must still keep their direction.
  for (Vec3 d : {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(1, 0, 0), glm::normalize(Vec3(1, 0, 1))}) {
    Vec3 origin(0, 1, 2);
    line_->SetPosition(0, origin);
    // The diagonal becomes (inf, NaN, inf), whose signs give (1, 0, 1) and, normalized, the same
    // diagonal again.
    line_->SetPosition(1, origin + d * kInf);
    auto drawn = line_->DrawnPoints(camera_);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(glm::distance(glm::normalize(drawn[1] - origin), d), 0, 1e-5f);
  }
}

TEST_F(LineRendererTest, ADirectionGivenEarlierIsForgottenWhenThePointIsRewritten) {
  line_->SetPosition(0, {0, 1, 0});
  line_->SetPositionAtInfinity(1, {0.6f, 0, 0.8f});
  // This bypasses SetPosition, so the stored direction is still there; only the bit comparison
  // with the point reveals that it no longer applies.
  line_->points[1] = Vec3(0, 0, kInf);  // straight along +Z now
  auto drawn = line_->DrawnPoints(camera_);
  ASSERT_EQ(drawn.size(), 2u);
  // The old direction would have moved x away from 0 by 0.6 per unit of length.
  EXPECT_FLOAT_EQ(drawn[1].x, 0);
}

TEST_F(LineRendererTest, PointsWithNothingToStartFromOrNoDirectionAreLeftOut) {
  line_->SetPosition(0, {0, 0, kInf});  // no finite point before it
  line_->SetPosition(1, {1, 1, 1});
  EXPECT_EQ(line_->DrawnPoints(camera_), (std::vector<Vec3>{{1, 1, 1}}));
  float nan = std::numeric_limits<float>::quiet_NaN();
  line_->SetPosition(0, {1, 1, 1});
  // NaN is neither finite nor infinite, so no sign can be taken from it and no direction results.
  line_->SetPosition(1, {nan, nan, nan});
  EXPECT_EQ(line_->DrawnPoints(camera_).size(), 1u);
}

TEST_F(LineRendererTest, WithoutACameraTheFarEndIsAThousandUnitsOut) {
  line_->SetPosition(0, {0, 0, 0});
  line_->SetPositionAtInfinity(1, {0, 0, 1});
  // Exact equality works because the stored direction (0, 0, 1) is used, not the written point,
  // whose x and y are NaN.
  EXPECT_EQ(line_->DrawnPoints(nullptr)[1], Vec3(0, 0, 1000));
}

TEST_F(LineRendererTest, PositionsOutsideTheCountAreProgrammingFaults) {
  // The fixture's count is 2, so index 2 is the first one past the end.
  EXPECT_THROW(line_->SetPosition(2, {0, 0, 0}), std::out_of_range);
  EXPECT_THROW(line_->GetPosition(-1), std::out_of_range);
  line_->SetPositionCount(3);
  EXPECT_EQ(line_->positionCount(), 3);
  EXPECT_NO_THROW(line_->SetPosition(2, {0, 0, 0}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Lines made switched off (an enemy's aim ray) and switched on in play, all at once, never grow
// the renderer's list: it kept room for them when they were made.
TEST(LineRendererList, LinesSwitchedOnInPlayFitTheRoomKeptAtTheirMaking) {
  Stage stage;
  World& w = stage.world();
  std::vector<LineRenderer*> lines;
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = w.CreateObject("enemy");
    LineRenderer* line = o->Add<LineRenderer>();
    line->SetEnabled(false);
    lines.push_back(line);
  }
  stage.Tick();
  const Renderer& renderer = Renderer::Of(w);
  EXPECT_TRUE(renderer.lines().empty());
  // Read before any line is switched on: an unchanged capacity afterwards shows that adding all 40
  // never made the list reallocate.
  const size_t room = renderer.lines().capacity();
  EXPECT_GE(room, lines.size());
  for (LineRenderer* line : lines) line->SetEnabled(true);
  EXPECT_EQ(renderer.lines().size(), lines.size());
  EXPECT_EQ(renderer.lines().capacity(), room);
  for (LineRenderer* line : lines) line->SetEnabled(false);
  EXPECT_TRUE(renderer.lines().empty());
}

}  // namespace
}  // namespace engine
