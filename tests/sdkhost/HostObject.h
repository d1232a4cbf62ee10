#pragma once

// The COM side of the host's objects: answering queryInterface for the interfaces an object
// implements. The host owns its objects and keeps each one until every plug-in instance that
// might hold it is gone, so the reference counts the plug-in keeps decide nothing.

#include <pluginterfaces/base/funknown.h>

// The SDK's interfaces are released, never deleted through: they have no virtual destructors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename... Interfaces>
class HostObject : public Interfaces...
{
public:
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;
    virtual ~HostObject() = default;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override
    {
        if ((answer<Interfaces>(queried, object) || ...))
            return Steinberg::kResultOk;
        if (Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid.toTUID()))
        {
            *object = static_cast<Steinberg::FUnknown*>(static_cast<First*>(this));
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    template <typename First, typename...>
    struct FirstOf
    {
        using Type = First;
    };
    using First = typename FirstOf<Interfaces...>::Type;

    template <typename Interface>
    bool answer(const Steinberg::TUID queried, void** object)
    {
        if (!Steinberg::FUnknownPrivate::iidEqual(queried, Interface::iid.toTUID()))
            return false;
        *object = static_cast<Interface*>(this);
        return true;
    }
};
#pragma GCC diagnostic pop
