// Draws the panel's images and writes them into a folder (resources/images/ in the
// source tree, where they are committed and from where the build embeds them).
//
// Usage: lorvaneq_make_panel_images <output folder> [--fonts <folder>] [--composites <folder>]
//
// --fonts names the folder holding the DejaVu font files (Debian's fonts-dejavu-core,
// by default /usr/share/fonts/truetype/dejavu). --composites also writes the panel with
// its controls at their minimum, middle and maximum, the hit pad's three states and
// the About screen over the panel, to look at the artwork as a user would.

#include "panel/PanelArt.h"

#include <cstdio>

namespace
{
using namespace panelart;

// Writes into a temporary file beside the target and replaces the target only after the PNG is
// encoded and flushed. Any earlier failure returns false and leaves the target as it was.
bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // The target is replaced only here, after the stream above has been closed.
    return temporary.overwriteTargetFileWithTemporary();
}

// Raw RGB, three bytes a pixel, rows from the top, no header.
bool writeRawRgb (const juce::Image& image, const juce::File& file)
{
    // The bytes are gathered in memory first, width × height × 3 of them, and then written through
    // a temporary file as `writePng` does.
    juce::MemoryOutputStream bytes;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = image.getPixelAt (x, y);
            // Each channel is 0..255 and is written as a single byte.
            bytes.writeByte ((char) colour.getRed());
            bytes.writeByte ((char) colour.getGreen());
            bytes.writeByte ((char) colour.getBlue());
        }
    }

    juce::TemporaryFile temporary (file);
    return temporary.getFile().replaceWithData (bytes.getData(), bytes.getDataSize())
        && temporary.overwriteTargetFileWithTemporary();
}

// Returns the argument after `option`. The fallback is used when the option is absent or is the
// last argument, as in a trailing "--fonts".
juce::String argumentAfter (const juce::StringArray& args, const juce::String& option, const juce::String& fallback)
{
    const auto index = args.indexOf (option);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : fallback;
}
}

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // The output folder must come first, so an option in first place is rejected with the usage
    // line.
    if (args.isEmpty() || args[0].startsWith ("--"))
    {
        std::fprintf (stderr, "usage: %s <output folder> [--fonts <folder>] [--composites <folder>]\n", argv[0]);
        return 2;
    }

    // Relative paths are resolved against the working directory.
    const juce::File outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    const juce::File fontFolder = juce::File::getCurrentWorkingDirectory().getChildFile (
        argumentAfter (args, "--fonts", "/usr/share/fonts/truetype/dejavu"));
    const auto compositeArgument = argumentAfter (args, "--composites", {});

    // The fonts are loaded before any image is drawn; without them the tool stops with status 1.
    if (! loadTypefaces (fontFolder))
    {
        std::fprintf (stderr, "cannot load the DejaVu fonts from %s (Debian package fonts-dejavu-core)\n",
                      fontFolder.getFullPathName().toRawUTF8());
        return 1;
    }

    // `createDirectory` also succeeds when the folder already exists.
    if (! outputFolder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", outputFolder.getFullPathName().toRawUTF8());
        return 1;
    }

    // The background is drawn first because the strips after it are drawn over it.
    PanelImages images;
    images.background = drawBackground();
    images.knobSmall = drawKnobStrip (false);
    images.knobLarge = drawKnobStrip (true);
    images.hit = drawHitStrip (images.background);
    images.leds = drawLedStrip (images.background);
    images.routing = drawRoutingStrip (images.background);
    images.previous = drawButtonStrip (images.background, previousArea, "<");
    images.next = drawButtonStrip (images.background, nextArea, ">");
    images.write = drawButtonStrip (images.background, writeArea, "WRITE");
    images.file = drawButtonStrip (images.background, fileArea, "FILE");
    images.about = drawAboutPicture();

    // The preview is the whole panel at its default values.
    const auto preview = drawComposite (images, defaultValues(), 0, "This is Lorvane-Q");

    // The images are written in this order, and the first failure stops the run with status 1,
    // leaving earlier files already written.
    const std::pair<const char*, juce::Image> pngs[] = {
        { "background.png", images.background },
        { "knob_small.png", images.knobSmall },
        { "knob_large.png", images.knobLarge },
        { "hit.png", images.hit },
        { "leds.png", images.leds },
        { "routing.png", images.routing },
        { "prev.png", images.previous },
        { "next.png", images.next },
        { "write.png", images.write },
        { "file.png", images.file },
        { "LorvaneQ_About.png", images.about },
        { "preview.png", preview },
        { "QZR_Icon.png", drawIcon() },
    };

    for (const auto& [name, image] : pngs)
    {
        if (! writePng (image, outputFolder.getChildFile (name)))
        {
            std::fprintf (stderr, "cannot write %s\n", name);
            return 1;
        }
    }

    // The title picture is also written as raw RGB with no header.
    if (! writeRawRgb (drawTitlePicture(), outputFolder.getChildFile ("title_picture.rgb")))
    {
        std::fprintf (stderr, "cannot write title_picture.rgb\n");
        return 1;
    }

    // Composites are drawn only when "--composites" is followed by a folder. Their write results
    // do not change the exit status.
    if (compositeArgument.isNotEmpty())
    {
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (compositeArgument);
        folder.createDirectory();

        // Twenty control values; value-initialisation leaves `minimum` all zero.
        std::array<double, 20> minimum {}, middle {}, maximum {};
        middle.fill (0.5);
        maximum.fill (1.0);
        auto stepped = defaultValues();
        // Control i gets i / 19, so across twenty controls the values step evenly from 0 to 1.
        for (size_t i = 0; i < stepped.size(); ++i)
            stepped[i] = (double) i / 19.0;

        // Each composite is drawn at one of the value sets above with its own program name.
        const std::pair<const char*, juce::Image> composites[] = {
            { "panel_minimum.png", drawComposite (images, minimum, 0, "Init Program 12") },
            { "panel_middle.png", drawComposite (images, middle, 1, "Big Wet Drum Room", false, { 0.55f, 0.7f, 0.95f }) },
            { "panel_maximum.png", drawComposite (images, maximum, 2, "A very long program name that will not fit") },
            { "panel_stepped.png", drawComposite (images, stepped, 0, "Stepped") },
            { "panel_about.png", drawComposite (images, defaultValues(), 0, "This is Lorvane-Q", true) },
            { "title_picture.png", drawTitlePicture() },
        };

        for (const auto& [name, image] : composites)
            writePng (image, folder.getChildFile (name));
    }

    return 0;
}
