/*
 * Decides which profile's service a given profile uses. A selection holds one rule for each of
 * three kinds of profile: regular, guest and system. The Builder starts from the default rules and
 * its setters replace them one at a time; the static functions are ready-made combinations.
 * ApplyProfileSelection picks the rule by the profile's kind, then applies it according to whether
 * the profile is off the record.
 */
#include "redoze/browser/profiles/profile_selections.h"

#include "redoze/browser/profiles/profile.h"

// These starting values are the default rules themselves: BuildDefault changes none of them, and a
// caller that sets only one kind keeps these for the other two.
ProfileSelections::Builder::Builder()
    : regular_(ProfileSelection::kOriginalOnly),
      guest_(ProfileSelection::kOriginalOnly),
      system_(ProfileSelection::kNone) {}

ProfileSelections::Builder& ProfileSelections::Builder::WithRegular(
    ProfileSelection selection) {
  regular_ = selection;
  return *this;
}

ProfileSelections::Builder& ProfileSelections::Builder::WithGuest(
    ProfileSelection selection) {
  guest_ = selection;
  return *this;
}

ProfileSelections::Builder& ProfileSelections::Builder::WithSystem(
    ProfileSelection selection) {
  system_ = selection;
  return *this;
}

ProfileSelections ProfileSelections::Builder::Build() const {
  return ProfileSelections(regular_, guest_, system_);
}

ProfileSelections::ProfileSelections(ProfileSelection regular,
                                     ProfileSelection guest,
                                     ProfileSelection system)
    : regular_(regular), guest_(guest), system_(system) {}

ProfileSelections ProfileSelections::BuildDefault() {
  return Builder().Build();
}

// Differs from the default only in that guest profiles get nothing.
ProfileSelections ProfileSelections::BuildForRegularProfile() {
  return Builder()
      .WithRegular(ProfileSelection::kOriginalOnly)
      .WithGuest(ProfileSelection::kNone)
      .WithSystem(ProfileSelection::kNone)
      .Build();
}

ProfileSelections ProfileSelections::BuildRedirectedToOriginal() {
  return Builder()
      .WithRegular(ProfileSelection::kRedirectedToOriginal)
      .WithGuest(ProfileSelection::kRedirectedToOriginal)
      .WithSystem(ProfileSelection::kRedirectedToOriginal)
      .Build();
}

ProfileSelections ProfileSelections::BuildForRegularAndIncognito() {
  return Builder()
      .WithRegular(ProfileSelection::kOwnInstance)
      .WithGuest(ProfileSelection::kOwnInstance)
      .WithSystem(ProfileSelection::kNone)
      .Build();
}

ProfileSelections ProfileSelections::BuildNoProfilesSelected() {
  return Builder()
      .WithRegular(ProfileSelection::kNone)
      .WithGuest(ProfileSelection::kNone)
      .WithSystem(ProfileSelection::kNone)
      .Build();
}

// `profile` must not be null. An incognito profile is neither system nor guest, so it falls under
// the regular rule: with kOriginalOnly it gets null, with kRedirectedToOriginal its original
// profile.
Profile* ProfileSelections::ApplyProfileSelection(Profile* profile) const {
  ProfileSelection selection = regular_;
  if (profile->IsSystemProfile()) {
    selection = system_;
  } else if (profile->IsGuestSession()) {
    selection = guest_;
  }
  const bool off_the_record = profile->IsOffTheRecord();
  switch (selection) {
    case ProfileSelection::kNone:
      return nullptr;
    case ProfileSelection::kOriginalOnly:
      return off_the_record ? nullptr : profile;
    case ProfileSelection::kOwnInstance:
      return profile;
    case ProfileSelection::kRedirectedToOriginal:
      return profile->GetOriginalProfile();
    case ProfileSelection::kOffTheRecordOnly:
      return off_the_record ? profile : nullptr;
  }
  // Each enumerator returns above, so this is reached only by a value outside the enumeration.
  return nullptr;
}
