/*
 * Follows three bicycles through a race, one fixed step at a time, and turns what it gathers into
 * JSON that it can also read back. Watch has to come first: it clears the record, ties each
 * bicycle to a slot and hooks its destination signal, and fixedUpdate does nothing before it. From
 * then on both the polling in fixedUpdate and the signal handler OnFinish write into record_,
 * which ToJson renders and Write saves. Read goes the other way through Fields readers that share
 * one error text, so the first fault stops further reading. Keys must be kept in step between the
 * writing and the reading side.
 */
#include "game/race/RaceReport.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/RegularFile.h"
#include "game/bicycle/BicycleController.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/TimerController.h"
#include "game/state/GameData.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// Indexed by rider slot, in the order Watch takes the bicycles. The same name marks the rider in
// each respawn entry.
constexpr const char* kRiderNames[] = {"Player", "AI1", "AI2"};
// A long race with a rider changing places every step stays well below this.
constexpr size_t kReportCap = 16 << 20;

// First place gives 4 - 1 = 3 stars, second 2, third 1. Rank 0 (not ranked) and anything above 3
// give none.
int StarsForPlace(int place) { return place >= 1 && place <= 3 ? 4 - place : 0; }

Json RiderJson(const RaceReport::Rider& r) {
    return Json{
        {"name", r.name},           {"bicycle", r.bicycle}, {"progress", r.progress}, {"prevDistance", r.prevDistance},
        {"waypoints", r.waypoints}, {"rank", r.rank},       {"finished", r.finished}, {"finishTime", r.finishTime},
        {"respawns", r.respawns}};
}

// The flat Finish is nested here, the reward amounts under one key and the unlock under another;
// ReadFinish undoes the same nesting.
Json FinishJson(const RaceReport::Finish& f) {
    const Json rewards{{"coins", f.coins},
                       {"gems", f.gems},
                       {"airTime", f.airTime},
                       {"finishReward", f.finishReward},
                       {"total", f.total}};
    // Nothing unlocked is written as null, not left out, because ReadFinish takes an absent key
    // for an error.
    const Json unlocked = f.unlocked ? Json{{"map", f.unlockedMap}, {"mission", f.unlockedMission}} : Json(nullptr);
    return Json{{"panelShown", f.panelShown},
                {"failed", f.failed},
                {"panelTime", f.panelTime},
                {"rewards", rewards},
                {"doubled", f.doubled},
                {"animationDone", f.animationDone},
                {"coinsCredited", f.coinsCredited},
                {"gemsCredited", f.gemsCredited},
                {"unlocked", unlocked},
                {"currentMap", f.currentMap},
                {"currentMission", f.currentMission},
                {"totalStars", f.totalStars},
                {"balanceCoins", f.balanceCoins},
                {"balanceGems", f.balanceGems}};
}

