#include "core/NaNFollowUp.h"

#include <cmath>

NaNFollowUp::Marks::Marks(int parameterCount)
    : count(juce::jmax(0, parameterCount)),
      marked(std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(count)))
{
}

void NaNFollowUp::Marks::mark(int index)
{
    marked[static_cast<size_t>(index)].store(true);
    any.store(true);
}

template <typename Take>
void NaNFollowUp::Marks::takeEach(Take&& take)
{
    // A plain load first: the exchange's locked instruction only after a NaN came.
    if (!any.load(std::memory_order_relaxed) || !any.exchange(false))
        return;
    for (int i = 0; i < count; ++i)
        if (marked[static_cast<size_t>(i)].exchange(false))
            take(i);
}

NaNFollowUp::NaNFollowUp(juce::AudioProcessor& processor)
    : parameters(processor.getParameters()),
      forBlocks(parameters.size()),
      forHostsUiThread(parameters.size())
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
    forBlocks.takeEach([this](int i) {
        auto& parameter = *parameters[i];
        parameter.sendValueChangedMessageToListeners(parameter.getValue());
    });
}

void NaNFollowUp::announceOnHostsUiThread()
{
    if (!onHostsMessageThread())
        return;
    forHostsUiThread.takeEach([this](int i) {
        auto& parameter = *parameters[i];
        parameter.beginChangeGesture();
        parameter.sendValueChangedMessageToListeners(parameter.getValue());
        parameter.endChangeGesture();
    });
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
    forBlocks.mark(parameterIndex);
    forHostsUiThread.mark(parameterIndex);
}
