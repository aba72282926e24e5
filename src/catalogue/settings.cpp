// Settings: typed values under four-character keys, which can be saved and loaded.
#include <algorithm>
#include <map>
#include <tuple>
#include <variant>

#include "catalogue/procedures.h"
#include "catalogue/settings_file.h"
#include "catalogue/settings_strings.h"
#include "frame/byte_order.h"
#include "frame/procedure.h"
#include "profiles/factories.h"

namespace lum {
namespace {

constexpr Code kDescriptionKey = "desc"_code;
constexpr Code kNumberType = "ui32"_code;
constexpr Code kProfileType = "prof"_code;

// An element of a type that the library does not know is kept as it is.
using SettingsValue = std::variant<LUMStringRef, uint32_t, ProfileRef, SettingsElement>;

// Takes the element by value, since one of unknown type becomes the stored value itself.
SettingsValue Decode(LUMGlobals& root, SettingsElement element) {
  if (IsStringType(element.type)) return DecodeString(root, element);
  if (element.type == kNumberType) {
    // The payload has to be exactly four bytes; a shorter one would be read past its end.
    Require(element.payload.size() == sizeof(uint32_t), "iSet"_code);
    return LoadBigEndian<uint32_t>(element.payload.data());
  }
  if (element.type == kProfileType)
    return element.payload.empty() ? nullptr : ProfileFromBuffer(root, element.payload);
  return element;
}

// The reverse of Decode, with one overload for each type in SettingsValue. A type added to the
// variant needs one here too, or std::visit will not compile.
struct Encoder {
  SettingsElement operator()(const LUMStringRef& string) const { return EncodeString(root, string.Get()); }
  SettingsElement operator()(uint32_t number) const {
    Vector<uint8_t> payload(sizeof number, root);
    // Big-endian whatever the host: 300 is stored as 00 00 01 2C.
    StoreBigEndian(payload.data(), number);
    return {kNumberType, std::move(payload)};
  }
  SettingsElement operator()(const ProfileRef& profile) const {
    // The whole profile goes into the file, so loading it needs neither the catalogue nor the file
    // it came from.
    Vector<uint8_t> payload(profile ? profile->Size() : 0, root);
    if (profile) profile->ReadData(0, payload);
    return {kProfileType, std::move(payload)};
  }
  SettingsElement operator()(const SettingsElement& unknown) const { return unknown; }

  LUMGlobals& root;
};

// The name comes first, and the bulky elements last.
auto PlaceInFile(const KeyedElement& keyed) {
  const Code type = keyed.element.type;
  // Each test is false for what should come sooner, and false sorts before true. That gives name,
  // description, other strings, numbers, profiles and then unknown types. A number under an
  // ordinary key gives (true, true, true, false, true, key), a profile (true, true, true, true,
  // false, key), so the number leads. The key settles ties, and as keys are unique the order is
  // the same on every save.
  return std::tuple(keyed.key != kNameKey, keyed.key != kDescriptionKey, !IsStringType(type),
                    type != kNumberType, type != kProfileType, keyed.key);
}

// Such a key describes the file that it was read from, not the settings.
bool BelongsToFile(Code key) {
  // The last test takes every key whose highest byte is a space.
  return key == kNameKey || key == kDescriptionKey || key == "wNam"_code || key >> 24 == ' ';
}

// What a look-up procedure finds; null for a null description or a code of 0.
template <class Argument>
ProfileRef ProfileFrom(LUMResult (*procedure)(LUMGlobals*, LUMProfile**, Argument), LUMGlobals& root,
                       Argument argument) {
  LUMProfile* profile = nullptr;
  // The look-up goes through the public procedure, so its result code has to be turned back into a
  // failure here.
  if (argument) RequireSuccess(procedure(&root, &profile, argument));
  // The procedure has already given this reference to its caller. Adopt takes it over; counting
  // another would keep the profile alive for good.
  return ProfileRef::Adopt(profile);
}

}  // namespace

// Holds one value per key, whatever its type, for settings of one kind. The kind is fixed when the
// object is made, and both loading and saving go by it.
class LUMSettings final : public LUMPooled {
 public:
  LUMSettings(LUMGlobals& root, Code kind) : LUMPooled(root), kind_(kind), entries_(root) {}

  // Replaces the flag as well as the value. A description read from a file is not saved again, but
  // one that the host sets is, because persist is then true.
  void Set(Code key, SettingsValue value, bool persist = true) {
    entries_.insert_or_assign(key, SettingsEntry{std::move(value), persist});
  }

  // "mKey" when the key is missing or holds another type.
  template <class T>
  T Get(Code key) const {
    // There is no conversion: a number asked for as a string is "mKey". The value is returned as a
    // copy, so a string or profile stays alive when its key is set anew.
    const T* value = std::get_if<T>(&Find(key));
    Require(value != nullptr, "mKey"_code);
    return *value;
  }
  // Also takes a description or a code.
  ProfileRef GetProfile(Code key) const;

  void ReadFile(const Path& path);
  void WriteFile(const Path& path) const;

  void Validate(const LUMGlobals* root) const override;

 private:
  struct SettingsEntry {
    SettingsValue value;
    // When false, the value can be read by the host but WriteFile passes it over.
    bool persist;
  };

