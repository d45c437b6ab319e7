#pragma once
// The switch between a ride's follow (third-person) camera and its first-person camera, as the race
// and the training ground both make it.
namespace engine {
class GameObject;
}

namespace game::RideCameras {

// To the other camera of the two; nothing when neither is shown.
void Switch(engine::GameObject* firstPerson, engine::GameObject* thirdPerson);
void ToThirdPerson(engine::GameObject* firstPerson, engine::GameObject* thirdPerson);
void ToFirstPerson(engine::GameObject* firstPerson, engine::GameObject* thirdPerson);

}  // namespace game::RideCameras
