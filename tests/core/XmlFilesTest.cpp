/*
 * Tests guarded XML reading and writing. xmlSafeToParse scans the raw text before any parser sees
 * it. It refuses nesting deeper than a given limit, more than maxXmlElements elements, doctype
 * declarations, and processing instructions once the document element has begun. parseXmlText must
 * return nullptr for any text the scan refuses, and readXmlFile refuses files larger than
 * maxXmlFileBytes. writeXmlFile refuses empty and relative paths, creates missing folders and
 * leaves no temporary file beside its target.
 */
#include "TestSupport.h"

#include "XmlFiles.h"

TEST (XmlFiles, NestingIsCountedAsTheParserWouldRecurse)
{
    // Depth counts the open elements around the deepest content. A self-closed element adds
    // nothing, so <a/> is 0 and <a></a> is 1. Each case must pass at its own depth and fail one
    // below it.
    const struct { const char* text; int depth; } cases[] = {
        { "<a/>", 0 },
        { "<a></a>", 1 },
        { "<a><b/><c/></a>", 1 },
        { "<a><b><c/></b></a>", 2 },
        { "<?xml version=\"1.0\"?><a><b></b></a>", 2 },
        { "<a x=\"/\"><b y='>'/></a>", 1 },                    // quoted values are not markup
        { "<a x=\"1\"/><b></b>", 1 },
        { "<a><!-- <b><c><d> --></a>", 1 },                    // nor are comments
        { "<a><![CDATA[</a></a></a>]]><b><c></c></b></a>", 3 }, // nor CDATA: its closers close nothing
        { "<a>text /> more<b>/></b></a>", 2 },                 // "/>" in text closes nothing
        { "<a><b x=\"/\" ></b></a>", 2 },
        { "<a></a></a></a><b><c></c></b>", 2 },                // surplus closers do not build credit
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (xmlSafeToParse (c.text, c.depth)) << c.text;
        // Depth 0 has no lower limit left to try.
        if (c.depth > 0)
        {
            EXPECT_FALSE (xmlSafeToParse (c.text, c.depth - 1)) << c.text;
        }
    }
}

TEST (XmlFiles, TextsThatWouldHangOrMisleadTheParserAreRefused)
{
    // Holds maxXmlElements <b/> children inside <a>, one element over the limit. Cutting the last
    // eight characters drops one <b/> and the closer; adding </a> back leaves exactly
    // maxXmlElements elements, which pass.
    const std::string manyElements = "<a>" + [] { std::string s; for (int i = 0; i < maxXmlElements; ++i) s += "<b/>"; return s; }() + "</a>";

    // Processing instructions are allowed only before the document element. One inside the element
    // is refused, whether it sits in content, a comment or an attribute value; so is any doctype.
    const struct { std::string text; bool safe; } cases[] = {
        { "<?xml version=\"1.0\"?><?other x?><!-- c --><a/>", true },   // instructions before the document element
        { "<a><?pi?></a>", false },                                     // the parser loops on one inside an element
        { "<a> <?pi?> text</a>", false },
        { "<a><b><?xml version=\"1.0\"?>x</b></a>", false },
        { "<a x y=\"<?pi?>text\"/>", false },                          // after the error at y, the parser reads on as content
        { "<a><!-- <?pi?> --></a>", false },                            // refused all the same
        { manyElements.substr (0, manyElements.size() - 8) + "</a>", true },
        { manyElements, false },                                        // however flat
        { "<!DOCTYPE a><a/>", false },
        { "<!doctype a [<!ENTITY e \"x\">]><a>&e;</a>", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (xmlSafeToParse (c.text), c.safe) << c.text;
        if (! c.safe)
        {
            // A refused text never reaches the parser, so the result is null however the parser
            // would have read it.
            EXPECT_EQ (parseXmlText (c.text), nullptr) << c.text;
        }
    }
}

TEST (XmlFiles, ReadsFilesUpToTheSizeLimit)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("limit.xml");

    const std::string opening = "<ROOT>", closing = "</ROOT>";
    // Space padding makes the file exactly maxXmlFileBytes long, the largest size accepted.
    std::string text = opening + std::string ((size_t) maxXmlFileBytes - opening.size() - closing.size(), ' ') + closing;
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    ASSERT_EQ (file.getSize(), maxXmlFileBytes);
    auto root = readXmlFile (file.getFullPathName());
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (root->hasTagName ("ROOT"));

    // One byte more crosses the limit even though the text is still well-formed XML.
    text.insert (0, " ");
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    EXPECT_EQ (readXmlFile (file.getFullPathName()), nullptr);
}

TEST (XmlFiles, WritesThroughMissingFoldersAndReplacesOldFiles)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("a/b/c.xml");

    juce::XmlElement first ("FIRST");
    EXPECT_TRUE (writeXmlFile (first, file.getFullPathName()));
    EXPECT_TRUE (file.loadFileAsString().contains ("<FIRST/>"));

    juce::XmlElement second ("SECOND");
    // The return value is not checked here; the contents and the folder listing show the
    // replacement took place.
    writeXmlFile (second, file.getFullPathName());
    EXPECT_TRUE (file.loadFileAsString().contains ("<SECOND/>"));
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left";

    // Empty and relative paths are refused, and nothing is written to the working directory.
    EXPECT_FALSE (writeXmlFile (first, ""));
    EXPECT_FALSE (writeXmlFile (first, "relative.xml"));
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("relative.xml").exists());
}
