#pragma once
// AnimationController: plays a ControllerGraph on the bones below its object. The bones are the
// objects at the clips' paths, found when the component is created; their pose at that moment
// is the rest pose, which a bone takes wherever the playing clip does not animate it.
//
// SetTrigger moves to the trigger's state and cross-fades from the pose the bones have then. A
// trigger the graph does not have changes nothing and logs nothing, so a figure without a state
// simply ignores it. While the component is disabled the bones stay wherever others put them (a
// ragdoll, say); when it is enabled again it fades from there back into its state.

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
  struct Bone {
    std::string path;  // as the clips name it
    Ref<SceneObject> object;
    Transform* live = nullptr;  // object's, as of the World's removal count removalsSeen_
    Vec3 restPosition;
    Quat restRotation;
    Quat restUnitRotation;  // glm::normalize(restRotation), as the bone keeps it
    Vec3 fadeFromPosition;
    Quat fadeFromRotation;
    int track = -1;  // the playing clip's track for this bone
    size_t graphBone = 0;  // its index in the graph's BonePaths()
  };

  void Bind();
  void Enter(const AnimState& state, float fade);
  void SnapshotPose();
  void Advance(float dt);
  void ApplyPose();

  std::shared_ptr<const ControllerGraph> graph_;
  std::vector<Bone> bones_;
  // Indices of bones_ by path: a bone's parent bones before it, so that their world poses are
  // made from their own pose's placement matrix before a child's needs them.
  std::vector<size_t> parentsFirst_;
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
