#include "XmlFiles.h"

#include "platform/DataFolder.h"

#include <cstring>
#include <optional>

namespace lorvaneq
{

namespace
{
    // The file's bytes as text, or nothing when it is larger than maxXmlFileBytes or
    // cannot be read.
    std::optional<juce::String> readBoundedText (const juce::File& file)
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return std::nullopt;

        juce::MemoryBlock bytes;
        const auto numRead = in.readIntoMemoryBlock (bytes, (ssize_t) maxXmlFileBytes + 1);
        if ((juce::int64) numRead > maxXmlFileBytes)
            return std::nullopt;

        // Zeros after the end stop the UTF-8 decoder inside the block should the file
        // end in the middle of a multi-byte sequence.
        const auto size = (int) bytes.getSize();
        bytes.ensureSize (bytes.getSize() + 4, true);
        return juce::String::createStringFromData (bytes.getData(), size);
    }

    using Cursor = juce::String::CharPointerType;

    bool startsWith (Cursor p, const char* prefix)
    {
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), (int) strlen (prefix)) == 0;
    }

    // Moves p past the next occurrence of terminator, or to the end of the text.
    Cursor skipPast (Cursor p, const char* terminator)
    {
        const auto found = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII (terminator));
        if (found.isEmpty())
            return found;
        return found + (int) strlen (terminator);
    }

    // Moves p (just after a tag's '<') past the tag's '>', skipping quoted attribute
    // values; tells whether the tag closes itself ("/>").
    Cursor skipTag (Cursor p, bool& closesItself)
    {
        closesItself = false;

        while (! p.isEmpty() && *p != '>')
        {
            const auto c = *p;

            if (c == '"' || c == '\'')
            {
                ++p;
                while (! p.isEmpty() && *p != c)
                    ++p;
                if (! p.isEmpty())
                    ++p;
                closesItself = false;
                continue;
            }

            closesItself = (c == '/');
            ++p;
        }

        if (! p.isEmpty())
            ++p;
        return p;
    }

    // Whether the elements of a well-formed text nest at most maxDepth deep.
    bool nestingWithin (const juce::String& text, int maxDepth)
    {
        int depth = 0;
        auto p = text.getCharPointer();

        while (! p.isEmpty())
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (startsWith (p, "<!--"))
                p = skipPast (p + 4, "-->");
            else if (startsWith (p, "<![CDATA["))
                p = skipPast (p + 9, "]]>");
            else if (startsWith (p, "<?"))
                p = skipPast (p + 2, "?>");
            else if (startsWith (p, "<!"))
                p = skipPast (p + 2, ">");
            else if (startsWith (p, "</"))
            {
                depth = juce::jmax (0, depth - 1);
                p = skipPast (p + 2, ">");
            }
            else
            {
                bool closesItself = false;
                p = skipTag (p + 1, closesItself);

                if (! closesItself && ++depth > maxDepth)
                    return false;
            }
        }

        return true;
    }

    // What the parser can do whatever its reading of the text. After an error inside a
    // tag it reads the rest of the tag as content, so quotes and comments may hide nothing
    // here: the raw characters are checked. The parser opens an element only at a '<'
    // followed by neither '/', '!' nor '?', so their number bounds how deep it can recurse;
    // and a processing instruction met after the document element has begun is where it
    // can loop.
    bool rawMarkupWithin (const juce::String& text, int maxOpenings)
    {
        int openings = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            if (*p != '<')
                continue;

            const auto next = p[1];

            if (next == '?')
            {
                if (openings > 0)
                    return false;
            }
            else if (next != '/' && next != '!' && ++openings > maxOpenings)
            {
                return false;
            }
        }

        return true;
    }
}

bool xmlSafeToParse (const juce::String& text, int maxDepth)
{
    return ! text.containsIgnoreCase ("<!DOCTYPE")
        && ! text.containsIgnoreCase ("<!ENTITY")
        && rawMarkupWithin (text, maxXmlElements)
        && nestingWithin (text, maxDepth);
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::String& path)
{
    const auto file = fileAtFullPath (path);
    if (! file.existsAsFile())
        return nullptr;

    const auto text = readBoundedText (file);
    return text ? parseXmlText (*text) : nullptr;
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    if (text.isEmpty() || ! xmlSafeToParse (text))
        return nullptr;

    // Parsed from text, the document has no input source: nothing else is opened.
    return juce::XmlDocument (text).getDocumentElement();
}

bool writeXmlFile (const juce::XmlElement& xml, const juce::String& path)
{
    const auto file = fileAtFullPath (path);
    if (file == juce::File())
        return false;

    (void) file.create();   // makes the missing folders and an empty file

    return file.existsAsFile() && xml.writeTo (file);
}

} // namespace lorvaneq
