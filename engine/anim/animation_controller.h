#pragma once
// AnimationController: plays a ControllerGraph on the bones below its object. The bones are the
// objects at the clips' paths, found when the component is created; their pose at that moment
// is the rest pose, which a bone takes wherever the playing clip does not animate it.
//
// SetTrigger moves to the trigger's state and cross-fades from the pose the bones have then. A
// trigger the graph does not have changes nothing and logs nothing, so a figure without a state
// simply ignores it. While the component is disabled the bones stay wherever others put them (a
// ragdoll, say); when it is enabled again it fades from there back into its state.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller_graph.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationController : public Component {
 public:
  static void Describe(Fields<AnimationController>& f);

  std::string controller;  // resource path of the animator file ("Anim/Hero")
  float speed = 1;         // playback rate of every state

  void SetTrigger(std::string_view name);

  // The playing state's name, empty when the graph could not be loaded.
  const std::string& stateName() const;
  // Seconds of the playing state's clip, after its speed.
  float stateTime() const { return time_; }
  bool fading() const { return fadeLength_ > 0 && fadeTime_ < fadeLength_; }
  const ControllerGraph* graph() const { return graph_.get(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  // What a state change and a fade read of a bone.
  struct Bone {
    std::string path;  // as the clips name it
    Ref<SceneObject> object;
    Quat restRotation;
    Vec3 fadeFromPosition;
    Quat fadeFromRotation;
  };
  // What each frame's pose reads of a bone, index for index with bones_: a few cache lines for
  // the whole figure.
  struct PosedBone {
    Transform* live = nullptr;  // the bone's, as of the World's removal count removalsSeen_
    int track = -1;             // the playing clip's track for this bone
    uint32_t graphBone = 0;     // its index in the graph's BonePaths()
    Vec3 restPosition;
    Quat restUnitRotation;  // glm::normalize(Bone::restRotation), as the bone keeps it
  };

  void Bind();
  void Enter(const AnimState& state, float fade);
  void SnapshotPose();
  void Advance(float dt);
  void ApplyPose();

  World* world_ = nullptr;  // world(), kept: read each frame, it would cost a walk to the scene
  std::shared_ptr<const ControllerGraph> graph_;
  std::vector<Bone> bones_;
  std::vector<PosedBone> posed_;
  // Indices of bones_ by path: a bone's parent bones before it, so that their world poses are
  // made from their own pose's placement matrix before a child's needs them.
  std::vector<uint32_t> parentsFirst_;
  const AnimState* state_ = nullptr;
  float time_ = 0;
  float fadeTime_ = 0;
  float fadeLength_ = 0;
  bool resumeWithFade_ = false;
  // A pose touches every bone each frame: their handles are checked again only after the World
  // removed objects, not bone by bone each frame.
  uint64_t removalsSeen_ = ~uint64_t{0};
};

}  // namespace engine
