// Became-visible and became-invisible notifications.
#include <string>
#include <vector>

#include "tests/render/RenderFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Records the notifications its object receives.
class VisibilityLog : public engine::Component {
public:
    // The log is held by reference, so several objects can write to one vector and the test reads
    // their notifications in order of arrival.
    explicit VisibilityLog(std::vector<std::string>& log) : log_(log) {}
    void onBecameVisible() override { log_.push_back("visible"); }
    void onBecameInvisible() override { log_.push_back("invisible"); }

private:
    std::vector<std::string>& log_;
};

// Puts the renderer and the log on the same object, since notifications about a renderer reach the
// components beside it. The returned reference lets a test move the box or add further components.
GameObject& watchedBox(std::vector<std::string>& log, const Vec3& at) {
    engine::MeshBuilder b;
    b.box(Vec3(0), Vec3(1));
    GameObject& g = GameObject::create("Rider");
    g.transform().setPosition(at);
    g.addComponent<engine::MeshRenderer>(b.build(), engine::Material::unlit());
    g.addComponent<VisibilityLog>(log);
    return g;
}

using Strings = std::vector<std::string>;

TEST(Visibility, NotificationsFireWhenTheObjectLeavesAndReentersTheView) {
    engine::Engine e;  // no drawing surface: the game's logic still hears about visibility
    GameObject::create("Camera").addComponent<engine::Camera>();
    Strings log;
    GameObject& box = watchedBox(log, Vec3(0, 0, 10));
    // Three frames in view give a single entry, because only a change of visibility is reported.
    e.runFrames(3, 0.02);
    EXPECT_EQ(log, Strings({"visible"}));

    box.transform().setPosition(Vec3(0, 0, -10));
    e.runFrames(3, 0.02);
    EXPECT_EQ(log, Strings({"visible", "invisible"}));

    // At 40 across and 10 ahead the box is about 76 degrees off the camera's axis. It was already
    // invisible behind the camera, so neither this move nor the next may add an entry.
    box.transform().setPosition(Vec3(40, 0, 10));  // beside the view
    e.runFrame(0.02);
    box.transform().setPosition(Vec3(0, 0, 2000));  // beyond the far plane
    e.runFrame(0.02);
    EXPECT_EQ(log, Strings({"visible", "invisible"}));

    box.transform().setPosition(Vec3(0, 0, 10));
    e.runFrame(0.02);
    EXPECT_EQ(log, Strings({"visible", "invisible", "visible"}));
}

TEST(Visibility, DisabledRendererOrCameraOrMaskedLayerMakesItInvisible) {
    engine::Engine e;
    auto& cam = GameObject::create("Camera").addComponent<engine::Camera>();
    Strings log;
    GameObject& box = watchedBox(log, Vec3(0, 0, 10));
    // Kept so the renderer alone can be switched off; the object and its log stay active and still
    // hear of the change.
    auto* renderer = box.getComponent<engine::MeshRenderer>();
    e.runFrame(0.02);

    renderer->setEnabled(false);
    e.runFrame(0.02);
    renderer->setEnabled(true);
    e.runFrame(0.02);
    EXPECT_EQ(log, Strings({"visible", "invisible", "visible"}));

    // An empty mask matches no layer, and ~0u below has every bit set, so it matches the box's
    // layer whichever that is.
    cam.setCullingMask(0);
    e.runFrame(0.02);
    EXPECT_EQ(log, Strings({"visible", "invisible", "visible", "invisible"})) << "its layer left out of the mask";
    cam.setCullingMask(~0u);
    e.runFrame(0.02);
    cam.setEnabled(false);
    e.runFrame(0.02);
    EXPECT_EQ(log, Strings({"visible", "invisible", "visible", "invisible", "visible", "invisible"}));
    // The renderer's own flag must agree with the last notification.
    EXPECT_FALSE(renderer->isVisible());
}

TEST(Visibility, AnyOneCameraSeeingItIsEnough) {
    engine::Engine e;
    GameObject::create("Ahead").addComponent<engine::Camera>();
    GameObject& back = GameObject::create("Behind");
    // Half a turn about Y makes this camera look along -Z, back to back with the first.
    back.transform().setEulerAngles(Vec3(0, 180, 0));
    back.addComponent<engine::Camera>();
    Strings log;
    GameObject& box = watchedBox(log, Vec3(0, 0, 10));
    e.runFrame(0.02);
    // The box jumps from one camera's view into the other's between two frames. Visibility is
    // judged over all cameras together, so it never counts as lost and the log keeps its one
    // entry.
    box.transform().setPosition(Vec3(0, 0, -10));
    e.runFrame(0.02);
    EXPECT_EQ(log, Strings({"visible"}));
}

// A handler that destroys its own object must not upset the others' notifications.
class SelfDestroyer : public engine::Component {
public:
    void onBecameVisible() override { GameObject::destroy(&gameObject()); }
};

TEST(Visibility, HandlersMayDestroyObjects) {
    engine::Engine e;
    GameObject::create("Camera").addComponent<engine::Camera>();
    Strings log;
    // Both boxes write to one log. The first is destroyed from within its own notification, yet
    // the second must still get its own, and the later frames must add nothing for the destroyed
    // one.
    watchedBox(log, Vec3(0, 0, 10)).addComponent<SelfDestroyer>();
    watchedBox(log, Vec3(1, 0, 10));
    e.runFrames(3, 0.02);
    EXPECT_EQ(log, Strings({"visible", "visible"}));
}

}  // namespace

namespace {

// No frame is run here, so worldBounds() itself has to notice each change when asked.
TEST(Visibility, TheKeptWorldBoxFollowsAParentThatMovesAndNewInstances) {
    engine::Engine e;
    engine::MeshBuilder b;
    b.box(Vec3(0), Vec3(1));
    GameObject& parent = GameObject::create("Parent");
    GameObject& child = GameObject::create("Child");
    child.transform().setParent(&parent.transform(), false);
    auto& renderer = child.addComponent<engine::MeshRenderer>(b.build(), engine::Material::unlit());
    EXPECT_NEAR(renderer.worldBounds().center().x, 0, 1e-5f);

    // Only the parent moves; the child's own local position is untouched, yet its box must shift
    // to x = 5.
    parent.transform().setPosition(Vec3(5, 0, 0));
    EXPECT_NEAR(renderer.worldBounds().center().x, 5, 1e-5f);

    renderer.setInstances({glm::translate(engine::Mat4(1), Vec3(0, 2, 0))});
    EXPECT_NEAR(renderer.worldBounds().center().y, 2, 1e-5f);
    // The instance count stays at one, so comparing counts would miss this change; the centre must
    // still go from y = 2 to y = -3.
    renderer.setInstances({glm::translate(engine::Mat4(1), Vec3(0, -3, 0))});  // as many, elsewhere
    EXPECT_NEAR(renderer.worldBounds().center().y, -3, 1e-5f);
}

}  // namespace
