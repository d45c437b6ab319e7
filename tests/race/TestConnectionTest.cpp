// The race's connectivity test against a server of the test's own on the loopback address: one
// that answers, a port that refuses, and one that takes the connection and never answers. A failed
// test freezes the race behind the retry pop-up with its sound paused; no address makes no test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/platform/DataFolder.h"
#include "game/race/TestConnection.h"
#include "tests/race/RaceSetUp.h"

namespace {

using engine::GameObject;
using racetest::RaceSetUp;

// Checks the connection test twice: `Reachable` called directly, then a whole race whose HUD makes
// the test in its first frame. `LoopbackServer` plays the three kinds of server on a port the
// system picks, so a test builds the server first, writes its address to the settings file with
// `Address`, and only then calls `Open`. The outcome is read from the HUD's flag and pop-up, the
// time scale, the music and the debug log.
enum class Server { Answers, Refuses, Hangs };

// A loopback TCP port: it answers each request with a short page, holds connections unanswered,
// or is closed (so a connection is refused).
class LoopbackServer {
public:
    explicit LoopbackServer(Server kind) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; `getsockname` then tells which one it was, for
        // `address`.
        at.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t size = sizeof at;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        // The port was bound only to learn a free number. With it closed again nothing listens
        // there, so a connection is refused.
        if (kind == Server::Refuses) {
            close(fd_);
            fd_ = -1;
            return;
        }
        // Listening is enough for the `Hangs` kind: the system completes connections into the
        // backlog although nobody calls `accept`, so a client connects and then waits in vain.
        listen(fd_, 8);
        if (kind == Server::Answers) thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag is set, `shutdown` wakes a thread blocked in `accept`, and the
    // socket is closed only after the join, so the thread never uses a closed descriptor. A
    // refusing server has -1 and no thread, and skips it all.
    ~LoopbackServer() {
        stop_ = true;
        if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void Serve() {
        while (!stop_) {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            // The request's content does not matter, but it is read first: closing a socket with
            // unread bytes can reset the connection and lose the reply.
            char request[2048];
            (void)!read(client, request, sizeof request);
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)!write(client, reply.data(), reply.size());
            close(client);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it while the server's thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(ConnectionProbe, AnAnsweringServerPassesARefusingOrSilentOneFailsWithinTheTimeout) {
    for (const auto& [kind, reachable] :
         {std::pair{Server::Answers, true}, {Server::Refuses, false}, {Server::Hangs, false}}) {
        LoopbackServer server(kind);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(game::TestConnection::Reachable(server.address(), 0.3), reachable) << int(kind);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took.count(), 2.0) << "the wait is bounded by the timeout";
    }
}

// A race whose data folder names the address to test.
class RaceConnection : public RaceSetUp {
protected:
    void SetUp() override {
        RaceSetUp::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("bikestunt-connection-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        engine::DataFolder::setCurrent(folder_);
        // Emptied so that `contains` finds only messages logged since this set-up, also in the
        // tests that set up again for each round.
        engine::Debug::clear();
        Choose(0, 0, 0, 1);
    }
    void TearDown() override {
        engine::DataFolder::setCurrent({});
        std::filesystem::remove_all(folder_);
        RaceSetUp::TearDown();
    }
    void Address(const std::string& address) {
        std::ofstream(folder_ / game::TestConnection::kSettingsFile)
            << "{\"" << game::TestConnection::kAddressKey << "\": \"" << address << "\"}";
    }
    // The race with its HUD and retry pop-up, through its first frame.
    game::GameManager& Open() {
        game::GameManager& race = Prepare();
        race.gameObject().setActive(true);
        GameObject& canvas = GameObject::create("GameplayUI");
        canvas.setActive(false);
        hud_ = &canvas.addComponent<game::GameplayUIManager>();
        hud_->GM = &race;
        // Set while the canvas is still inactive, so the HUD has its timeout, panel and pop-up
        // before it first wakes.
        hud_->connectionTimeout = 0.3;
        hud_->GameplayUIPanel = &GameObject::create("GameplayUIPanel", &canvas.transform());
        hud_->retryPopup = &GameObject::create("retryPopup", &canvas.transform());
        hud_->retryPopup->setActive(false);
        canvas.setActive(true);
        engine_->runFrame(0.02);
        return race;
    }
    bool MusicPlaying(game::GameManager& race) {
        const auto& music = race.myAudioManager->BGMAudioSource;
        return music && music->isPlaying();
    }

    std::filesystem::path folder_;
};

TEST_F(RaceConnection, AnAnswerLetsTheRaceRun) {
    LoopbackServer server(Server::Answers);
    Address(server.address());
    game::GameManager& race = Open();
    EXPECT_TRUE(hud_->ConnectionSuccesfull);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(hud_->retryPopup->activeSelf());
    EXPECT_TRUE(MusicPlaying(race));
    EXPECT_TRUE(engine::Debug::contains("Internet connection is available."));
}

TEST_F(RaceConnection, NoAnswerFreezesTheRaceBehindTheRetryPopUpWithItsSoundPaused) {
    for (Server kind : {Server::Refuses, Server::Hangs}) {
        LoopbackServer server(kind);
        Address(server.address());
        game::GameManager& race = Open();
        EXPECT_FALSE(hud_->ConnectionSuccesfull);
        EXPECT_TRUE(hud_->retryPopup->activeSelf());
        EXPECT_TRUE(engine::Debug::contains("Internet connection is not available."));
        Run(1);
        EXPECT_EQ(TimeScale(), 0) << int(kind);
        EXPECT_FALSE(MusicPlaying(race));
        race.SetAnim();
        EXPECT_FALSE(race.StartPresentationOver()) << "the start is not released";
        // Gives the next round a new engine, store, folder and log. The last round ends with
        // `SetUp` too, because the framework calls `TearDown` once more after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(RaceConnection, NoAddressMakesNoTest) {
    for (bool settingsFile : {false, true}) {
        // The first round has no settings file at all, the second has one with an empty address;
        // both must count as a successful connection.
        if (settingsFile) Address("");
        Open();
        EXPECT_TRUE(hud_->ConnectionSuccesfull);
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_TRUE(engine::Debug::contains("Internet connection check is off."));
        EXPECT_EQ(game::TestConnection::BuildAddress(), "") << "the desktop build ships without one";
        TearDown();
        SetUp();
    }
}

}  // namespace
