#pragma once

// A looping ADSR modulation envelope. The block processing copies the settings
// into the public fields each block and calls stepOnce once per sample; stage and
// value carry over from block to block.
struct ModEnvelope
{
    enum Stage
    {
        idle = 0,
        attackStage = 1,
        decayStage = 2,
        sustainStage = 3,
        releaseStage = 4
    };

    void stepOnce() noexcept;

    // Note start: attack from the current level, looping or not.
    void noteStart() noexcept;
    // Note end: release, unless the envelope loops.
    void noteEnd() noexcept;

    int stage = idle;
    double sampleRate = 44100.0;
    float attack = 0.01f;
    float decay = 0.2f;
    float sustain = 0.7f;
    float release = 0.3f;
    float value = 0.0f;
    bool loop = false;
};
