#pragma once

// A store (a save or delete) whose write fails (another desk keeps it out, or
// the disk is full): the window is held to how it stood before the click,
// widget by widget, with the error told and nothing stored; clicked again
// once that desk lets go (or the disk has room), it stores.

#include "platform/vb/Constants.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownState.h"
#include "support/WindowTest.h"

#include <QWidget>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace palvo::test {

struct FailedStore {
    const char* what;
    std::function<QWidget*()> enter;          // the window, typed into up to the click
    std::function<void()> store;              // the click
    std::function<bool()> stored;             // what the store writes is there
    std::function<void()> answerStored = {};  // queues the boxes of the store that goes through
    std::function<void()> answerFailed = {};  // ... of the one that fails: one OK (the error) when not given
};

// A disk that fills up while held: no file of this process grows past its
// first page, so any commit fails as a full disk's would.
class FullDisk {
public:
    void hold() { limit_.emplace(4096); }
    bool holding() const { return limit_.has_value(); }
    void letGo() { limit_.reset(); }

private:
    std::optional<FileSizeLimit> limit_;
};

template <class Desk>
void expectFailedStoreLeavesWindow(const FailedStore& s, Desk& desk, ScriptedDialogs& boxes)
{
    SCOPED_TRACE(s.what);
    QWidget* w = s.enter();
    ASSERT_TRUE(w);
    settle();
    const QStringList before = shownState(w);
    desk.hold();
    ASSERT_TRUE(desk.holding());
    if (s.answerFailed)
        s.answerFailed();
    else
        boxes.answer(vb::vbOK);
    s.store();
    settle();
    desk.letGo();
    EXPECT_EQ(boxes.pending(), 0) << "the error is told";
    EXPECT_FALSE(s.stored());
    EXPECT_EQ(changedWidgets(before, shownState(w)), QStringList());

    if (s.answerStored)
        s.answerStored();
    s.store();
    settle();
    EXPECT_TRUE(s.stored());
    EXPECT_EQ(boxes.pending(), 0);
}

} // namespace palvo::test
