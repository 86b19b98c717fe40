// The framework is made entirely of its component libraries, linked whole;
// this unit only gives the shared-library target a source of its own.
