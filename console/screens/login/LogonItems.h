#pragma once

class DataClassController;

// The logon's values that must not outlive it in the data-class table.
namespace LogonItems {

// The typed password and its digest.
void clearSecrets(DataClassController *dataClasses);
// The logged-on user's rights, set to the least ones, so that neither the
// next logon nor a failed rights query shows more than the agent allows.
void clearRights(DataClassController *dataClasses);

} // namespace LogonItems
