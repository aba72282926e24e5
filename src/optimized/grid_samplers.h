// Each of these fills a grid, with its curves or tables, from a transform that is in use.
#pragma once

#include "optimized/grid_record.h"
#include "transforms/transform.h"

namespace lum {

void BuildRGBtoRGBGrid(GridRecord<RGBtoRGBGrid>& record, LUMTransform& source);
void BuildRGBtoLabGrid(GridRecord<RGBtoLabGrid>& record, LUMTransform& source);
void BuildRGBtoCMYKGrid(GridRecord<RGBtoCMYKGrid>& record, LUMTransform& source);

void BuildCMYKtoCMYKGrid(GridRecord<CMYKtoCMYKGrid>& record, LUMTransform& source);
void BuildCMYKtoRGBGrid(GridRecord<CMYKtoRGBGrid>& record, LUMTransform& source);
void BuildCMYKtoLabGrid(GridRecord<CMYKtoLabGrid>& record, LUMTransform& source);

void BuildLabToRGBGrid(GridRecord<LabToRGBGrid>& record, LUMTransform& source);
void BuildLabToLabGrid(GridRecord<LabToLabGrid>& record, LUMTransform& source);
void BuildLabToCMYKGrid(GridRecord<LabToCMYKGrid>& record, LUMTransform& source);

void BuildOverRangeRGBGrid(GridRecord<OverRangeRGBGrid>& record, LUMTransform& source);

}  // namespace lum
