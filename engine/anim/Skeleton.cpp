/*
 * Keeps bones in the order they were added and never removes one, so an index from addBone stays
 * valid. Resetting restores recorded local position and rotation but leaves scale alone.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/Transform.h"

namespace engine {

int Skeleton::addBone(std::string name, Transform& bone) {
    bones_.push_back({std::move(name), &bone, bone.localPosition(), bone.localRotation()});
    return int(bones_.size()) - 1;
}

// Linear scan; with duplicate names the bone added first wins.
int Skeleton::indexOf(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return int(i);
    return -1;
}

Transform* Skeleton::bone(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : bones_[size_t(i)].transform;
}

void Skeleton::resetToBindPose() {
    for (const Bone& b : bones_) {
        b.transform->setLocalPosition(b.bindPosition);
        b.transform->setLocalRotation(b.bindRotation);
    }
}

}  // namespace engine
