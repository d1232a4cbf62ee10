#pragma once

// The built bundle's shared library, loaded as a VST3 host loads it: opened, ModuleEntry called
// with its handle, its factory taken from GetPluginFactory, and the classes looked up in it. The
// test program's main() loads it once, before the tests, and lets it go after them; the library
// stays mapped to the end, so that sanitizer reports can still name its functions. A test may
// load a copy of the bundle beside it, and close that copy's library as a host that unloads does.

#include <pluginterfaces/base/ipluginbase.h>

#include <string>

class PluginModule
{
public:
    // Whether the library is closed (dlclose) when the module goes, after ModuleExit, or kept
    // mapped to the end of the process.
    enum class Unload
    {
        never,
        whenGone
    };

    explicit PluginModule(const std::string& libraryPath, Unload unload = Unload::never);
    ~PluginModule();

    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // Why the module did not load; empty when it did.
    const std::string& error() const { return loadError; }

    Steinberg::IPluginFactory& factory() const { return *pluginFactory; }
    // The class of the audio processor component (the controller's class the component names).
    const Steinberg::TUID& componentClass() const { return component; }

    // The module main() loaded (the first one made).
    static PluginModule& loaded();

    // What a host that is done with the module and takes it up again does: ModuleExit, then
    // ModuleEntry. False when the module refused.
    bool exitAndEnterAgain();

private:
    void* library = nullptr;
    Unload unloading = Unload::never;
    bool (*moduleEntry)(void*) = nullptr;
    bool (*moduleExit)() = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    Steinberg::TUID component {};
    std::string loadError;
};
