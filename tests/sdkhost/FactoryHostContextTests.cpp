// Some hosts keep one host context in each instance they host, give it to the module's factory
// before they make that instance, and free it with the instance, whatever references the plug-in
// took. The factory is one for the whole module: it must not keep a context that may go before it,
// or its own end (with the host's last instance, at quit) calls into a context already freed.

#include "BundleCopy.h"
#include "HostApplication.h"
#include "PluginModule.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <atomic>

namespace
{
// A host context that counts every call made to it once its instance is gone.
class InstanceHostContext : public HostApplication
{
public:
    void instanceGone() { gone = true; }
    int callsAfterItWent() const { return lateCalls.load(); }

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        noteCall();
        return HostApplication::getName(name);
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override
    {
        noteCall();
        return HostApplication::queryInterface(queried, object);
    }

    Steinberg::uint32 PLUGIN_API addRef() override
    {
        noteCall();
        return 1;
    }

    Steinberg::uint32 PLUGIN_API release() override
    {
        noteCall();
        return 1;
    }

private:
    void noteCall()
    {
        if (gone)
            ++lateCalls;
    }

    std::atomic<bool> gone { false };
    std::atomic<int> lateCalls { 0 };
};

// What such a host does for one instance: its context to the factory, then the instance made,
// initialised with the same context, and released.
void hostOneInstance(const PluginModule& module, Steinberg::IPluginFactory3& factory,
                     InstanceHostContext& context)
{
    factory.setHostContext(&context);
    void* made = nullptr;
    ASSERT_EQ(factory.createInstance(module.componentClass(), Steinberg::Vst::IComponent::iid, &made),
              Steinberg::kResultOk);
    auto* component = static_cast<Steinberg::Vst::IComponent*>(made);
    EXPECT_EQ(component->initialize(&context), Steinberg::kResultOk);
    component->terminate();
    component->release();
}
} // namespace

TEST(SdkHostFactory, AHostContextFreedWithItsInstanceIsNeverCalledAgain)
{
    const BundleCopy copy;
    ASSERT_FALSE(copy.library().empty());
    InstanceHostContext first;
    InstanceHostContext second;
    {
        const PluginModule module(copy.library(), PluginModule::Unload::whenGone);
        ASSERT_EQ(module.error(), "");
        Steinberg::IPluginFactory3* factory = nullptr;
        ASSERT_EQ(module.factory().queryInterface(Steinberg::IPluginFactory3::iid,
                                                  reinterpret_cast<void**>(&factory)),
                  Steinberg::kResultOk);

        hostOneInstance(module, *factory, first);
        hostOneInstance(module, *factory, second);
        second.instanceGone();
        factory->release();
        // The first instance's host lets the factory go (its last reference) and leaves the module.
    }
    EXPECT_EQ(second.callsAfterItWent(), 0) << "the factory called a context after its instance had gone";
}
