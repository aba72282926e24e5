/*
 * Runs PostScript through Ghostscript and turns what it prints back into colours, so that tests
 * can hold them against the engine's. The program builders append, for each colour, a call of
 * ToXYZ or ToDevice from kConversions, which works through the entries of the dictionary D in
 * PostScript itself and prints a line of numbers. PrintedColors puts those definitions in front,
 * runs the whole text in one process and parses the lines in order. Painted takes another path: it
 * leaves the conversion to Ghostscript's own colour handling and reads the pixels of the page.
 */
#include "postscript/interpreter.h"

#include <cstdlib>
#include <iterator>
#include <sstream>

namespace lum::test {
namespace {

// Each operator takes an array of components, and the key of an entry of the dictionary D.
constexpr char kConversions[] = R"(
/Entry { D 2 index known { pop D exch get } { exch pop } ifelse } def
/Each { /body exch def /v exch def [ 0 1 v length 1 sub { /i exch def v i get body } for ] } def
/Limit { [0 1 0 1 0 1 0 1] Entry /range exch def { range i 2 mul get max range i 2 mul 1 add get min } Each } def
/Apply { /procs exch def { procs i get exec } Each } def
/Curves { [{} {} {} {}] Entry dup xcheck { [ exch ] } if Apply } def
/Mix {
  [1 0 0 0 1 0 0 0 1] Entry /m exch def /v exch def
  [ 0 1 2 { /j exch def 0 0 1 v length 1 sub { dup v exch get exch 3 mul j add m exch get mul add } for } for ]
} def

% How much a corner of a cell weighs, from how near to it the colour lies along each input. The language
% leaves the interpolation open, so these follow the engine: tetrahedral for RGB and else multilinear.
/Weight {
  D /ColorSpace get (RGB ) eq {
    /high 1 def /low 1 def
    { IsHigh { high min /high } { low min /low } ifelse exch def } Each pop high low add 1 sub 0 max
  } { 1 exch { mul } forall } ifelse
} def
/IsHigh { corner i neg bitshift 1 and 1 eq } def

% components table outputs
/Lookup {
  /outputs exch def /table exch def
  { table i get 1 sub mul } Each /place exch def /n place length def
  /sum [ outputs { 0 } repeat ] def
  0 1 1 n bitshift 1 sub {
    /corner exch def
    /node place { cvi table i get 2 sub min IsHigh { 1 add } if } Each def
    /weight place { node i get sub abs 1 exch sub } Each Weight def
    /bytes table n get 0 1 n 3 sub { node exch get get } for def
    /start node n 2 sub get table n 1 sub get mul node n 1 sub get add outputs mul def
    /sum sum { bytes start i add get 255 div weight mul add } Each def
  } for
  sum
} def

/ToXYZ {
  dup length 1 eq { /RangeA Limit /DecodeA Curves /MatrixA Mix } {
    D /Table known {
      dup length 3 eq { /RangeDEF Limit /DecodeDEF } { /RangeDEFG Limit /DecodeDEFG } ifelse Curves
      D /Table get 3 Lookup
    } if
    /RangeABC Limit /DecodeABC Curves /MatrixABC Mix
  } ifelse
  /RangeLMN Limit /DecodeLMN Curves /MatrixLMN Mix
} def

% The source has the device's white and black, so there is nothing to adapt.
/ToDevice {
  /MatrixLMN Mix /EncodeLMN Curves /RangeLMN Limit /MatrixABC Mix /EncodeABC Curves /RangeABC Limit
  D /RenderTable known {
    D /RenderTable get dup 4 get Lookup table 5 outputs getinterval Apply
  } if
} def
)";

// Program and output lie in the folder that the shell changes to, so relative names such as
// ./page.icc resolve there. Standard error joins standard output, which puts Ghostscript's message
// into the failed expectation. That expectation does not stop the caller, which still gets
// whatever was printed.
std::string InterpretIn(const TemporaryFolder& folder, const std::string& program,
                        const std::string& arguments) {
  WriteFile(folder / "program.ps", Bytes(program.begin(), program.end()));
  const std::string command = "cd '" + (folder / "").string() + "' && gs -q -dSAFER -dBATCH -dNOPAUSE " +
                              arguments + " program.ps >printed 2>&1";
  const int status = std::system(command.c_str());
  const Bytes bytes = ReadFile(folder / "printed");
  const std::string printed(bytes.begin(), bytes.end());
  EXPECT_EQ(status, 0) << printed;
  return printed;
}

// std::to_string writes six decimals and no exponent, so 0.2 becomes 0.200000. The space after
// each number keeps it apart from what the caller appends.
std::string Numbers(const Color& color) {
  std::string text;
  for (const double value : color) text += std::to_string(value) + ' ';
  return text;
}

// Each colour adds one line of output, in the order of `colors`; whoever matches results by
// position relies on that.
std::string Converting(std::string program, const char* conversion, const std::vector<Color>& colors) {
  for (const Color& color : colors)
    program += "[" + Numbers(color) + "] " + conversion + " { =only ( ) print } forall () =\n";
  // No definition exists for stack-is-not-clean, so executing it raises an error and gs exits with
  // a nonzero status, after pstack has shown the leftovers.
  return program + "count 0 ne { pstack stack-is-not-clean } if\n";
}

}  // namespace

