// Ghostscript, run as `gs`.
#pragma once

#include <string>
#include <vector>

#include "support/conversion.h"

namespace lum::test {

// What the program prints. An error fails the running test.
std::string Interpret(const std::string& program);

// Programs that install a colour-space array or rendering dictionary, send the colours through its entries
// as the PostScript Language Reference lays down, and print a line for each. They fail if anything is left
// on the stack.
std::string ColorSpaceProgram(const std::string& text, const std::vector<Color>& deviceColors);
std::string RenderingProgram(const std::string& text, const std::vector<Color>& xyzColors);

// What any number of those programs print.
std::vector<Color> PrintedColors(const std::string& programs);

// The colours of patches painted in a colour space, on an RGB page with the given profile.
std::vector<Color> Painted(const std::string& text, const std::vector<Color>& colors,
                           const Bytes& pageProfile);

}  // namespace lum::test
