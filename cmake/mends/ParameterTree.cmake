# The parameter tree (juce_audio_processors/utilities/juce_AudioProcessorValueTreeState.cpp).
#
# It starts its timer before it adds its parameters, and the timer's flush, on the message thread,
# read the table the constructor was still filling on the host's thread. The constructor now fills
# it under the lock the flush takes.

set(_treeFilledUnderItsTimer [[
    for (auto& item : parameterLayout.parameters)
        item->accept (PushBackVisitor (*this));

    state = ValueTree (valueTreeType);
}]])
set(_treeFilledBeforeItsTimerFlushes [[
    // The timer runs already: its flush waits until every parameter is in.
    const ScopedLock lock (valueTreeChanging);

    for (auto& item : parameterLayout.parameters)
        item->accept (PushBackVisitor (*this));

    state = ValueTree (valueTreeType);
}]])
zelkor_mended_framework_file(juce_audio_processors/utilities/juce_AudioProcessorValueTreeState.cpp
    MENDS _treeFilledUnderItsTimer _treeFilledBeforeItsTimerFlushes)
