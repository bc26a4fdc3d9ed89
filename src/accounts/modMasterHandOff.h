#pragma once

// What an entry window and the account and narration masters hand each
// other when the window opens a master with F3.

namespace palvo {

struct MasterHandOff {
    int MasterOpenedFromCaller = 0;   // 1 while a master opened by F3 is to return what it adds
    double PreselectGroupId = 0;      // the group the account master selects for a new account
    double ReturnedMasterId = 0;      // the AccountID the account master last created for a caller
};

MasterHandOff& masterHandOff();
// Back to the state at program start (tests).
void resetMasterHandOff();

} // namespace palvo
