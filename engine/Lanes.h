#pragma once

// Four lanes of single-precision floats (Float4) and of 32-bit integers (Int4) that do
// identical arithmetic side by side. Every operation acts on each lane exactly as the
// scalar operation of the same name would (IEEE single precision, round to nearest, the
// thread's flush-to-zero mode, nothing fused), so code that keeps the scalar order of
// operations gives the same bits lane by lane. SSE2 (the x86-64 baseline) where the
// compiler offers it, plain arrays elsewhere.

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

namespace lorvaneq
{

#if defined(__SSE2__) || defined(_M_X64)

class Int4;

class Float4
{
public:
    Float4() noexcept = default;
    explicit Float4 (float all) noexcept : v (_mm_set1_ps (all)) {}
    Float4 (float lane0, float lane1, float lane2, float lane3) noexcept : v (_mm_setr_ps (lane0, lane1, lane2, lane3)) {}

    // Four consecutive floats, 16-byte aligned.
    static Float4 load (const float* source) noexcept { return Float4 (_mm_load_ps (source)); }
    void store (float* destination) const noexcept { _mm_store_ps (destination, v); }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return Float4 (_mm_add_ps (a.v, b.v)); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return Float4 (_mm_sub_ps (a.v, b.v)); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return Float4 (_mm_mul_ps (a.v, b.v)); }

    // Per lane: a < b ? ifLess : otherwise.
    friend Float4 selectLess (Float4 a, Float4 b, Float4 ifLess, Float4 otherwise) noexcept
    {
        const __m128 less = _mm_cmplt_ps (a.v, b.v);
        return Float4 (_mm_or_ps (_mm_and_ps (less, ifLess.v), _mm_andnot_ps (less, otherwise.v)));
    }

    // Each lane converted to int toward zero, as static_cast<int> does.
    inline Int4 truncated() const noexcept;

private:
    friend class Int4;
    explicit Float4 (__m128 lanes) noexcept : v (lanes) {}
    __m128 v;
};

class Int4
{
public:
    Int4() noexcept = default;
    explicit Int4 (int all) noexcept : v (_mm_set1_epi32 (all)) {}
    Int4 (int lane0, int lane1, int lane2, int lane3) noexcept : v (_mm_setr_epi32 (lane0, lane1, lane2, lane3)) {}

    // Four consecutive ints, 16-byte aligned.
    static Int4 load (const int* source) noexcept { return Int4 (_mm_load_si128 (reinterpret_cast<const __m128i*> (source))); }
    void store (int* destination) const noexcept { _mm_store_si128 (reinterpret_cast<__m128i*> (destination), v); }

    friend Int4 operator+ (Int4 a, Int4 b) noexcept { return Int4 (_mm_add_epi32 (a.v, b.v)); }

    // Per lane: value - length when value is at or beyond length, else value (wrapped once).
    friend Int4 wrappedOnce (Int4 value, Int4 length) noexcept
    {
        const __m128i below = _mm_cmplt_epi32 (value.v, length.v);
        return Int4 (_mm_sub_epi32 (value.v, _mm_andnot_si128 (below, length.v)));
    }

    // Each lane converted to float, as static_cast<float> does.
    Float4 toFloat() const noexcept { return Float4 (_mm_cvtepi32_ps (v)); }

private:
    friend class Float4;
    explicit Int4 (__m128i lanes) noexcept : v (lanes) {}
    __m128i v;
};

inline Int4 Float4::truncated() const noexcept { return Int4 (_mm_cvttps_epi32 (v)); }

#else

class Int4;

class Float4
{
public:
    Float4() noexcept = default;
    explicit Float4 (float all) noexcept : v { all, all, all, all } {}
    Float4 (float lane0, float lane1, float lane2, float lane3) noexcept : v { lane0, lane1, lane2, lane3 } {}

    static Float4 load (const float* source) noexcept { return Float4 (source[0], source[1], source[2], source[3]); }
    void store (float* destination) const noexcept
    {
        for (int i = 0; i < 4; ++i)
            destination[i] = v[i];
    }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return Float4 (a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return Float4 (a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return Float4 (a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]); }

    friend Float4 selectLess (Float4 a, Float4 b, Float4 ifLess, Float4 otherwise) noexcept
    {
        Float4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = a.v[i] < b.v[i] ? ifLess.v[i] : otherwise.v[i];
        return r;
    }

    inline Int4 truncated() const noexcept;

private:
    friend class Int4;
    float v[4];
};

class Int4
{
public:
    Int4() noexcept = default;
    explicit Int4 (int all) noexcept : v { all, all, all, all } {}
    Int4 (int lane0, int lane1, int lane2, int lane3) noexcept : v { lane0, lane1, lane2, lane3 } {}

    static Int4 load (const int* source) noexcept { return Int4 (source[0], source[1], source[2], source[3]); }
    void store (int* destination) const noexcept
    {
        for (int i = 0; i < 4; ++i)
            destination[i] = v[i];
    }

    friend Int4 operator+ (Int4 a, Int4 b) noexcept { return Int4 (a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]); }

    friend Int4 wrappedOnce (Int4 value, Int4 length) noexcept
    {
        Int4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = value.v[i] >= length.v[i] ? value.v[i] - length.v[i] : value.v[i];
        return r;
    }

    Float4 toFloat() const noexcept
    {
        return Float4 (static_cast<float> (v[0]), static_cast<float> (v[1]), static_cast<float> (v[2]), static_cast<float> (v[3]));
    }

private:
    friend class Float4;
    int v[4];
};

inline Int4 Float4::truncated() const noexcept
{
    return Int4 (static_cast<int> (v[0]), static_cast<int> (v[1]), static_cast<int> (v[2]), static_cast<int> (v[3]));
}

#endif

} // namespace lorvaneq
