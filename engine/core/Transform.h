#pragma once
// Position, rotation and scale of a game object, local to its parent, with the world pose derived
// on demand and cached until something above it moves.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform() override;

    GameObject& gameObject() const { return *owner_; }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);

    Quat rotation() const;
    void setRotation(const Quat& q);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);

    Vec3 eulerAngles() const { return rotation::toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(rotation::euler(degrees)); }
    Vec3 localEulerAngles() const { return rotation::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(rotation::euler(degrees)); }

    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 lossyScale() const;

    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Transform* parent() const { return parent_; }
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* child(int index) const { return children_.at(size_t(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name, or by a path of names separated by '/'; inactive ones included.
    Transform* find(std::string_view path) const;
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

    Vec3 right() const;
    Vec3 up() const;
    Vec3 forward() const;
    void setForward(const Vec3& direction);
    void setUp(const Vec3& direction);

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 transformVector(const Vec3& v) const;
    Vec3 inverseTransformVector(const Vec3& v) const;

    void translate(const Vec3& offset, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void lookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0));

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    // Changes whenever this transform or one above it moves (physics and rendering resync on it).
    uint64_t version() const {
        if (pending_) settle();
        return version_;
    }

private:
    friend class GameObject;
    friend class Scene;

    void markMoved();
    void refresh() const;
    // Ends the pending state here and above: a version was read or a matrix made.
    void settle() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};

    mutable bool dirty_ = true;
    // Marked moved since its version was last read or its matrix made; a pending transform's whole
    // subtree is pending too.
    mutable bool pending_ = false;
    mutable Vec3 worldPosition_{0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Mat4 worldMatrix_{1};
    uint64_t version_ = 1;
};

}  // namespace engine
