/*
 * Turns the bicycle's trigger contacts into race effects, chosen by the tag of the object touched.
 * A pickup raises a count, updates the HUD and the race report, tops up the nitro meter and then
 * loses its tag so that it counts once. A gate starts a routine that lowers a progress value tick
 * by tick and writes it into the gate's material. The HUD, the audio manager and the report are
 * each checked before use, so a missing one drops only its own part.
 */
#include "game/race/BicycleBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TextFormat.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/MyAudioManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/RaceReport.h"

namespace game {

namespace {

// A pickup's first tween is its idle bob; the next two are its collect effect.
void PlayCollectEffect(engine::GameObject& pickup) {
    const std::vector<engine::TweenAnimation*> tweens = pickup.getComponents<engine::TweenAnimation>();
    // Starts at index 1 and stops before 3, so a pickup with a single tween, or none, plays no
    // effect.
    for (size_t i = 1; i < tweens.size() && i < 3; ++i) tweens[i]->restart();
}

void PlayEffect(const char* sound) {
    if (MyAudioManager* audio = MyAudioManager::instance.get()) audio->PlaySound(sound, audio->UIAudioSource);
}

void Show(const engine::Ref<engine::ui::Text>& text, int count) {
    if (text) text->setText(engine::TextFormat::twoDigits(count));
}

RaceReport* Report() { return engine::GameObject::findObjectOfType<RaceReport>(); }

}  // namespace

void BicycleBehaviour::awake() { agent = this; }

void BicycleBehaviour::start() {
    agent = this;
    gameplayUIManager = GameplayUIManager::Agent;
    startDissolveMesh = engine::GameObject::find("Start_Plane");
    endDissolveMesh = engine::GameObject::find("Finish_Plane");
}

void BicycleBehaviour::onDestroy() {
    // Cleared only while it still points here, so that an old instance going away does not wipe
    // out a newer one that has taken its place.
    if (agent.get() == this) agent = nullptr;
}

void BicycleBehaviour::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.compareTag("DestinationPlane") && gameplayUIManager) gameplayUIManager->OnPreMissionFinished();
    if (object.compareTag("StartDissolve")) Dissolve(startDissolveMesh);
    if (object.compareTag("EndDissolve")) Dissolve(endDissolveMesh);
    if (object.compareTag("Coins")) CollectCoin(object);
    if (object.compareTag("Gems")) CollectGem(object);
}

void BicycleBehaviour::AddCoins(int count) {
    coinsCollected += count;
    if (gameplayUIManager) Show(gameplayUIManager->coinsCollectedText, coinsCollected);
    // The HUD text is given the running total, the report only this increment.
    if (RaceReport* report = Report()) report->AddCoins(count);
}

void BicycleBehaviour::CollectCoin(engine::GameObject& coin) {
    PlayCollectEffect(coin);
    // Cut down to whole coins: a multiplier of 1.5 pays 1, and 2 pays 2.
    AddCoins(int(std::floor(coinmultiplyer)));
    PlayEffect("collectCoin");
    FillNitro(kCoinNitro);
    // Neither collected again nor pulled by the magnet.
    coin.setTag("CoinDetect");
}

void BicycleBehaviour::CollectGem(engine::GameObject& gem) {
    PlayCollectEffect(gem);
    ++gemsCollected;
    if (gameplayUIManager) Show(gameplayUIManager->gemCollectedText, gemsCollected);
    if (RaceReport* report = Report()) report->AddGems(1);
    PlayEffect("collectGem");
    FillNitro(kGemNitro);
    gem.setTag("CoinDetect");
}

void BicycleBehaviour::FillNitro(float amount) {
    GameplayUIManager* hud = gameplayUIManager.get();
    // The first image stands for the whole meter: when it is missing or already full, no image
    // rises and no button nudges.
    if (!hud || hud->NitroFill.empty() || !hud->NitroFill[0] || hud->NitroFill[0]->fillAmount() >= 1) return;
    for (const auto& fill : hud->NitroFill)
        if (fill) fill->setFillAmount(std::clamp(fill->fillAmount() + amount, 0.0f, 1.0f));
    // The buttons nudge to say the meter rose.
    for (const auto& button : hud->NitroButton)
        if (auto* tween = button ? button->getComponent<engine::TweenAnimation>() : nullptr) tween->restart();
}

void BicycleBehaviour::Dissolve(const engine::Ref<engine::GameObject>& gate) {
    if (!gate) return;
    // Each gate gets a copy of its own, because the routine writes the progress into the material
    // and would otherwise change the shared AfterMaterial.
    if (auto* renderer = gate->getComponent<engine::MeshRenderer>(); renderer && AfterMaterial)
        renderer->setMaterial(std::make_shared<engine::Material>(*AfterMaterial));
    planeDissolveProgress = 1;
    dissolveRoutine = startRoutine(WaitAndDissapear(gate, kDissolveTick));
}

// Runs for as long as the race: both gates share the progress, so a second gate started later
// speeds the first one's fall, which is long over by then.
engine::Routine BicycleBehaviour::WaitAndDissapear(engine::Ref<engine::GameObject> triggerCollider, float waitTime) {
    for (;;) {
        co_await engine::WaitForSeconds{waitTime};
        // Starting from 1, the progress is down to about 0 after ten ticks, which at 0.05 s each
        // is half a second.
        planeDissolveProgress -= kDissolveStep;
        if (!triggerCollider) continue;
        if (auto* renderer = triggerCollider->getComponent<engine::MeshRenderer>(); renderer && renderer->material())
            renderer->material()->setFloat("_Progress", planeDissolveProgress);
    }
}

}  // namespace game
