// The one source of a test folder's precompiled-header target; the header is
// all it builds.
