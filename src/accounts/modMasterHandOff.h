#pragma once

// What an entry window and the account and narration masters hand each
// other when the window opens a master with F3 (to add) or F1 (to change).
//
// The entry window calls one of the openers below, naming itself; the master
// it opens takes the flags as it loads (so a flag is never left set for
// another window to find), and on a save hands the identifier back to the
// window whose trip opened it. That window, when activated again, refills the
// list it noted, keeping what the user chose and typed there, and selects the
// identifier handed back: once. The trip ends with the hand-back, or when the
// master closes without one; later activations leave the lists alone.

#include <QList>
#include <QPointer>

class QComboBox;

namespace palvo {

namespace forms {
class Form;
}

// The kinds of master an entry window opens, each with its own hand-back.
enum class MasterKind { Account, ChargeHead, Narration };

// One window's trip to a master: the window, the master its F3 or F1 opened,
// and what the master handed back to it (0 nothing yet).
struct MasterTrip {
    MasterKind kind = MasterKind::Account;
    QPointer<QObject> caller;
    QPointer<QObject> master;
    double returned = 0;
};

struct MasterHandOff {
    int MasterOpenedFromCaller = 0;     // 1 while a master opened by F3 is to return what it adds
    int NarrationOpenedFromCaller = 0;  // 1: the narration master closes after its next addition
    int AccountOpenedForUpdate = 0;     // 1 while an account opened by F1 is to return when saved
    double PreselectGroupId = 0;        // the group the account master selects for a new account
    double ReturnedMasterId = 0;        // the AccountID the account master last created or changed for a caller
    double ReturnedBillSundryId = 0;    // the charge head the charge-head window last added for a caller
    QList<MasterTrip> trips;            // the trips under way, one for each window and kind at most
};

MasterHandOff& masterHandOff();
// Back to the state at program start (tests).
void resetMasterHandOff();

// Notes `caller`'s trip to `master` (nullptr: none opened, no trip). It takes
// the place of the caller's earlier trip to that kind of master, and of any
// other window's trip to the same master: the master serves the last F3.
void BeginMasterTrip(MasterKind kind, QObject* caller, forms::Form* master);
// A master's save hands `id` back to the window whose trip opened it; a
// master no trip opened hands back to no one.
void HandBackToCaller(MasterKind kind, QObject* master, double id);
// At `caller`'s activation, its trip to a master of `kind`: `made` when there
// is one (its noted list to be refilled), `id` what the master handed back
// (0 none), given once; `goesOn` while its master is open and has handed
// nothing back. A trip that does not go on is over.
struct TripBack {
    bool made = false;
    double id = 0;
    bool goesOn = false;
};
TripBack TakeMasterTrip(MasterKind kind, QObject* caller);
// After a trip's refill of `list`: the item handed back when the list holds
// it, else the one chosen before the refill, else none.
void SelectHandedBack(QComboBox* list, double handedBack, double chosen);

// F3 on an account list: the one shared account master, made ready for a new
// account of `groupId` (0 for none). When the shared master is open already it
// only comes forward, unchanged. `caller`'s trip is noted (none for nullptr).
// Returns the master (nullptr when it could not be opened).
forms::Form* OpenAccountMasterToAdd(double groupId, QObject* caller = nullptr);
// F1 on an account list with an account chosen: a new account master with
// that account loaded for change, which hands it back when it is updated.
void OpenAccountMasterToChange(double AccountID, QObject* caller = nullptr);
// F3 on a narration list: the one shared narration master. With
// `closeAfterAdd` its next addition closes it without its message.
forms::Form* OpenNarrationMaster(bool closeAfterAdd = false, QObject* caller = nullptr);

} // namespace palvo
