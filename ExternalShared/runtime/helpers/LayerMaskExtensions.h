#pragma once

#include <string>
#include <string_view>
#include <vector>

// Layer masks (bit n for layer n, as a signed 32-bit value) built from and read back as
// layer names and numbers.
namespace Vexo::Extensions::LayerMaskExtensions {

// Whether the mask holds the bit of (layer AND 31).
bool Contains(int mask, int layer);
// The OR of the named layers' bits; unknown names add nothing.
int NamesToMask(const std::vector<std::string>& layerNames);
int Create(const std::vector<std::string>& layerNames);
// The OR of bit (number AND 31) of every entry.
int LayerNumbersToMask(const std::vector<int>& layerNumbers);
int Create(const std::vector<int>& layerNumbers);
int Inverse(int mask);
int AddToMask(int mask, const std::vector<std::string>& layerNames);
int RemoveFromMask(int mask, const std::vector<std::string>& layerNames);
// The names of the set bits from 0 to 31, unnamed layers skipped.
std::vector<std::string> MaskToNames(int mask);
std::string MaskToString(int mask, std::string_view delimiter = ", ");

} // namespace Vexo::Extensions::LayerMaskExtensions
