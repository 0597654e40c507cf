#pragma once

class DataClassController;

// The logon's values that must not outlive it in the data-class table.
namespace LogonItems {

// The typed password and its digest.
void clearSecrets(DataClassController *dataClasses);
// The logged-on user's rights, so that the next logon never shows the
// previous one's.
void clearRights(DataClassController *dataClasses);

} // namespace LogonItems
