#pragma once
// The game's numbered scenes. The numbers are fixed: every scene change names one of them.
namespace game {

enum class SceneId : int { Splash = 0, Menu = 1, Race = 2, Forest = 3, Snow = 4, Desert = 5, Training = 6 };

// The game's own scenes are 0..6; a test scene (`--scene-test`) takes the next number.
inline constexpr int kGameSceneCount = 7;
inline constexpr int kTestSceneNumber = kGameSceneCount;

// The scene's name in the scene list ("Game" for the race, which other screens look for).
inline const char* SceneName(SceneId id) {
    static const char* const names[] = {"Splash", "Menu", "Game", "Forest", "Snow", "Desert", "Training"};
    return names[int(id)];
}

}  // namespace game
