/*
 * Loads a plug-in library with dlopen, calls ModuleEntry, takes the factory and picks its first
 * audio effect class as the component class, recording a message in loadError at each failure. The
 * first module made is registered for loaded(), and the destructor undoes loading in reverse:
 * factory released, ModuleExit, then dlclose when asked.
 */
#include "PluginModule.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <dlfcn.h>

#include <cstring>

namespace
{
PluginModule* theModule = nullptr;
} // namespace

PluginModule::PluginModule(const std::string& libraryPath, Unload unload)
    : unloading(unload)
{
    if (theModule == nullptr)
        theModule = this;
    // Unload::never adds RTLD_NODELETE, so the library stays mapped to the end of the process.
    library =
        dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL | (unload == Unload::never ? RTLD_NODELETE : 0));
    if (library == nullptr)
    {
        loadError = std::string("dlopen: ") + dlerror();
        return;
    }
    moduleEntry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
    moduleExit = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"));
    const auto getFactory =
        reinterpret_cast<Steinberg::IPluginFactory* (*)()>(dlsym(library, "GetPluginFactory"));
    if (moduleEntry == nullptr || moduleExit == nullptr || getFactory == nullptr)
    {
        loadError = "the library lacks ModuleEntry, ModuleExit or GetPluginFactory";
        // Clearing moduleExit keeps the destructor and exitAndEnterAgain from calling ModuleExit
        // when ModuleEntry has not succeeded.
        moduleExit = nullptr;
        return;
    }
    if (!moduleEntry(library))
    {
        loadError = "ModuleEntry failed";
        moduleExit = nullptr;
        return;
    }
    pluginFactory = getFactory();
    if (pluginFactory == nullptr)
    {
        loadError = "GetPluginFactory gave no factory";
        return;
    }
    // The first class whose category is the audio effect class wins, and the scan stops there.
    for (Steinberg::int32 i = 0; i < pluginFactory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info {};
        if (pluginFactory->getClassInfo(i, &info) == Steinberg::kResultOk
            && std::strcmp(info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy(component, info.cid, sizeof(component));
            return;
        }
    }
    loadError = "the factory has no audio processor class";
}

PluginModule::~PluginModule()
{
    if (pluginFactory != nullptr)
        pluginFactory->release();
    if (moduleExit != nullptr)
        moduleExit();
    if (library != nullptr && unloading == Unload::whenGone)
        dlclose(library);
    if (theModule == this)
        theModule = nullptr;
}

PluginModule& PluginModule::loaded()
{
    // Dereferences the registered module, so at least one module must exist.
    return *theModule;
}

bool PluginModule::exitAndEnterAgain()
{
    return moduleExit != nullptr && moduleExit() && moduleEntry(library);
}
