#include "ui/controls/ParameterLink.h"

namespace
{
// The period of the window's live views, whose ticks the links share.
constexpr int tickMs = 33;

// Whether this thread may touch the window now: it is the message thread, or holds its lock.
// Asked without a lock of its own (the framework's isThisTheMessageThread() takes a mutex), since
// the audio thread asks it at every change of the parameter.
bool mayTouchTheWindow()
{
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->currentThreadHasLockedMessageManager();
}
} // namespace

ParameterLink::ParameterLink(juce::RangedAudioParameter& parameterToFollow)
    : parameter(parameterToFollow)
{
}

ParameterLink::~ParameterLink()
{
    // Waits for an announcement to this link under way on another thread: the framework holds the
    // parameter's listener lock while it tells its listeners.
    parameter.removeListener(this);
}

void ParameterLink::follow()
{
    show();
    parameter.addListener(this);
    startTimer(tickMs);
}

void ParameterLink::showHostValue()
{
    // A plain load first: the exchange's locked instruction only after a change, as every link of
    // the window asks at every tick.
    if (changedElsewhere.load(std::memory_order_relaxed)
        && changedElsewhere.exchange(false, std::memory_order_acquire))
        show();
}

void ParameterLink::show()
{
    const juce::ScopedValueSetter<bool> whileShowing(showing, true);
    showValue();
}

void ParameterLink::parameterValueChanged(int, float)
{
    if (mayTouchTheWindow())
    {
        changedElsewhere.store(false, std::memory_order_relaxed);
        show();
    }
    else
    {
        changedElsewhere.store(true, std::memory_order_release);
    }
}

void ParameterLink::writeAsGesture(float normalised)
{
    if (parameter.getValue() == normalised)
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(normalised);
    parameter.endChangeGesture();
}

juce::RangedAudioParameter& linkedParameter(juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    auto* parameter = tree.getParameter(id);
    jassert(parameter != nullptr);
    return *parameter;
}
