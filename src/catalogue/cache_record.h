#pragma once

#include <cstdint>
#include <optional>

#include "catalogue/folders.h"
#include "frame/files/file.h"
#include "frame/md5.h"
#include "profiles/profile.h"

namespace lum {

// What decides the lists in which a profile appears.
struct ProfileTraits {
  static ProfileTraits Of(const LUMProfile& profile);

  Code profileClass = 0;
  Code colorSpace = 0;
  Code pcs = 0;
  Code technology = 0;
  bool inputCapable = false;
  bool outputCapable = false;
  bool video = false;
};

// All that the catalogue needs to know of a profile file, as the cache file keeps it.
struct ProfileCacheRecord {
  // Opens the file; "bPro" when it has no description or an immense one.
  static ProfileCacheRecord Describe(LUMGlobals& root, const ProfileFile& file);

  // Empty for a record that describes nothing. "io  " or "eof " for a damaged one, and "gen " for one without
  // an ID while the root wants them all.
  static std::optional<ProfileCacheRecord> Read(LUMGlobals& root, InputFile& input);
  void Write(LUMStream& output) const;
  // Stands for a file that cannot be described.
  static void WriteNull(LUMStream& output);

  // Whether the ID is known even when the root has not asked for all of them.
  bool HasCheapID() const;

  ProfileFile file;
  bool secondary = false;
  uint32_t version = 0;
  ProfileTraits traits;
  DateTime profileDate;
  Code platform = 0;
  Vector<uint8_t> desc;  // the tags as the profile stores them
  Vector<uint8_t> dscm;
  ProfileIdentifier id{};
  bool storesID = false;
  uint32_t profileSize = 0;
};

}  // namespace lum
