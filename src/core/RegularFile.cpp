#include "core/RegularFile.h"

#include "core/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes the descriptor however the read ends.
class Descriptor
{
public:
    explicit Descriptor(int fileDescriptor)
        : fd(fileDescriptor)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const int fd;
};
} // namespace

namespace RegularFile
{
bool is(const juce::File& file)
{
    struct stat info
    {
    };
    return file != juce::File() && ::stat(file.getFullPathName().toRawUTF8(), &info) == 0
           && S_ISREG(info.st_mode);
}

std::vector<juce::File> filesIn(const juce::File& folder)
{
    std::vector<juce::File> files;
    DIR* const listing = ::opendir(folder.getFullPathName().toRawUTF8());
    if (listing == nullptr)
        return files;
    const auto prefix = folder.getFullPathName() + juce::File::getSeparatorString();
    while (const auto* entry = ::readdir(listing))
    {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            struct stat info
            {
            };
            regular = ::fstatat(::dirfd(listing), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (!regular)
            continue;
        // A name that is not UTF-8 is left out: no text stands for it without loss, and a path
        // made from a lossy one would name another file or none.
        if (const auto name = Utf8Text::decode(entry->d_name, std::strlen(entry->d_name)))
            files.emplace_back(prefix + *name);
    }
    ::closedir(listing);
    return files;
}

std::optional<juce::MemoryBlock> read(const juce::File& file, juce::int64 maxBytes)
{
    // Checked before opening too, so that a device is not even opened (opening some has effects).
    if (!is(file))
        return std::nullopt;

    // Without O_NONBLOCK, a path swapped for a pipe since the check would wait here for a writer.
    const Descriptor in(
        ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info
    {
    };
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return std::nullopt;

    // Reads to the end rather than trusting the size, and stops one byte past the cap, so that a
    // file that grew meanwhile is still refused when it is too large.
    juce::MemoryBlock data(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    for (;;)
    {
        if (filled == data.getSize())
        {
            if (static_cast<juce::int64>(filled) > maxBytes)
                return std::nullopt;
            data.setSize(std::min<size_t>(data.getSize() * 2, static_cast<size_t>(maxBytes) + 1));
        }
        const auto got = ::read(in.fd, static_cast<char*>(data.getData()) + filled, data.getSize() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    data.setSize(filled);
    return data;
}
} // namespace RegularFile
