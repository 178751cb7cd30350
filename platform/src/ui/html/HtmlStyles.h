/*
 * Holds the default style sheet as one raw-string constant of CSS for litehtml to parse. It gives
 * HTML elements the display types, margins, weights and faces they have before any page style
 * applies. Body text is set to black on white, and a few extra rules style bordered tables and
 * make links blue and underlined.
 */
#pragma once

// The styles every document starts from: which elements are blocks, tables and list items, and
// the margins, faces and weights that HTML gives its elements before a page's own styles.
namespace zavro::ui::htmlview {

// Faces named here pass through faceOf in HtmlContainer.cpp, so monospace becomes Courier New and
// Tahoma is used as given. table[border] applies only to tables that carry a border attribute, and
// br as a block gives each line break a line of its own.
inline constexpr const char* kMasterStyles = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3,
h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article,
nav, aside, main, figure, figcaption { display: block; }
head, style, script, title, meta, link, base { display: none; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
img { display: inline-block; }
br { display: block; }
body { margin: 8px; color: black; background-color: white; font-family: Tahoma; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1.12em 0; }
h4, h5, h6, b, strong { font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; }
h6 { font-size: .75em; margin: 1.67em 0; }
blockquote { margin-left: 40px; margin-right: 40px; }
i, cite, em, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; margin: 1em 0; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
s, strike, del { text-decoration: line-through; }
u, ins { text-decoration: underline; }
ol, ul, dir, menu, dd { margin-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
center { text-align: center; }
hr { border: 1px inset; margin: .5em auto; }
a { color: #0000cc; text-decoration: underline; }
table[border] { border: 1px solid gray; }
table[border] td, table[border] th { border: 1px solid silver; }
)css";

}  // namespace zavro::ui::htmlview
