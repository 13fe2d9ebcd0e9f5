// The processor's lifecycle (construction, destruction, prepare and release), its
// capability answers and the audio block.

#include "Processor.h"

#include "SoftClip.h"
#include "platform/DataFolder.h"

namespace lorvaneq
{

namespace
{
    constexpr float baseInternalRate = 44100.0f;
    constexpr float familyInternalRate = 48000.0f;

    // The engines run at 48,000 Hz for host rates of 48,000 times one, two, four or
    // eight, and at 44,100 Hz for every other host rate.
    float internalRateFor (double hostRate) noexcept
    {
        return (hostRate == 48000.0 || hostRate == 96000.0 || hostRate == 192000.0 || hostRate == 384000.0)
                   ? familyInternalRate
                   : baseInternalRate;
    }

    // int(float(hostRate) / internalRate) - 1: host samples each computed frame is held
    // beyond its own. Rates that give no whole ratio (0, negative, NaN) compute every
    // sample; absurdly high ones are capped so the hold counter cannot overflow.
    std::int32_t holdCountFor (double hostRate, float internalRate) noexcept
    {
        const float ratio = (float) hostRate / internalRate;
        constexpr float largestRatio = 1073741824.0f;

        if (! (ratio >= 0.0f))
            return -1;
        if (ratio >= largestRatio)
            return (std::int32_t) largestRatio - 1;

        return (std::int32_t) ratio - 1;
    }
}

//==============================================================================
LorvaneqAudioProcessor::LorvaneqAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("LorvaneQ IN", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("LorvaneQ OUT", juce::AudioChannelSet::stereo(), true))
{
    // The member initialisers leave every member at its starting value, with the
    // engines busy until they exist.
    dataFolder = resolveDataFolder();

    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = new WejParameter (*this, parameterDefinitions[i]);
        parameters[i] = parameter;
        addParameter (parameter);   // the base owns it from here and gives it index i
        midiMap[(size_t) i].store (defaultMidiMapEntry (parameterDefinitions[i]));
    }

    enginesBusy = true;
    outputGain = 1.0f;

    // The daily update check runs in parallel with the rest of construction. Without a
    // thread to spare it is skipped.
    if (isUpdateCheckDue())
        updateWorker.start ([this] { checkForUpdate(); });

    loadSettings();
    midiMapFilePath = dataFilePath (dataFolder, "MidiMap.xml");
    loadMidiMap (midiMapFilePath);   // a missing or broken file leaves the defaults

    // The bank: the bank file, or the factory bank when the file is missing or cannot be
    // loaded. A loaded bank selects program 0, which reaches only the parameters: the
    // engines do not exist yet.
    bankFilePath = dataFilePath (dataFolder, "LorvaneQ_DefaultBank.QZRBank");

    if (! loadBankFile (bankFilePath))
        restoreFactoryBank (false);

    internalSampleRate = baseInternalRate;
    createEngines (internalSampleRate);
    enginesBusy = false;

    // Program 0 is selected and applied (no state has been restored yet), which sets all
    // twenty parameters; the engines take them before any frame runs.
    currentProgram = -1;
    setCurrentProgram (0);
    applyPendingChanges();

    // No host listens to a processor under construction: the selections above tell nobody.
    programChangeNotice.cancel();
}

LorvaneqAudioProcessor::~LorvaneqAudioProcessor()
{
    // A program change notice not yet delivered is dropped; none may reach the host once
    // the processor has started to go.
    programChangeNotice.cancel();

    // A check still waiting on the server gives up at once; none may write into this
    // object, or run at all, once it is gone.
    updateWorker.stop();

    saveSettings();
    (void) saveMidiMap (midiMapFilePath);

    const juce::ScopedLock lock (getCallbackLock());
    enginesBusy = true;
    destroyEngines();
    // The base deletes the parameters after this.
}

//==============================================================================
const juce::String LorvaneqAudioProcessor::getName() const   { return "Lorvane-Q"; }
double LorvaneqAudioProcessor::getTailLengthSeconds() const  { return 0.0; }
bool LorvaneqAudioProcessor::acceptsMidi() const             { return true; }
bool LorvaneqAudioProcessor::producesMidi() const            { return true; }
bool LorvaneqAudioProcessor::isMidiEffect() const            { return false; }
bool LorvaneqAudioProcessor::hasEditor() const               { return true; }

