/*
 * Shows one of two camera objects and hides the other by switching the objects themselves.
 * Switch() looks at which one is active and hands over to the matching function; if both are,
 * third person wins.
 */
#include "game/camera/RideCameras.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game::RideCameras {

void Switch(engine::GameObject* firstPerson, engine::GameObject* thirdPerson) {
    if (firstPerson && firstPerson->activeInHierarchy()) ToThirdPerson(firstPerson, thirdPerson);
    else if (thirdPerson && thirdPerson->activeInHierarchy()) ToFirstPerson(firstPerson, thirdPerson);
}

void ToThirdPerson(engine::GameObject* firstPerson, engine::GameObject* thirdPerson) {
    if (firstPerson) firstPerson->setActive(false);
    if (thirdPerson) thirdPerson->setActive(true);
}

void ToFirstPerson(engine::GameObject* firstPerson, engine::GameObject* thirdPerson) {
    // Checked before the other is hidden, so a ride without a first-person camera keeps the view
    // it has.
    if (!firstPerson) return;
    if (thirdPerson) thirdPerson->setActive(false);
    firstPerson->setActive(true);
    // The camera was built switched off; it draws once it is the one shown.
    if (auto* camera = firstPerson->getComponentInChildren<engine::Camera>()) camera->setEnabled(true);
}

}  // namespace game::RideCameras
