# The kind of wrapper an instance is made for (juce_audio_processors/processors/
# juce_AudioProcessor.cpp).
#
# It was kept in a list shared by all threads, which instances made at once on several threads
# raced on; it is now one per thread.

set(_wrapperTypeInASharedList
    "static ThreadLocalValue<AudioProcessor::WrapperType> wrapperTypeBeingCreated;")
set(_wrapperTypePerThread
    "static thread_local AudioProcessor::WrapperType wrapperTypeBeingCreated = AudioProcessor::wrapperType_Undefined;")
set(_wrapperTypeReadFromTheList "wrapperType (wrapperTypeBeingCreated.get())")
set(_wrapperTypeReadFromTheThread "wrapperType (wrapperTypeBeingCreated)")
zelkor_mended_framework_file(juce_audio_processors/processors/juce_AudioProcessor.cpp
    MENDS _wrapperTypeInASharedList _wrapperTypePerThread
          _wrapperTypeReadFromTheList _wrapperTypeReadFromTheThread)
