#include "core/NaNFollowUp.h"

#include <cmath>

NaNFollowUp::NaNFollowUp(juce::AudioProcessor& processor)
    : parameters(processor.getParameters()),
      marked(std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(juce::jmax(0, parameters.size()))))
{
    for (auto* p : parameters)
        p->addListener(this);
}

NaNFollowUp::~NaNFollowUp()
{
    // Each removal waits for an announcement to this listener that is under way on another
    // thread: the framework holds the parameter's listener lock while it tells its listeners.
    for (auto* p : parameters)
        p->removeListener(this);
}

void NaNFollowUp::announceFromAudioThread()
{
    announceMarked();
}

void NaNFollowUp::announceOnHostsUiThread()
{
    if (onHostsMessageThread())
        announceMarked();
}

bool NaNFollowUp::onHostsMessageThread()
{
    // The framework's own message thread is one of its threads; a host's UI thread never is.
    return juce::MessageManager::existsAndIsCurrentThread() && juce::Thread::getCurrentThread() == nullptr;
}

void NaNFollowUp::parameterValueChanged(int parameterIndex, float announced)
{
    if (!std::isnan(announced) || parameterIndex < 0 || parameterIndex >= parameters.size())
        return;
    marked[static_cast<size_t>(parameterIndex)].store(true);
    anyMarked.store(true);
}

void NaNFollowUp::announceMarked()
{
    if (!anyMarked.load(std::memory_order_relaxed) || !anyMarked.exchange(false))
        return;
    for (int i = 0; i < parameters.size(); ++i)
        if (marked[static_cast<size_t>(i)].exchange(false))
            parameters[i]->sendValueChangedMessageToListeners(parameters[i]->getValue());
}
