#pragma once

// What an entry window and the account and narration masters hand each
// other when the window opens a master with F3 (to add) or F1 (to change).
//
// The entry window calls one of the three openers below; the master it opens
// takes the flags as it loads (so a flag is never left set for another
// window to find), and on a save hands the identifier back in
// ReturnedMasterId. The entry window, when activated again, refills the list
// it noted and selects ReturnedMasterId when that is not 0.

namespace palvo {

namespace forms {
class Form;
}

struct MasterHandOff {
    int MasterOpenedFromCaller = 0;     // 1 while a master opened by F3 is to return what it adds
    int NarrationOpenedFromCaller = 0;  // 1: the narration master closes after its next addition
    int AccountOpenedForUpdate = 0;     // 1 while an account opened by F1 is to return when saved
    double PreselectGroupId = 0;        // the group the account master selects for a new account
    double ReturnedMasterId = 0;        // the AccountID the account master last created or changed for a caller
    double ReturnedBillSundryId = 0;    // the charge head the charge-head window last added for a caller
};

MasterHandOff& masterHandOff();
// Back to the state at program start (tests).
void resetMasterHandOff();

// F3 on an account list: the one shared account master, made ready for a new
// account of `groupId` (0 for none). When the shared master is open already it
// only comes forward, unchanged. Returns the master (nullptr when it could not
// be opened).
forms::Form* OpenAccountMasterToAdd(double groupId);
// F1 on an account list with an account chosen: a new account master with
// that account loaded for change, which hands it back when it is updated.
void OpenAccountMasterToChange(double AccountID);
// F3 on a narration list: the one shared narration master. With
// `closeAfterAdd` its next addition closes it without its message.
forms::Form* OpenNarrationMaster(bool closeAfterAdd = false);

} // namespace palvo
