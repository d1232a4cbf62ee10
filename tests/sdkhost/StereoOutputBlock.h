#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <array>

// A realtime block of 32-bit samples for an instrument with one stereo output and no input, as a
// host hands it to process(): the caller owns the channels and adds the lists and the transport.
struct StereoOutputBlock
{
    StereoOutputBlock(float* left, float* right, Steinberg::int32 numSamples)
        : channels { left, right }
    {
        output.numChannels = 2;
        output.channelBuffers32 = channels.data();
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = numSamples;
        data.numOutputs = 1;
        data.outputs = &output;
    }

    // The block points into itself.
    StereoOutputBlock(const StereoOutputBlock&) = delete;
    StereoOutputBlock& operator=(const StereoOutputBlock&) = delete;

    std::array<float*, 2> channels;
    Steinberg::Vst::AudioBusBuffers output {};
    Steinberg::Vst::ProcessData data {};
};