  // The reference points into the map and is good until the key is set again or the entries are
  // cleared.
  const SettingsValue& Find(Code key) const {
    const auto found = entries_.find(key);
    Require(found != entries_.end(), "mKey"_code);
    return found->second.value;
  }

  void ReleaseReferences() noexcept override { entries_.clear(); }

  Code kind_;
  std::map<Code, SettingsEntry, std::less<>, RootAllocator<std::pair<const Code, SettingsEntry>>> entries_;
};

ProfileRef LUMSettings::GetProfile(Code key) const {
  const SettingsValue& value = Find(key);
  // The string is held, since the host may set its key anew while the catalogue is being made.
  if (std::holds_alternative<LUMStringRef>(value))
    return ProfileFrom(ProfileFromDescription, Root(), Get<LUMStringRef>(key).Get());
  // A number is taken as a profile code, and 0 gives a null profile instead of a failure.
  if (std::holds_alternative<uint32_t>(value))
    return ProfileFrom(ProfileFromCode, Root(), Get<uint32_t>(key));
  // An element of unknown type ends here too, and fails with "mKey".
  return Get<ProfileRef>(key);
}

void LUMSettings::ReadFile(const Path& path) {
  SettingsFile file(Root(), path);
  // Checked before the first Set, so a file of the other kind changes nothing.
  Require(file.Kind() == kind_, "iSet"_code);
  for (const SettingsFile::Tag& tag : file.Tags()) {
    // Values go in one at a time. When a key occurs twice in the file the later one counts, and
    // when an element fails the ones before it are already set.
    Set(tag.key, Decode(Root(), file.ReadElement(tag)), /*persist=*/!BelongsToFile(tag.key));
  }
}

void LUMSettings::WriteFile(const Path& path) const {
  // Everything is encoded before the file is touched, so a profile that cannot be read leaves an
  // earlier file as it was.
  Vector<KeyedElement> elements(Root());
  for (const auto& [key, entry] : entries_) {
    if (entry.persist) elements.push_back({key, std::visit(Encoder{Root()}, entry.value)});
  }
  // The map yields its entries in order of key, which is not the order of the file.
  std::ranges::sort(elements, {}, PlaceInFile);
  WriteSettingsFile(path, kind_, elements);
}

void LUMSettings::Validate(const LUMGlobals* root) const {
  const auto validate = [root](const auto* holder) {
    // Passes over both a value of another type, for which get_if gives null, and a null string or
    // profile, which is a valid value. Numbers and unknown elements hold no objects to check.
    if (holder && *holder) ValidateObject(holder->Get(), root);
  };
  for (const auto& [key, entry] : entries_) {
    validate(std::get_if<LUMStringRef>(&entry.value));
    validate(std::get_if<ProfileRef>(&entry.value));
  }
}

LUMResult MakeSettings(LUMGlobals* root, LUMSettings** settings, uint32_t kind) {
  return Procedure(root).Makes(settings, [&] {
    Require(kind == kColorSettings || kind == kProofSetup, "parm"_code);
    return Make<LUMSettings>(*root, kind);
  });
}

LUMResult ReferenceSettings(LUMGlobals* root, LUMSettings* settings) {
  return ReferenceObject(root, settings);
}

LUMResult UnReferenceSettings(LUMGlobals* root, LUMSettings* settings) {
  return UnReferenceObject(root, settings);
}

LUMResult SetSettingsUnsigned32(LUMGlobals* root, LUMSettings* settings, uint32_t key, uint32_t value) {
  return Procedure(root, settings).Does([&] { settings->Set(key, value); });
}

// A null string is stored under the key as a null and does not remove it, so reading the key back
// still finds it.
LUMResult SetSettingsString(LUMGlobals* root, LUMSettings* settings, uint32_t key, LUMString* string) {
  return Procedure(root, settings, Optional(string)).Does([&] { settings->Set(key, LUMStringRef(string)); });
}

LUMResult SetSettingsProfile(LUMGlobals* root, LUMSettings* settings, uint32_t key, LUMProfile* profile) {
  return Procedure(root, settings, Optional(profile)).Does([&] { settings->Set(key, ProfileRef(profile)); });
}

LUMResult GetSettingsUnsigned32(LUMGlobals* root, LUMSettings* settings, uint32_t key, uint32_t* value) {
  return Procedure(root, settings).Yields(value, 0, [&] { return settings->Get<uint32_t>(key); });
}

LUMResult GetSettingsString(LUMGlobals* root, LUMSettings* settings, uint32_t key, LUMString** string) {
  return Procedure(root, settings).Makes(string, [&] { return settings->Get<LUMStringRef>(key); });
}

// May have to make the catalogue when the key holds a description, so this can take far longer
// than the other getters.
LUMResult GetSettingsProfile(LUMGlobals* root, LUMSettings* settings, uint32_t key, LUMProfile** profile) {
  return Procedure(root, settings).Makes(profile, [&] { return settings->GetProfile(key); });
}

// The settings have to be of the same kind as the file, else "iSet".
LUMResult LoadSettings(LUMGlobals* root, LUMSettings* settings, const char* path) {
  return Procedure(root, settings).Needs(path).Does([&] { settings->ReadFile(HostPath(path)); });
}

LUMResult SaveSettings(LUMGlobals* root, LUMSettings* settings, const char* path) {
  return Procedure(root, settings).Needs(path).Does([&] { settings->WriteFile(HostPath(path)); });
}

}  // namespace lum
