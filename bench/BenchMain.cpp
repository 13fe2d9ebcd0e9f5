// Runs every benchmark, then prints how each engine-pair run compares with JUCE's
// reverb measured in the same run at the same rate (pair time / reference time).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            const auto counter = run.counters.find ("time_per_frame");
            if (run.run_type != Run::RT_Iteration || counter == run.counters.end())
                continue;
            const auto name = run.benchmark_name();
            const double seconds = counter->second.value;
            if (name.rfind ("juceReverbFrames/rate:", 0) == 0)
                references[name.substr (std::string ("juceReverbFrames/rate:").size())] = seconds;
            else if (name.rfind ("pairFrames/", 0) == 0)
                pairRuns.push_back ({ name, seconds });
        }
    }

    void printRatios() const
    {
        if (references.empty() || pairRuns.empty())
            return;
        std::printf ("\nEngine pair against JUCE's reverb (time per frame, pair / reference):\n");
        for (const auto& [name, seconds] : pairRuns)
        {
            // Names read "pairFrames/rate:44100/routing:1/extreme:0".
            const auto rateStart = name.find ("rate:") + 5;
            const auto rate = name.substr (rateStart, name.find ('/', rateStart) - rateStart);
            const auto reference = references.find (rate);
            if (reference != references.end())
                std::printf ("  %-44s %7.1f ns vs %6.1f ns  ratio %.2f\n", name.c_str(), seconds * 1e9,
                             reference->second * 1e9, seconds / reference->second);
        }
    }

private:
    std::map<std::string, double> references;
    std::vector<std::pair<std::string, double>> pairRuns;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