// Reads the fields of one JSON object, remembering the first that is missing or of the wrong
// kind, so that the reader says which field of the file is at fault.
class Fields {
public:
    // Holds references to the object and the error text, so both must outlive the reader. With a
    // value that is not an object the error is set here, and later calls leave their targets
    // untouched.
    Fields(const Json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {
        if (!object_.is_object()) Fail("", "is not an object");
    }

    // Takes any JSON number and converts it to the target's type, so a fraction read into an int
    // loses its decimals: 2.7 becomes 2. On failure the target keeps its value.
    template <class T>
    void number(const char* key, T& into) {
        if (const Json* v = find(key); v && v->is_number()) into = v->get<T>();
        else if (v) Fail(key, "is not a number");
    }
    void flag(const char* key, bool& into) {
        if (const Json* v = find(key); v && v->is_boolean()) into = v->get<bool>();
        else if (v) Fail(key, "is not true or false");
    }
    void text(const char* key, std::string& into) {
        if (const Json* v = find(key); v && v->is_string()) into = v->get<std::string>();
        else if (v) Fail(key, "is not a text");
    }
    // Null stands for a missing key, a value of another kind or an earlier error, so one test is
    // enough before looping over the result.
    const Json* list(const char* key) {
        const Json* v = find(key);
        if (v && !v->is_array()) {
            Fail(key, "is not a list");
            return nullptr;
        }
        return v;
    }
    // With path "riders[1]" the key "rank" gives "riders[1].rank"; at the top level, where the
    // path is empty, it is just "rank".
    std::string pathOf(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

private:
    const Json* find(const char* key) {
        // Once a reader sharing this error text has failed, lookups end here, which is why callers
        // need no test between fields.
        if (!error_.empty() || !object_.is_object()) return nullptr;
        const auto it = object_.find(key);
        if (it == object_.end()) {
            Fail(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    void Fail(const std::string& key, const std::string& problem) {
        // An empty key means that the object itself is at fault: the message then names its path,
        // or "the report" at the top level.
        if (error_.empty())
            error_ = (key.empty() ? (path_.empty() ? "the report" : path_) : pathOf(key)) + " " + problem;
    }

    const Json& object_;
    std::string path_;
    std::string& error_;
};

void ReadFinish(const Json& json, RaceReport::Finish& f, std::string& error) {
    Fields top(json, "finish", error);
    top.flag("panelShown", f.panelShown);
    top.flag("failed", f.failed);
    top.number("panelTime", f.panelTime);
    top.flag("doubled", f.doubled);
    top.flag("animationDone", f.animationDone);
    top.number("coinsCredited", f.coinsCredited);
    top.number("gemsCredited", f.gemsCredited);
    top.number("currentMap", f.currentMap);
    top.number("currentMission", f.currentMission);
    top.number("totalStars", f.totalStars);
    top.number("balanceCoins", f.balanceCoins);
    top.number("balanceGems", f.balanceGems);
    // Indexing a const Json needs the key to exist, hence the contains test. The else branch asks
    // for the key merely to have its absence reported, and does nothing if an error is already
    // set.
    if (error.empty() && json.contains("rewards")) {
        Fields rewards(json["rewards"], "finish.rewards", error);
        rewards.number("coins", f.coins);
        rewards.number("gems", f.gems);
        rewards.number("airTime", f.airTime);
        rewards.number("finishReward", f.finishReward);
        rewards.number("total", f.total);
    } else {
        top.list("rewards");
    }
    // Null is a valid value and leaves the finish without an unlock; a missing key is an error.
    if (!error.empty() || !json.contains("unlocked") || json["unlocked"].is_null()) {
        if (error.empty() && !json.contains("unlocked")) error = "finish.unlocked is missing";
        return;
    }
    f.unlocked = true;
    Fields unlocked(json["unlocked"], "finish.unlocked", error);
    unlocked.number("map", f.unlockedMap);
    unlocked.number("mission", f.unlockedMission);
}

}  // namespace

// Resets the whole record, so bicycle indices, coins, gems and flips handed over before this call
// are lost.
void RaceReport::Watch(BicycleController& player, BicycleController& ai1, BicycleController& ai2) {
    BicycleController* bicycles[] = {&player, &ai1, &ai2};
    record_ = Record{};
    record_.map = GameData::GetCurrentMapIndex();
    record_.mission = GameData::GetCurrentMissionIndex();
    // The stars held before the race, so that the report has a value even if the player never
    // finishes.
    record_.storedStars = GameData::GetCurrentMissionStars(record_.mission, record_.map);
    for (int i = 0; i < 3; ++i) {
        bicycles_[size_t(i)] = bicycles[i];
        // Respawns from before the watch get no entry in the list, though the rider's own count,
        // copied from the bicycle, includes them.
        respawnsSeen_[size_t(i)] = bicycles[i]->respawnCount;
        record_.riders[size_t(i)].name = kRiderNames[i];
        DistanceTravelled* progress = bicycles[i]->getComponent<DistanceTravelled>();
        progress_[size_t(i)] = progress;
        // A bicycle without this component is still watched for respawns, but its rank stays 0 and
        // it never counts as finished.
        if (!progress) continue;
        // Dropping an earlier connection first keeps a second Watch from handling each finish
        // twice.
        progress->destinationReached.disconnectAll(*this);
        progress->destinationReached.connect(*this, [this, i](int) { OnFinish(i); });
    }
    timer_ = player.getComponent<TimerController>();
    watching_ = true;
}

std::array<int, 3> RaceReport::Ranks() const {
    std::array<int, 3> ranks{};
    for (size_t i = 0; i < 3; ++i) ranks[i] = progress_[i] ? progress_[i]->rank() : 0;
    return ranks;
}

void RaceReport::fixedUpdate() {
    if (!watching_) return;
    // The clock moves before anything is observed, so what is seen in the first step is stamped
    // with one step's length, not 0.
    record_.seconds += engine::Engine::current().time().fixedDeltaTime();
    for (int i = 0; i < 3; ++i) Observe(i);
    if (timer_) record_.time = timer_->rawTime;
    ObserveFinish();
    const std::array<int, 3> ranks = Ranks();
    // Until some rider has a rank all three are 0, and that state is not recorded.
    const bool decided = ranks != std::array<int, 3>{};
    // An entry is added just when the order differs from the last one: 2,1,3 held for a hundred
    // steps gives one entry, and a following 1,2,3 a second.
    if (decided && (record_.rankChanges.empty() || record_.rankChanges.back().ranks != ranks))
        record_.rankChanges.push_back({record_.seconds, ranks});
}

// Can run more than once in a step, from fixedUpdate and from OnFinish, without counting a respawn
// twice, because respawnsSeen_ moves along with the list.
void RaceReport::Observe(int index) {
    Rider& rider = record_.riders[size_t(index)];
    if (const DistanceTravelled* progress = progress_[size_t(index)].get()) {
        rider.progress = progress->progress();
        rider.rank = progress->rank();
        // The component has a separate field for each of the three riders; the slot index picks
        // the one that belongs to this bicycle.
        const float prev[] = {progress->prevDistance, progress->prevDistance01, progress->prevDistance02};
        const int next[] = {progress->tempwaypoint, progress->tempwaypoint01, progress->tempwaypoint02};
        rider.prevDistance = prev[index];
        rider.waypoints = next[index];
        // One length serves the whole race, so the largest value seen on any rider is kept.
        record_.pathDistance = std::max(record_.pathDistance, progress->pathDistance);
    }
    const BicycleController* bicycle = bicycles_[size_t(index)].get();
    if (!bicycle) return;
    // A reference, so that the loop below moves the stored count up to the bicycle's. If the count
    // went from 2 to 4, two entries are added.
    int& seen = respawnsSeen_[size_t(index)];
    // Several respawns within one step share the last cause.
    for (; seen < bicycle->respawnCount; ++seen)
        record_.respawns.push_back({record_.seconds, rider.name, bicycle->lastRespawnCause});
    rider.respawns = bicycle->respawnCount;
}

// Copies the outcome again on each step while the panel is shown, so values that change after it
// comes up reach the record. Without a panel the last copy stays.
void RaceReport::ObserveFinish() {
    const GameplayUIManager* hud = GameplayUIManager::Agent.get();
    if (!hud || !hud->finishOutcome().panelShown) return;
    const GameplayUIManager::FinishOutcome& o = hud->finishOutcome();
    Finish& f = record_.finish;
    // Has to run before the flag is set on the next line, or the time at which the panel came up
    // would never be stored.
    if (!f.panelShown) f.panelTime = record_.seconds;
    f.panelShown = true;
    f.failed = o.failed;
    f.coins = o.rewards.coins;
    f.gems = o.rewards.gems;
    f.airTime = o.rewards.airTime;
    f.finishReward = o.rewards.finishReward;
    f.total = o.rewards.total();
    f.doubled = o.doubled;
    f.animationDone = o.animationDone;
    f.coinsCredited = o.coinsCredited;
    f.gemsCredited = o.gemsCredited;
    f.unlocked = o.unlocked.has_value();
    f.unlockedMap = o.unlocked ? o.unlocked->map : 0;
    f.unlockedMission = o.unlocked ? o.unlocked->mission : 0;
    f.currentMap = GameData::GetCurrentMapIndex();
    f.currentMission = GameData::GetCurrentMissionIndex();
    f.totalStars = GameData::GetTotalStars();
    f.balanceCoins = GameData::GetTotalCoins();
    f.balanceGems = GameData::GetTotalGems();
    // Asks for the mission noted by Watch, since the current indices read above may no longer be
    // those of the race.
    record_.storedStars = GameData::GetCurrentMissionStars(record_.mission, record_.map);
}

void RaceReport::OnFinish(int index) {
    // The signal can arrive before this step's polling, so progress and rank are refreshed before
    // the place is taken from them.
    Observe(index);
    Rider& rider = record_.riders[size_t(index)];
    // A second crossing must not replace the first finish time or place.
    if (rider.finished) return;
    rider.finished = true;
    rider.finishTime = record_.seconds;
    // The computer riders need no more than their own entry; place, stars and race time belong to
    // the player in slot 0.
    if (index != 0) return;
    record_.finished = true;
    record_.place = rider.rank;
    record_.stars = StarsForPlace(rider.rank);
    if (timer_) record_.time = timer_->rawTime;
    record_.storedStars = GameData::GetCurrentMissionStars(record_.mission, record_.map);
}

// Keys come out in the order given here, because Json is the ordered kind.
std::string RaceReport::ToJson(const Record& r) {
    Json riders = Json::array();
    for (const Rider& rider : r.riders) riders.push_back(RiderJson(rider));
    Json changes = Json::array();
    for (const RankChange& c : r.rankChanges) changes.push_back(Json{{"t", c.t}, {"ranks", c.ranks}});
    Json respawns = Json::array();
    for (const Respawn& s : r.respawns) respawns.push_back(Json{{"t", s.t}, {"rider", s.rider}, {"cause", s.cause}});
    const Json out{{"format", kFormat},
                   {"map", r.map},
                   {"mission", r.mission},
                   {"finished", r.finished},
                   {"place", r.place},
                   {"time", r.time},
                   {"stars", r.stars},
                   {"storedStars", r.storedStars},
                   {"coins", r.coins},
                   {"gems", r.gems},
                   {"flips", r.flips},
                   {"pathDistance", r.pathDistance},
                   {"seconds", r.seconds},
                   {"riders", riders},
                   {"rankChanges", changes},
                   {"respawns", respawns},
                   {"finish", FinishJson(r.finish)}};
    // Causes are the game's own words; anything that is not UTF-8 is replaced, not thrown on.
    return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The temporary file lies beside the target, so the rename stays within one file system and
// replaces the old report in a single step.
std::string RaceReport::Write(const std::filesystem::path& file) const {
    const std::string text = ToJson(record_);
    const std::filesystem::path temp = file.string() + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return "cannot write the race report " + file.string() + ": " + std::strerror(errno);
    // The data is forced to disk before the rename, so that the final name is not given to
    // contents that could still be lost.
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
                   ::fsync(::fileno(out)) == 0;
    // Kept now because closing the file may overwrite errno.
    int problem = errno;
    // fclose stands first in the condition so that the file is closed even after a failed write.
    written = std::fclose(out) == 0 && written;
    if (written && std::rename(temp.c_str(), file.c_str()) == 0) return "";
    // The write went well, so it was the rename that failed and its cause is the one to report.
    if (written) problem = errno;
    std::remove(temp.c_str());
    return "cannot write the race report " + file.string() + ": " + std::strerror(problem);
}

// Either a complete record or nothing comes back: any fault found on the way discards what was
// filled in.
std::optional<RaceReport::Record> RaceReport::Read(const std::filesystem::path& file, std::string& error) {
    error.clear();
    std::string why;
    const auto text = engine::RegularFile::Read(file, kReportCap, why);
    if (!text) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    // With exceptions turned off, bad input gives a discarded value, tested next.
    const Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        error = file.string() + ": not JSON";
        return std::nullopt;
    }
    Record r;
    int format = 0;
    Fields top(json, "", error);
    top.number("format", format);
    // Checked before the other fields, so a report of another format is refused for that reason
    // and not for a field it lacks.
    if (error.empty() && format != kFormat)
        error = "format " + std::to_string(format) + " is not " + std::to_string(kFormat);
    top.number("map", r.map);
    top.number("mission", r.mission);
    top.flag("finished", r.finished);
    top.number("place", r.place);
    top.number("time", r.time);
    top.number("stars", r.stars);
    top.number("storedStars", r.storedStars);
    top.number("coins", r.coins);
    top.number("gems", r.gems);
    top.number("flips", r.flips);
    top.number("pathDistance", r.pathDistance);
    top.number("seconds", r.seconds);
    if (const Json* riders = top.list("riders")) {
        if (riders->size() != 3 && error.empty()) error = "riders has " + std::to_string(riders->size()) + ", not 3";
        // The second bound keeps the loop inside a short list, the first inside the record's three
        // slots when the list is too long.
        for (size_t i = 0; i < 3 && i < riders->size(); ++i) {
            Fields f((*riders)[i], "riders[" + std::to_string(i) + "]", error);
            Rider& rider = r.riders[i];
            f.text("name", rider.name);
            f.number("bicycle", rider.bicycle);
            f.number("progress", rider.progress);
            f.number("prevDistance", rider.prevDistance);
            f.number("waypoints", rider.waypoints);
            f.number("rank", rider.rank);
            f.flag("finished", rider.finished);
            f.number("finishTime", rider.finishTime);
            f.number("respawns", rider.respawns);
        }
    }
    if (const Json* changes = top.list("rankChanges"))
        for (size_t i = 0; i < changes->size(); ++i) {
            Fields f((*changes)[i], "rankChanges[" + std::to_string(i) + "]", error);
            RankChange c;
            f.number("t", c.t);
            if (const Json* ranks = f.list("ranks")) {
                // Stricter than number(): there must be exactly three entries, and 1.0 is refused
                // because it is not stored as an integer.
                if (ranks->size() == 3 &&
                    std::all_of(ranks->begin(), ranks->end(), [](const Json& v) { return v.is_number_integer(); }))
                    for (size_t k = 0; k < 3; ++k) c.ranks[k] = (*ranks)[k].get<int>();
                else if (error.empty()) error = f.pathOf("ranks") + " is not three whole numbers";
            }
            r.rankChanges.push_back(c);
        }
    if (const Json* respawns = top.list("respawns"))
        for (size_t i = 0; i < respawns->size(); ++i) {
            Fields f((*respawns)[i], "respawns[" + std::to_string(i) + "]", error);
            Respawn s;
            f.number("t", s.t);
            f.text("rider", s.rider);
            f.text("cause", s.cause);
            r.respawns.push_back(s);
        }
    // Tested with contains and not looked up through the top reader, which would make an absent
    // panel an error.
    if (error.empty() && json.is_object() && json.contains("finish")) ReadFinish(json["finish"], r.finish, error);
    if (!error.empty()) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    return r;
}

}  // namespace game
