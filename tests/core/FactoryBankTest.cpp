/*
 * Checks the factory bank embedded as bytes against the bank that makeFactoryBank builds from its
 * table, then checks every record. Each record needs its magic, its version, its names, its
 * category, parameter ids in table order with values in range, and an untouched tail of entries
 * and reserved bytes. Named programs are spot-checked, and each slot from numFactoryPrograms on
 * must equal makeInitRecord for that slot.
 */
#include "FactoryBank.h"
#include "FactoryBankData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace lorvaneq;

namespace
{
    // The embedded bytes carry no alignment of their own: copy them into a bank.
    const ProgramBank& factoryImage()
    {
        // The copy is made once, on first use, and is kept on the heap because a bank is 857088
        // bytes. If the embedded size differs, the bank stays as constructed and the size
        // assertion below reports the mismatch.
        static const auto image = []
        {
            auto bank = std::make_unique<ProgramBank>();
            if (FactoryBankData::LorvaneQ_DefaultBank_QZRBankSize == sizeof (ProgramBank))
                std::memcpy (static_cast<void*> (bank.get()), FactoryBankData::LorvaneQ_DefaultBank_QZRBank, sizeof (ProgramBank));
            return bank;
        }();
        return *image;
    }
}

TEST (FactoryBank, EmbeddedImageIsTheProgramTable)
{
    ASSERT_EQ (FactoryBankData::LorvaneQ_DefaultBank_QZRBankSize, 857088);

    auto fromTable = std::make_unique<ProgramBank>();
    makeFactoryBank (*fromTable);
    // A byte-for-byte comparison, so any difference in padding, unused entries or reserved bytes
    // counts too.
    EXPECT_EQ (std::memcmp (&factoryImage(), fromTable.get(), sizeof (ProgramBank)), 0);
}

TEST (FactoryBank, EveryRecordIsWellFormed)
{
    const auto& bank = factoryImage();

    for (int n = 0; n < ProgramBank::numPrograms; ++n)
    {
        const auto& record = bank.records[n];
        SCOPED_TRACE ("record " + std::to_string (n));
        EXPECT_TRUE (hasMagic (record));
        EXPECT_EQ (record.version, 0x00010000);
        EXPECT_EQ (readText (record.secondName), readText (record.name));
        EXPECT_EQ (readText (record.category), "Fx|Reverb|Stereo");

        for (int i = 0; i < numParameters; ++i)
        {
            const auto& entry = record.entries[i];
            const auto maxValue = parameterDefinitions[i].maxValue;
            EXPECT_EQ (readText (entry.id), parameterDefinitions[i].id);
            EXPECT_GE (entry.value, 0);
            EXPECT_LE (entry.value, maxValue);
            // Storing the knob position again must give back the same integer value.
            if (n < numFactoryPrograms)
            {
                // The conversion truncates. With maxValue 127 and value 100, normalisedValue must
                // be at least 100/127, so that 127 × it truncates back to 100 and not to 99.
                EXPECT_EQ (static_cast<int> (static_cast<float> (maxValue) * entry.normalisedValue), entry.value);
            }
        }

        // Entry 19 is Routing; 1 is its middle step.
        EXPECT_EQ (record.entries[19].value, 1) << "every factory program runs both engines in parallel";

        // A newly constructed bank supplies the expected contents of entries numParameters to 255
        // and of the reserved bytes, which no record may use.
        auto expectedTail = std::make_unique<ProgramBank>();
        EXPECT_EQ (std::memcmp (record.entries + numParameters, expectedTail->records[0].entries + numParameters,
                                sizeof (ProgramEntry) * (256 - numParameters)), 0);
        EXPECT_EQ (std::memcmp (record.reserved, expectedTail->records[0].reserved, sizeof (record.reserved)), 0);
    }
}

TEST (FactoryBank, NamedProgramsAndFreshSlots)
{
    const auto& bank = factoryImage();

    EXPECT_EQ (readText (bank.records[0].name), "This is Lorvane-Q");
    EXPECT_EQ (readText (bank.records[11].name), "Warning: FEEDBACK!");
    EXPECT_EQ (readText (bank.records[15].name), "Stereo Type4");
    EXPECT_EQ (bank.records[9].entries[0].value, 127);   // "Boingy Springs" Spr_LoP
    EXPECT_EQ (bank.records[11].entries[7].value, 5);    // "Warning: FEEDBACK!" Spr_StW
    EXPECT_EQ (bank.records[7].entries[13].value, 127);  // "Gated Delay" Dig_PDl
    // Routing's value 1 out of a maximum of 2 is stored as the knob position 0.5.
    EXPECT_EQ (bank.records[3].entries[19].normalisedValue, 0.5f);

    // Program 0 holds the table defaults.
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (bank.records[0].entries[i].value, parameterDefinitions[i].defaultValue);

    // Slots past the factory programs are fresh init records, named after their slot number as the
    // check of slot 16 shows.
    for (int n = numFactoryPrograms; n < ProgramBank::numPrograms; ++n)
    {
        const auto fresh = makeInitRecord (n, factoryProgramVersion);
        EXPECT_EQ (std::memcmp (&bank.records[n], &fresh, sizeof (fresh)), 0) << "record " << n;
    }
    EXPECT_EQ (readText (bank.records[16].name), "Init Program 16");
}
