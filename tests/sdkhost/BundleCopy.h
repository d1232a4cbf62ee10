#pragma once

// The built bundle copied whole into a temporary folder of its own, as a user has a second version
// installed under another path: a library the process has not loaded yet. The folder goes with
// the copy; a library that stays mapped keeps its file's contents.

#include <filesystem>
#include <string>

#include <stdlib.h>

class BundleCopy
{
public:
    BundleCopy()
    {
        // The library lies at <bundle>.vst3/Contents/<architecture>/<name>.so.
        const std::filesystem::path library(ZELKOR_VST3_LIBRARY);
        const auto bundle = library.parent_path().parent_path().parent_path();
        std::string made = (std::filesystem::temp_directory_path() / "zelkor-bundle-copy-XXXXXX").string();
        if (mkdtemp(made.data()) == nullptr)
            return;
        folder = made;
        std::filesystem::copy(bundle, folder / bundle.filename(), std::filesystem::copy_options::recursive);
        copied = folder / bundle.filename() / std::filesystem::relative(library, bundle);
    }

    ~BundleCopy()
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    BundleCopy(const BundleCopy&) = delete;
    BundleCopy& operator=(const BundleCopy&) = delete;

    // The copy's library; empty when the copy could not be made.
    std::string library() const { return std::filesystem::exists(copied) ? copied.string() : std::string(); }

private:
    std::filesystem::path folder;
    std::filesystem::path copied;
};
