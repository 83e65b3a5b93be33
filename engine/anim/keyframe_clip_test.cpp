/*
 * Small clips written as JSON in the code go through KeyframeClip::Parse, and the tests compare
 * what the samplers return with angles worked out by hand or with glm::slerp. Keys are [time, x,
 * y, z], with rotations in degrees, and a track is reached by its index in tracks(). Sampling one
 * track directly is the reference; the pose shared by all tracks must equal it bit for bit. Tests
 * with faulty input also pin the exact log lines, so a change of wording in the parser shows up
 * here.
 */
#include "engine/anim/keyframe_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

// Folds an angle above 180 to its negative twin, so that 270 reads as -90 and can be compared with
// a signed yaw; 180 itself stays 180.
float Yaw(const Quat& q) {
  Vec3 e = EulerFromQuat(q);
  return e.y > 180 ? e.y - 360 : e.y;
}

// One track "a" turns from yaw 0 to 90 in the first second. A length of 0 or less leaves "length"
// out of the JSON, and the clip then takes it from the last key.
KeyframeClip YawClip(const char* easing, float length) {
  json file = {{"easing", easing},
               {"tracks", {{"a", {{"rotation", {{0, 0, 0, 0}, {1, 0, 90, 0}}}}}}}};
  if (length > 0) file["length"] = length;
  return KeyframeClip::Parse(file, "test");
}

// At 0.5 both easings give 45, so the samples at 0.25 are what tells them apart: linear gives 90 *
// 0.25 = 22.5, smooth 90 * (0.1875 - 0.03125) = 14.0625.
TEST(KeyframeClipTest, SamplesBetweenKeysWithTheClipsEasing) {
  struct Case {
    const char* easing;
    float time;
    float yaw;
  };
  // Smooth easing: 90 * (3t^2 - 2t^3).
  for (Case c :
       {Case{"linear", 0.25f, 22.5f}, Case{"linear", 0.5f, 45}, Case{"smooth", 0.25f, 14.0625f},
        Case{"smooth", 0.5f, 45}, Case{"smooth", 1, 90}}) {
    KeyframeClip clip = YawClip(c.easing, 0);
    EXPECT_NEAR(Yaw(clip.SampleRotation(clip.tracks()[0], c.time, false)), c.yaw, 1e-3)
        << c.easing << " at " << c.time;
  }
}

TEST(KeyframeClipTest, LoopingRunsFromTheLastKeyBackToTheFirst) {
  KeyframeClip clip = YawClip("linear", 2);
  const BoneTrack& track = clip.tracks()[0];
  EXPECT_FLOAT_EQ(clip.length(), 2);
  // One second from 90 back to 0: halfway at 1.5 s. Without looping the last key holds.
  EXPECT_NEAR(Yaw(clip.SampleRotation(track, 1.5f, true)), 45, 1e-3);
  EXPECT_NEAR(Yaw(clip.SampleRotation(track, 1.5f, false)), 90, 1e-3);
  // The clip's end is also its start: at 2 s the way back is complete and the yaw is the first
  // key's again.
  EXPECT_NEAR(Yaw(clip.SampleRotation(track, 2, true)), 0, 1e-3);
}

TEST(KeyframeClipTest, RotationsTakeTheShortWayRound) {
  json file = {{"easing", "linear"},
               {"tracks", {{"a", {{"rotation", {{0, 0, 170, 0}, {1, 0, -170, 0}}}}}}}};
  KeyframeClip clip = KeyframeClip::Parse(file, "test");
  // From 170 to -170 the short way is 20 degrees through 180, while the long way would pass 0 at
  // the middle. The absolute value is needed because rounding may put the result at either 180 or
  // just above -180.
  EXPECT_NEAR(std::abs(Yaw(clip.SampleRotation(clip.tracks()[0], 0.5f, false))), 180, 1e-2);
}

TEST(KeyframeClipTest, PositionsInterpolateAndLengthDefaultsToTheLastKey) {
  json file = {{"easing", "linear"},
               {"tracks",
                {{"a", {{"rotation", {{0.5, 0, 0, 0}}}}},
                 {"b", {{"position", {{0, 0, 1, 0}, {2, 0, 3, 0}}}}}}}};
  KeyframeClip clip = KeyframeClip::Parse(file, "test");
  // The length comes from the latest key of all tracks: "a" ends at 0.5, "b" at 2. Halfway, at 1
  // s, the y of "b" is then midway between 1 and 3.
  EXPECT_FLOAT_EQ(clip.length(), 2);
  int b = clip.TrackIndex("b");
  ASSERT_GE(b, 0);
  EXPECT_TRUE(clip.tracks()[b].rotation.empty());
  EXPECT_FLOAT_EQ(clip.SamplePosition(clip.tracks()[b], 1, false).y, 2);
  EXPECT_EQ(clip.TrackIndex("c"), -1);
}

