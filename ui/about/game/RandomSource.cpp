#include "RandomSource.h"

#include <random>

namespace lorvaneq
{

int SystemRandomSource::drawIndex (int count)
{
    std::random_device device;
    std::mt19937 generator (device());
    // uniform_int_distribution rejects out-of-range draws: no modulo bias.
    return std::uniform_int_distribution<int> (0, count - 1) (generator);
}

} // namespace lorvaneq
