// Reading a file that may be no regular file: the check before opening is not enough on its own,
// since the path can change between the check and the open.
#include "core/RegularFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Lets a signal interrupt a waiting system call of the thread it is sent to.
void interrupt(int) {}
} // namespace

// One thread turns a path into a pipe and back into a regular file as fast as it can, while this
// one reads it: some reads find a regular file on checking and a pipe on opening. None may wait.
// A read that did wait (on a pipe nobody writes) is interrupted by a signal after a second, and
// the test fails instead of hanging.
TEST(RegularFile, APathThatTurnsIntoAPipeMeanwhileIsReadWithoutWaiting)
{
    const auto folder = juce::File::createTempFile("zelkor-regular");
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("Flip.quarvopreset");
    const auto path = file.getFullPathName().toStdString();

    std::atomic<bool> stop { false };
    std::thread flipper([&] {
        while (!stop)
        {
            ::unlink(path.c_str());
            ::mkfifo(path.c_str(), 0600);
            ::unlink(path.c_str());
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0)
            {
                [[maybe_unused]] const auto written = ::write(fd, "x", 1);
                ::close(fd);
            }
        }
    });

    struct sigaction action
    {
    };
    action.sa_handler = interrupt; // without SA_RESTART: a waiting open returns EINTR
    struct sigaction previous
    {
    };
    ::sigaction(SIGUSR1, &action, &previous);
    std::atomic<int> reads { 0 };
    std::atomic<bool> waited { false };
    const auto reader = ::pthread_self();
    std::thread watchdog([&] {
        int seen = -1;
        while (!stop)
        {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (!stop && reads.load() == seen)
            {
                waited = true;
                ::pthread_kill(reader, SIGUSR1);
            }
            seen = reads.load();
        }
    });

    int regularReads = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end)
    {
        if (RegularFile::read(file, 16))
            ++regularReads;
        ++reads;
    }
    stop = true;
    flipper.join();
    watchdog.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    folder.deleteRecursively();

    EXPECT_FALSE(waited) << "a read waited on the pipe";
    EXPECT_GT(reads.load(), 100);
    EXPECT_GT(regularReads, 0) << "the regular file was read too";
}

TEST(RegularFile, ReadsAWholeRegularFileUpToTheCap)
{
    const auto file = juce::File::createTempFile("zelkor-regular");
    const juce::String text = juce::String::repeatedString("0123456789", 1000);
    ASSERT_TRUE(file.replaceWithText(text));

    const auto whole = RegularFile::read(file, text.length());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->toString(), text);
    EXPECT_FALSE(RegularFile::read(file, text.length() - 1).has_value());
    EXPECT_TRUE(RegularFile::is(file));

    file.deleteFile();
    EXPECT_FALSE(RegularFile::is(file));
    EXPECT_FALSE(RegularFile::read(file, 100).has_value());
    EXPECT_FALSE(RegularFile::is(juce::File()));
}
