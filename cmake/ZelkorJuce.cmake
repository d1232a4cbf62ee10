# JUCE configuration shared by the plug-in and by everything built against zelkor_juce.
#
# The plug-in's shared-code target compiles its own copy of the JUCE modules (the VST3 client
# needs them there). Tests, benchmarks and tools link zelkor_juce instead, a static library that
# compiles the same modules once with the same settings, so that our object libraries can be
# linked into either.

set(ZELKOR_JUCE_MODULES
    juce::juce_audio_basics
    juce::juce_audio_processors
    juce::juce_audio_utils
    juce::juce_dsp
    juce::juce_gui_basics
    juce::juce_gui_extra)

set(ZELKOR_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

add_library(zelkor_juce STATIC)
target_link_libraries(zelkor_juce
    PRIVATE ${ZELKOR_JUCE_MODULES}
    PUBLIC juce::juce_recommended_config_flags zelkor_sanitizers)
# Debian's JUCE decodes images with the system's libpng and libjpeg; targets made by JUCE's own
# functions get these automatically, a plain static library has to ask for them.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(zelkor_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
# The test programs load the built bundle through JUCE's own VST3 host.
target_compile_definitions(zelkor_juce PUBLIC ${ZELKOR_JUCE_DEFINITIONS} JUCE_PLUGINHOST_VST3=1
    INTERFACE $<TARGET_PROPERTY:zelkor_juce,COMPILE_DEFINITIONS>)
target_include_directories(zelkor_juce SYSTEM
    INTERFACE $<TARGET_PROPERTY:zelkor_juce,INCLUDE_DIRECTORIES>)
set_target_properties(zelkor_juce PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# Header-only view of JUCE for our object libraries: include paths and macros, no module sources.
add_library(zelkor_juce_headers INTERFACE)
target_include_directories(zelkor_juce_headers SYSTEM INTERFACE
    $<TARGET_PROPERTY:zelkor_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(zelkor_juce_headers INTERFACE
    $<TARGET_PROPERTY:zelkor_juce,COMPILE_DEFINITIONS>)
