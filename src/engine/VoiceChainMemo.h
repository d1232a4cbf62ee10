#pragma once

#include <limits>

namespace VoiceChain
{
// Values of the voice chain that depend only on slowly changing inputs, remembered by their exact
// input so that a repeat costs a comparison and gives the very same result. Pure functions of
// their inputs, so one memo may serve every run of every block.
struct Memo
{
    static constexpr float none = std::numeric_limits<float>::quiet_NaN();

    struct Pan
    {
        float pan = none, left = 0.0f, right = 0.0f;
    };
    struct Exp2
    {
        float exponent = none, value = 1.0f;
    };
    struct Drive
    {
        float gain = none, bias = 0.0f, tanhBias = 0.0f, makeUp = 1.0f;
    };

    Pan osc1Pan, osc2Pan, subPan;
    Exp2 osc1Detune, osc2Detune;
    Drive driveA, driveB;
};
} // namespace VoiceChain
