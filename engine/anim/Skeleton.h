#pragma once
// The named bones of a body: scene transforms below the skeleton's object, each with the local
// pose it had when added (its bind pose). Animators write the bones' local poses; skinned meshes
// and rig constraints read them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

class Skeleton : public Component {
public:
    struct Bone {
        std::string name;
        Transform* transform;  // a descendant of the skeleton's object: it lives as long as the skeleton
        Vec3 bindPosition;
        Quat bindRotation;
    };

    // Adds `bone` under `name` with its present local pose as the bind pose; returns its index.
    int addBone(std::string name, Transform& bone);
    // Index of a bone by name, or -1.
    int indexOf(std::string_view name) const;
    Transform* bone(std::string_view name) const;
    const std::vector<Bone>& bones() const { return bones_; }
    size_t boneCount() const { return bones_.size(); }
    void resetToBindPose();

private:
    std::vector<Bone> bones_;
};

}  // namespace engine
