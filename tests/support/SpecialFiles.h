#pragma once

// Entries a folder of the user's may hold that are no regular files, for tests of code that must
// leave them alone: a named pipe that tells whether anything opened it, and a bound socket.

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A named pipe (FIFO). Opening one to read waits until a writer comes, which here is never. While
// the object lives, a watchdog thread keeps trying to open the writing end without waiting, which
// succeeds only while a reader has the pipe open: so `wasOpened` tells whether anything opened it,
// and a reader stuck waiting is released within a millisecond (its test then fails, not hangs).
class NamedPipe
{
public:
    explicit NamedPipe(const juce::File& where)
        : file(where),
          path(where.getFullPathName().toStdString()),
          created(::mkfifo(path.c_str(), 0600) == 0)
    {
        watchdog = std::thread([this] {
            while (!stop)
            {
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                {
                    opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }

    ~NamedPipe()
    {
        stop = true;
        watchdog.join();
        ::unlink(path.c_str());
    }

    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool exists() const { return created; }
    bool wasOpened() const { return opened; }

    const juce::File file;

private:
    const std::string path;
    const bool created;
    std::atomic<bool> stop { false };
    std::atomic<bool> opened { false };
    std::thread watchdog;
};

// A Unix-domain socket bound at a path: a directory entry that cannot be opened as a file.
class BoundSocket
{
public:
    explicit BoundSocket(const juce::File& where)
        : file(where),
          fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto path = where.getFullPathName().toStdString();
        if (fd >= 0 && path.size() < sizeof(address.sun_path))
        {
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        }
    }

    ~BoundSocket()
    {
        if (fd >= 0)
            ::close(fd);
        if (bound)
            ::unlink(file.getFullPathName().toRawUTF8());
    }

    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    bool exists() const { return bound; }

    const juce::File file;

private:
    const int fd;
    bool bound = false;
};
