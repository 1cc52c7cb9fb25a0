/*
 * Builds the spotting window's help text from fixed sections of paragraphs. Each section is an
 * array of Latin-1 strings, and a table pairs every HelpSection with its array. spottingHelpText
 * walks the requested sections in the order it is given, looks each one up in that table, and
 * appends every paragraph followed by CR LF CR LF. The overload that takes a connection type finds
 * the kind in the kinds' table and passes on that kind's list of sections, so which sections a
 * kind shows is decided there, not in this file.
 */
#include "spots/spotting_help.h"

#include "spots/spot_connection_kinds.h"

namespace spots {

namespace {

// The paragraphs of each section, in order.
const char* const IntroductionParagraphs[] = {
    "Use this form to configure your DX spotting options.  After you make your selections, a list or "
    "band map will display on the main form (as selected here) to keep you updated on the latest "
    "packet spots.",
    "The list will show the last 2-3 posts on the main form depending on your screen size.  The band "
    "map will display the prefixes posted for your current band.  To see the whole call and "
    "frequency, move your mouse over the prefix and observe either the tool tip or the Possible "
    "Duplicates box.",
    "The program keeps the last 50 DX posts regardless of band in memory. Your band map will cycle "
    "through these posts as they are received.  Posts received within the last 10 minutes will be "
    "yellow; posts 10-30 minutes old will be white and posts 30-60 minutes old will be gray.",
    "If you are using the program's rig control features, you can right click any spot displayed on "
    "the main form's band map or HF spectrum map to tune your rig to the spot frequency. Right "
    "clicking will not change frequency when displaying the DX spots in list mode.",
};

// A single paragraph: reaching a cluster over a telnet connection, then typing the call at its
// prompt.
const char* const TelnetParagraphs[] = {
    "If you have an Internet connection (either telephone line or high speed), the Telnet option is "
    "very easy to implement.  Just connect to the Internet by your regular ISP and click Open on this "
    "form.  Type your call sign when prompted and press enter.",
};

// The second paragraph covers the DX Only check box, which the window labels List DX Only; it
// filters packets and drops duplicate posts.
const char* const TncParagraphs[] = {
    "To use a Packet TNC, you will have to check your modem documentation for the proper serial port "
    "settings.  Use either Crtl C or the Esc key to send the Hex character to put your TNC in command "
    "mode (you do not have to press enter to send the Hex character).  Otherwise, just type and press "
    "enter to send text.",
    "One nice feature with the packet option is that you don't actually have to connect to another "
    "packet station.  Just click the DX Only check box so that only packets identified as DX will be "
    "displayed.  As long as DX posts are being transmitted the software will check recent posts to "
    "eliminate duplicate posts.  Even if you are connected, it is a good idea to check this box to "
    "eliminate miscellaneous comments, etc.",
};

// Each string here is a paragraph of its own, so each step and the connect example end with a
// blank line in the built text.
const char* const AgwParagraphs[] = {
    "This program will also interface with the AGW Packet Engine.  The AGW Packet engine will "
    "interface with your existing sound card (or TNC including Baypac) to send and receive Packet.  "
    "To use the AGW Packet Engine:",
    "- Download the AGW Packet Engine software from its author's website (search the web for "
    "\"AGW Packet Engine\").",
    "The file to download is AGWPE.zip.  Instructions for use are on this website as well.",
    "- Run the Packet Engine software and configure it as described on the AGW Packet Engine website "
    "for your sound card or TNC.",
    "- Click Open from this program.",
    "To send a connect request using the AGW packet engine, type in the format of",
    ":C Ostrel     or to disconnect :D",
    "and press enter (you can also use the Esc key to add a colon).",
};

// Shown to explain how the window and the main form's list lead back to each other, and how None
// restores the main form.
const char* const OpenAndDoneParagraphs[] = {
    "When you have configured your DX spotting options, click Open to initiate the communication.  "
    "Then click Done to return to the main form.",
    "If the list is being displayed on the main form, you can click on it to quickly return to this "
    "form.  To return the main form to the original display, select None from the spotting options.",
};

const char* const HardwareParagraphs[] = {
    "This code was developed and tested with a Kantronics KPC3+ TNC.  I look forward to hearing about "
    "your experiences with different hardware.",
};

// One table entry: a section and a span over its paragraph array. The span's size comes from the
// array itself, so a paragraph added to an array needs no count changed anywhere.
struct Section {
    HelpSection section;
    std::span<const char* const> paragraphs;
};

// This order does not decide the text's order; the caller's list does. A section that is missing
// from this table adds nothing to the text.
const Section Sections[] = {
    {HelpSection::Introduction, IntroductionParagraphs},
    {HelpSection::Telnet, TelnetParagraphs},
    {HelpSection::Tnc, TncParagraphs},
    {HelpSection::Agw, AgwParagraphs},
    {HelpSection::OpenAndDone, OpenAndDoneParagraphs},
    {HelpSection::Hardware, HardwareParagraphs},
};

}  // namespace

QString spottingHelpText(std::span<const HelpSection> sections)
{
    QString text;
    // The whole table is scanned for each wanted section, so a section asked for twice appears
    // twice, and an empty list gives an empty string.
    for (HelpSection wanted : sections)
        for (const Section& section : Sections)
            if (section.section == wanted)
                for (const char* paragraph : section.paragraphs)
                    text += QString::fromLatin1(paragraph) + QStringLiteral("\r\n\r\n");
    return text;
}

QString spottingHelpText(const QString& connectionType)
{
    // findSpotKind gives null for a name the kinds' table lacks; then no section is looked up at
    // all.
    const SpotKind* kind = findSpotKind(connectionType);
    return kind ? spottingHelpText(kind->helpSections) : QString();
}

}  // namespace spots
