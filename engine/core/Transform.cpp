/*
 * Keeps a tree of local poses and works out world poses only when they are asked for. Setters
 * store local values, converting world input through the parent, then call markMoved, which marks
 * the subtree stale and raises its versions. Readers go through refresh, which recurses up to the
 * nearest up-to-date ancestor and caches the result. A second flag, pending_, lets repeated moves
 * skip the subtree walk until a matrix or version is read, so a change to a local value or parent
 * must end in markMoved.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform::~Transform() = default;

void Transform::markMoved() {
    // Below a transform still pending everything is already marked, and no version there has been
    // read since: moving a bone of a skeleton many times a frame walks its subtree once.
    if (pending_) return;
    // dirty_ and pending_ are separate because reading the version ends the pending state without
    // building the matrix: dirty_ then stays set, yet the next move must still raise the version.
    dirty_ = true;
    ++version_;
    pending_ = true;
    for (Transform* c : children_) c->markMoved();
}

void Transform::settle() const {
    // A transform that is not pending has no pending ancestor, so the walk can stop at the first
    // such one. Ancestors must be cleared too, or a later move of one would return early in
    // markMoved and leave the cache here looking current.
    for (const Transform* t = this; t && t->pending_; t = t->parent_) t->pending_ = false;
}

void Transform::refresh() const {
    if (!dirty_) return;
    const Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1), localScale_);
    if (parent_) {
        worldMatrix_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vec3(worldMatrix_[3]);
    dirty_ = false;
    settle();
}

const Mat4& Transform::localToWorldMatrix() const {
    refresh();
    return worldMatrix_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markMoved();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markMoved();
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    markMoved();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markMoved();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markMoved();
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would close a loop, and the walks up parent_ would
    // never end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Read while the old parent is still linked; after the switch these would be derived from the
    // new one.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->settle();  // its subtree now holds a child that is not marked
    }
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 is stored as 3. Where the parent's scale is
        // 0 there is nothing to divide by, so the world value is kept.
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                           ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    markMoved();
    GameObject& g = gameObject();
    // The object follows its parent into another scene, and its active state is worked out last,
    // with the new parent in place; a root counts as having an active parent.
    if (parent_ && parent_->gameObject().scene() != g.scene()) g.moveToScene(parent_->gameObject().scene());
    g.refreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform* Transform::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != first) continue;
        if (slash == std::string_view::npos) return c;
        // A branch that fails does not end the search: for "a/b", a second child named "a" is
        // tried when the first has no "b".
        if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, when the list is one shorter: with three children, index 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
void Transform::setForward(const Vec3& d) { setRotation(rotation::lookRotation(d, Vec3(0, 1, 0))); }
void Transform::setUp(const Vec3& d) { setRotation(rotation::fromToRotation(Vec3(0, 1, 0), d)); }

// A w of 1 lets the matrix's translation apply. transformVector passes 0 to leave it out but keep
// the scale, while transformDirection uses the rotation alone, so length is kept.
Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }
Vec3 Transform::inverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0)); }

void Transform::translate(const Vec3& offset, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = rotation::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    const Quat q = rotation::angleAxis(degrees, axis);
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = rotation::angleAxis(degrees, axis);
    // The offset from the point is turned: from (2, 0, 0), half a turn about the y axis through
    // the origin leads to (-2, 0, 0). The object then turns by the same q, so it keeps the same
    // side toward the point.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(rotation::lookRotation(d, worldUp));
}

void Transform::lookAt(const Transform& target, const Vec3& worldUp) { lookAt(target.position(), worldUp); }

}  // namespace engine
