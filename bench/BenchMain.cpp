// Runs every benchmark, then prints how each engine-pair run compares with JUCE's
// reverb measured in the same run at the same rate (pair time / reference time), and
// the whole processor's block cost per host sample beside the engine pair's cost per
// frame at the processor's internal rate (default settings, parallel routing), with the
// cost of a second of audio through the whole block against the engine pair's alone, which
// shows what the sample-and-hold loop and the rest of the block add at each host rate.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// Prints the usual console table and keeps, from each iteration run, the figures the three
// summaries need; the print methods read only what ReportRuns stored, so they must run after every
// benchmark has finished.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            // Aggregate rows from repetitions are skipped, so each repetition's own run adds one
            // entry.
            if (run.run_type != Run::RT_Iteration)
                continue;
            const auto name = run.benchmark_name();
            // rfind at position 0 is a starts-with test; the rest of the name is the host rate as
            // text, such as "44100".
            if (name.rfind ("processorBlocks/rate:", 0) == 0)
            {
                processorRuns.push_back ({ name.substr (std::string ("processorBlocks/rate:").size()),
                                           counterOf (run, "time_per_sample"), counterOf (run, "time_per_block"),
                                           counterOf (run, "internal_rate") });
                continue;
            }
            if (name.rfind ("pairAgainstJuceReverb/", 0) == 0)
            {
                turnRuns.push_back ({ name.substr (std::string ("pairAgainstJuceReverb/").size()), counterOf (run, "pair_ns"),
                                      counterOf (run, "reference_ns"), counterOf (run, "ratio") });
                continue;
            }
            // Runs that match none of the prefixes and carry no time_per_frame, such as the
            // construction runs, stop here.
            const auto counter = run.counters.find ("time_per_frame");
            if (counter == run.counters.end())
                continue;
            // The inverted rate counter holds seconds per frame; the printers multiply it by 1e9
            // to show nanoseconds.
            const double seconds = counter->second.value;
            if (name.rfind ("juceReverbFrames/rate:", 0) == 0)
                references[name.substr (std::string ("juceReverbFrames/rate:").size())] = seconds;
            else if (name.rfind ("pairFrames/", 0) == 0)
                pairRuns.push_back ({ name, seconds });
            // This is not an else branch: a pairFrames run at routing 1 with default settings is
            // also kept as the baseline for its rate, keyed like the references.
            if (name.rfind ("pairFrames/", 0) == 0 && name.find ("/routing:1/extreme:0") != std::string::npos)
                defaultPairFrames[rateOf (name)] = seconds;
        }
    }

    // Matches each pair run to the reference at the same rate and leaves out pair runs whose rate
    // has none; for example, 30 ns against 20 ns prints ratio 1.50.
    void printRatios() const
    {
        if (references.empty() || pairRuns.empty())
            return;
        std::printf ("\nEngine pair against JUCE's reverb (time per frame, pair / reference):\n");
        for (const auto& [name, seconds] : pairRuns)
        {
            const auto reference = references.find (rateOf (name));
            if (reference != references.end())
                std::printf ("  %-44s %7.1f ns vs %6.1f ns  ratio %.2f\n", name.c_str(), seconds * 1e9,
                             reference->second * 1e9, seconds / reference->second);
        }
    }

    void printTurns() const
    {
        if (turnRuns.empty())
            return;
        std::printf ("\nEngine pair against JUCE's reverb, the two in turns (lower quartile of 4,096-frame runs):\n");
        // These counters arrive already in nanoseconds and as a ratio, so they are printed as
        // stored, in run order.
        for (const auto& run : turnRuns)
            std::printf ("  %-36s pair %7.1f ns, reference %6.1f ns per frame, ratio %.2f\n", run.name.c_str(),
                         run.pairNanoseconds, run.referenceNanoseconds, run.ratio);
    }

    void printProcessor() const
    {
        if (processorRuns.empty())
            return;
        std::printf ("\nWhole processBlock, 512-sample blocks, defaults, beside the engine pair's frame at the internal rate\n"
                     "(cost per second of audio: the block's, and what it adds to the engine pair's own):\n");
        for (const auto& run : processorRuns)
        {
            // The rate counter is a double; converted through long it becomes text such as
            // "48000", the form rateOf takes from names, so the map lookup can match.
            const auto internal = std::to_string ((long) run.internalRate);
            const auto pair = defaultPairFrames.find (internal);
            std::printf ("  host %6s Hz: %7.1f ns per host sample, %9.0f ns per block", run.rate.c_str(),
                         run.secondsPerSample * 1e9, run.secondsPerBlock * 1e9);
            if (pair != defaultPairFrames.end())
            {
                // Cost per second of audio is the block's per-sample time times the host rate
                // against the pair's per-frame time times the internal rate; for example, 2.4 ms
                // against 2.0 ms prints +20.0 %.
                const double blockPerSecond = run.secondsPerSample * std::stod (run.rate);
                const double pairPerSecond = pair->second * run.internalRate;
                std::printf ("   (engine pair at %s Hz: %6.1f ns per frame; %5.2f ms vs %5.2f ms per second of audio, %+5.1f %%)",
                             internal.c_str(), pair->second * 1e9, blockPerSecond * 1e3, pairPerSecond * 1e3,
                             (blockPerSecond / pairPerSecond - 1.0) * 100.0);
            }
            std::printf ("\n");
        }
    }

private:
    struct ProcessorRun
    {
        std::string rate;
        double secondsPerSample, secondsPerBlock, internalRate;
    };

    // Names read "pairFrames/rate:44100/routing:1/extreme:0".
    static std::string rateOf (const std::string& name)
    {
        // Adding 5 skips "rate:"; when there is no later slash, find returns npos and substr runs
        // to the end, so "juceReverbFrames/rate:48000" also yields "48000".
        const auto rateStart = name.find ("rate:") + 5;
        return name.substr (rateStart, name.find ('/', rateStart) - rateStart);
    }

    // A missing counter reads as 0 instead of failing, so that run prints zeros.
    static double counterOf (const Run& run, const char* counterName)
    {
        const auto counter = run.counters.find (counterName);
        return counter != run.counters.end() ? counter->second.value : 0.0;
    }

    struct TurnRun
    {
        std::string name;
        double pairNanoseconds, referenceNanoseconds, ratio;
    };

    std::vector<TurnRun> turnRuns;
    // Seconds per frame, keyed by rate text; a later run at the same rate replaces the earlier
    // one.
    std::map<std::string, double> references;
    std::map<std::string, double> defaultPairFrames;
    std::vector<ProcessorRun> processorRuns;
    // The full name and seconds per frame of every pair run, in report order.
    std::vector<std::pair<std::string, double>> pairRuns;
};
} // namespace

// Initialize consumes the benchmark flags, and anything left over ends the program with 1 before
// any run; the summaries come after all runs, so they can pair figures from different benchmarks
// whatever order those ran in.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    reporter.printTurns();
    reporter.printProcessor();
    benchmark::Shutdown();
    return 0;
}
