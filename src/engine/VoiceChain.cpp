#include "engine/VoiceChain.h"

namespace VoiceChain
{
float gainReductionDb(float gain) noexcept
{
    return gain < 1.0f ? -20.0f * std::log10(std::max(0.000001f, gain)) : 0.0f;
}
} // namespace VoiceChain
