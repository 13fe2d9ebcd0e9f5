#pragma once

namespace lorvaneq
{

// Where the game's piece bag gets its random choices.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // A uniformly chosen index from 0 to count - 1; count is at least 1.
    virtual int drawIndex (int count) = 0;
};

// Each draw seeds a fresh 32-bit Mersenne Twister from the system's random device.
class SystemRandomSource final : public RandomSource
{
public:
    int drawIndex (int count) override;
};

} // namespace lorvaneq
