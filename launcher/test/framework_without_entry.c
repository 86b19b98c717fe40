// A framework image that exports something, but not the entry point. Used
// by the launcher's tests only.
__attribute__((visibility("default"))) int NotTheEntryPoint(int argc) {
  return argc;
}
