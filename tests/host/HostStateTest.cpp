// The state as hosts keep it, through each format's own framing: saved, restored into a
// fresh instance and saved again it comes back byte for byte; and whatever else a host
// hands back (nothing, a megabyte of noise, a real state cut short) leaves the instance
// either exactly as it was or, when the whole document arrived, exactly as saved:
// never half of one and half of the other.

#include "HostSupport.h"

#include <string>
#include <vector>

namespace
{
    juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        return state;
    }

    // A block, played so that parameter values set by the host have reached the plug-in.
    void playABlock (juce::AudioPluginInstance& instance)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        instance.processBlock (buffer, midi);
    }

    // Moves an instance away from its defaults: a program, and every parameter on an
    // integer step of its range (which is what the state keeps).
    void giveItAState (juce::AudioPluginInstance& instance, int program, int step)
    {
        if (instance.getNumPrograms() > program)
            instance.setCurrentProgram (program);
        playABlock (instance);
        const auto& parameters = instance.getParameters();
        for (int i = 0; i < 20; ++i)
        {
            const int maximum = i == 19 ? 2 : 127;
            parameters[i]->setValue ((float) ((step + 7 * i) % (maximum + 1)) / (float) maximum);
        }
        playABlock (instance);
    }

    // The plug-in's own state inside a host's saved state (what the plug-in wrote), and
    // a host's saved state around any bytes as the plug-in's own: how a host would hand
    // those bytes to the plug-in. VST3 keeps the component's state as base64 in an XML
    // document; VST2 keeps the plug-in's chunk behind a bank-chunk header.
    struct Framing
    {
        virtual ~Framing() = default;
        virtual juce::MemoryBlock inner (const juce::MemoryBlock& hostState) const = 0;
        virtual juce::MemoryBlock wrap (const juce::MemoryBlock& hostState, const void* bytes, size_t size) const = 0;
    };

    struct Vst3Framing : Framing
    {
        juce::MemoryBlock inner (const juce::MemoryBlock& hostState) const override
        {
            juce::MemoryBlock component;
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
                if (auto* child = xml->getChildByName ("IComponent"))
                    component.fromBase64Encoding (child->getAllSubText());
            return component;
        }

        juce::MemoryBlock wrap (const juce::MemoryBlock& hostState, const void* bytes, size_t size) const override
        {
            auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
            juce::MemoryBlock result;
            if (xml == nullptr)
                return result;
            if (auto* child = xml->getChildByName ("IComponent"))
            {
                child->deleteAllChildElements();
                child->addTextElement (juce::MemoryBlock (bytes, size).toBase64Encoding());
            }
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
            return result;
        }
    };

    struct Vst2Framing : Framing
    {
        // "CcnK", byte size, "FBCh", version, plug-in id, plug-in version, programs,
        // 128 reserved bytes, chunk size: the chunk follows. Big-endian numbers.
        static constexpr size_t headerSize = 160;

        juce::MemoryBlock inner (const juce::MemoryBlock& hostState) const override
        {
            if (hostState.getSize() < headerSize)
                return {};
            return juce::MemoryBlock (static_cast<const char*> (hostState.getData()) + headerSize,
                                      hostState.getSize() - headerSize);
        }

        juce::MemoryBlock wrap (const juce::MemoryBlock& hostState, const void* bytes, size_t size) const override
        {
            juce::MemoryBlock result (hostState.getData(), juce::jmin (headerSize, hostState.getSize()));
            if (result.getSize() < headerSize)
                return result;
            auto* header = static_cast<char*> (result.getData());
            const auto writeBigEndian = [header] (size_t offset, juce::uint32 value)
            {
                for (int b = 0; b < 4; ++b)
                    header[offset + (size_t) b] = (char) ((value >> (24 - 8 * b)) & 0xff);
            };
            writeBigEndian (4, (juce::uint32) (headerSize + size - 8));
            writeBigEndian (156, (juce::uint32) size);
            result.append (bytes, size);
            return result;
        }
    };
}

