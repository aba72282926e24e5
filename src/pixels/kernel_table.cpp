/*
 * Builds a table of kernels for each instruction set on first use, and settles once which of them
 * serves the process. The portable kernels go in first, and the AVX2 families then replace slots
 * of their own. Kernels that call others are bound to the set of the table they stand in, so their
 * calls stay within it.
 */
#include "pixels/kernel_table.h"

#include <optional>

#include "pixels/kernels/families.h"

namespace lum {
namespace {

// Slots are counted in pointers, so a RepackTo8Kernels takes two: convertBuffer is 103, the two
// gray pairs take 104 to 107, and repack15To8 starts at 108.
#define LUM_PIN_SLOT(member, number) static_assert(offsetof(KernelTable, member) == (number) * sizeof(void*))
LUM_PIN_SLOT(stepMatrix3x4Unclamped, 3);
LUM_PIN_SLOT(stepCurveTable2048, 11);
LUM_PIN_SLOT(clutTrilinear, 19);
LUM_PIN_SLOT(stepClampClut, 27);
LUM_PIN_SLOT(runTileStep, 32);
LUM_PIN_SLOT(unpack, 48);
LUM_PIN_SLOT(unpackToTile, 75);
LUM_PIN_SLOT(packFromTile, 100);
LUM_PIN_SLOT(convertBuffer, 103);
LUM_PIN_SLOT(repack15To8, 108);
LUM_PIN_SLOT(repack15LabTo8, 136);
LUM_PIN_SLOT(repackPixels, 144);
LUM_PIN_SLOT(fastPath, 147);
LUM_PIN_SLOT(mixSpot8, 174);
LUM_PIN_SLOT(mixChecker, 178);
#undef LUM_PIN_SLOT

// A kernel that calls others finds them in the table that it stands in itself.
template <InstructionSet kSet, auto kKernel>
constexpr auto kBound = nullptr;

template <InstructionSet kSet, class Result, class... Arguments,
          Result (*kKernel)(const KernelTable&, Arguments...)>
constexpr auto kBound<kSet, kKernel> = +[](Arguments... arguments) {
  // Looked up at each call, not while binding: the table is still being built then, and asking for
  // it would re-enter its own initialisation.
  return kKernel(Kernels(kSet), arguments...);
};

template <InstructionSet kSet>
KernelTable MakeTable() {
  KernelTable table{};
  AddByteKernels(table);
  AddMatrixKernels(table);
  AddCurveKernels(table);
  AddClutKernels(table);
  AddUnpackKernels(table);
  AddPackKernels(table);
  AddRunKernels(table);
  AddRepackKernels(table);
  AddGeneralBufferKernels(table);
  AddMixerKernels(table);
  // Has to follow the portable kernels, which stay in whatever slots these leave alone.
  if (kSet == InstructionSet::kAVX2) {
    avx2::AddMatrixKernels(table);
    avx2::AddCurveKernels(table);
    avx2::AddClutKernels(table);
    avx2::AddUnpackKernels(table);
    avx2::AddPackKernels(table);
    avx2::AddRunKernels(table);
    avx2::AddRepackKernels(table);
    avx2::AddGeneralBufferKernels(table);
  }
  table.fastPath = FastPathKernels(kSet);

  table.stepClut = kBound<kSet, StepClut>;
  table.stepClampClut = kBound<kSet, StepClampClut>;
  table.runTileStep = kBound<kSet, RunTileStep>;
  table.runSteps = kBound<kSet, RunSteps>;
  table.unpackToTile = kBound<kSet, UnpackToTile>;
  table.packFromTile = kBound<kSet, PackFromTile>;
  table.convertBuffer = kBound<kSet, ConvertBuffer>;
  table.repackPixels = kBound<kSet, RepackPixels>;
  table.runStepsAndPack = RunStepsAndPack;
  table.takesInOnePass = TakesInOnePass;
  table.convertInOnePass = ConvertInOnePass;
  table.fenceStreamedStores = FenceStreamedStores;
  // Comes last, as the assignments above would overwrite any of their slots that it sets.
  if (kSet == InstructionSet::kAVX2) avx2::AddStepRunKernels(table);
  return table;
}

template <InstructionSet kSet>
const KernelTable& Table() {
  static const KernelTable table = MakeTable<kSet>();
  return table;
}

// Empty means the best set; read only when Kernels() first runs.
std::optional<InstructionSet> chosenSet;

}  // namespace

void ChooseKernelTable(InstructionSet set) { chosenSet = set; }

// Called only to initialise the static reference in Kernels().
void InstallKernelTable() { Kernels(); }

const KernelTable& Kernels() {
  static const KernelTable& installed = Kernels(chosenSet.value_or(BestInstructionSet()));
  return installed;
}

const KernelTable& Kernels(InstructionSet set) {
  return set == InstructionSet::kAVX2 ? Table<InstructionSet::kAVX2>() : Table<InstructionSet::kPortable>();
}

}  // namespace lum
