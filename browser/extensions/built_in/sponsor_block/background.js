// The segment categories skipped unless the user chooses otherwise. The
// segment lists come from the video pages the user opens; nothing is
// fetched at start.
const kDefaultSkippedCategories = ['sponsor', 'selfpromo', 'interaction'];

globalThis.sponsorSegments = {
  skippedCategories: kDefaultSkippedCategories.slice(),
  isSkipped(category) {
    return this.skippedCategories.includes(category);
  },
};