class HostedStateTest : public ::testing::TestWithParam<ModuleCase>
{
protected:
    void SetUp() override
    {
        module = std::make_unique<HostedModule> (GetParam());
        ASSERT_TRUE (module->wasFound());
        instance = module->createInstance();
        ASSERT_NE (instance, nullptr);
        prepareHosted (*instance, 44100.0, 64);
        if (isVst3 (GetParam()))
            framing = std::make_unique<Vst3Framing>();
        else
            framing = std::make_unique<Vst2Framing>();
    }

    std::unique_ptr<HostedModule> module;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<Framing> framing;
};

TEST_P (HostedStateTest, SavedRestoredIntoAFreshInstanceAndSavedAgainIsTheSameBytes)
{
    giveItAState (*instance, 5, 3);
    const auto saved = stateOf (*instance);
    ASSERT_GT (framing->inner (saved).getSize(), 8u);

    auto fresh = module->createInstance();
    ASSERT_NE (fresh, nullptr);
    prepareHosted (*fresh, 44100.0, 64);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    playABlock (*fresh);

    const auto savedAgain = stateOf (*fresh);
    EXPECT_EQ (savedAgain, saved) << "saved:\n" << framing->inner (saved).toString()
                                  << "\nsaved again:\n" << framing->inner (savedAgain).toString();

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (fresh->getParameters()[i]->getValue(), instance->getParameters()[i]->getValue()) << "parameter " << i;
}

TEST_P (HostedStateTest, NothingNoiseAndCutStatesLeaveTheStateWholeOneOrTheOther)
{
    // Y: a state saved from another setting; X: the state the instance is in.
    giveItAState (*instance, 9, 11);
    const auto otherState = stateOf (*instance);
    const auto otherInner = framing->inner (otherState);
    ASSERT_GT (otherInner.getSize(), 8u);

    giveItAState (*instance, 2, 40);
    const auto ownState = stateOf (*instance);
    ASSERT_NE (ownState, otherState);

    const auto expectOwnOrOther = [&] (const juce::MemoryBlock& given, bool mayBeOther, const std::string& what)
    {
        instance->setStateInformation (given.getData(), (int) given.getSize());
        playABlock (*instance);
        const auto now = stateOf (*instance);
        if (now == ownState)
            return;
        if (mayBeOther && now == otherState)
        {
            instance->setStateInformation (ownState.getData(), (int) ownState.getSize());
            playABlock (*instance);
            ASSERT_EQ (stateOf (*instance), ownState);
            return;
        }
        ADD_FAILURE() << what << " left a state that is neither the one it had nor the one cut:\n"
                      << framing->inner (now).toString();
    };

    // Nothing at all, through the framing and bare.
    expectOwnOrOther (framing->wrap (ownState, nullptr, 0), false, "an empty state");
    expectOwnOrOther (juce::MemoryBlock(), false, "an empty host state");

    // A megabyte of noise, through the framing and bare.
    juce::MemoryBlock noise (1024 * 1024);
    juce::Random random (17);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    expectOwnOrOther (framing->wrap (ownState, noise.getData(), noise.getSize()), false, "a megabyte of noise");
    expectOwnOrOther (noise, false, "a megabyte of noise as the host state");

    // The other state cut short at every length near both ends and at a stride between.
    const auto size = otherInner.getSize();
    for (size_t length = 0; length < size; length += (length < 64 || length + 64 > size) ? 1 : 13)
        expectOwnOrOther (framing->wrap (ownState, otherInner.getData(), length), true,
                          "the state cut to " + std::to_string (length) + " of " + std::to_string (size) + " bytes");

    // The whole of it is taken.
    instance->setStateInformation (otherState.getData(), (int) otherState.getSize());
    playABlock (*instance);
    EXPECT_EQ (stateOf (*instance), otherState);
}

INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedStateTest, ::testing::Values (vst3Module, vst2Module));