std::string Interpret(const std::string& program) {
  return InterpretIn(TemporaryFolder(), program, "-dNODISPLAY");
}

// The text leaves an array on the stack. One copy goes to setcolorspace, so the interpreter itself
// has to accept it; entry 1 of the other, the dictionary, becomes D.
std::string ColorSpaceProgram(const std::string& text, const std::vector<Color>& deviceColors) {
  return Converting(text + "dup setcolorspace 1 get /D exch def\n", "ToXYZ", deviceColors);
}

// Here the text leaves the dictionary itself, so D needs no index.
std::string RenderingProgram(const std::string& text, const std::vector<Color>& xyzColors) {
  return Converting(text + "dup setcolorrendering /D exch def\n", "ToDevice", xyzColors);
}

// The definitions are needed only once, since each joined program sets D anew before its colours.
std::vector<Color> PrintedColors(const std::string& programs) {
  std::vector<Color> colors;
  std::istringstream lines(Interpret(kConversions + programs));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream numbers(line);
    colors.emplace_back(std::istream_iterator<double>(numbers), std::istream_iterator<double>());
  }
  return colors;
}

// At 72 dots per inch a unit is a pixel, so patch i, the unit square at x = i, fills pixel i of a
// page one pixel high.
std::vector<Color> Painted(const std::string& text, const std::vector<Color>& colors,
                           const Bytes& pageProfile) {
  std::string program = text + "setcolorspace\n";
  for (size_t i = 0; i < colors.size(); ++i)
    program += Numbers(colors[i]) + "setcolor " + std::to_string(i) + " 0 1 1 rectfill\n";

  const TemporaryFolder folder;
  WriteFile(folder / "page.icc", pageProfile);
  // The page goes to standard output, behind anything else printed there. Render intent 1 is
  // relative colorimetric, and -dSAFER makes the read permit necessary for page.icc.
  const std::string page = InterpretIn(folder, program + "showpage\n",
                                       "-sDEVICE=ppmraw -r72 -g" + std::to_string(colors.size()) +
                                           "x1 -dRenderIntent=1 -dBlackPtComp=0 --permit-file-read=./ "
                                           "-sOutputICCProfile=./page.icc -sOutputFile=-");

  // The pixels are the end of the file.
  std::vector<Color> painted(colors.size());
  const std::string pixels = page.substr(page.size() - 3 * colors.size());
  // Three bytes make a pixel: byte 4 belongs to patch 4 / 3 = 1 and is its green.
  for (size_t i = 0; i < pixels.size(); ++i)
    painted[i / 3].push_back(static_cast<uint8_t>(pixels[i]) / 255.0);
  return painted;
}

}  // namespace lum::test
