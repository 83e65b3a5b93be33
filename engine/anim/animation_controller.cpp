#include "engine/anim/animation_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void AnimationController::Describe(Fields<AnimationController>& f) {
  f.Add("controller", &AnimationController::controller);
  f.Add("speed", &AnimationController::speed);
}

const std::string& AnimationController::stateName() const {
  static const std::string kNone;
  return state_ ? state_->name : kNone;
}

void AnimationController::SetTrigger(std::string_view name) {
  const AnimTrigger* trigger = graph_ ? graph_->TriggerOrWarn(name, object().name()) : nullptr;
  if (!trigger) return;
  const AnimState* target = graph_->State(trigger->state);
  // A looping state that is already playing goes on; a once-clip plays again from its start
  // (each shot replays the recoil).
  if (target == state_ && target->loop) return;
  Enter(*target, trigger->fade);
}

void AnimationController::OnCreate() {
  if (controller.empty()) {
    Log::Error("AnimationController on " + object().name() + " names no controller");
    return;
  }
  world_ = &world();
  graph_ = ControllerGraph::Load(Resources::Of(*world_), controller);
  if (!graph_) return;
  Bind();
  if (const AnimState* start = graph_->defaultState()) {
    Enter(*start, 0);
    ApplyPose();
  }
}

void AnimationController::OnEnable() {
  if (!resumeWithFade_ || !state_) return;
  resumeWithFade_ = false;
  // Others (a ragdoll) may have moved the bones meanwhile: blend from wherever they are.
  SnapshotPose();
  fadeTime_ = 0;
  fadeLength_ = graph_->fade();
}

void AnimationController::OnDisable() { resumeWithFade_ = true; }

void AnimationController::OnUpdate() {
  if (!state_) return;
  Advance(world_->time().deltaTime * speed);
  ApplyPose();
}

void AnimationController::Bind() {
  bones_.clear();
  posed_.clear();
  removalsSeen_ = ~uint64_t{0};
  const std::vector<std::string> paths = graph_->BonePaths();
  for (size_t graphBone = 0; graphBone < paths.size(); ++graphBone) {
    const std::string& path = paths[graphBone];
    SceneObject* bone = object().Find(path);
    if (!bone) {
      Log::Error("AnimationController on " + object().name() + ": no bone at " + path + " (" +
                 controller + ")");
      continue;
    }
    const Transform& t = bone->transform();
    bones_.push_back({path, bone, t.localRotation(), t.localPosition(), t.localRotation()});
    posed_.push_back({&bone->transform(), -1, static_cast<uint32_t>(graphBone), t.localPosition(),
                      glm::normalize(t.localRotation())});
  }
  parentsFirst_.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) parentsFirst_[i] = static_cast<uint32_t>(i);
  std::sort(parentsFirst_.begin(), parentsFirst_.end(),
            [&](uint32_t a, uint32_t b) { return bones_[a].path < bones_[b].path; });
}

void AnimationController::Enter(const AnimState& state, float fade) {
  SnapshotPose();
  state_ = &state;
  time_ = 0;
  fadeTime_ = 0;
  fadeLength_ = fade;
  for (size_t i = 0; i < bones_.size(); ++i)
    posed_[i].track = state.clip->TrackIndex(bones_[i].path);
}

void AnimationController::SnapshotPose() {
  for (Bone& bone : bones_) {
    SceneObject* o = bone.object.get();
    if (!o) continue;
    bone.fadeFromPosition = o->transform().localPosition();
    bone.fadeFromRotation = o->transform().localRotation();
  }
}

void AnimationController::Advance(float dt) {
  float length = state_->clip->length();
  // The controller's own speed comes from a template: time never runs backwards, and a time that
  // runs away ends the clip.
  if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
  fadeTime_ += dt;
  time_ += dt * state_->speed;
  if (!std::isfinite(time_) || !std::isfinite(fadeTime_)) {
    time_ = length;
    fadeTime_ = fadeLength_;
  }
  if (state_->loop) {
    time_ = length > 0 ? std::fmod(time_, length) : 0;
    return;
  }
  if (time_ < length) return;
  if (const AnimState* next = graph_->State(state_->next)) {
    Enter(*next, graph_->fade());
    return;
  }
  time_ = length;
}

void AnimationController::ApplyPose() {
  const KeyframeClip& clip = *state_->clip;
  float blend = fading() ? std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f) : 1;
  if (uint64_t removals = world_->removals(); removals != removalsSeen_) {
    removalsSeen_ = removals;
    for (size_t i = 0; i < bones_.size(); ++i) {
      SceneObject* o = bones_[i].object.get();
      posed_[i].live = o ? &o->transform() : nullptr;
    }
  }
  // The bones' transforms lie far from this component and from other skeletons: asked for all at
  // once, their cache lines come in while the clip is sampled.
  for (const PosedBone& bone : posed_)
    if (bone.live) bone.live->Prefetch();
  // Figures that play this state in step share one sample of the clip.
  const KeyframeClip::Pose& pose = clip.SamplePose(time_, state_->loop);
  const std::vector<BoneTrack>& tracks = clip.tracks();
  for (size_t i = 0; i < posed_.size(); ++i) {
    const PosedBone& bone = posed_[i];
    Transform* t = bone.live;
    if (!t) continue;
    const BoneTrack* track = bone.track >= 0 ? &tracks[bone.track] : nullptr;
    const bool rotates = track && !track->rotation.empty();
    const Vec3& position =
        track && !track->position.empty() ? pose.position[bone.track] : bone.restPosition;
    if (blend < 1) {
      const Bone& from = bones_[i];
      t->SetLocalRotation(glm::slerp(
          from.fadeFromRotation, rotates ? pose.rotation[bone.track] : from.restRotation, blend));
      t->SetLocalPosition(glm::mix(from.fadeFromPosition, position, blend));
      continue;
    }
    t->SetNormalizedLocalRotation(rotates ? pose.unitRotation[bone.track] : bone.restUnitRotation);
    t->SetLocalPosition(position);
  }
  // The bones' world poses are read next by the physics and the renderer, each walking the
  // skeletons in its own order: made now, while the bones' cache lines are here, those reads
  // find them made. Bones in the same pose as other figures' share its placement matrices. The
  // renderer reads matrices only: the world rotation is made where the physics will read it.
  for (uint32_t i : parentsFirst_) {
    const PosedBone& bone = posed_[i];
    if (!bone.live) continue;
    if (blend < 1)
      bone.live->localToWorld();
    else if (bone.track >= 0)
      bone.live->localToWorld(pose.placement[bone.track]);
    else
      bone.live->localToWorld(graph_->RestPlacement(bone.graphBone));
    if (bone.live->watched()) bone.live->rotation();
  }
}

}  // namespace engine
