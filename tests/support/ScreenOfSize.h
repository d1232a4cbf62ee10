#pragma once

// A screen of a given size for a window test: a virtual X server of its own (Xvfb, on a display
// number it picks itself), stopped when the object goes. A test program's framework stays on the
// display it started with, so a test runs its checks for another screen size in a fresh run of
// its own program on that screen (runThisProgram), the way a host process would meet it.

#include <juce_core/juce_core.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class ScreenOfSize
{
public:
    ScreenOfSize(int width, int height)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        const auto size = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // Xvfb writes the display number it took to descriptor 3. It ends by itself once the last
        // program on it has gone, so a test that dies leaves no server behind.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        const std::vector<std::string> args {
            "Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp", "-terminate",
        };
        spawn(actions, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (server > 0)
            name = ":" + readDisplayNumber(ends[0]);
        close(ends[0]);
        if (name == ":")
            name.clear();
    }

    ~ScreenOfSize()
    {
        if (server > 0)
        {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    ScreenOfSize(const ScreenOfSize&) = delete;
    ScreenOfSize& operator=(const ScreenOfSize&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& display() const { return name; }

    // Runs this test program again, on this screen alone (ZELKOR_TEST_DISPLAYS), with `arguments`
    // and the extra environment variables ("NAME=value"); its output goes where this program's
    // goes. Returns its exit status, or -1 when it did not run or did not end normally.
    int runThisProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& variables)
    {
        std::vector<std::string> args { "/proc/self/exe" };
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env { "ZELKOR_TEST_DISPLAYS=" + name };
        env.insert(env.end(), variables.begin(), variables.end());
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (std::strncmp(*variable, "ZELKOR_TEST_DISPLAYS=", 21) != 0)
                env.emplace_back(*variable);
        std::vector<char*> envp;
        for (auto& variable : env)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        pid_t child = 0;
        auto argv = pointersTo(args);
        const bool started =
            posix_spawn(&child, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started)
            return -1;
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    static std::vector<char*> pointersTo(std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;
        for (auto& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    void spawn(const posix_spawn_file_actions_t& actions, std::vector<std::string> args, char** env)
    {
        auto argv = pointersTo(args);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), env) == 0)
            server = pid;
    }

    // The number, once the server takes connections; empty when it never says (30 s).
    static std::string readDisplayNumber(int from)
    {
        std::string number;
        for (;;)
        {
            pollfd ready { from, POLLIN, 0 };
            if (poll(&ready, 1, 30000) <= 0)
                return {};
            char c = 0;
            if (read(from, &c, 1) != 1 || c == '\n')
                return number;
            number += c;
        }
    }

    pid_t server = 0;
    std::string name;
};