TEST(KeyframeClipTest, FaultyKeysAreLoggedAndSkippedAndStrayKeysSorted) {
  // The capture has to exist before Parse runs, since the faults are logged while parsing.
  LogCapture log;
  json file = {
      {"easing", "linear"},
      {"tracks",
       {{"a", {{"rotation", {{1, 0, 90, 0}, {"x", 0, 0, 0}, {0, 0, 0, 0}, {0.5, 1}}}}}, {"b", 3}}}};
  KeyframeClip clip = KeyframeClip::Parse(file, "Anim/T");
  ASSERT_EQ(clip.tracks().size(), 1u);
  const BoneTrack& track = clip.tracks()[0];
  ASSERT_EQ(track.rotation.size(), 2u);
  // The two good keys stand in the file at times 1 and 0, so time 0 in front proves the sorting.
  // The pointers in the log still count positions in the file, faulty keys included.
  EXPECT_FLOAT_EQ(track.rotation[0].time, 0);
  EXPECT_NEAR(Yaw(clip.SampleRotation(track, 0.5f, false)), 45, 1e-3);
  EXPECT_EQ(
      log.Texts(LogLevel::Error),
      (std::vector<std::string>{
          "Anim/T: /tracks/a/rotation/1/0: \"x\" is not a number; the key is left out",
          "Anim/T: /tracks/a/rotation/3: [0.5,1] is not [time, x, y, z]; the key is left out",
          "Anim/T: /tracks/b: 3 is not a track of rotation and position keys; it is left out"}));
}

// Compares bytes, not values: even 0 and -0 differ, which a comparison with == or a tolerance
// would let pass.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The segments' terms are worked out once; a sample must still be glm::slerp's, bit for bit:
// keys far apart, on opposite sides (the short way round), almost the same (on either side of
// where slerp blends linearly) or exactly.
TEST(KeyframeClipTest, RotationSamplesAreSlerpsOfTheirKeysBitForBit) {
  const Vec3 pairs[][2] = {{{0, 0, 0}, {0, 90, 0}},           {{10, 170, 5}, {-10, -170, 0}},
                           {{30, 40, 50}, {30, 40, 50.001f}}, {{0, 0, 0}, {0, 0.053f, 0}},
                           {{0, 45, 0}, {0, 45, 0}},          {{-80, 0, 20}, {100, 30, -160}}};
  for (const auto& pair : pairs) {
    json file = {
        {"easing", "linear"},
        {"length", 2},
        {"tracks",
         {{"a",
           {{"rotation",
             {{0, pair[0].x, pair[0].y, pair[0].z}, {1, pair[1].x, pair[1].y, pair[1].z}}}}}}}};
    KeyframeClip clip = KeyframeClip::Parse(file, "test");
    const BoneTrack& track = clip.tracks()[0];
    // The ends are taken from the parsed track, not converted from the angles again, so that only
    // the interpolation is under test.
    const Quat a = track.rotation[0].value, b = track.rotation[1].value;
    // The step is a power of two, so t is exact throughout, reaches 1 without rounding, and t - 1
    // is exact as well.
    for (float t = 0; t < 2; t += 0.0625f) {
      SCOPED_TRACE(testing::Message() << "keys " << pair[1].y << " at " << t);
      // Looping, the second second runs from the last key back to the first.
      Quat looped = t < 1 ? glm::slerp(a, b, t) : glm::slerp(b, a, t - 1);
      // Past the last key the expected value is a slerp of that key with itself, not plain b,
      // because the arithmetic of slerp may change the last bits.
      Quat held = t < 1 ? glm::slerp(a, b, t) : glm::slerp(b, b, 0.0f);
      EXPECT_TRUE(SameBits(clip.SampleRotation(track, t, true), looped));
      EXPECT_TRUE(SameBits(clip.SampleRotation(track, t, false), held));
    }
  }
}

TEST(KeyframeClipTest, ASharedPoseIsTheSampleOfItsOwnTimeHoweverTimesInterleave) {
  // The tracks differ on purpose: three rotation keys, positions only, and a single key of each
  // kind that starts later than 0. The length of 2 leaves a closing stretch after the last key at
  // 1.5.
  json file = {{"length", 2},
               {"tracks",
                {{"a", {{"rotation", {{0, 10, 0, 0}, {0.7, 0, 80, 5}, {1.5, -20, 0, 40}}}}},
                 {"b", {{"position", {{0, 0, 1, 0}, {1, 2, 3, 4}}}}},
                 {"c", {{"rotation", {{0.3, 0, 45, 0}}}, {"position", {{0.3, 1, 1, 1}}}}}}}};
  KeyframeClip clip = KeyframeClip::Parse(file, "test");
  ASSERT_EQ(clip.tracks().size(), 3u);
  // More times than the clip keeps, asked for again out of order, looping and not.
  const float times[] = {0, 0.25f, 0.5f, 1.25f, 1.9f, 2.5f, 0.25f, 1.9f, -1};
  for (int pass = 0; pass < 3; ++pass)
    for (float time : times)
      for (bool loop : {true, false}) {
        // The pose is a reference into the clip, which keeps only a limited number of them, so it
        // is compared in full before the next SamplePose call.
        const KeyframeClip::Pose& pose = clip.SamplePose(time, loop);
        for (size_t i = 0; i < clip.tracks().size(); ++i) {
          const BoneTrack& track = clip.tracks()[i];
          SCOPED_TRACE(testing::Message()
                       << "track " << track.path << " at " << time << (loop ? " looping" : ""));
          // Pose arrays run parallel to tracks(). An entry whose track has no keys of that kind is
          // not compared.
          if (!track.rotation.empty()) {
            Quat q = clip.SampleRotation(track, time, loop);
            EXPECT_TRUE(SameBits(pose.rotation[i], q));
            EXPECT_TRUE(SameBits(pose.unitRotation[i], glm::normalize(q)));
          }
          if (!track.position.empty()) {
            EXPECT_TRUE(SameBits(pose.position[i], clip.SamplePosition(track, time, loop)));
          }
        }
      }
}

}  // namespace
}  // namespace engine
