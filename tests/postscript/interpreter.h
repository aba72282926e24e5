// Ghostscript, run as `gs`.
#pragma once

#include <string>
#include <vector>

#include "support/conversion.h"

namespace lum::test {

// What the program prints. An error fails the running test.
std::string Interpret(const std::string& program);

// Installs a colour-space array or rendering dictionary, and sends the colours through its entries as the
// PostScript Language Reference lays down. Anything left on the stack fails the running test.
std::vector<Color> ThroughColorSpace(const std::string& text, const std::vector<Color>& deviceColors);
std::vector<Color> ThroughRendering(const std::string& text, const std::vector<Color>& xyzColors);

// The colours of patches painted in a colour space, on an RGB page with the given profile.
std::vector<Color> Painted(const std::string& text, const std::vector<Color>& colors,
                           const Bytes& pageProfile);

}  // namespace lum::test
