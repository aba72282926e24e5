#pragma once

namespace lum {

// Each offers a suite's procedures to the broker, and answers whether it took them all.
bool RegisterLUMInterface2();
bool RegisterBitDepthConverterInterface();

}  // namespace lum
