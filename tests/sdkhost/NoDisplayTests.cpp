// A host that renders without a window (a batch job, a server) may run where DISPLAY names no X
// server, or one that goes away while it renders: the plug-in must not connect to any display
// until it makes a window. The instances here run in a process of their own (the framework keeps
// the one display it opened for as long as the module is loaded), with DISPLAY pointing at a
// listener of the test's that counts every connection and drops it at once. A window opened later,
// on a real display, must still come up.

#include "PluginInstance.h"
#include "UiLoop.h"

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
constexpr const char* childMarker = "ZELKOR_SDKHOST_NO_DISPLAY_CHILD";
constexpr const char* realDisplayVariable = "ZELKOR_SDKHOST_REAL_DISPLAY";

// A listener where an X server of display `number` would listen (the abstract socket Xlib tries
// first, with no file beside it to fall back on): counts connections and closes each at once, as
// a server that has gone away.
class VanishingServer
{
public:
    VanishingServer()
    {
        for (int number = 4000 + getpid() % 4000; number < 9000 && listening < 0; ++number)
        {
            const auto path = "/tmp/.X11-unix/X" + std::to_string(number);
            if (access(path.c_str(), F_OK) == 0)
                continue;
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0)
            {
                listening = fd;
                display = ":" + std::to_string(number);
            }
            else
                close(fd);
        }
        if (listening >= 0)
            thread = std::thread([this] {
                for (;;)
                {
                    const int client = accept(listening, nullptr, nullptr);
                    if (client < 0 || stopping)
                        return;
                    ++connections;
                    close(client);
                }
            });
    }

    ~VanishingServer()
    {
        if (listening < 0)
            return;
        stopping = true;
        shutdown(listening, SHUT_RDWR);
        thread.join();
        close(listening);
    }

    std::string display;
    std::atomic<int> connections { 0 };

private:
    int listening = -1;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

// Runs this test again in a child process whose DISPLAY is `display`; its exit status.
int runInAChild(const std::string& display)
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const auto filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v)
        if (std::strncmp(*v, "DISPLAY=", 8) != 0)
            variables.emplace_back(*v);
    variables.push_back("DISPLAY=" + display);
    variables.push_back(std::string(childMarker) + "=1");
    variables.push_back(std::string(realDisplayVariable) + "=" + std::getenv("DISPLAY"));
    std::vector<char*> environment;
    for (auto& v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::vector<char*> arguments { program.data(), const_cast<char*>(filter.c_str()), nullptr };
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environment.data()) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Hosted
{
    EditRecorder recorder;
    PluginInstance instance { recorder };
};
} // namespace

TEST(SdkHostNoDisplay, InstancesRenderWithoutConnectingToAnyDisplayAndAWindowComesLater)
{
    if (std::getenv(childMarker) == nullptr)
    {
        const VanishingServer server;
        ASSERT_FALSE(server.display.empty()) << "no display number free for the listener";
        EXPECT_EQ(runInAChild(server.display), 0);
        EXPECT_EQ(server.connections.load(), 0) << "the plug-in connected to a display without a window";
        return;
    }

    // The child: sixteen instances render and go, without a window.
    {
        std::vector<std::unique_ptr<Hosted>> hosted;
        for (int i = 0; i < 16; ++i)
        {
            hosted.push_back(std::make_unique<Hosted>());
            ASSERT_TRUE(hosted.back()->instance.made());
            hosted.back()->instance.startProcessing();
            hosted.back()->instance.pressKey(36 + i);
        }
        for (auto& h : hosted)
        {
            const auto end = std::chrono::steady_clock::now() + UiLoop::patience;
            while (h->instance.blocksDone() < 8 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_GT(h->instance.takePeak(), 0.0f);
        }
    }

    // Later, on a real display, a window.
    setenv("DISPLAY", std::getenv(realDisplayVariable), 1);
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    UiLoop loop;
    Hosted hosted;
    ASSERT_TRUE(hosted.instance.openView(loop, x));
    EXPECT_TRUE(loop.runUntil([&] { return !x.children(hosted.instance.hostWindow()).empty(); }))
        << "no window came up";
    hosted.instance.closeView();
}