bool LorvaneqAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() && layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void LorvaneqAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const juce::ScopedLock lock (getCallbackLock());

    const float newRate = internalRateFor (sampleRate);
    holdCount = holdCountFor (sampleRate, newRate);

    if (newRate == internalSampleRate)
    {
        enginesBusy = false;
        return;
    }

    holdCounter = 0;
    internalSampleRate = newRate;
    enginesBusy = true;
    destroyEngines();
    createEngines (internalSampleRate);
    enginesBusy = false;

    // The new engines start from their own defaults: give them every parameter again.
    sendAllParameterValues();
    applyPendingChanges();
}

void LorvaneqAudioProcessor::releaseResources()
{
    const juce::ScopedLock lock (getCallbackLock());

    if (engine != nullptr)
    {
        enginesBusy = true;
        engine->reset();
        enginesBusy = false;
    }
}

void LorvaneqAudioProcessor::createEngines (float sampleRate)
{
    engine = std::make_unique<lorvaneq::ReverbEngine> (sampleRate);
}

void LorvaneqAudioProcessor::destroyEngines()
{
    engine.reset();
}

//==============================================================================
void LorvaneqAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    for (int channel = getTotalNumInputChannels(); channel < juce::jmin (getTotalNumOutputChannels(), numChannels); ++channel)
        buffer.clear (channel, 0, numSamples);

    handleIncomingMidi (midiMessages);
    midiMessages.clear();   // no incoming event passes through
    outgoingMidi.drainInto (midiMessages);

    applyPendingChanges();

    // The supported layouts always give two channels; a host that breaks its own layout
    // gets its buffer back untouched rather than a read past its channels.
    if (numChannels >= 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);

        // The hold state lives in locals for the loop, so that the compiler keeps it in
        // registers across the frames rather than reloading it around every engine call.
        auto counter = holdCounter;
        auto heldL = heldLeft;
        auto heldR = heldRight;
        const auto count = holdCount;

        for (int i = 0; i < numSamples; ++i)
        {
            if (counter == 0)
            {
                heldL = left[i];
                heldR = right[i];
                processStereoFrame (heldL, heldR);
            }

            if (++counter > count)
                counter = 0;

            left[i] = heldL;
            right[i] = heldR;
        }

        holdCounter = counter;
        heldLeft = heldL;
        heldRight = heldR;
    }

    publishMeterLevels();

    // Program values that wait for an audio block (the VST3 client reports what reaches it
    // here after this block).
    programChangeNotice.deliverOnAudioThread();
}

void LorvaneqAudioProcessor::processStereoFrame (float& left, float& right) noexcept
{
    if (enginesBusy.load() || engine == nullptr)
    {
        left = 0.0f;
        right = 0.0f;
        return;
    }

    engine->processFrame (left, right);
    left = left * outputGain;
    right = outputGain * right;
    left = lorvaneq::softClip (left);
    right = lorvaneq::softClip (right);
}

void LorvaneqAudioProcessor::requestSpringKick (float velocity) noexcept
{
    pendingKickVelocity.store (velocity);
}

void LorvaneqAudioProcessor::applyPendingChanges() noexcept
{
    if (enginesBusy.load() || engine == nullptr)
        return;   // the values stay pending until the engines are back

    const auto mask = pendingParameterMask.exchange (0, std::memory_order_acquire);

    for (int i = 0; i < numParameters; ++i)
        if ((mask & (1u << i)) != 0)
            engine->setParameter (i, pendingParameterValues[(size_t) i].load (std::memory_order_relaxed));

    const float kickVelocity = pendingKickVelocity.exchange (0.0f);
    if (kickVelocity > 0.0f)
        engine->kickSpring (juce::jmin (kickVelocity, 1.0f));
}

LorvaneqAudioProcessor::MeterLevels LorvaneqAudioProcessor::getMeterLevels() const noexcept
{
    if (enginesBusy.load())
        return {};

    return { springMeterLevel.load (std::memory_order_relaxed),
             digitalMeterLevel.load (std::memory_order_relaxed),
             inputMeterLevel.load (std::memory_order_relaxed) };
}

void LorvaneqAudioProcessor::publishMeterLevels() noexcept
{
    float spring = 0.0f, digital = 0.0f, input = 0.0f;

    if (! enginesBusy.load() && engine != nullptr)
        engine->getMeterLevels (spring, digital, input);

    springMeterLevel.store (spring, std::memory_order_relaxed);
    digitalMeterLevel.store (digital, std::memory_order_relaxed);
    inputMeterLevel.store (input, std::memory_order_relaxed);
}

} // namespace lorvaneq

//==============================================================================
// The one factory the plug-in clients call, once per instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new lorvaneq::LorvaneqAudioProcessor();
}
