/*
 * Sorts the machine into a quality class by its memory and applies that class when the component
 * starts. Ensure finds or creates the single checker, awake keeps its object across scene loads,
 * and start does the sorting. The result also stays in isVerylow, which the race set-up reads
 * later to decide on particles.
 */
#include "game/settings/RAMCheck.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextFormat.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/render/Renderer.h"
#include "game/race/GameManager.h"
#include "game/settings/QualityChoice.h"
#include "game/state/GameData.h"

namespace game {

namespace {

void SelectEngineLevel(int level) { engine::Engine::current().service<engine::Renderer>().quality().setLevel(level); }

}  // namespace

RAMCheck& RAMCheck::Ensure() {
    if (RAMCheck* existing = engine::GameObject::findObjectOfType<RAMCheck>(true)) return *existing;
    engine::GameObject& host = engine::GameObject::create("RAMCheck");
    return host.addComponent<RAMCheck>();
}

// Any function placed in memorySource replaces the system's figure, so it has to be set before
// start runs.
int64_t RAMCheck::MemoryMegabytes() { return memorySource ? memorySource() : engine::DeviceMemory::systemMemorySize(); }

void RAMCheck::awake() { engine::GameObject::dontDestroyOnLoad(gameObject()); }

void RAMCheck::start() {
    // Megabytes become gigabytes without rounding, so small differences count at the thresholds.
    const float m = float(MemoryMegabytes()) * (1.0f / 1024.0f);
    engine::Debug::log(engine::TextFormat::shortest(m));
    QualityChoice::Class c = QualityChoice::Class::High;
    const char* line = "High-spec device detected. Quality level set to High.";
    // The bounds are inclusive and tested from the lowest up: with the default thresholds 4096 MB
    // is Low, 4097 MB and 6144 MB are Medium, and anything above is High.
    if (m <= float(lowSpecThreshold)) {
        c = QualityChoice::Class::Low;
        line = "Low-spec device detected. Quality level set to Low.";
    } else if (m <= float(mediumSpecThreshold)) {
        c = QualityChoice::Class::Medium;
        line = "Medium-spec device detected. Quality level set to Medium.";
    }
    isVerylow = c == QualityChoice::Class::Low;
    const bool keepPlayers = QualityChoice::PlayerHasChosen();
    // The stored quality is overwritten only when the player has made no choice of their own.
    if (!keepPlayers) GameData::SetCurrentQuality(int(c));
    SelectEngineLevel(QualityChoice::EngineLevel(c));
    CheckParticles(!isVerylow);
    engine::Debug::log(line);
    if (keepPlayers) QualityChoice::ChosenByPlayer(GameData::GetCurrentQuality());
    else QualityChoice::ChosenByMemory(c, m);
}

void RAMCheck::CheckParticles(bool isOn) {
    const engine::Scene* active = engine::Engine::current().scenes().activeScene();
    // The check can start in a scene without bicycles, so the particles are switched only in the
    // scene named Game.
    if (!active || active->name() != "Game") return;
    if (GameManager::Agent) GameManager::Agent->CheckForParticles(isOn);
    engine::Debug::log("isQuality");
}

}  // namespace game
