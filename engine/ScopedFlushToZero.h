#pragma once

#if defined(__SSE__) || defined(_M_X64)
 #include <pmmintrin.h>
 #include <xmmintrin.h>
#endif

namespace lorvaneq
{

// Sets flush-to-zero and denormals-are-zero on the calling thread for the life of
// the object, and restores the previous control word after. The reverb tails decay
// through denormal numbers, which cost many times a normal operation on x86 when
// these modes are off. A no-op on processors without SSE.
class ScopedFlushToZero
{
public:
    ScopedFlushToZero() noexcept
    {
#if defined(__SSE__) || defined(_M_X64)
        previous = _mm_getcsr();
        _MM_SET_FLUSH_ZERO_MODE (_MM_FLUSH_ZERO_ON);
        _MM_SET_DENORMALS_ZERO_MODE (_MM_DENORMALS_ZERO_ON);
#endif
    }

    ~ScopedFlushToZero()
    {
#if defined(__SSE__) || defined(_M_X64)
        _mm_setcsr (previous);
#endif
    }

    ScopedFlushToZero (const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator= (const ScopedFlushToZero&) = delete;

private:
    unsigned int previous = 0;
};

} // namespace lorvaneq
