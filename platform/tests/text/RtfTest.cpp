/*
 * Checks the RTF reader: read returns runs of text with their character format, plus the
 * document's code page. Each case is compared after both sides are rendered by describe, so a
 * failure shows readable text. The cases cover destinations that leave no text, font and colour
 * tables, escapes, fields, binary data, and broken or hostile input.
 */
#include <gtest/gtest.h>

#include "platform/text/Rtf.h"
#include "platform/text/Utf.h"

namespace zavro::text::rtf {
namespace {

// The default format that every plain run is expected to carry.
CharFormat plain() {
    return {};
}

// Starts from the default format and applies one change; the captureless lambdas in the cases
// convert to this function pointer.
CharFormat with(void (*change)(CharFormat&)) {
    CharFormat f;
    change(f);
    return f;
}

struct Case {
    const char* name;
    std::string_view source;
    std::vector<Run> runs;
};

// Prints each run's text and the format fields under test, one line per run; any other CharFormat
// fields are not compared.
std::string describe(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& run : runs) {
        out += "[" + toUtf8(run.text) + "]";
        out += run.format.bold ? " b" : "";
        out += run.format.italic ? " i" : "";
        out += run.format.underline ? " ul" : "";
        out += " fs" + std::to_string(run.format.halfPoints);
        out += " cf" + std::to_string(run.format.color);
        out += " f'" + toUtf8(run.format.face) + "'\n";
    }
    return out;
}

TEST(Rtf, DocumentsReadToRunsOfText) {
    const Case cases[] = {
        {"plain text and paragraphs",
         "{\\rtf1\\ansi Hello\\par World\\line !}",
         {{u"Hello\nWorld\n!", plain()}}},
        {"the space after a word belongs to it, others stay",
         "{\\rtf1 a\\tab  b}",
         {{u"a\t b", plain()}}},
        {"bold, italic and underline switch on and off",
         "{\\rtf1 x\\b bold\\b0  \\i it\\i0 \\ul u\\ulnone .}",
         {{u"x", plain()},
          {u"bold", with([](CharFormat& f) { f.bold = true; })},
          {u" ", plain()},
          {u"it", with([](CharFormat& f) { f.italic = true; })},
          {u"u", with([](CharFormat& f) { f.underline = true; })},
          {u".", plain()}}},
        {"groups keep their format to themselves",
         "{\\rtf1 a{\\b\\fs40 B}c}",
         {{u"a", plain()},
          {u"B", with([](CharFormat& f) {
               f.bold = true;
               f.halfPoints = 40;
           })},
          {u"c", plain()}}},
        {"escaped bytes decode through the default code page 1251",
         "{\\rtf1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
         {{u"\u041f\u0440\u0438\u0432\u0435\u0442", plain()}}},
        {"the document names its code page",
         "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}",
         {{u"caf\u00e9", plain()}}},
        {"unicode escapes skip one fallback character by default",
         "{\\rtf1 \\u1046?\\u-3913?x}",
         {{u"\u0416\uF0B7x", plain()}}},
        {"\\uc sets the fallback length, which also counts escaped bytes",
         "{\\rtf1\\uc2 \\u1046\\'c6\\'e6y{\\uc0 \\u1047 z}}",
         {{u"\u0416y\u0417z", plain()}}},
        {"tables and ignorable destinations leave no text",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator G;}"
         "{\\pict\\pngblip 89504e47}{\\*\\unknown secret}text}",
         {{u"text", plain()}}},
        {"colours come from the colour table, 0 being automatic",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
         "\\cf1 red\\cf2 navy\\cf0 auto\\cf9 none}",
         {{u"red", with([](CharFormat& f) { f.color = 0x0000FF; })},
          {u"navy", with([](CharFormat& f) { f.color = 0x800000; })},
          {u"autonone", plain()}}},
        {"faces come from the font table, names in the code page",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil \\'c0\\'e1;}}\\f0 a\\f1 b\\plain c}",
         {{u"a", with([](CharFormat& f) { f.face = u"Arial"; })},
          {u"b", with([](CharFormat& f) { f.face = u"\u0410\u0431"; })},
          {u"c", plain()}}},
        {"hidden text is not shown",
         "{\\rtf1 a\\v secret\\v0 b{\\v c}d\\v e\\plain f}",
         {{u"abdf", plain()}}},
        {"field instructions go, their results stay",
         "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
         {{u"link", plain()}}},
        {"control symbols",
         "{\\rtf1 a\\~b\\{c\\}d\\\\e\\-f\\_g\\emdash\\ldblquote}",
         {{u"a\u00A0b{c}d\\ef\u2011g\u2014\u201C", plain()}}},
        {"binary data is skipped by its length",
         "{\\rtf1 a{\\*\\blob\\bin4 }{\\}}b}",
         {{u"ab", plain()}}},
        {"line ends in the source are not text; an escaped one is a paragraph",
         "{\\rtf1 a\r\nb\\\nc}",
         {{u"ab\nc", plain()}}},
        {"the document ends with its group", "{\\rtf1 in}out{more}", {{u"in", plain()}}},
        {"cut-off documents give what was read",
         "{\\rtf1 {\\b half",
         {{u"half", with([](CharFormat& f) { f.bold = true; })}}},
        {"a broken escape is dropped", "{\\rtf1 a\\'zzb\\'4}", {{u"azzb4", plain()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(read(c.source).runs), describe(c.runs));
    }
}

TEST(Rtf, CodePageIsReported) {
    EXPECT_EQ(read("{\\rtf1\\ansi\\ansicpg1250 x}").codePage, 1250);
    EXPECT_EQ(read("{\\rtf1 x}").codePage, 1251);
}

// Hostile input: deep nesting, huge numbers and closing braces beyond the first group.
TEST(Rtf, HostileInputStaysBounded) {
    // 100000 nested groups around a bold x must be read without failing and without leaking bold
    // into y; braces after the document's closing one are ignored.
    const std::string deep =
        "{\\rtf1 " + std::string(100000, '{') + "\\b x" + std::string(100000, '}') + "y}}}}";
    const Document document = read(deep);
    ASSERT_EQ(document.runs.size(), 2u);
    EXPECT_EQ(document.runs[0].text, u"x");
    EXPECT_TRUE(document.runs[0].format.bold);
    EXPECT_EQ(document.runs[1].text, u"y");
    EXPECT_FALSE(document.runs[1].format.bold);
    // Numbers too large for any field and a negative \bin length still let the text end with c.
    const Document numbers = read("{\\rtf1\\fs99999999999999999999 a\\u99999999999 b\\bin-5 c}");
    EXPECT_EQ(numbers.runs.back().text.back(), u'c');
}

}  // namespace
}  // namespace zavro::text::rtf
