/*
 * Builds the sorted catalogue and answers lookups in it. The constructor takes the entries of
 * profile files from the cache, adds the built-in ones, then sorts and marks duplicates; the
 * lookups rely on those marks. The root makes a catalogue on first use, and on a rebuild replaces
 * it only if the fingerprint of the folders has changed.
 */
#include "catalogue/database.h"

#include <algorithm>
#include <compare>
#include <tuple>

#include "catalogue/stable_sort.h"
#include "frame/procedure.h"
#include "profiles/built_in.h"

namespace lum {
namespace {

// Of entries with one description the best comes first: built in, then the newest, then the recommended.
std::strong_ordering CompareDatabaseEntries(const LUMDatabaseEntry& a, const LUMDatabaseEntry& b,
                                            const auto& compareStrings) {
  // False sorts before true, so secondary entries come last whatever their description.
  if (a.secondary != b.secondary) return a.secondary <=> b.secondary;
  if (const int order = compareStrings(*a.description, *b.description)) return order <=> 0;
  if (a.IsBuiltIn() || b.IsBuiltIn()) return b.IsBuiltIn() <=> a.IsBuiltIn();
  // The operands are swapped to put later dates and recommended files first, while paths stay
  // ascending to settle what is left.
  return std::tie(b.profileDate, b.file.date, b.file.recommended, a.file.path) <=>
         std::tie(a.profileDate, a.file.date, a.file.recommended, b.file.path);
}

// A host whose comparison needs the catalogue that it is sorting would recurse without end.
class SortingScope {
 public:
  explicit SortingScope(LUMGlobals& root) : sorting_(root.sortingDatabase) { sorting_ = true; }
  SortingScope(const SortingScope&) = delete;
  SortingScope& operator=(const SortingScope&) = delete;
  // Clearing is enough, as MakeDatabase refuses to start another catalogue while the flag is set.
  ~SortingScope() { sorting_ = false; }

 private:
  bool& sorting_;
};

std::unique_ptr<LUMDatabase> MakeDatabase(LUMGlobals& root, std::span<const ProfileFile> files,
                                          Progress progress) {
  Require(!root.sortingDatabase, "gen "_code);
  return Make<LUMDatabase>(root, files, progress);
}

}  // namespace

LUMDatabase::LUMDatabase(LUMGlobals& root, std::span<const ProfileFile> files, Progress progress)
    : LUMRoot(root), fingerprint_(FolderFingerprint::Of(files)), entries_(BuildCache(root, files, progress)) {
  entries_.reserve(entries_.size() + kRecommendedProfileCodes.size() + kOtherBuiltInProfileCodes.size());
  for (const Code code : kRecommendedProfileCodes) {
    entries_.push_back(LUMDatabaseEntry::FromBuiltIn(root, code, /*recommended=*/true));
  }
  for (const Code code : kOtherBuiltInProfileCodes) {
    entries_.push_back(LUMDatabaseEntry::FromBuiltIn(root, code, /*recommended=*/false));
  }
  SortAndMarkDuplicates();
}

void LUMDatabase::SortAndMarkDuplicates() {
  // The exact comparison puts equal descriptions side by side with the best in front, which the
  // marking below needs. Of three alike, the first stays unmarked and the other two become
  // duplicates.
  StableSort(entries_, [](const auto& a, const auto& b) {
    return CompareDatabaseEntries(a, b, LUMString::CompareExact);
  });
  for (size_t i = 1; i < entries_.size(); ++i) {
    entries_[i].duplicate = LUMString::EqualExact(*entries_[i - 1].description, *entries_[i].description);
  }
  const SortingScope sorting(Root());
  // Only now comes the order for display; the marks move with their entries.
  StableSort(entries_,
             [](const auto& a, const auto& b) { return CompareDatabaseEntries(a, b, LUMString::Compare); });
}

ProfileRef LUMDatabase::FindByID(const ProfileIdentifier& id) const {
  // Pairs compare left to right, so a duplicate with a valid ID beats a unique entry without one.
  // Between equals the earlier entry stays.
  const auto drawbacks = [](const LUMDatabaseEntry& entry) {
    return std::pair(!entry.idValid, entry.duplicate);
  };
  const LUMDatabaseEntry* best = nullptr;
  for (const LUMDatabaseEntry& entry : entries_) {
    if (entry.id == id && (!best || drawbacks(entry) < drawbacks(*best))) best = &entry;
  }
  return best ? best->Open(Root()) : nullptr;
}

ProfileRef LUMDatabase::FindByDescription(const LUMString& description) const {
  // Each way of matching goes through all entries before a looser one is tried, so an exact match
  // wins wherever it stands.
  for (const auto matches : {LUMString::EqualExact, LUMString::ASCIIEqual, LUMString::UnicodeEqualsASCII}) {
    for (const LUMDatabaseEntry& entry : entries_) {
      if (!entry.duplicate && matches(*entry.description, description)) return entry.Open(Root());
    }
    // The looser matches are for descriptions that were stored before they had a Unicode text.
    if (description.Unicode()) break;
  }
  return nullptr;
}

bool LUMDatabase::AllEntriesHaveID() const {
  return std::ranges::none_of(entries_, IsProfileIDZero, &LUMDatabaseEntry::id);
}

LUMDatabase& LUMGlobals::Database() {
  if (!database_) database_ = MakeDatabase(*this, ScanProfileFolders(*this), {});
  return static_cast<LUMDatabase&>(*database_);
}

void LUMGlobals::RebuildDatabase(LUMProgressProc progress, void* refcon) {
  const auto rebuild = [&] {
    const Vector<ProfileFile> files = ScanProfileFolders(*this);
    // Testing database_ first keeps Database() from building a catalogue just to compare it.
    if (database_ && Database().Fingerprint() == FolderFingerprint::Of(files)) return;
    database_ = MakeDatabase(*this, files, {progress, refcon});
  };
  RequireSuccess(ResultOf(rebuild, [&] { ReleaseDatabase(); }));
}

}  // namespace lum
